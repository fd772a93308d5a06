#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <utility>
#include <filesystem>
#include <system_error>

#include "platform/files_test_hooks.h"
#include "platform/mbcs.h"

namespace fs = std::filesystem;

namespace platform::files {

std::optional<std::string> ToDiskPath(const std::string& enginePath) {
    return mbcs::ToUtf8(mbcs::BackslashToSlash(enginePath));
}

std::optional<std::string> FromDiskPath(const std::string& diskPath) { return mbcs::FromUtf8(diskPath); }

namespace {
std::optional<fs::path> Disk(const std::string& p) {
    auto d = ToDiskPath(p);
    if (!d) return std::nullopt;
    return fs::path(*d);
}
}  // namespace

bool Exists(const std::string& path) {
    auto p = Disk(path);
    std::error_code ec;
    return p && fs::exists(*p, ec);
}

bool IsDirectory(const std::string& path) {
    auto p = Disk(path);
    std::error_code ec;
    return p && fs::is_directory(*p, ec);
}

std::optional<std::uint64_t> FileSize(const std::string& path) {
    auto p = Disk(path);
    if (!p) return std::nullopt;
    std::error_code ec;
    auto n = fs::file_size(*p, ec);
    if (ec) return std::nullopt;
    return n;
}

namespace {

std::mutex g_hookMutex;
test::Failure g_readFailure;
test::Failure g_writeFailure;
std::optional<unsigned> g_actingUser;

// The errno a test hook asks for on this path, 0 for none.
int Injected(const test::Failure& hook, const std::string& diskPath) {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    return hook ? hook(diskPath) : 0;
}

unsigned OwnUser() {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    return g_actingUser ? *g_actingUser : static_cast<unsigned>(::geteuid());
}

bool Say(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

namespace test {
void FailReads(Failure failure) {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_readFailure = std::move(failure);
}
void FailWrites(Failure failure) {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_writeFailure = std::move(failure);
}
void ActAsUser(std::optional<unsigned> uid) {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_actingUser = uid;
}
}  // namespace test

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& out, std::uint64_t limit, std::string* error) {
    auto p = Disk(path);
    if (!p) return Say(error, "the name cannot be a path");
    if (int err = Injected(g_readFailure, p->string())) return Say(error, std::strerror(err));
    // The type is checked, without waiting on a FIFO, before any read.
    std::optional<ReadOnlyFile> file = ReadOnlyFile::Open(p->string(), error);
    if (!file) return false;
    auto tooLarge = [&] { return Say(error, "it is larger than " + std::to_string(limit) + " bytes"); };
    if (file->Size() > limit) return tooLarge();
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(file->Size()));
    std::uint8_t buf[65536];
    for (;;) {
        int err = 0;
        const std::size_t n = file->ReadAt(buf, sizeof buf, bytes.size(), &err);
        if (err != 0) return Say(error, std::strerror(err));
        if (n == 0) break;
        // A file that grows while it is read is held to the same limit.
        if (bytes.size() + n > limit) return tooLarge();
        bytes.insert(bytes.end(), buf, buf + n);
    }
    out = std::move(bytes);
    return true;
}

std::optional<ReadOnlyFile> ReadOnlyFile::Open(const std::string& diskPath, std::string* why) {
    // O_NONBLOCK changes nothing for the reads of a regular file.
    int fd;
    do {
        fd = ::open(diskPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        Say(why, std::strerror(errno));
        return std::nullopt;
    }
    // Owned from here, so every way out closes it.
    ReadOnlyFile file(fd, 0, {});
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        Say(why, std::strerror(errno));
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        Say(why, std::string("it is ") + KindOf(st.st_mode) + ", not a regular file");
        return std::nullopt;
    }
    file.size_ = static_cast<std::uint64_t>(st.st_size);
    file.identity_ = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    return file;
}

std::optional<ReadOnlyFile> ReadOnlyFile::OpenAgain(const std::string& diskPath, const Identity& was,
                                                    std::string* why, bool* replaced) {
    if (replaced) *replaced = false;
    std::optional<ReadOnlyFile> file = Open(diskPath, why);
    if (file && file->identity_ != was) {
        if (replaced) *replaced = true;
        Say(why, "another file has taken its name");
        return std::nullopt;
    }
    return file;
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_), identity_(other.identity_) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
        identity_ = other.identity_;
    }
    return *this;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::size_t ReadOnlyFile::ReadAt(void* dest, std::size_t size, std::uint64_t offset, int* error) const {
    auto* out = static_cast<std::uint8_t*>(dest);
    std::size_t done = 0;
    if (error) *error = 0;
    while (done < size) {
        ssize_t n = ::pread(fd_, out + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && error) *error = errno;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

namespace {

constexpr char kTempMark[] = ".tmp-";
constexpr std::size_t kTempMarkLength = sizeof kTempMark - 1;
constexpr std::size_t kTempRandomLength = 6;
constexpr char kTempChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool IsTempChar(char c) { return std::strchr(kTempChars, c) != nullptr && c != '\0'; }

// "<something>.tmp-" followed by exactly six letters or digits: the writer's own temporary names.
bool IsTempName(const std::string& name) {
    const std::size_t tail = kTempMarkLength + kTempRandomLength;
    if (name.size() <= tail) return false;
    if (name.compare(name.size() - tail, kTempMarkLength, kTempMark) != 0) return false;
    return std::all_of(name.end() - static_cast<std::ptrdiff_t>(kTempRandomLength), name.end(), IsTempChar);
}

bool LockNow(int fd) {
    int r;
    do {
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    return r == 0;
}

// Removes what killed writers left in folder: a temporary file is in use while its writer holds
// its flock, so only files nobody holds are taken, and only regular files of this user.
void RemoveStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (!IsTempName(name)) continue;
        int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat st, now;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && LockNow(fd) &&
            ::fstatat(dirFd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == st.st_dev &&
            now.st_ino == st.st_ino) {
            ::unlinkat(dirFd, name.c_str(), 0);
        }
        ::close(fd);
    }
    ::closedir(dir);
}

// Creates "<target>.tmp-XXXXXX" exclusively with the mode given (the umask applies) and locks it;
// -1 with errno set when it cannot be made.
int CreateTemporary(const std::string& target, std::string& tmp, mode_t mode) {
    static std::mutex mutex;
    static std::mt19937_64 rng{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp = target + kTempMark;
        {
            std::lock_guard<std::mutex> lock(mutex);
            for (std::size_t i = 0; i < kTempRandomLength; ++i) tmp += kTempChars[rng() % (sizeof kTempChars - 1)];
        }
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST || errno == EINTR) continue;
            return -1;
        }
        // Another writer's clean-up may have taken the file between its creation and the lock;
        // the file is ours only if the name still leads to it.
        struct stat mine, named;
        if (LockNow(fd) && ::fstat(fd, &mine) == 0 && ::lstat(tmp.c_str(), &named) == 0 &&
            mine.st_dev == named.st_dev && mine.st_ino == named.st_ino) {
            return fd;
        }
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

std::string FolderOf(const std::string& diskPath) {
    std::size_t slash = diskPath.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : diskPath.substr(0, slash);
}

bool Fail(std::string* error, const std::string& what, int err) {
    if (error) *error = what + ": " + std::strerror(err);
    return false;
}

// A file written under its temporary name, not yet renamed into place.
struct Staged {
    std::string target;
    std::string tmp;
    int fd = -1;
};

void Discard(Staged& staged) {
    if (staged.fd < 0) return;
    ::unlink(staged.tmp.c_str());
    ::close(staged.fd);
    staged.fd = -1;
}

bool Stage(const std::string& diskPath, const void* data, std::size_t size, bool flush, Access access,
           Staged& staged, std::string* error) {
    RemoveStaleTemporaries(FolderOf(diskPath));
    staged.target = diskPath;
    const bool ownerOnly = access == Access::OwnerOnly;
    staged.fd = CreateTemporary(diskPath, staged.tmp, ownerOnly ? 0600 : 0666);
    if (staged.fd < 0) return Fail(error, "cannot create a temporary file beside " + diskPath, errno);
    int err = Injected(g_writeFailure, diskPath);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::size_t done = 0;
    while (done < size && err == 0) {
        ssize_t n = ::write(staged.fd, bytes + done, size - done);
        if (n < 0) {
            if (errno != EINTR) err = errno;
            continue;
        }
        done += static_cast<std::size_t>(n);
    }
    if (err == 0 && ownerOnly) {
        // Exactly 0600 whatever the umask, and whatever the file it replaces allowed.
        if (::fchmod(staged.fd, 0600) != 0) err = errno;
    } else if (err == 0) {
        // A file being replaced keeps the permissions its owner gave it.
        struct stat old;
        if (::stat(diskPath.c_str(), &old) == 0 && S_ISREG(old.st_mode) && ::fchmod(staged.fd, old.st_mode & 07777) != 0) {
            err = errno;
        }
    }
    if (err == 0 && flush && ::fsync(staged.fd) != 0) err = errno;
    if (err != 0) {
        Discard(staged);
        return Fail(error, "cannot write " + diskPath, err);
    }
    return true;
}

bool Commit(Staged& staged, std::string* error) {
    if (::rename(staged.tmp.c_str(), staged.target.c_str()) != 0) {
        const int err = errno;
        Discard(staged);
        return Fail(error, "cannot write " + staged.target, err);
    }
    ::close(staged.fd);  // after the rename: the lock keeps the clean-up off the file until it has its name
    staged.fd = -1;
    return true;
}

void SyncFolder(const std::string& folder) {
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);  // the rename itself reaches the disk
        ::close(dirFd);
    }
}

}  // namespace

bool WriteDiskFile(const std::string& diskPath, const void* data, std::size_t size, std::string* error,
                   Durability durability, Access access) {
    const bool flush = durability == Durability::Flushed;
    Staged staged;
    if (!Stage(diskPath, data, size, flush, access, staged, error) || !Commit(staged, error)) return false;
    if (flush) SyncFolder(FolderOf(diskPath));
    return true;
}

bool WriteFile(const std::string& path, const void* data, std::size_t size, Durability durability, Access access) {
    auto p = Disk(path);
    return p && WriteDiskFile(p->string(), data, size, nullptr, durability, access);
}

bool WriteFiles(const std::vector<Content>& contents, Durability durability, Access access, std::string* error) {
    const bool flush = durability == Durability::Flushed;
    std::vector<Staged> staged(contents.size());
    for (std::size_t i = 0; i < contents.size(); ++i) {
        auto p = Disk(contents[i].path);
        bool ok = p.has_value();
        if (!ok && error) *error = "a name cannot be a path";
        if (ok) ok = Stage(p->string(), contents[i].data, contents[i].size, flush, access, staged[i], error);
        if (!ok) {
            for (Staged& s : staged) Discard(s);
            return false;
        }
    }
    for (std::size_t i = 0; i < staged.size(); ++i) {
        if (!Commit(staged[i], error)) {
            for (Staged& s : staged) Discard(s);
            return false;
        }
    }
    if (flush) {
        std::vector<std::string> folders;
        for (const Staged& s : staged) {
            std::string folder = FolderOf(s.target);
            if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
        }
        for (const std::string& folder : folders) SyncFolder(folder);
    }
    return true;
}

bool MoveToNewName(const std::string& from, const std::string& to) {
    auto a = Disk(from);
    auto b = Disk(to);
    if (!a || !b) return false;
    if (::renameat2(AT_FDCWD, a->c_str(), AT_FDCWD, b->c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace rename: a hard link cannot replace either.
    if (::link(a->c_str(), b->c_str()) != 0) return false;
    if (::unlink(a->c_str()) != 0) {
        ::unlink(b->c_str());
        return false;
    }
    return true;
}

bool CopyFile(const std::string& from, const std::string& to) {
    std::vector<std::uint8_t> bytes;
    return ReadFile(from, bytes) && WriteFile(to, bytes.data(), bytes.size());
}

bool DeleteFile(const std::string& path) {
    auto p = Disk(path);
    std::error_code ec;
    return p && fs::remove(*p, ec);
}

bool CreateDirectory(const std::string& path) {
    auto p = Disk(path);
    if (!p) return false;
    std::error_code ec;
    fs::create_directory(*p, ec);
    return fs::is_directory(*p, ec);
}

bool CreateDirectory(const std::string& path, unsigned mode, int* error) {
    auto p = Disk(path);
    if (!p) {
        if (error) *error = EINVAL;
        return false;
    }
    if (::mkdir(p->c_str(), static_cast<mode_t>(mode & 07777)) == 0) return true;
    const int err = errno;
    std::error_code ec;
    if (fs::is_directory(*p, ec)) return true;
    if (error) *error = err;
    return false;
}

Privacy MakeFolderPrivate(const std::string& path, int* error) {
    auto p = Disk(path);
    if (!p) return Privacy::Missing;
    // O_NOFOLLOW | O_DIRECTORY: the mode is changed on the folder itself, never through a link.
    int fd = ::open(p->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (error) *error = err;
        struct stat st;
        if (::lstat(p->c_str(), &st) != 0) return Privacy::Missing;
        if (S_ISLNK(st.st_mode)) return Privacy::SymbolicLink;
        return S_ISDIR(st.st_mode) ? Privacy::CannotClose : Privacy::NotAFolder;
    }
    struct stat st;
    Privacy answer = Privacy::Private;
    if (::fstat(fd, &st) != 0) {
        if (error) *error = errno;
        answer = Privacy::CannotClose;
    } else if (!S_ISDIR(st.st_mode)) {
        answer = Privacy::NotAFolder;
    } else if (st.st_uid != OwnUser()) {
        answer = Privacy::OtherUser;
    } else if ((st.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0) {
        if (error) *error = errno;
        answer = Privacy::CannotClose;
    }
    ::close(fd);
    return answer;
}

bool MakePrivate(const std::string& path) { return MakeFolderPrivate(path) == Privacy::Private; }

std::vector<std::string> ListBySuffix(const std::string& folder, const std::string& suffix) {
    std::vector<std::string> names;
    auto p = Disk(folder);
    if (!p) return names;
    std::string want = mbcs::ToLowerAscii(suffix);
    std::error_code ec;
    for (fs::directory_iterator it(*p, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ec2;
        if (!it->is_regular_file(ec2)) continue;
        auto name = mbcs::FromUtf8(it->path().filename().string());
        if (!name || name->size() < want.size()) continue;
        if (mbcs::ToLowerAscii(name->substr(name->size() - want.size())) != want) continue;
        names.push_back(std::move(*name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> ListEntries(const std::string& folder) {
    std::vector<std::string> names;
    auto p = Disk(folder);
    if (!p) return names;
    std::error_code ec;
    for (fs::directory_iterator it(*p, ec), end; !ec && it != end; it.increment(ec)) {
        if (auto name = mbcs::FromUtf8(it->path().filename().string())) names.push_back(std::move(*name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ProgramPath() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    auto s = FromDiskPath(self.string());
    return s ? *s : std::string();
}

}  // namespace platform::files
