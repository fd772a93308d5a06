/*
 * Prepares the view for 2-D drawing: with a size of 1024 x 576, the point (512, 288) lands in the
 * centre of the viewport.
 */
#include "drawing/Camera.h"

namespace Drawing {

void Camera::SetProjection(int width, int height) {
    MatrixOrthoOffCenterLH(&projection, 0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f,
                           0.0f, 1000.0f);
}

void Camera::Apply(platform::gfx::Device& device) const {
    device.SetViewport(viewport);
    device.SetProjection(projection);
}

}  // namespace Drawing
