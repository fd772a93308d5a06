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
#include <filesystem>
#include <system_error>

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

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& out) {
    auto p = Disk(path);
    if (!p) return false;
    int fd = ::open(p->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::vector<std::uint8_t> bytes;
    std::uint8_t buf[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buf, buf + n);
    }
    ::close(fd);
    if (ok) out = std::move(bytes);
    return ok;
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

// Creates "<target>.tmp-XXXXXX" exclusively with mode 0666 (the umask applies) and locks it; -1
// with errno set when it cannot be made.
int CreateTemporary(const std::string& target, std::string& tmp) {
    static std::mutex mutex;
    static std::mt19937_64 rng{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp = target + kTempMark;
        {
            std::lock_guard<std::mutex> lock(mutex);
            for (std::size_t i = 0; i < kTempRandomLength; ++i) tmp += kTempChars[rng() % (sizeof kTempChars - 1)];
        }
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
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

}  // namespace

bool WriteDiskFile(const std::string& diskPath, const void* data, std::size_t size, std::string* error,
                   Durability durability) {
    const bool flush = durability == Durability::Flushed;
    const std::string folder = FolderOf(diskPath);
    RemoveStaleTemporaries(folder);
    std::string tmp;
    int fd = CreateTemporary(diskPath, tmp);
    if (fd < 0) return Fail(error, "cannot create a temporary file beside " + diskPath, errno);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::size_t done = 0;
    int err = 0;
    while (done < size && err == 0) {
        ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0) {
            if (errno != EINTR) err = errno;
            continue;
        }
        done += static_cast<std::size_t>(n);
    }
    // A file being replaced keeps the permissions its owner gave it.
    struct stat old;
    if (err == 0 && ::stat(diskPath.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
        ::fchmod(fd, old.st_mode & 07777) != 0) {
        err = errno;
    }
    if (err == 0 && flush && ::fsync(fd) != 0) err = errno;
    if (err == 0 && ::rename(tmp.c_str(), diskPath.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(tmp.c_str());
        ::close(fd);
        return Fail(error, "cannot write " + diskPath, err);
    }
    ::close(fd);  // after the rename: the lock keeps the clean-up off the file until it has its name
    if (!flush) return true;
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);  // the rename itself reaches the disk
        ::close(dirFd);
    }
    return true;
}

bool WriteFile(const std::string& path, const void* data, std::size_t size, Durability durability) {
    auto p = Disk(path);
    return p && WriteDiskFile(p->string(), data, size, nullptr, durability);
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

bool CreateDirectory(const std::string& path, unsigned mode) {
    auto p = Disk(path);
    if (!p) return false;
    if (::mkdir(p->c_str(), static_cast<mode_t>(mode & 07777)) == 0) return true;
    std::error_code ec;
    return fs::is_directory(*p, ec);
}

bool MakePrivate(const std::string& path) {
    auto p = Disk(path);
    if (!p) return false;
    // O_NOFOLLOW | O_DIRECTORY: the mode is changed on the folder itself, never through a link.
    int fd = ::open(p->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    if (ok && (st.st_mode & 077) != 0) ok = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return ok;
}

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

std::string ProgramPath() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    auto s = FromDiskPath(self.string());
    return s ? *s : std::string();
}

}  // namespace platform::files
