// PNG files of any colour type and bit depth (with a palette, a tRNS chunk, interlacing) and
// baseline JPEG files, made in memory: the demo generator's pictures and the decoder tests'
// fixtures, which must meet every layout.
#pragma once

#include <cstdint>
#include <vector>

namespace encoders {

struct PngLayout {
    int width = 0;
    int height = 0;
    int colourType = 0;  // PNG_COLOR_TYPE_* value: 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<std::uint8_t> rows;     // packed rows as the PNG stores them, top first
    std::vector<std::uint8_t> palette;  // R, G, B triples
    std::vector<std::uint8_t> trns;     // palette alphas, or one grey / RGB value (16-bit big-endian)
};

// Throws std::runtime_error when libpng refuses the layout.
std::vector<std::uint8_t> EncodePng(const PngLayout& layout);

// components 1 (grey) or 3 (R, G, B); no chroma subsampling, so small flat pictures decode to
// their exact colours.
std::vector<std::uint8_t> EncodeJpeg(int width, int height, int components, const std::vector<std::uint8_t>& pixels,
                                     int quality = 100);

}  // namespace encoders
