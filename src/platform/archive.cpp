/*
 * Turns values into little-endian bytes and back: storing appends to a buffer, loading moves a
 * read position through one. Integers go through PutInt and GetInt, floating-point values take the
 * same way as bit patterns, and strings get a length prefix of one, three or seven bytes. Values
 * carry no tags, so a reader must ask for the same types in the same order as they were written.
 */
#include "platform/archive.h"

#include <cstring>

#include "platform/bytes.h"
#include "platform/files.h"

namespace platform {

Archive::Archive() : mode_(Store) {}
Archive::Archive(std::vector<std::uint8_t> bytes) : mode_(Load), bytes_(std::move(bytes)) {}
Archive::Archive(const void* data, std::size_t size)
    : mode_(Load), bytes_(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size) {}

bool Archive::LoadFile(const std::string& path, Archive& out) {
    // Read into a local first, so out is untouched when the file cannot be read.
    std::vector<std::uint8_t> bytes;
    if (!files::ReadFile(path, bytes)) return false;
    out = Archive(std::move(bytes));
    return true;
}

bool Archive::SaveFile(const std::string& path) const { return files::WriteFile(path, bytes_.data(), bytes_.size()); }

void Archive::RequireStoring() const {
    // Using the wrong mode is a logic_error, which handlers for the archive's runtime_error types
    // do not catch.
    if (mode_ != Store) throw std::logic_error("archive: storing into a loading archive");
}

void Archive::RequireLoading(std::size_t size) const {
    if (mode_ != Load) throw std::logic_error("archive: loading from a storing archive");
    // Comparing with the bytes left, not adding size to pos_, keeps a huge size from wrapping past
    // the test.
    if (size > bytes_.size() - pos_) throw EndOfData();
}

void Archive::Write(const void* data, std::size_t size) {
    RequireStoring();
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
}

void Archive::Read(void* data, std::size_t size) {
    RequireLoading(size);
    ByteReader r(bytes_.data(), bytes_.size(), pos_);
    r.Read(data, size);
    pos_ = r.Position();
}

Archive& Archive::PutInt(std::uint64_t v, int width) {
    RequireStoring();
    // Lowest byte first: 0x1234 at width 2 becomes 34 12. Negative values arrive sign-extended, so
    // their low bytes are already right.
    for (int i = 0; i < width; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
}

std::uint64_t Archive::GetInt(int width) {
    RequireLoading(static_cast<std::size_t>(width));
    ByteReader r(bytes_.data(), bytes_.size(), pos_);
    std::uint64_t v = 0;
    if (!r.ReadUInt(width, v)) throw EndOfData();
    pos_ = r.Position();
    return v;
}

Archive& Archive::operator<<(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return PutInt(bits, 4);
}

Archive& Archive::operator<<(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return PutInt(bits, 8);
}

Archive& Archive::operator>>(float& v) {
    auto bits = static_cast<std::uint32_t>(GetInt(4));
    std::memcpy(&v, &bits, 4);
    return *this;
}

Archive& Archive::operator>>(double& v) {
    std::uint64_t bits = GetInt(8);
    std::memcpy(&v, &bits, 8);
    return *this;
}

// Below 255: one byte. Below 0xFFFE: 0xFF and a 16-bit length. Otherwise 0xFF, 0xFFFF and a
// 32-bit length.
void Archive::WriteStringLength(std::vector<std::uint8_t>& out, std::size_t n) {
    // 0xFFFFFFFF is refused because ReadStringLength takes it as a marker, not a length.
    if (n > 0xFFFFFFFEu) throw ArchiveFormatError("archive: string too long");
    auto put = [&](std::uint64_t v, int w) {
        for (int i = 0; i < w; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    // 0xFF is the escape byte, so length 255 is written FF FF 00. Length 0xFFFE would collide with
    // the wide-string marker and takes the long form, FF FF FF FE FF 00 00.
    if (n < 0xFF) {
        put(n, 1);
    } else if (n < 0xFFFE) {
        put(0xFF, 1);
        put(n, 2);
    } else {
        put(0xFF, 1);
        put(0xFFFF, 2);
        put(n, 4);
    }
}

void Archive::WriteString(std::string_view s) {
    RequireStoring();
    WriteStringLength(bytes_, s.size());
    bytes_.insert(bytes_.end(), s.begin(), s.end());
}

std::size_t Archive::ReadStringLength() {
    std::size_t n = static_cast<std::size_t>(GetInt(1));
    if (n == 0xFF) {
        n = static_cast<std::size_t>(GetInt(2));
        // 0xFFFE marks a UTF-16 string in the wider format; these files never hold one.
        if (n == 0xFFFE) throw ArchiveFormatError("archive: wide string in a multibyte archive");
        if (n == 0xFFFF) {
            n = static_cast<std::size_t>(GetInt(4));
            if (n == 0xFFFFFFFFu) throw ArchiveFormatError("archive: 64-bit string length");
        }
    }
    // Checked before the caller allocates, so a corrupt prefix cannot ask for gigabytes. The
    // prefix itself has been consumed by then.
    if (n > BytesLeft()) throw EndOfData();
    return n;
}

std::string Archive::ReadString() {
    std::size_t n = ReadStringLength();
    ByteReader r(bytes_.data(), bytes_.size(), pos_);
    std::string s;
    if (!r.ReadString(n, s)) throw EndOfData();
    pos_ = r.Position();
    return s;
}

}  // namespace platform
