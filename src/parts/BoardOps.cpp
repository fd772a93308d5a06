/*
 * Wraps the creation, changing and drawing of texture boards in free functions that accept a null
 * board. Create and CreateColor ask the board manager for a board, the setters write alpha, colour
 * and size to its vertex and the position to the board itself, and Destroy gives it back. The
 * caller owns what the factories return and must release it, through Destroy or a BoardHandle.
 */
#include "parts/BoardOps.h"

#include "drawing/BoardHandle.h"
#include "drawing/Matrix.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "drawing/Vertex.h"

namespace Parts::BoardOps {

Drawing::TextureBoard* Create(int width, int height, const std::string& archivePath) {
    auto* manager = Drawing::TextureBoardManager::GetInstance();
    return manager ? manager->CreateBoard(width, height, archivePath) : nullptr;
}

Drawing::TextureBoard* CreateColor(int width, int height) {
    auto* manager = Drawing::TextureBoardManager::GetInstance();
    return manager ? manager->CreateColorBoard(width, height) : nullptr;
}

void Destroy(Drawing::TextureBoard*& board) {
    // Handed back through the handle, the one place boards are freed (without a manager the board
    // went with it).
    Drawing::BoardHandle handedBack(board);
    // The handle releases the board on leaving scope, after this line. Only the caller's variable
    // is cleared, so other copies of the pointer must not be used again.
    board = nullptr;
}

// A result of 0 can mean a transparent board, no board or no vertex.
std::uint8_t Alpha(const Drawing::TextureBoard* board) {
    return board && board->vertex ? board->vertex->alpha : 0;
}

void SetAlpha(Drawing::TextureBoard* board, std::uint8_t alpha) {
    if (board && board->vertex) board->vertex->alpha = alpha;
}

void SetColour(Drawing::TextureBoard* board, std::uint32_t colour) {
    if (board && board->vertex) board->vertex->colour = static_cast<std::int32_t>(colour);
}

void SetSize(Drawing::TextureBoard* board, int width, int height) {
    if (board && board->vertex) {
        board->vertex->width = width;
        board->vertex->height = height;
    }
}

void SetPosition(Drawing::TextureBoard* board, int x, int y) {
    if (board == nullptr) return;
    board->x = x;
    board->y = y;
}

Drawing::TextureBoard* CreateCell(const std::string& sheet, int width, int height, int cellX, int cellY, int x, int y,
                                  Flip flip) {
    if (sheet.empty()) return nullptr;
    Drawing::TextureBoard* board = Create(width, height, sheet);
    if (!board) return nullptr;
    SetSource(board, cellX, cellY, flip);
    SetAlpha(board, 255);
    SetPosition(board, x, y);
    return board;
}

void SetSource(Drawing::TextureBoard* board, int sourceX, int sourceY, Flip flip) {
    if (board == nullptr) return;
    switch (flip) {
        case Flip::Vertical:
            board->SetSourceRectFlippedVertically(sourceX, sourceY);
            break;
        case Flip::Horizontal:
            board->SetSourceRectFlippedHorizontally(sourceX, sourceY);
            break;
        default:
            board->SetSourceRect(sourceX, sourceY);
            break;
    }
}

void DrawAt(Drawing::TextureBoard* board, int x, int y, const Drawing::Matrix* parent) {
    if (board == nullptr) return;
    Drawing::Matrix translation;
    // With a parent that doubles sizes and (x, y) = (100, 50), a picture point (10, 0) lands at
    // (120, 50), since the translation is not scaled.
    Drawing::MatrixTranslation(&translation, static_cast<float>(x), static_cast<float>(y), 0.0f);
    // The parent applies first, in the picture's own coordinates.
    const Drawing::Matrix world = parent ? *parent * translation : translation;
    // The matrix is a local, so the pointer is valid only during this call.
    board->Draw(&world);
}

void DrawPlain(Drawing::TextureBoard* board) {
    if (board) board->Draw(nullptr);
}

}  // namespace Parts::BoardOps
