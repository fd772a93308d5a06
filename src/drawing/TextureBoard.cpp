/*
 * Gives a board its quad and texture and turns its placement into a draw call. Textures come from
 * TextureBoardManager, whose TextureException is caught here and turned into false, so callers of
 * the setters see only a bool. CreateQuad has to succeed before texture coordinates can be set or
 * anything is drawn. Draw rebuilds the corners from the vertex size and colour, adds the matrix
 * from WorldMatrix and hands the finished quad to the device, so field changes show at the next
 * draw.
 */
#include "drawing/TextureBoard.h"

#include "drawing/DirectXGraphics.h"
#include "drawing/TextureBoardManager.h"
#include "drawing/TextureException.h"

namespace Drawing {

TextureBoard::~TextureBoard() = default;

// The member is assigned only once the buffer is made, so after a failure vertex stays null and a
// later call can try again. An existing quad keeps its size and colour: the new width and height
// are ignored.
bool TextureBoard::CreateQuad(int width, int height) {
    if (vertex != nullptr) return true;
    auto made = std::make_unique<Vertex>();
    if (!made->CreateBuffer()) return false;
    vertex = std::move(made);
    vertex->width = width;
    vertex->height = height;
    vertex->colour = static_cast<std::int32_t>(0xFFFFFFFF);
    vertex->alpha = 255;
    SetCoordinates(1, 0, 1, 1, 0, 0, 0, 1);
    return true;
}

void TextureBoard::SetTexture(std::shared_ptr<Texture> shared) { texture = std::move(shared); }

bool TextureBoard::SetTextureFromArchive(const std::string& archivePath) {
    if (texture) return true;
    TextureBoardManager* manager = TextureBoardManager::GetInstance();
    if (manager == nullptr) return false;
    try {
        SetTexture(manager->GetArchiveTexture(archivePath));
        return true;
    } catch (const TextureException&) {
        return false;
    }
}

bool TextureBoard::SetThumbnailFromFile(const std::string& diskPath) {
    // Unlike the archive setter, this one replaces a texture the board already has; only the quad
    // is kept if there is one.
    if (!CreateQuad(156, 88)) return false;
    TextureBoardManager* manager = TextureBoardManager::GetInstance();
    if (manager == nullptr) return false;
    try {
        SetTexture(manager->GetFileTexture(diskPath));
        return true;
    } catch (const TextureException&) {
        return false;
    }
}

bool TextureBoard::SetTextureFromD3DTexture(platform::gfx::Texture* deviceTexture) {
    if (deviceTexture == nullptr) return false;
    TextureBoardManager* manager = TextureBoardManager::GetInstance();
    if (manager == nullptr) return false;
    try {
        SetTexture(manager->WrapTexture(deviceTexture));
        return true;
    } catch (const TextureException&) {
        return false;
    }
}

bool TextureBoard::CreateBlankTexture(int width, int height) {
    if (width == 0 || height == 0) return false;
    TextureBoardManager* manager = TextureBoardManager::GetInstance();
    if (manager == nullptr) return false;
    try {
        SetTexture(manager->CreateBlankTexture(width, height));
        return true;
    } catch (const TextureException&) {
        return false;
    }
}

bool TextureBoard::SetTextureFromBackBuffer() {
    if (texture) return true;
    TextureBoardManager* manager = TextureBoardManager::GetInstance();
    if (manager == nullptr) return false;
    try {
        SetTexture(manager->CreateBackBufferTexture());
        return true;
    } catch (const TextureException&) {
        return false;
    }
}

// Takes one u, v pair per corner in the order top-right, bottom-right, top-left, bottom-left. It
// dereferences vertex unchecked, so callers make sure that the quad exists.
void TextureBoard::SetCoordinates(float u0, float v0, float u1, float v1, float u2, float v2, float u3,
                                  float v3) {
    vertex->vertices[0].u = u0;
    vertex->vertices[0].v = v0;
    vertex->vertices[1].u = u1;
    vertex->vertices[1].v = v1;
    vertex->vertices[2].u = u2;
    vertex->vertices[2].v = v2;
    vertex->vertices[3].u = u3;
    vertex->vertices[3].v = v3;
}

namespace {

struct SourceRect {
    float left, right, top, bottom;
};

// With a texture of recorded size 0 the coordinates would be infinite; such a texture shows
// nothing sensible, so the rectangle is refused.
bool ComputeSourceRect(const TextureBoard& board, int x, int y, SourceRect& out) {
    // Turns texels into fractions of the texture, with the quad's size as the rectangle's size. A
    // 256 x 128 quad at (256, 128) of a 1024 x 512 texture gives left 0.25, right 0.5, top 0.25
    // and bottom 0.5. The rectangle is not clamped to the texture, so one reaching past the edge
    // gives values above 1.
    if (board.vertex == nullptr || !board.texture) return false;
    const float tw = static_cast<float>(board.texture->width);
    const float th = static_cast<float>(board.texture->height);
    if (tw == 0.0f || th == 0.0f) return false;
    out.left = static_cast<float>(x) / tw;
    out.right = static_cast<float>(x + board.vertex->width) / tw;
    out.top = static_cast<float>(y) / th;
    out.bottom = static_cast<float>(y + board.vertex->height) / th;
    return true;
}

}  // namespace

void TextureBoard::SetSourceRect(int sx, int sy) {
    SourceRect r;
    if (!ComputeSourceRect(*this, sx, sy, r)) return;
    SetCoordinates(r.right, r.top, r.right, r.bottom, r.left, r.top, r.left, r.bottom);
}

void TextureBoard::SetSourceRectFlippedVertically(int sx, int sy) {
    SourceRect r;
    if (!ComputeSourceRect(*this, sx, sy, r)) return;
    // Only top and bottom trade places against SetSourceRect: the top corners sample the lower
    // edge of the same rectangle.
    SetCoordinates(r.right, r.bottom, r.right, r.top, r.left, r.bottom, r.left, r.top);
}

void TextureBoard::SetSourceRectFlippedHorizontally(int sx, int sy) {
    SourceRect r;
    if (!ComputeSourceRect(*this, sx, sy, r)) return;
    SetCoordinates(r.left, r.top, r.left, r.bottom, r.right, r.top, r.right, r.bottom);
}

Matrix TextureBoard::WorldMatrix(const Matrix* parent) const {
    const int w = vertex != nullptr ? vertex->width : 0;
    const int h = vertex != nullptr ? vertex->height : 0;
    int offset = 0;
    if (DirectXGraphics* graphics = DirectXGraphics::GetInstance()) offset = graphics->letterboxOffset;
    // Only a positive offset moves the board down; zero or a negative one leaves y as it is.
    const int placedY = offset > 0 ? y + offset : y;
    Matrix m;
    Matrix step;
    // The steps apply in the order written: the centre goes to the origin, the quad is scaled and
    // turned there, then moved back and placed. Without the first shift it would scale about its
    // top-left corner. A 100-wide quad at scale 0.5 has its left edge at (0 - 50) * 0.5 + 50 = 25
    // from x. Halves are integer divisions, so a width of 5 uses 2 as its centre.
    m *= *MatrixTranslation(&step, static_cast<float>(-(w / 2)), static_cast<float>(-(h / 2)), 0.0f);
    m *= *MatrixScaling(&step, scale, scale, 0.0f);
    m *= *MatrixRotationZ(&step, rotationZ);
    m *= *MatrixTranslation(&step, static_cast<float>(w / 2), static_cast<float>(h / 2), 0.0f);
    m *= *MatrixTranslation(&step, static_cast<float>(x), static_cast<float>(placedY), 0.0f);
    // The parent goes on the left so that it acts before the board's own steps; swapping the
    // factors would apply it after the placement.
    if (parent != nullptr) m = *parent * m;
    return m;
}

void TextureBoard::Draw(const Matrix* parent) {
    DirectXGraphics* graphics = DirectXGraphics::GetInstance();
    if (graphics == nullptr || graphics->device == nullptr || vertex == nullptr) return;
    // Must run before the corners are copied, since width, height, colour and alpha are changed
    // directly and reach the corners only here.
    vertex->Update();
    platform::gfx::Quad quad;
    for (int i = 0; i < 4; ++i) quad.vertices[i] = vertex->vertices[i];
    quad.world = WorldMatrix(parent);
    quad.blend = subtract == 1 ? platform::gfx::Blend::Subtract : platform::gfx::Blend::Normal;
    // A borrowed pointer: the board's share keeps the texture alive during the call. Null draws
    // the quad in its vertex colour.
    quad.texture = texture ? texture->texture.get() : nullptr;
    quad.alphaOffset = alphaOffset;
    graphics->device->DrawQuad(quad);
}

}  // namespace Drawing
