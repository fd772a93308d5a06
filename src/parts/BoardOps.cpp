#include "parts/BoardOps.h"

// Until the drawing layer is linked in, no board can be made and every operation is a no-op.
namespace Parts::BoardOps {

Drawing::TextureBoard* Create(int, int, const std::string&) { return nullptr; }
Drawing::TextureBoard* CreateColor(int, int) { return nullptr; }
void Destroy(Drawing::TextureBoard*& board) { board = nullptr; }
std::uint8_t Alpha(const Drawing::TextureBoard*) { return 0; }
void SetAlpha(Drawing::TextureBoard*, std::uint8_t) {}
void SetColour(Drawing::TextureBoard*, std::uint32_t) {}
void SetSize(Drawing::TextureBoard*, int, int) {}
void SetPosition(Drawing::TextureBoard*, int, int) {}
void SetSource(Drawing::TextureBoard*, int, int, Flip) {}
void DrawAt(Drawing::TextureBoard*, int, int, const Drawing::Matrix*) {}
void DrawPlain(Drawing::TextureBoard*) {}

}  // namespace Parts::BoardOps
