/*
 * Builds and reads archives made of a plain 4-byte index length, an index and the entries' data,
 * the last two with every bit inverted. For writing, CollectFolder gathers a folder's files as
 * entries and WriteArchive passes them through Build to the disk. For reading, Parse unpacks a
 * whole image, while ReadIndex loads just the index from a stream and leaves the data to its
 * caller; both rely on ParseIndex for the records and CheckInside for their bounds. Problems are
 * reported as exceptions.
 */
#include "rpdpack/rpdpack.h"

#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/mbcs.h"
#include "platform/packed_layout.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <stdexcept>
#include <system_error>

namespace rpdpack {

namespace fs = std::filesystem;

namespace {

namespace packed = platform::packed;

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Reads a little-endian value at pos and throws when fewer than four bytes remain there, so
// ParseIndex needs no length check of its own before each field.
std::uint32_t Get32(const std::uint8_t* b, std::size_t length, std::size_t pos) {
    platform::ByteReader r(b, length);
    std::uint32_t v = 0;
    if (pos > length || !r.Skip(pos) || !r.ReadUInt32(v)) throw std::runtime_error("rpdpack: record past the index");
    return v;
}

// Inverting twice restores the bytes, so the same step serves stored and plain data.
void Invert(std::vector<std::uint8_t>& bytes) {
    for (auto& b : bytes) b = static_cast<std::uint8_t>(~b);
}

// One step of the folder walk. A folder that cannot be entered or listed is an error naming it
// (the step that fails leaves the iterator at its end, so the entry is taken before).
void Step(fs::recursive_directory_iterator& it, std::error_code& ec) {
    fs::path from = it->path();
    it.increment(ec);
    if (ec) throw std::runtime_error("rpdpack: cannot list " + from.string() + ": " + ec.message());
}

void CheckInside(const Record& r, std::uint64_t fileSize) {
    // Subtracting avoids the overflow that offset + size could have with a hostile 64-bit offset.
    // In a file of 100 bytes, offset 90 with size 20 fails because 20 exceeds the 10 bytes left.
    if (r.offset > fileSize || r.size > fileSize - r.offset)
        throw std::runtime_error("rpdpack: entry past the end of the archive: " + r.name);
}

}  // namespace

// Works in two passes: the first checks the entries and measures the index, because the data
// offsets written by the second depend on its full size. Entries keep the order given, and
// duplicate names are not refused here.
std::vector<std::uint8_t> Build(const std::vector<Entry>& entries) {
    std::uint64_t indexSize = 4;
    for (const Entry& e : entries) {
        if (e.name.empty()) throw std::invalid_argument("rpdpack: empty entry name");
        // ParseIndex ends a name at its first zero byte, so such a name would read back shortened.
        if (e.name.find('\0') != std::string::npos) throw std::invalid_argument("rpdpack: zero byte in a name");
        if (e.name.size() > packed::kMaxNameLength) throw std::invalid_argument("rpdpack: name too long: " + e.name);
        if (e.data.size() > packed::kMaxEntrySize) throw std::invalid_argument("rpdpack: entry too large: " + e.name);
        indexSize += packed::kRecordFixedSize + e.name.size();
        if (indexSize > packed::kMaxIndexLength) throw std::invalid_argument("rpdpack: index too large");
    }

    std::vector<std::uint8_t> index;
    index.reserve(indexSize);
    Put32(index, static_cast<std::uint32_t>(entries.size()));
    // Offsets count from the start of the file, past the length field and the index. A single
    // entry with a 5-byte name has an index of 4 + 16 + 5 = 25 bytes, so its data starts at 29.
    std::uint64_t offset = 4 + indexSize;
    for (const Entry& e : entries) {
        Put32(index, static_cast<std::uint32_t>(e.name.size()));
        index.insert(index.end(), e.name.begin(), e.name.end());
        Put32(index, static_cast<std::uint32_t>(e.data.size()));
        Put32(index, static_cast<std::uint32_t>(offset));
        Put32(index, static_cast<std::uint32_t>(offset >> 32));
        offset += e.data.size();
    }

    std::vector<std::uint8_t> image;
    image.reserve(offset);
    // The length stays uninverted, and does not count its own four bytes.
    Put32(image, static_cast<std::uint32_t>(index.size()));
    for (std::uint8_t b : index) image.push_back(static_cast<std::uint8_t>(~b));
    for (const Entry& e : entries)
        for (std::uint8_t b : e.data) image.push_back(static_cast<std::uint8_t>(~b));
    return image;
}

// Expects the index already inverted back, without the length field before it. Offsets are
// returned as stored; checking them against the file is left to the caller.
std::vector<Record> ParseIndex(const std::uint8_t* index, std::size_t length) {
    // This throws for a block under four bytes, which keeps the subtraction length - pos below
    // from wrapping.
    std::uint32_t count = Get32(index, length, 0);
    std::size_t pos = 4;
    std::vector<Record> records;
    // Each record takes at least 16 bytes, so a count the block cannot hold is refused before
    // anything is reserved for it.
    if (count > (length - pos) / packed::kRecordFixedSize) throw std::runtime_error("rpdpack: record count past the index");
    records.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t len = Get32(index, length, pos);
        pos += 4;
        if (len > length - pos) throw std::runtime_error("rpdpack: record past the index");
        Record r;
        const char* name = reinterpret_cast<const char*>(index + pos);
        // A name stored with zero padding is cut at the first zero, yet pos still moves on by the
        // full stored length to reach the size field.
        r.name.assign(name, strnlen(name, len));
        pos += len;
        r.size = Get32(index, length, pos);
        // The high half is widened before the shift, since shifting a 32-bit value by 32 is
        // undefined.
        r.offset = Get32(index, length, pos + 4) | static_cast<std::uint64_t>(Get32(index, length, pos + 8)) << 32;
        pos += 12;
        records.push_back(std::move(r));
    }
    return records;
}

std::vector<Entry> Parse(const std::vector<std::uint8_t>& image) {
    if (image.size() < 4) throw std::runtime_error("rpdpack: truncated archive");
    std::uint32_t n = Get32(image.data(), image.size(), 0);
    if (n > image.size() - 4) throw std::runtime_error("rpdpack: index past the end");
    std::vector<std::uint8_t> index(image.begin() + 4, image.begin() + 4 + n);
    Invert(index);
    std::vector<Entry> entries;
    for (Record& r : ParseIndex(index.data(), index.size())) {
        // Comes before the name is moved out, as the error quotes it, and before the iterators
        // below are formed from the offset.
        CheckInside(r, image.size());
        Entry e;
        e.name = std::move(r.name);
        e.data.assign(image.begin() + static_cast<std::ptrdiff_t>(r.offset),
                      image.begin() + static_cast<std::ptrdiff_t>(r.offset + r.size));
        Invert(e.data);
        entries.push_back(std::move(e));
    }
    return entries;
}

// The stream must stand at the start of the archive, and fileSize must be its full length, as
// every bound is checked against it. On return the stream is just past the index.
std::vector<Record> ReadIndex(std::istream& in, std::uint64_t fileSize) {
    std::uint8_t head[4];
    if (fileSize < 4 || !in.read(reinterpret_cast<char*>(head), 4)) throw std::runtime_error("rpdpack: truncated archive");
    std::uint32_t n = Get32(head, 4, 0);
    if (n > fileSize - 4) throw std::runtime_error("rpdpack: index past the end");
    // Checked before the allocation, so a damaged length in a very large file cannot ask for
    // gigabytes.
    if (n > packed::kMaxIndexLength) throw std::runtime_error("rpdpack: index longer than an archive can hold");
    std::vector<std::uint8_t> index(n);
    if (!in.read(reinterpret_cast<char*>(index.data()), n)) throw std::runtime_error("rpdpack: truncated archive");
    Invert(index);
    std::vector<Record> records = ParseIndex(index.data(), index.size());
    for (const Record& r : records) CheckInside(r, fileSize);
    return records;
}

std::string ArchiveKey(const std::string& archiveFileName) {
    std::string file = fs::path(archiveFileName).filename().string();
    // LookupName folds case, so "Data.RPD" is accepted and gives the key "data". The size test
    // comes first because size() - 4 would wrap for a shorter name.
    if (file.size() < 4 || LookupName(file.substr(file.size() - 4)) != ".rpd")
        throw std::invalid_argument("rpdpack: an archive's name must end in .rpd: " + archiveFileName);
    std::optional<std::string> key = platform::mbcs::FromUtf8(file.substr(0, file.size() - 4));
    if (!key) throw std::invalid_argument("rpdpack: the archive's name cannot be held in code page 932: " + file);
    if (key->empty()) throw std::invalid_argument("rpdpack: the archive's name leaves an empty key: " + file);
    // A double-byte character in code page 932 can have 0x5C, the backslash, as its second byte
    // but not 0x2F, so a plain search is enough for the slash alone.
    if (key->find('/') != std::string::npos || platform::mbcs::FindChar(*key, '\\') != std::string::npos)
        throw std::invalid_argument("rpdpack: the archive's key cannot hold a folder separator: " + file);
    return platform::mbcs::ToLowerAscii(*key);
}

// Gives the form in which CollectFolder stores names: "BG\Sky.PNG" becomes "bg/sky.png". The input
// is code page 932 bytes.
std::string LookupName(const std::string& path) {
    return platform::mbcs::BackslashToSlash(platform::mbcs::ToLowerAscii(path));
}

std::vector<Entry> CollectFolder(const std::string& folder, const std::string& key) {
    const fs::path root(folder);
    std::error_code ec;
    if (!fs::is_directory(root, ec)) throw std::runtime_error("rpdpack: not a folder: " + folder);

    struct Found {
        std::string name;
        fs::path path;
    };
    std::vector<Found> found;
    fs::recursive_directory_iterator it(root, ec), end;
    if (ec) throw std::runtime_error("rpdpack: cannot list " + folder + ": " + ec.message());
    // A folder that cannot be listed is an error, never a silently shorter archive.
    for (; it != end; Step(it, ec)) {
        std::error_code typeEc;
        // Folders are walked but not recorded, so an empty one leaves no trace in the archive.
        if (!it->is_regular_file(typeEc)) continue;
        std::string relative = it->path().lexically_relative(root).generic_string();
        if (relative.find('\\') != std::string::npos)
            throw std::runtime_error("rpdpack: a backslash in a file name cannot be looked up: " + relative);
        std::optional<std::string> cp932 = platform::mbcs::FromUtf8(relative);
        if (!cp932) throw std::runtime_error("rpdpack: file name cannot be held in code page 932: " + relative);
        // With key "data", the file Img/A.PNG becomes "data/img/a.png".
        found.push_back({key + "/" + platform::mbcs::ToLowerAscii(*cp932), it->path()});
    }
    // Sorting makes the archive independent of the order in which the system lists files, and
    // brings equal names together, so comparing neighbours finds every clash. A.txt beside a.txt
    // is one, on a file system that tells them apart.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.name < b.name; });
    for (std::size_t i = 1; i < found.size(); ++i) {
        if (found[i].name == found[i - 1].name)
            throw std::runtime_error("rpdpack: two files give one entry name: " +
                                     found[i - 1].path.lexically_relative(root).string() + " and " +
                                     found[i].path.lexically_relative(root).string());
    }

    std::vector<Entry> entries;
    entries.reserve(found.size());
    for (Found& f : found) {
        std::ifstream in(f.path, std::ios::binary);
        std::uintmax_t size = fs::file_size(f.path, ec);
        if (!in || ec) throw std::runtime_error("rpdpack: cannot read " + f.path.string());
        if (size > packed::kMaxEntrySize) throw std::runtime_error("rpdpack: file too large for an archive entry: " + f.path.string());
        Entry e;
        e.name = std::move(f.name);
        e.data.resize(size);
        if (size && !in.read(reinterpret_cast<char*>(e.data.data()), static_cast<std::streamsize>(size)))
            throw std::runtime_error("rpdpack: cannot read " + f.path.string());
        // The read above fails if the file shrank after its size was taken; a byte still left here
        // means that it grew.
        if (in.peek() != std::char_traits<char>::eof())
            throw std::runtime_error("rpdpack: file changed while it was read: " + f.path.string());
        entries.push_back(std::move(e));
    }
    return entries;
}

void WriteArchive(const std::string& path, const std::vector<Entry>& entries) {
    // The whole image is built before the disk is touched, so entries that Build refuses leave an
    // existing archive as it was. Memory must hold the data twice, in the entries and in the
    // image.
    std::vector<std::uint8_t> image = Build(entries);
    std::string why;
    if (!platform::files::WriteDiskFile(path, image.data(), image.size(), &why))
        throw std::runtime_error("rpdpack: " + why);
}

}  // namespace rpdpack
