// The geometry and colour of one board's quad: four corners (0 top-right, 1 bottom-right,
// 2 top-left, 3 bottom-left) drawn as a triangle strip. Other code reads and writes width,
// height, colour and alpha directly.
#pragma once

#include <cstdint>

#include "platform/gfx.h"

namespace Drawing {

class Vertex {
public:
    Vertex() = default;
    virtual ~Vertex() = default;

    // False without a device.
    bool CreateBuffer();
    // Positions from the size (half a pixel outward, so texels meet pixels) and every corner's
    // colour = alpha << 24 | (colour & 0xFFFFFF).
    void Update();

    bool buffer = false;  // a buffer was made
    platform::gfx::Vertex vertices[4];
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t colour = static_cast<std::int32_t>(0xFFFFFFFF);  // 0xRRGGBB; high byte ignored
    std::uint8_t alpha = 255;
};

}  // namespace Drawing
