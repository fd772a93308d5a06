#include "control/Boards.h"

// Until the drawing layer is linked in, no board can be made and every operation is a no-op.
namespace Control::Boards {

Drawing::TextureBoard* CreateBlank(int, int) { return nullptr; }
bool WriteTexels(Drawing::TextureBoard*, const TexelWriter&) { return false; }
int Width(const Drawing::TextureBoard*) { return 0; }
int Height(const Drawing::TextureBoard*) { return 0; }
int X(const Drawing::TextureBoard*) { return 0; }
int Y(const Drawing::TextureBoard*) { return 0; }
float Scale(const Drawing::TextureBoard*) { return 1.0f; }
void SetScale(Drawing::TextureBoard*, float) {}
void SetRotation(Drawing::TextureBoard*, float) {}

}  // namespace Control::Boards
