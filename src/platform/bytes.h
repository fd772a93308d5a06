// Bounded little-endian reading of bytes that come from outside (archive indexes, description
// files, saved records). Every read says whether the bytes were there and moves on only when
// they were; nothing is ever read past the end, and a count is checked against the bytes left
// before anything is sized from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace platform {

class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size, std::size_t pos = 0)
        : data_(data), size_(data ? size : 0), pos_(pos <= size_ ? pos : size_) {}

    std::size_t Size() const { return size_; }
    std::size_t Position() const { return pos_; }
    std::size_t BytesLeft() const { return size_ - pos_; }

    // An unsigned value of width bytes (1 to 8), least significant byte first.
    bool ReadUInt(int width, std::uint64_t& out) {
        if (width < 1 || width > 8 || BytesLeft() < static_cast<std::size_t>(width)) return false;
        std::uint64_t v = 0;
        for (int i = 0; i < width; ++i) v |= static_cast<std::uint64_t>(data_[pos_ + i]) << (8 * i);
        pos_ += static_cast<std::size_t>(width);
        out = v;
        return true;
    }
    bool ReadUInt32(std::uint32_t& out) {
        std::uint64_t v;
        if (!ReadUInt(4, v)) return false;
        out = static_cast<std::uint32_t>(v);
        return true;
    }
    bool ReadInt32(std::int32_t& out) {
        std::uint32_t v;
        if (!ReadUInt32(v)) return false;
        out = static_cast<std::int32_t>(v);
        return true;
    }

    // size bytes copied out.
    bool Read(void* out, std::size_t size) {
        if (BytesLeft() < size) return false;
        if (size) std::memcpy(out, data_ + pos_, size);
        pos_ += size;
        return true;
    }
    bool Skip(std::size_t size) {
        if (BytesLeft() < size) return false;
        pos_ += size;
        return true;
    }

    // length bytes, zero bytes included.
    bool ReadString(std::size_t length, std::string& out) {
        if (BytesLeft() < length) return false;
        out.assign(reinterpret_cast<const char*>(data_ + pos_), length);
        pos_ += length;
        return true;
    }

    // length bytes as text, cut at the first zero byte.
    bool ReadText(std::size_t length, std::string& out) {
        if (BytesLeft() < length) return false;
        const char* p = reinterpret_cast<const char*>(data_ + pos_);
        const void* zero = length ? std::memchr(p, 0, length) : nullptr;
        out.assign(p, zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - p) : length);
        pos_ += length;
        return true;
    }

    // A count of entries of at least minEntrySize bytes each: false when negative or when the
    // bytes left cannot hold that many.
    bool ReadCount(std::size_t minEntrySize, std::int32_t& out) {
        if (!ReadInt32(out) || out < 0) return false;
        return minEntrySize == 0 || static_cast<std::size_t>(out) <= BytesLeft() / minEntrySize;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_;
};

}  // namespace platform
