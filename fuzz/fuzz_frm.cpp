// Frame-animation files: any bytes give a valid description or a refusal, never a fault, and a
// valid one describes a sheet whose cell arithmetic is safe.
#include <cstdint>
#include <cstdlib>

#include "io/FrameFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ObjectsLoader::FrameFileData file;
    if (ObjectsLoader::ReadFrameFileBytes(data, size, file)) {
        if (file.cellWidth <= 0 || file.cellHeight <= 0 || file.sheetWidth <= 0 || file.sheetHeight <= 0) std::abort();
        const std::size_t frames = file.frameCount > 0 ? static_cast<std::size_t>(file.frameCount) : 0;
        if (file.frameTimes.size() != frames || file.secondValues.size() != frames) std::abort();
    }
    return 0;
}
