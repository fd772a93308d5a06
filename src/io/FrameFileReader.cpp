/*
 * Parses a frame-animation file front to back through one ByteReader, whose position carries from
 * field to field, and stops at the first field that is short or out of range.
 */
#include "io/FrameFileReader.h"

#include "io/ByteReader.h"

namespace ObjectsLoader {

bool ReadFrameFileBytes(const std::uint8_t* data, std::size_t size, FrameFileData& out) {
    ByteReader r(data, size);
    std::int32_t length;
    if (!r.ReadInt32(length) || length < 0) return false;
    if (length > 0 && !r.ReadText(static_cast<std::size_t>(length), out.imageName)) return false;
    if (!r.ReadInt32(out.sheetWidth) || !r.ReadInt32(out.sheetHeight) || !r.ReadInt32(out.cellWidth) ||
        !r.ReadInt32(out.cellHeight)) {
        return false;
    }
    // Sizes of 0 or less cannot describe a sheet: the cell arithmetic would divide by them.
    if (out.sheetWidth <= 0 || out.sheetHeight <= 0 || out.cellWidth <= 0 || out.cellHeight <= 0) return false;
    std::int32_t n;
    if (!r.ReadInt32(n)) return false;
    out.frameCount = n;
    // A negative count is also accepted and stays in frameCount, with no times added.
    if (n < 1) return true;
    // Each pair takes 8 bytes, so 20 bytes left allow 2. Checking first bounds the reservation and
    // guarantees that the loop's reads succeed.
    if (static_cast<std::size_t>(n) > r.BytesLeft() / 8) return false;
    out.frameTimes.reserve(out.frameTimes.size() + static_cast<std::size_t>(n));
    out.secondValues.reserve(out.secondValues.size() + static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t time = 0, second = 0;
        r.ReadInt32(time);
        r.ReadInt32(second);
        out.frameTimes.push_back(time);
        out.secondValues.push_back(second);
    }
    return true;
}

}  // namespace ObjectsLoader
