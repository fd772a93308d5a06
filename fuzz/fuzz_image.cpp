// Pictures from archive bytes: any bytes either fail to decode, or decode to width x height
// texels that agree with the image information, survive a PNG round trip unchanged and keep
// within the size limit.
#include <cstdint>
#include <cstdlib>

#include "platform/image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform::image;
    std::optional<Info> info = GetInfo(data, size);
    std::optional<Image> image = Decode(data, size);
    if (!image) return 0;
    // Whatever decodes has its information, of the same size and format.
    if (!info || info->width != image->width || info->height != image->height) std::abort();
    if (info->format == FileFormat::Unknown || info->format != DetectFormat(data, size)) std::abort();
    if (image->width <= 0 || image->height <= 0 || image->width > kMaxDimension || image->height > kMaxDimension)
        std::abort();
    if (image->texels.size() != static_cast<std::size_t>(image->width) * image->height * 4) std::abort();
    if (info->format == FileFormat::Jpeg || !info->hasAlpha) {
        for (std::size_t i = 3; i < image->texels.size(); i += 4)
            if (image->texels[i] != 255) std::abort();  // opaque pictures are opaque
    }
    // Our own PNG of the texels decodes to the same texels.
    std::optional<std::vector<std::uint8_t>> png = EncodePng(image->texels.data(), image->width, image->height,
                                                             image->width * 4);
    if (!png) std::abort();
    std::optional<Image> again = Decode(png->data(), png->size());
    if (!again || again->width != image->width || again->height != image->height || again->texels != image->texels)
        std::abort();
    return 0;
}
