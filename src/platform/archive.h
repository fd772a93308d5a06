// The binary archive format of the save, scene-back and system files: little-endian fixed-width
// values with no padding, and length-prefixed CP932 strings. One object either stores (appends to
// a byte buffer) or loads (reads from a byte buffer), as the engine's Serialize functions expect.
// A load that runs past the end of the data throws EndOfData; callers that must not replace live
// state on a failed read load into a temporary first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class EndOfData : public std::runtime_error {
public:
    EndOfData() : std::runtime_error("archive: unexpected end of data") {}
};

// A length prefix or value that the format cannot hold (on storing or loading).
class ArchiveFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Archive {
public:
    enum Mode { Store, Load };

    // A storing archive that collects bytes in memory.
    Archive();
    // A loading archive over a copy of the bytes.
    explicit Archive(std::vector<std::uint8_t> bytes);
    Archive(const void* data, std::size_t size);

    // Reads a whole file into a loading archive; false when it cannot be read. The path is an
    // engine path (CP932, "\\" separators allowed).
    static bool LoadFile(const std::string& path, Archive& out);
    // Writes the stored bytes to a file atomically; false on failure.
    bool SaveFile(const std::string& path) const;

    bool IsStoring() const { return mode_ == Store; }
    bool IsLoading() const { return mode_ == Load; }

    // Storing.
    void Write(const void* data, std::size_t size);
    Archive& operator<<(std::int8_t v) { return PutInt(static_cast<std::uint64_t>(v), 1); }
    Archive& operator<<(std::uint8_t v) { return PutInt(v, 1); }
    Archive& operator<<(std::int16_t v) { return PutInt(static_cast<std::uint64_t>(v), 2); }
    Archive& operator<<(std::uint16_t v) { return PutInt(v, 2); }
    Archive& operator<<(std::int32_t v) { return PutInt(static_cast<std::uint64_t>(v), 4); }
    Archive& operator<<(std::uint32_t v) { return PutInt(v, 4); }
    Archive& operator<<(std::int64_t v) { return PutInt(static_cast<std::uint64_t>(v), 8); }
    Archive& operator<<(std::uint64_t v) { return PutInt(v, 8); }
    Archive& operator<<(bool v) { return PutInt(v ? 1 : 0, 1); }  // one byte, as the format stores it
    Archive& operator<<(float v);
    Archive& operator<<(double v);
    Archive& operator<<(const std::string& s) { WriteString(s); return *this; }
    Archive& operator<<(const char* s) { WriteString(s); return *this; }
    void WriteString(std::string_view s);
    static void WriteStringLength(std::vector<std::uint8_t>& out, std::size_t length);

    // Loading.
    void Read(void* data, std::size_t size);
    Archive& operator>>(std::int8_t& v) { v = static_cast<std::int8_t>(GetInt(1)); return *this; }
    Archive& operator>>(std::uint8_t& v) { v = static_cast<std::uint8_t>(GetInt(1)); return *this; }
    Archive& operator>>(std::int16_t& v) { v = static_cast<std::int16_t>(GetInt(2)); return *this; }
    Archive& operator>>(std::uint16_t& v) { v = static_cast<std::uint16_t>(GetInt(2)); return *this; }
    Archive& operator>>(std::int32_t& v) { v = static_cast<std::int32_t>(GetInt(4)); return *this; }
    Archive& operator>>(std::uint32_t& v) { v = static_cast<std::uint32_t>(GetInt(4)); return *this; }
    Archive& operator>>(std::int64_t& v) { v = static_cast<std::int64_t>(GetInt(8)); return *this; }
    Archive& operator>>(std::uint64_t& v) { v = GetInt(8); return *this; }
    Archive& operator>>(bool& v) { v = GetInt(1) != 0; return *this; }
    Archive& operator>>(float& v);
    Archive& operator>>(double& v);
    Archive& operator>>(std::string& s) { s = ReadString(); return *this; }
    std::string ReadString();
    // The string length prefix alone; checked against the bytes left.
    std::size_t ReadStringLength();

    // Loading: bytes not yet read. Readers check counts against this before allocating.
    std::size_t BytesLeft() const { return bytes_.size() - pos_; }
    std::size_t Position() const { return pos_; }

    // Storing: the bytes so far. Loading: the whole input.
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::vector<std::uint8_t> TakeBytes() { return std::move(bytes_); }

private:
    Archive& PutInt(std::uint64_t v, int width);
    std::uint64_t GetInt(int width);
    void RequireStoring() const;
    void RequireLoading(std::size_t size) const;

    Mode mode_;
    std::vector<std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

}  // namespace platform
