// The resource archive (.rpd) layout's limits, shared by the packer that writes archives and the
// game that reads them, so that the reader refuses exactly what the writer could never produce.
//
// An archive is a plain 32-bit index length, the index (stored inverted: a record count, then per
// record a 32-bit name length, the name, the entry size and the entry's absolute offset as a low
// and a high half) and the entries' bytes, stored inverted.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::packed {

// An entry's size and the index's length stay below 2^31, so every size fits an int.
constexpr std::uint32_t kMaxEntrySize = 0x7FFFFFFFu;
constexpr std::uint32_t kMaxIndexLength = 0x7FFFFFFFu;
// A name is a relative path with its archive key in front: at most a path's length on disk
// (PATH_MAX, 4096) plus a file name's length (NAME_MAX, 255) for the key and its separator.
constexpr std::uint32_t kMaxNameLength = 4096 + 256;
// A record's fixed part: name length, size, offset low, offset high.
constexpr std::size_t kRecordFixedSize = 16;
// The smallest index: the record count alone.
constexpr std::uint32_t kMinIndexLength = 4;

}  // namespace platform::packed
