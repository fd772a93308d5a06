/*
 * Fills a Texture from image bytes, a blank, a screen capture or a pointer handed in, and frees it
 * again. Both public loaders check for a device, fetch the bytes and pass them to LoadFromImage,
 * which decodes them, copies the texels to the device and records the path as the name
 * TextureBoardManager later searches by. All routes but Wrap need the DirectXGraphics singleton to
 * exist and hold a device.
 */
#include "drawing/Texture.h"

#include <cstring>
#include <vector>

#include "drawing/DirectXGraphics.h"
#include "io/PackedFileManager.h"
#include "platform/files.h"
#include "platform/geometry.h"

namespace Drawing {

using platform::kScreenSize;

namespace {

// Null both when there is no graphics object and when it has no device, so callers need one check.
// The pointer is borrowed; DirectXGraphics keeps ownership.
platform::gfx::Device* CurrentDevice() {
    DirectXGraphics* graphics = DirectXGraphics::GetInstance();
    return graphics != nullptr ? graphics->device.get() : nullptr;
}

}  // namespace

Texture::~Texture() { Release(); }

// Uses the device without a null check, so a caller must have tested CurrentDevice first, as both
// loaders do.
bool Texture::LoadFromImage(const std::uint8_t* data, std::size_t size, const std::string& path) {
    platform::gfx::Device* device = CurrentDevice();
    std::optional<platform::image::Info> info = platform::image::GetInfo(data, size);
    if (!info) return false;
    width = info->width;
    height = info->height;
    name = path;
    std::optional<platform::image::Image> image = platform::image::Decode(data, size);
    if (!image) return false;
    std::unique_ptr<platform::gfx::Texture> made = device->CreateTexture(image->width, image->height);
    if (!made) return false;
    {
        platform::gfx::TexelLock lock(*made);
        // Copied row by row because the pitch may exceed the packed row: a 3-pixel row is 12 bytes
        // in the image, but the next device row starts Pitch() bytes on.
        for (int row = 0; row < image->height; ++row) {
            std::memcpy(lock.Texels() + static_cast<std::size_t>(row) * lock.Pitch(),
                        image->texels.data() + static_cast<std::size_t>(row) * image->width * 4,
                        static_cast<std::size_t>(image->width) * 4);
        }
    }
    texture = std::move(made);
    imageInfo = *info;
    return true;
}

bool Texture::LoadFromFile(const std::string& diskPath) {
    if (CurrentDevice() == nullptr) return false;
    std::vector<std::uint8_t> bytes;
    if (!platform::files::ReadFile(diskPath, bytes)) return false;
    return LoadFromImage(bytes.data(), bytes.size(), diskPath);
}

bool Texture::LoadFromArchive(const std::string& archivePath) {
    if (CurrentDevice() == nullptr) return false;
    IO::PackedFileManager* archives = IO::PackedFileManager::GetInstance();
    if (archives == nullptr) return false;
    std::optional<std::vector<std::uint8_t>> bytes = archives->ReadFile(archivePath);
    if (!bytes) {
        archives->Report(archivePath, "picture not found");
        return false;
    }
    // The empty case is tested first, so the decoder never gets a zero-length buffer.
    if (bytes->empty() || !LoadFromImage(bytes->data(), bytes->size(), archivePath)) {
        archives->Report(archivePath, "picture cannot be decoded");
        return false;
    }
    return true;
}

bool Texture::CreateBlank(int w, int h) {
    platform::gfx::Device* device = CurrentDevice();
    if (device == nullptr) return false;
    width = w;
    height = h;
    std::unique_ptr<platform::gfx::Texture> made = device->CreateTexture(w, h);
    if (!made) return false;
    texture = std::move(made);
    return true;
}

bool Texture::CreateFromBackBuffer() {
    DirectXGraphics* graphics = DirectXGraphics::GetInstance();
    if (graphics == nullptr || graphics->device == nullptr) return false;
    width = kScreenSize.width;
    height = kScreenSize.height;
    name.clear();
    // The unique_ptr takes over the captured texture, and any earlier one is freed only after the
    // capture has been made.
    texture.reset(graphics->CaptureBackBuffer());
    return texture != nullptr;
}

void Texture::Wrap(platform::gfx::Texture* deviceTexture) {
    Release();
    texture.reset(deviceTexture);
}

void Texture::Release() {
    if (texture == nullptr) return;
    texture.reset();
    width = 0;
    height = 0;
    name.clear();
    imageInfo = platform::image::Info{};
}

}  // namespace Drawing
