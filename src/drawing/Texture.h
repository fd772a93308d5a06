// One image on the device: loaded from disk or from the archives, blank, captured from the back
// buffer, or wrapping a device texture made elsewhere. Boards share it by its name (the path it
// was loaded from) through a shared pointer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx.h"
#include "platform/image.h"

namespace Drawing {

class Texture {
public:
    Texture() = default;
    virtual ~Texture();  // Release

    // False without a device or when the image cannot be read or made into a texture. The
    // image keeps its exact size.
    bool LoadFromFile(const std::string& diskPath);
    bool LoadFromArchive(const std::string& archivePath);
    // A texture of width x height, every texel 0.
    bool CreateBlank(int width, int height);
    // 1024 x 576, the picture now in the back buffer.
    bool CreateFromBackBuffer();
    // Takes over a device texture (released with this texture); name empty, sizes 0.
    void Wrap(platform::gfx::Texture* deviceTexture);
    // Frees the device texture, if any: sizes 0, empty name, image info zero.
    void Release();

    std::unique_ptr<platform::gfx::Texture> texture;  // null when empty
    platform::image::Info imageInfo{};
    std::string name;  // the sharing key; empty for blank, wrapped and captured textures
    std::int32_t width = 0;
    std::int32_t height = 0;

private:
    bool LoadFromImage(const std::uint8_t* data, std::size_t size, const std::string& path);
};

}  // namespace Drawing
