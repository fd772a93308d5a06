// Bounds-checked little-endian reading of resource files held in memory. Every read says whether
// the bytes were there; nothing is ever read past the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ObjectsLoader {

class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(data ? size : 0) {}

    std::size_t BytesLeft() const { return size_ - pos_; }

    bool ReadInt32(std::int32_t& out) {
        if (BytesLeft() < 4) return false;
        const std::uint8_t* p = data_ + pos_;
        std::uint32_t v = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                          static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
        out = static_cast<std::int32_t>(v);
        pos_ += 4;
        return true;
    }

    // length bytes as text, cut at the first zero byte.
    bool ReadText(std::size_t length, std::string& out) {
        if (BytesLeft() < length) return false;
        const char* p = reinterpret_cast<const char*>(data_ + pos_);
        std::size_t n = 0;
        while (n < length && p[n] != '\0') ++n;
        out.assign(p, n);
        pos_ += length;
        return true;
    }

    // A count of entries of at least minEntrySize bytes each: false when negative or when the bytes
    // left cannot hold that many.
    bool ReadCount(std::size_t minEntrySize, std::int32_t& out) {
        if (!ReadInt32(out) || out < 0) return false;
        return minEntrySize == 0 || static_cast<std::size_t>(out) <= BytesLeft() / minEntrySize;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace ObjectsLoader
