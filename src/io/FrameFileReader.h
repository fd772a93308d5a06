// Parsing of frame-animation files (.frm), apart from the animator that shows them.
//
// Layout (little-endian int32): L, L bytes of the sheet image's file name (code page 932, text up
// to a zero byte), sheet width, sheet height, cell width, cell height, N, then N pairs (display
// time in ms, a second value kept without effect). A negative L, a size of 0 or less, a frame
// count the bytes left cannot hold or a short read make the file invalid; N below 1 means no
// frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ObjectsLoader {

struct FrameFileData {
    std::string imageName;
    std::int32_t sheetWidth = 0;
    std::int32_t sheetHeight = 0;
    std::int32_t cellWidth = 0;
    std::int32_t cellHeight = 0;
    std::int32_t frameCount = 0;
    std::vector<std::int32_t> frameTimes;
    std::vector<std::int32_t> secondValues;
};

// Fills out from the bytes; false for an invalid file, with the fields read before the failure
// already filled in.
bool ReadFrameFileBytes(const std::uint8_t* data, std::size_t size, FrameFileData& out);

}  // namespace ObjectsLoader
