/*
 * Serves the decoder's reads from one block of bytes and a cursor, much as stdio would serve them
 * from a file. OpenMemoryFile fills the block through the sound environment; Read, Seek and Tell
 * then share position_, which stays within 0..size_ so that the bytes left are a plain
 * subtraction.
 */
#include "audio/OggMemoryFileMediator.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "audio/SoundEnvironment.h"

namespace Audio {

// Tests the member, not the moved-from parameter; null data forces the size to 0.
OggMemoryFileMediator::OggMemoryFileMediator(std::unique_ptr<std::uint8_t[]> data, std::uint32_t size)
    : data_(std::move(data)), size_(data_ ? size : 0) {}

std::unique_ptr<OggMemoryFileMediator> OggMemoryFileMediator::OpenMemoryFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!environment::ReadResource(path, bytes) || bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        return std::make_unique<OggMemoryFileMediator>();
    }
    // An empty entry still gets one byte, so data_ is not null and Tell gives 0 instead of the -1
    // of a missing entry.
    std::unique_ptr<std::uint8_t[]> data(new std::uint8_t[bytes.empty() ? 1 : bytes.size()]);
    if (!bytes.empty()) std::memcpy(data.get(), bytes.data(), bytes.size());
    return std::make_unique<OggMemoryFileMediator>(std::move(data), static_cast<std::uint32_t>(bytes.size()));
}

std::size_t OggMemoryFileMediator::Read(void* buffer, std::size_t size, std::size_t count) {
    if (!data_ || !buffer) return 0;
    // Refuses a product that would wrap around before it reaches memset.
    if (size != 0 && count > std::numeric_limits<std::size_t>::max() / size) return 0;
    std::size_t want = size * count;
    // The whole request is cleared first: with 100 bytes wanted and 30 left, 30 are copied, 70
    // stay zero and 30 is returned.
    std::memset(buffer, 0, want);
    std::size_t left = size_ - position_;
    std::size_t n = want < left ? want : left;
    std::memcpy(buffer, data_.get() + position_, n);
    position_ += static_cast<std::uint32_t>(n);
    return n;
}

int OggMemoryFileMediator::Seek(std::int64_t offset, int whence) {
    if (!data_) return 0;
    std::int64_t target;
    switch (whence) {
        case SEEK_SET: target = offset; break;
        case SEEK_CUR: target = static_cast<std::int64_t>(position_) + offset; break;
        case SEEK_END: target = static_cast<std::int64_t>(size_) + offset; break;
        default: return -1;
    }
    // Seeking to exactly the end is allowed; before the start or past the end is refused.
    if (target < 0 || target > static_cast<std::int64_t>(size_)) return -1;
    position_ = static_cast<std::uint32_t>(target);
    return 0;
}

long OggMemoryFileMediator::Tell() {
    if (!data_) return -1;
    return static_cast<long>(position_);
}

}  // namespace Audio
