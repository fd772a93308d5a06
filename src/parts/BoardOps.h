// Small operations on texture boards shared by the screen objects, so that the objects speak of
// alpha, size and placement and only this file knows how a board keeps them.
#pragma once

#include <cstdint>
#include <string>

namespace Drawing {
class TextureBoard;
struct Matrix;
}  // namespace Drawing

namespace Parts::BoardOps {

// The board manager's factories; null when the board cannot be made (or there is no manager).
Drawing::TextureBoard* Create(int width, int height, const std::string& archivePath);
Drawing::TextureBoard* CreateColor(int width, int height);
// Deletes the board through the board manager and sets the pointer to null.
void Destroy(Drawing::TextureBoard*& board);

// 0 without a board.
std::uint8_t Alpha(const Drawing::TextureBoard* board);
void SetAlpha(Drawing::TextureBoard* board, std::uint8_t alpha);
// Vertex colour 0xRRGGBB (the high byte is ignored).
void SetColour(Drawing::TextureBoard* board, std::uint32_t colour);
void SetSize(Drawing::TextureBoard* board, int width, int height);
void SetPosition(Drawing::TextureBoard* board, int x, int y);

enum class Flip { None, Vertical, Horizontal };
void SetSource(Drawing::TextureBoard* board, int sourceX, int sourceY, Flip flip = Flip::None);

// A board of width x height showing the sheet's cell at (cellX, cellY), opaque, placed at (x, y);
// null for an empty sheet or when the board cannot be made.
Drawing::TextureBoard* CreateCell(const std::string& sheet, int width, int height, int cellX, int cellY, int x = 0,
                                  int y = 0, Flip flip = Flip::None);

// Draws the board translated by (x, y), under the parent transform when one is given.
void DrawAt(Drawing::TextureBoard* board, int x, int y, const Drawing::Matrix* parent);
// Draws the board at its own position, with no transform.
void DrawPlain(Drawing::TextureBoard* board);

}  // namespace Parts::BoardOps
