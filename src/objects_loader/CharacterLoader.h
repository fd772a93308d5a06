// Reads a character object file (.cobj) out of the resource archives into a CharacterData.
//
// Layout (little-endian int32 throughout):
//   string name, string texture path, int32 y offset, rect body,
//   part list faces, part list eyes, part list mouths, animation list.
//   string: int32 length, then that many UTF-8 bytes (text after a zero byte is ignored).
//   rect: int32 x, y, width, height.
//   part list: int32 count, then per entry: int32 (unused, >= 0), string name, int32 x, int32 y,
//              int32 n, n rects.
//   animation list: int32 count, then per entry: string name, int32 x, int32 y, int32 n, then n
//              pieces of int32 (unused, >= 0), int32 hold, rect.
//   Bytes after the animation list are ignored.
// Every length and count is checked against the bytes left before anything is allocated; a
// negative value, a rectangle of width or height 0 or less, or a short read gives no record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "objects_loader/CharacterData.h"

namespace ObjectsLoader {

class CharacterLoader {
public:
    virtual ~CharacterLoader() = default;

    // The record of the archive entry at path, or null (empty path, missing entry, malformed
    // file). The caller owns the record.
    std::unique_ptr<CharacterData> Load(const std::string& archivePath);

    // Parses the bytes of a file; null when they are malformed.
    static std::unique_ptr<CharacterData> Parse(const std::uint8_t* data, std::size_t size);
};

}  // namespace ObjectsLoader
