// Everything the game shows is a board: one quad in screen pixels, with or without a texture,
// with a position, a uniform scale about its centre, a rotation, an RGB colour and an alpha,
// blended over the picture or taken away from it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "drawing/Matrix.h"
#include "drawing/Texture.h"
#include "drawing/Vertex.h"

namespace Drawing {

class TextureBoard {
public:
    TextureBoard() = default;
    // Drops the board's share of the texture.
    virtual ~TextureBoard();

    TextureBoard(const TextureBoard&) = delete;
    TextureBoard& operator=(const TextureBoard&) = delete;

    // A quad of width x height, white, opaque, showing the whole texture. True at once when the
    // board already has one; false without a device.
    bool CreateQuad(int width, int height);
    // Takes a share of the texture, dropping the previous one.
    void SetTexture(std::shared_ptr<Texture> texture);
    // Keeps a texture it already has (true). Otherwise the archive image, shared with boards
    // showing it already; false when it cannot be loaded.
    bool SetTextureFromArchive(const std::string& archivePath);
    // A 156 x 88 quad showing the image file (save-slot thumbnails); true when both succeed.
    bool SetThumbnailFromFile(const std::string& diskPath);
    // Wraps the device texture (taken over: released with the last share); false for null.
    bool SetTextureFromD3DTexture(platform::gfx::Texture* texture);
    // A new blank texture, replacing any; false for a size of 0 or when it cannot be made.
    bool CreateBlankTexture(int width, int height);
    // Keeps a texture it already has (true). Otherwise a capture of the back buffer.
    bool SetTextureFromBackBuffer();

    // Texture coordinates of the quad-sized rectangle at (x, y) of the texture; straight,
    // upside down, or mirrored. Nothing without a vertex or a texture.
    void SetSourceRect(int x, int y);
    void SetSourceRectFlippedVertically(int x, int y);
    void SetSourceRectFlippedHorizontally(int x, int y);

    // Scaled and turned about its centre, placed with its top-left at (x, y + letterbox
    // offset); a parent transform applies to the quad's own coordinates before the board's.
    // Nothing without a device or a vertex.
    void Draw(const Matrix* parent = nullptr);

    // The world transform Draw uses (exposed for tests and for code that places children).
    Matrix WorldMatrix(const Matrix* parent = nullptr) const;

    std::int32_t x = 0;
    std::int32_t y = 0;
    float scale = 1.0f;
    float rotationX = 0.0f;
    float rotationY = 0.0f;
    float rotationZ = 0.0f;
    std::uint8_t subtract = 0;  // 1: taken away from the picture
    // Added to every texel's alpha as it is drawn, clamped to 0 .. 255 (platform::gfx::Quad):
    // a picture whose texel alphas all step together changes this rather than its texels.
    std::int32_t alphaOffset = 0;
    std::unique_ptr<Vertex> vertex;
    std::shared_ptr<Texture> texture;

private:
    void SetCoordinates(float u0, float v0, float u1, float v1, float u2, float v2, float u3, float v3);
};

}  // namespace Drawing
