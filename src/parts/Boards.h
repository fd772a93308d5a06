// The board operations of letters, text objects and controls beyond the shared ones of
// parts/BoardOps.h: boards with a texture of their own whose texels are written in place, and
// the size, position, scale and rotation of a board.
#pragma once

#include <cstdint>
#include <functional>

namespace Drawing {
class TextureBoard;
}  // namespace Drawing

namespace Control::Boards {

// A board of width x height over a blank texture of the same size; null when either is 0 or the
// board cannot be made.
Drawing::TextureBoard* CreateBlank(int width, int height);

// Texels of a locked texture: bytes blue, green, red, alpha (not premultiplied), rows `pitch`
// bytes apart, top row first.
using TexelWriter = std::function<void(std::uint8_t* bits, int width, int height, int pitch)>;
// Locks the board's texture, lets `write` change its texels and uploads them; false without a
// texture or when the lock fails.
bool WriteTexels(Drawing::TextureBoard* board, const TexelWriter& write);

// The quad's size (its vertex width and height); 0 without a board or geometry.
int Width(const Drawing::TextureBoard* board);
int Height(const Drawing::TextureBoard* board);
// The board's position; 0 without a board.
int X(const Drawing::TextureBoard* board);
int Y(const Drawing::TextureBoard* board);
// Uniform scale about the quad's middle; 1 without a board.
float Scale(const Drawing::TextureBoard* board);
void SetScale(Drawing::TextureBoard* board, float scale);
// Turn about the screen normal, in radians.
void SetRotation(Drawing::TextureBoard* board, float radians);

}  // namespace Control::Boards
