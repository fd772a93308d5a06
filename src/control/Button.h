// The image push button: one of four images (normal, hover, pressed, disabled) centred in its
// rectangle. It reports 2 when the pointer enters, 3 when it leaves, and confirms a click one
// frame after the release (event 1), or with flashOnClick first grows and fades a copy of the
// pressed image over itself (event 5 at once, event 1 fifteen updates later). It swallows the
// click it takes and plays its click sound on the effect channel.
//
// Owners configure a button by setting its fields after construction: position and size, command
// name, flags (flashOnClick before SetPressedImage, which then makes the flash image), images,
// click sound, listeners.
#pragma once

#include <string>

#include "control/HoverTracker.h"
#include "control/QuarnControl.h"

namespace Drawing {
class TextureBoard;
}  // namespace Drawing

namespace Control {

class Button : public QuarnControl {
public:
    // Normal, Hover and Pressed are the hover tracker's three states.
    enum State {
        Normal = HoverTracker::Outside,
        Hover = HoverTracker::Over,
        Pressed = HoverTracker::Pressed,
        Flashing = 3,
        Initial = 4
    };

    // Per-update change of the flash image.
    static constexpr float FLASH_SCALE_STEP = 0.033333335f;
    static constexpr int FLASH_ALPHA_STEP = 17;
    // The size of a disabled image.
    static constexpr int DISABLED_WIDTH = 64;
    static constexpr int DISABLED_HEIGHT = 24;

    Button() = default;
    // Unload.
    ~Button() override;

    // Images are set by the setters below; nothing to load.
    void Load() override {}
    // Destroys the five images; every image pointer, the current one too, becomes null.
    void Unload() override;
    void Update() override;
    void Draw() override;
    // The current image's alpha; 255 without a current image.
    std::uint8_t GetAlpha() const override;
    // With a current image: the normal, hover, pressed and flash images get the alpha (the
    // disabled image keeps its own).
    void SetAlpha(std::uint8_t alpha) override;
    // Inside [x + offsetX, x + offsetX + width) x [y + offsetY, y + offsetY + height).
    virtual bool HitTest(const Point& point) const;

    // Confirms a click from code: the flash (event 5) or event 1, then the click sound.
    void Click();

    // A width x height board cut from the sheet at the cell, alpha 255. An empty path or a board
    // that cannot be made leaves the image unset. The horizontal flip wins over the vertical one.
    static void SetNormalImage(Button* button, const std::string& sheet, int width, int height, int cellX,
                               int cellY, bool flipHorizontally = false, bool flipVertically = false);
    static void SetHoverImage(Button* button, const std::string& sheet, int width, int height, int cellX,
                              int cellY, bool flipHorizontally = false, bool flipVertically = false);
    // With flashOnClick already set, a second board of the same cell becomes the flash image at
    // alpha 0.
    static void SetPressedImage(Button* button, const std::string& sheet, int width, int height, int cellX,
                                int cellY, bool flipHorizontally = false, bool flipVertically = false);
    // A 64 x 24 board of the cell.
    static void SetDisabledImage(Button* button, const std::string& sheet, int cellX, int cellY);

    std::int32_t state = Initial;
    std::int32_t selected = 0;
    std::int32_t enabled = 1;
    std::int32_t flashOnClick = 0;
    std::string clickSound;
    std::int32_t passive = 0;
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    std::int32_t active = 1;
    Drawing::TextureBoard* normalImage = nullptr;
    Drawing::TextureBoard* hoverImage = nullptr;
    Drawing::TextureBoard* pressedImage = nullptr;
    Drawing::TextureBoard* disabledImage = nullptr;
    Drawing::TextureBoard* currentImage = nullptr;
    Drawing::TextureBoard* flashImage = nullptr;

private:
    // Event 5 and the flash, or event 1 (a button without a flash image confirms at once), then
    // the click sound.
    void Confirm();
};

}  // namespace Control
