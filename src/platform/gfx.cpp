// Interface placeholder: the OpenGL implementation follows.
#include "platform/gfx.h"

#include <cmath>

namespace platform::gfx {

Matrix4 MatrixIdentity() {
    Matrix4 r{};
    for (int i = 0; i < 4; ++i) r.m[i][i] = 1.0f;
    return r;
}
Matrix4 MatrixMultiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k) r.m[i][j] += a.m[i][k] * b.m[k][j];
    return r;
}
Matrix4 MatrixTranslation(float x, float y, float z) {
    Matrix4 r = MatrixIdentity();
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}
Matrix4 MatrixScaling(float x, float y, float z) {
    Matrix4 r = MatrixIdentity();
    r.m[0][0] = x;
    r.m[1][1] = y;
    r.m[2][2] = z;
    return r;
}
Matrix4 MatrixRotationZ(float angle) {
    Matrix4 r = MatrixIdentity();
    r.m[0][0] = std::cos(angle);
    r.m[0][1] = std::sin(angle);
    r.m[1][0] = -std::sin(angle);
    r.m[1][1] = std::cos(angle);
    return r;
}
Matrix4 MatrixOrthoOffCenterLH(float l, float r, float b, float t, float zn, float zf) {
    Matrix4 m = MatrixIdentity();
    m.m[0][0] = 2.0f / (r - l);
    m.m[1][1] = 2.0f / (t - b);
    m.m[2][2] = 1.0f / (zf - zn);
    m.m[3][0] = (l + r) / (l - r);
    m.m[3][1] = (t + b) / (b - t);
    m.m[3][2] = zn / (zn - zf);
    return m;
}

Texture::Texture(Device* device, int width, int height)
    : device_(device), width_(width), height_(height),
      texels_(static_cast<std::size_t>(width) * height * 4) {}
Texture::~Texture() = default;
std::uint8_t* Texture::Lock(int* pitch) {
    mutex_.lock();
    if (pitch != nullptr) *pitch = Pitch();
    return texels_.data();
}
void Texture::Unlock() {
    dirty_ = true;
    mutex_.unlock();
}
std::vector<std::uint8_t> Texture::ReadTexels() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return texels_;
}
void Texture::UploadIfDirty() {}

struct Device::GlState {};

Device::Device() = default;
Device::~Device() = default;
std::unique_ptr<Device> Device::Create(window::Window&, const PresentParameters&) { return nullptr; }
std::unique_ptr<Texture> Device::CreateTexture(int, int) { return nullptr; }
Result Device::TestCooperativeLevel() const { return Result::Ok; }
bool Device::BeginScene() { return true; }
void Device::EndScene() {}
void Device::SetViewport(const Viewport& viewport) { viewport_ = viewport; }
void Device::SetProjection(const Matrix4& projection) { projection_ = projection; }
void Device::SetView(const Matrix4& view) { view_ = view; }
void Device::Clear(std::uint32_t) {}
void Device::ClearRect(int, int, int, int, std::uint32_t) {}
void Device::DrawQuad(const Quad&) {}
Result Device::Present() { return Result::Ok; }
Result Device::Reset(const PresentParameters& params) {
    params_ = params;
    return Result::Ok;
}
bool Device::ReadBackBuffer(int, int, int, int, std::uint8_t*, int) const { return false; }
void Device::SimulateDeviceLoss(int) {}

}  // namespace platform::gfx
