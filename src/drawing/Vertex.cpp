/*
 * Checks that a device exists and computes the four corners of a board's quad from its size,
 * colour and alpha.
 */
#include "drawing/Vertex.h"

#include "drawing/DirectXGraphics.h"

namespace Drawing {

bool Vertex::CreateBuffer() {
    DirectXGraphics* graphics = DirectXGraphics::GetInstance();
    if (graphics == nullptr || graphics->device == nullptr) return false;
    buffer = true;
    return true;
}

void Vertex::Update() {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    vertices[0].x = w - 0.5f;
    vertices[0].y = -0.5f;
    vertices[1].x = w - 0.5f;
    vertices[1].y = h - 0.5f;
    vertices[2].x = -0.5f;
    vertices[2].y = -0.5f;
    vertices[3].x = -0.5f;
    vertices[3].y = h - 0.5f;
    // Alpha replaces the colour's high byte: alpha 128 with colour 0xFFFFFFFF gives 0x80FFFFFF.
    // The mask keeps that byte from mixing into alpha.
    const std::uint32_t argb =
        static_cast<std::uint32_t>(alpha) << 24 | (static_cast<std::uint32_t>(colour) & 0xFFFFFFu);
    for (platform::gfx::Vertex& v : vertices) {
        v.z = 0.0f;
        v.colour = argb;
    }
}

}  // namespace Drawing
