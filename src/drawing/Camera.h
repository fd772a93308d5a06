// The viewport and orthographic projection with which every frame is drawn: screen pixels map
// one to one, y grows downward.
#pragma once

#include "drawing/Matrix.h"
#include "platform/gfx.h"

namespace Drawing {

class Camera {
public:
    Camera() = default;
    virtual ~Camera() = default;

    // projection = left-handed orthographic off-centre projection with left 0, right width,
    // bottom height, top 0, near 0, far 1000.
    void SetProjection(int width, int height);
    // Sets the viewport and the projection on the device.
    void Apply(platform::gfx::Device& device) const;

    platform::gfx::Viewport viewport{};
    Matrix projection;
};

}  // namespace Drawing
