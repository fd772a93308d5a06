#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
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

bool WriteFile(const std::string& path, const void* data, std::size_t size) {
    auto p = Disk(path);
    if (!p) return false;
    std::string tmp = p->string() + ".tmp-XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) return false;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::size_t done = 0;
    bool ok = true;
    while (done < size) {
        ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::fchmod(fd, 0644) == 0) && ok;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(tmp.c_str(), p->c_str()) == 0) return true;
    ::unlink(tmp.c_str());
    return false;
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
