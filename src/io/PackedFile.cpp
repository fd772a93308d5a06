#include "io/PackedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "io/Invert.h"
#include "platform/files.h"

namespace IO {

namespace {

constexpr std::uint32_t kMaxEntrySize = 0x7FFFFFFFu;  // sizes must fit the int the callers get

std::uint32_t Load32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// pread until size bytes or the end of the file; the number of bytes read.
std::size_t ReadAt(int fd, void* dest, std::size_t size, std::uint64_t offset) {
    auto* out = static_cast<std::uint8_t*>(dest);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

}  // namespace

bool PackedFile::FileElement::ReadRecord(const std::uint8_t*& cursor, const std::uint8_t* end) {
    if (end - cursor < 4) return false;
    std::uint32_t length = Load32(cursor);
    // Name and the three values after it must all lie before end.
    if (static_cast<std::uint64_t>(end - cursor - 4) < static_cast<std::uint64_t>(length) + 12) return false;
    const std::uint8_t* name = cursor + 4;
    const void* zero = std::memchr(name, 0, length);
    std::size_t nameLength = zero ? static_cast<const std::uint8_t*>(zero) - name : length;
    name_.assign(reinterpret_cast<const char*>(name), nameLength);
    const std::uint8_t* values = name + length;
    size_ = Load32(values);
    offsetLow_ = Load32(values + 4);
    offsetHigh_ = Load32(values + 8);
    cursor = values + 12;
    return true;
}

PackedFile::~PackedFile() { Close(); }

bool PackedFile::Open(const std::string& fileName) {
    Close();
    auto disk = platform::files::ToDiskPath(fileName);
    if (!disk) return false;
    int fd;
    do {
        // Non-blocking so that a FIFO under an archive name cannot stall the open; it is refused
        // below, and the flag changes nothing for the reads of a regular file.
        fd = ::open(disk->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    const std::uint64_t fileSize = static_cast<std::uint64_t>(st.st_size);

    std::uint8_t head[4];
    if (ReadAt(fd_, head, 4, 0) != 4) return true;
    const std::uint32_t indexLength = Load32(head);
    if (indexLength > fileSize - 4) return true;  // fileSize >= 4 here
    std::unique_ptr<std::uint8_t[]> index(new std::uint8_t[indexLength]);
    if (ReadAt(fd_, index.get(), indexLength, 4) != indexLength) return true;
    InvertBytes(index.get(), indexLength);
    if (indexLength < 4) return true;

    std::uint32_t count = Load32(index.get());
    const std::uint8_t* cursor = index.get() + 4;
    const std::uint8_t* end = index.get() + indexLength;
    // The count is never trusted for an allocation; the index bytes bound the loop.
    for (std::uint32_t i = 0; i < count; ++i) {
        FileElement element;
        if (!element.ReadRecord(cursor, end)) break;
        if (element.GetSize() > kMaxEntrySize) continue;
        if (element.GetOffset() > fileSize || element.GetSize() > fileSize - element.GetOffset()) continue;
        std::string name = element.GetName();
        elements_.try_emplace(std::move(name), std::move(element));  // the first record of a name stays
    }
    return true;
}

void PackedFile::Close() {
    if (fd_ < 0) return;
    elements_.clear();
    ::close(fd_);
    fd_ = -1;
}

const PackedFile::FileElement* PackedFile::Find(const std::string& name) const {
    if (fd_ < 0) return nullptr;
    auto it = elements_.find(name);
    return it == elements_.end() ? nullptr : &it->second;
}

int PackedFile::GetEntrySize(const std::string& name) const {
    const FileElement* e = Find(name);
    return e ? static_cast<int>(e->GetSize()) : 0;
}

bool PackedFile::ReadBytes(const std::string& name, std::uint8_t* buffer, int size) const {
    const FileElement* e = Find(name);
    if (!e || size < 0) return false;
    std::size_t want = std::min<std::size_t>(static_cast<std::size_t>(size), e->GetSize());
    return ReadAt(fd_, buffer, want, e->GetOffset()) == want;
}

void PackedFile::ReadInto(const FileElement& element, std::uint8_t* dest) const {
    // One read for the whole entry, then one inversion pass while the block is still warm in the
    // cache (entries are mostly no larger than it).
    const std::size_t total = element.GetSize();
    if (total == 0) return;  // dest may be null then
    std::size_t got = ReadAt(fd_, dest, total, element.GetOffset());
    // Bytes that could not be read come back as 255, as zero bytes inverted.
    std::memset(dest + got, 0, total - got);
    InvertBytes(dest, total);
}

void PackedFile::ReadEntry(const std::string& name, std::uint8_t*& data, int& size) const {
    const FileElement* e = Find(name);
    if (!e) return;
    auto* block = new std::uint8_t[e->GetSize()];
    ReadInto(*e, block);
    data = block;
    size = static_cast<int>(e->GetSize());
}

bool PackedFile::ReadEntry(const std::string& name, std::vector<std::uint8_t>& out) const {
    const FileElement* e = Find(name);
    if (!e) return false;
    std::vector<std::uint8_t> bytes(e->GetSize());
    ReadInto(*e, bytes.data());
    out = std::move(bytes);
    return true;
}

}  // namespace IO
