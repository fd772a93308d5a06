// Shows what the input method is composing: the composition string is drawn into a 256 x 64
// off-screen picture (black system-font text on white, the clause being converted underlined in
// red), which is copied into a texture in which white is transparent. The name field embeds one,
// opens it when it loads, redraws it on every composition message and takes the composition text
// when the composition ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Drawing {
class TextureBoard;
}  // namespace Drawing

namespace Utility {

class IMEController {
public:
    static constexpr int WIDTH = 256;
    static constexpr int HEIGHT = 64;
    // The picture's font: the system font's face and cell.
    static const char* const FACE;
    static constexpr int FONT_PIXELS = 16;
    // The longest string read from the input method, in bytes.
    static constexpr std::size_t MAX_BYTES = 259;

    IMEController() = default;
    IMEController(const IMEController&) = delete;
    IMEController& operator=(const IMEController&) = delete;
    // Close when still open.
    virtual ~IMEController();

    // Takes the input context (the input method may compose) and makes the white picture.
    void Open();
    // Releases the picture and the context; the input method's own on/off state is left alone.
    void Close();
    bool IsOpen() const { return open; }

    // Redraws the picture from the input method's current strings: the composition with its
    // target clause underlined, or, with no composition, the text just committed. The text the
    // owner takes at the end (compositionText) is the composition shown, replaced by the
    // committed text once there is no composition: empty when nothing was committed.
    void DrawComposition();
    // Copies the picture into the board's texture: pure white becomes transparent, every other
    // pixel opaque.
    void CopyToTexture(Drawing::TextureBoard* image);
    std::string GetCompositionText() const { return compositionText; }
    // Where the input method puts its candidate window: under the composition drawn with its
    // top-left at the picture point (x, y).
    void PlaceCandidateWindow(int x, int y) const;

    // The picture: bytes blue, green, red, alpha, WIDTH x HEIGHT, rows WIDTH * 4 bytes apart;
    // empty while closed.
    const std::vector<std::uint8_t>& Picture() const { return bitmap; }

    // 1 while the owner shows a composition; set and cleared by the owner.
    std::int32_t composing = 0;
    std::string compositionText;

private:
    void FillWhite();

    bool open = false;
    std::vector<std::uint8_t> bitmap;
};

}  // namespace Utility
