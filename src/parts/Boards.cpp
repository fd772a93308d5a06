/*
 * Makes boards over blank textures and gives access to their texels, size, position, scale and
 * rotation. CreateBlank supplies a board and WriteTexels fills its texture through a callback. The
 * getters return neutral values for a null board and the setters ignore one.
 */
#include "parts/Boards.h"

#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"

namespace Control::Boards {

Drawing::TextureBoard* CreateBlank(int width, int height) {
    auto* manager = Drawing::TextureBoardManager::GetInstance();
    if (!manager || width <= 0 || height <= 0) return nullptr;
    return manager->CreateBlankBoard(width, height, width, height);
}

bool WriteTexels(Drawing::TextureBoard* board, const TexelWriter& write) {
    if (!board || !board->texture || !board->texture->texture) return false;
    platform::gfx::Texture* texture = board->texture->texture.get();
    // The lock lasts until this function returns, so the callback must not keep the texel pointer.
    platform::gfx::TexelLock lock(*texture);
    if (!lock.Texels()) return false;
    // The size comes from the texture, not from the board's quad.
    write(lock.Texels(), texture->Width(), texture->Height(), lock.Pitch());
    return true;
}

int Width(const Drawing::TextureBoard* board) { return board && board->vertex ? board->vertex->width : 0; }
int Height(const Drawing::TextureBoard* board) { return board && board->vertex ? board->vertex->height : 0; }
int X(const Drawing::TextureBoard* board) { return board ? board->x : 0; }
int Y(const Drawing::TextureBoard* board) { return board ? board->y : 0; }
float Scale(const Drawing::TextureBoard* board) { return board ? board->scale : 1.0f; }

void SetScale(Drawing::TextureBoard* board, float scale) {
    if (board) board->scale = scale;
}

void SetRotation(Drawing::TextureBoard* board, float radians) {
    if (board) board->rotationZ = radians;
}

}  // namespace Control::Boards
