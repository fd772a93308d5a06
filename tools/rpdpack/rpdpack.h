// Writes and reads resource archives (.rpd) in the game's exact layout: a plain 32-bit index
// length, the inverted index (record count, then name length, name, size, offset low, offset
// high per record), then the inverted entry data at the offsets the records give.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace rpdpack {

struct Entry {
    std::string name;  // CP932, lower-case single-byte letters, "/" between folders, key first
    std::vector<std::uint8_t> data;
};

// One index record as the game reads it: the name ends at its first zero byte.
struct Record {
    std::string name;
    std::uint32_t size = 0;
    std::uint64_t offset = 0;  // absolute, from the start of the archive file
};

// The whole archive image. Throws std::invalid_argument for what the layout cannot hold
// (platform/packed_layout.h: an empty name, a name with a zero byte or longer than a packed name
// can be, an entry or index of 2^31 bytes or more), which the game would refuse.
std::vector<std::uint8_t> Build(const std::vector<Entry>& entries);

// Parses an archive image back into its entries (bytes inverted back), in index order.
// Throws std::runtime_error on a malformed image. For the list and cat commands and for tests.
std::vector<Entry> Parse(const std::vector<std::uint8_t>& image);

// The records of an index block that has already been inverted back, in index order. Throws
// std::runtime_error when a record runs past the block.
std::vector<Record> ParseIndex(const std::uint8_t* index, std::size_t length);

// Reads the index of an archive from a stream holding fileSize bytes. Throws std::runtime_error
// when the index or a record's data lies past the end of the file.
std::vector<Record> ReadIndex(std::istream& in, std::uint64_t fileSize);

// The archive key the game derives from an archive's file name (UTF-8, folders allowed): the
// name without its ".rpd" in CP932 with single-byte letters lower-cased. Throws
// std::invalid_argument when the name does not end in ".rpd" (any case), leaves an empty key,
// or cannot be held in CP932 -- the game would never open or never reach such an archive.
std::string ArchiveKey(const std::string& archiveFileName);

// The form the game's lookup gives a path before it searches an archive: single-byte letters
// lower-cased and every "\\" turned into "/", lead-byte aware (CP932 in, CP932 out).
std::string LookupName(const std::string& path);

// The entries of a folder on disk (UTF-8 path): names are the relative paths converted to
// CP932, lower-cased lead-byte aware, "/" between folders, prefixed with key + "/". Sorted
// byte-wise, so the archive built from them is the same on every run. Throws
// std::runtime_error when a folder below cannot be listed (never a shorter archive), when a name
// cannot be held in CP932, holds a backslash (the game's lookup turns it into a folder
// separator, so the entry could never be found), when two files give the same entry name (the
// game would only ever find one of them), or when a file cannot be read.
std::vector<Entry> CollectFolder(const std::string& folder, const std::string& key);

// Writes the archive image of entries to path (UTF-8), replacing it atomically with the game's
// own writer (platform::files::WriteDiskFile: an exclusively created temporary file in the same
// folder, flushed and renamed over it). Throws std::runtime_error saying why on a write failure
// and std::invalid_argument for what the layout cannot hold.
void WriteArchive(const std::string& path, const std::vector<Entry>& entries);

}  // namespace rpdpack
