// The image push button: one of four images (normal, hover, pressed, disabled) centred in its
// rectangle. It reports 2 when the pointer enters, 3 when it leaves, and confirms a click one
// frame after the release (event 1), or with flashOnClick first grows and fades a copy of the
// pressed image over itself (event 5 at once, event 1 fifteen updates later). It swallows the
// click it takes and plays its click sound on the effect channel.
//
// Owners configure a button through its setters after construction: position and size, command
// name, flags (SetFlashOnClick before SetPressedImage, which then makes the flash image), images,
// click sound, listeners. The images are the button's own; others read them through const queries.
#pragma once

#include <string>

#include "control/HoverTracker.h"
#include "drawing/BoardHandle.h"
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

    std::int32_t GetState() const { return state; }
    std::int32_t GetSelected() const { return selected; }
    // A selected button shows its pressed image.
    void SetSelected(std::int32_t value) { selected = value; }
    std::int32_t GetEnabled() const { return enabled; }
    // A disabled button shows its disabled image (or its normal one), takes no click and plays no sound.
    void SetEnabled(std::int32_t value) { enabled = value; }
    std::int32_t GetFlashOnClick() const { return flashOnClick; }
    void SetFlashOnClick(std::int32_t value) { flashOnClick = value; }
    const std::string& GetClickSound() const { return clickSound; }
    void SetClickSound(const std::string& sound) { clickSound = sound; }
    std::int32_t GetPassive() const { return passive; }
    // A passive button still reports, but asks for no hand pointer and leaves the click to others.
    void SetPassive(std::int32_t value) { passive = value; }
    // Shift of the images and the hit rectangle from the position.
    std::int32_t GetOffsetX() const { return offsetX; }
    std::int32_t GetOffsetY() const { return offsetY; }
    void SetOffsetX(std::int32_t value) { offsetX = value; }
    void SetOffsetY(std::int32_t value) { offsetY = value; }
    std::int32_t GetActive() const { return active; }
    // An inactive button neither updates nor draws.
    void SetActive(std::int32_t value) { active = value; }

    const Drawing::TextureBoard* GetNormalImage() const { return normalImage.get(); }
    const Drawing::TextureBoard* GetHoverImage() const { return hoverImage.get(); }
    const Drawing::TextureBoard* GetPressedImage() const { return pressedImage.get(); }
    const Drawing::TextureBoard* GetDisabledImage() const { return disabledImage.get(); }
    // The image the button draws; null before it has a normal image and after Unload.
    const Drawing::TextureBoard* GetCurrentImage() const { return currentImage; }
    const Drawing::TextureBoard* GetFlashImage() const { return flashImage.get(); }
    // Shows the normal image (the last image set may have become the current one).
    void ShowNormalImage() { currentImage = normalImage.get(); }

private:
    std::int32_t state = Initial;
    std::int32_t selected = 0;
    std::int32_t enabled = 1;
    std::int32_t flashOnClick = 0;
    std::string clickSound;
    std::int32_t passive = 0;
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    std::int32_t active = 1;
    Drawing::BoardHandle normalImage;
    Drawing::BoardHandle hoverImage;
    Drawing::BoardHandle pressedImage;
    Drawing::BoardHandle disabledImage;
    // One of the images above, or null; not owned.
    Drawing::TextureBoard* currentImage = nullptr;
    Drawing::BoardHandle flashImage;

    // Event 5 and the flash, or event 1 (a button without a flash image confirms at once), then
    // the click sound.
    void Confirm();
};

}  // namespace Control
