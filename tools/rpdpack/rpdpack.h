// Writes and reads resource archives (.rpd) in the game's exact layout: a plain 32-bit index
// length, the inverted index (record count, then name length, name, size, offset low, offset
// high per record), then the inverted entry data at the offsets the records give.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rpdpack {

struct Entry {
    std::string name;  // CP932, lower-case single-byte letters, "/" between folders, key first
    std::vector<std::uint8_t> data;
};

// The whole archive image. Throws std::invalid_argument for what the layout cannot hold
// (an empty name, a name with a zero byte, an entry or index of 2^31 bytes or more).
std::vector<std::uint8_t> Build(const std::vector<Entry>& entries);

// Parses an archive image back into its entries (bytes inverted back), in index order.
// Throws std::runtime_error on a malformed image. For the list and cat commands and for tests.
std::vector<Entry> Parse(const std::vector<std::uint8_t>& image);

// The entries of a folder on disk (UTF-8 path): names are the relative paths converted to
// CP932, lower-cased lead-byte aware, "/" between folders, prefixed with key + "/". Sorted.
// Throws std::runtime_error when a name cannot be held in CP932.
std::vector<Entry> CollectFolder(const std::string& folder, const std::string& key);

}  // namespace rpdpack
