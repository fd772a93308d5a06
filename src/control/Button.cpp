/*
 * Turns the pointer's place and clicks into a button's state, its image and its events. Update
 * compares the previous state with the new one, picks the current image and passes a finished
 * click to Confirm, which either reports it at once or starts a flash that later Updates play to
 * its end. Draw only shows what Update or the setters chose. The current image is a borrowed
 * pointer into the owned image slots, so code that replaces or frees a slot must keep it in step.
 */
#include "control/Button.h"

#include <algorithm>

#include "control/ControlInput.h"
#include "control/HoverTracker.h"
#include "control/SystemSound.h"
#include "parts/BoardOps.h"
#include "parts/Boards.h"

namespace Control {

namespace {

// The returned board has no owner yet; the setters put it into a slot, or leave the old image in
// place when it is null.
Drawing::TextureBoard* CutCell(const std::string& sheet, int width, int height, int cellX, int cellY,
                               bool flipHorizontally, bool flipVertically) {
    using Flip = Parts::BoardOps::Flip;
    Flip flip = flipHorizontally ? Flip::Horizontal : flipVertically ? Flip::Vertical : Flip::None;
    return Parts::BoardOps::CreateCell(sheet, width, height, cellX, cellY, 0, 0, flip);
}

// Replaces an image slot; a board of the slot is handed back first.
void Assign(Drawing::BoardHandle& slot, Drawing::TextureBoard* board) {
    if (board) slot.reset(board);
}

}  // namespace

// Inside a destructor the virtual call resolves to Button's own Unload, even when a derived button
// is being destroyed.
Button::~Button() { Unload(); }

void Button::Unload() {
    // Cleared along with the slots, as it would otherwise point to a freed board; Draw and the
    // alpha methods then see null and do nothing with it.
    currentImage = nullptr;
    for (Drawing::BoardHandle* image : {&normalImage, &hoverImage, &pressedImage, &disabledImage, &flashImage}) {
        image->reset();
    }
}

bool Button::HitTest(const Point& point) const {
    const Point at = GetPosition();
    // With x 100, offsetX 10 and width 50 the hit range is 110 to 159.
    const int left = at.x + offsetX, top = at.y + offsetY;
    return platform::Rect{left, top, left + width, top + height}.Contains(point);
}

void Button::Update() {
    if (!normalImage || !active) return;
    UpdateHover();
    // Kept before state is overwritten, because the edges below come from comparing the two.
    const int previous = state;

    // While the flash runs the pointer is not read, so no hover or click events arise until it is
    // over.
    if (previous == Flashing) {
        if (flashImage) {
            Boards::SetScale(flashImage.get(), Boards::Scale(flashImage.get()) + FLASH_SCALE_STEP);
            // From 255 in steps of 17 the alpha reaches 0 on the fifteenth update, by which time
            // the scale has grown from 1.0 to about 1.5.
            int alpha = std::max(0, Parts::BoardOps::Alpha(flashImage.get()) - FLASH_ALPHA_STEP);
            Parts::BoardOps::SetAlpha(flashImage.get(), static_cast<std::uint8_t>(alpha));
            if (alpha > 0) return;
        }
        // The state is reset before the listeners run, so a listener that calls Click can start a
        // new flash without having it overwritten here.
        state = Normal;
        NotifyListeners(Clicked);
        return;
    }

    namespace input = ControlInput;
    ControlInput::MouseState mouse = input::GetMouseState();
    const bool inside = HitTest({mouse.x, mouse.y});
    if (inside && enabled && !passive) input::SetCursorType(ControlInput::CursorHand);
    // A click spans two updates. The first sets Pressed and reports PointerLeft if the pointer was
    // already over the button; the next finds no new click, leaves Pressed and calls Confirm.
    // Without a flash, a pointer still inside then also gives PointerEntered after Clicked.
    state = HoverTracker::StateOf(inside, mouse.leftClicked);
    currentImage = state == Pressed ? pressedImage.get() : state == Hover ? hoverImage.get() : normalImage.get();

    if (selected) currentImage = pressedImage.get();
    // Comes after the selected test, so the disabled look wins over the selected one. Only this
    // look falls back to the normal image.
    if (!enabled) {
        currentImage = disabledImage ? disabledImage.get() : normalImage.get();
        hover = 1;
    }

    // Entering and leaving are reported once each, not on every frame the pointer stays.
    const HoverTracker::Edges edges = HoverTracker::Step(previous, state);
    // Swallows the click so that controls updated later in the frame do not take it too.
    if (edges.pressed && !passive) input::Disable();
    if (edges.left) NotifyListeners(PointerLeft);
    if (edges.released) Confirm();
    // A click that starts the flash is followed by no entering until the flash has ended.
    if (edges.entered && state == Hover) NotifyListeners(PointerEntered);
}

// Update calls this after setting state, so the Flashing set here stays in force for the next
// update.
void Button::Confirm() {
    if (flashOnClick && flashImage) {
        NotifyListeners(FlashStarted);
        state = Flashing;
        // The previous flash ended at alpha 0 and an enlarged scale, so both are set back before
        // each run.
        Parts::BoardOps::SetAlpha(flashImage.get(), 255);
        Boards::SetScale(flashImage.get(), 1.0f);
    } else {
        NotifyListeners(Clicked);
    }
    if (!clickSound.empty() && enabled) SystemSound::Restart(clickSound);
}

void Button::Click() { Confirm(); }

void Button::Draw() {
    if (!currentImage || !active) return;
    Point at = GetPosition();
    // Centres the image in the rectangle whatever its size: in a button 100 wide, a disabled image
    // 64 wide starts 50 - 32 = 18 pixels from the left edge.
    int left = at.x + width / 2 + offsetX - Boards::Width(currentImage) / 2;
    int top = at.y + height / 2 + offsetY - Boards::Height(currentImage) / 2;
    Parts::BoardOps::SetPosition(currentImage, left, top);
    Parts::BoardOps::DrawPlain(currentImage);
    // Drawn second so that the flash lies over the button's own image.
    if (state == Flashing && flashImage) {
        Parts::BoardOps::SetPosition(flashImage.get(), left, top);
        Parts::BoardOps::DrawPlain(flashImage.get());
    }
}

std::uint8_t Button::GetAlpha() const {
    if (!currentImage) return 255;
    return Parts::BoardOps::Alpha(currentImage);
}

void Button::SetAlpha(std::uint8_t alpha) {
    if (!currentImage) return;
    // The disabled image is left out on purpose of the list, so fading a disabled button that has
    // one does not change what is drawn.
    for (Drawing::TextureBoard* image : {normalImage.get(), hoverImage.get(), pressedImage.get(), flashImage.get()}) {
        if (image) Parts::BoardOps::SetAlpha(image, alpha);
    }
}

void Button::SetNormalImage(Button* button, const std::string& sheet, int width, int height, int cellX, int cellY,
                            bool flipHorizontally, bool flipVertically) {
    if (!button) return;
    Drawing::TextureBoard* board = CutCell(sheet, width, height, cellX, cellY, flipHorizontally, flipVertically);
    if (!board) return;
    Assign(button->normalImage, board);
    // Setting the normal image makes it current whatever the state; the other setters change the
    // current image only if it was the one being replaced.
    button->currentImage = board;
}

void Button::SetHoverImage(Button* button, const std::string& sheet, int width, int height, int cellX, int cellY,
                           bool flipHorizontally, bool flipVertically) {
    if (!button) return;
    Drawing::TextureBoard* board = CutCell(sheet, width, height, cellX, cellY, flipHorizontally, flipVertically);
    if (!board) return;
    // Must come before Assign, which frees the old board: the comparison needs the old pointer,
    // and currentImage would be left pointing to it.
    if (button->hoverImage && button->currentImage == button->hoverImage.get()) button->currentImage = board;
    Assign(button->hoverImage, board);
}

void Button::SetPressedImage(Button* button, const std::string& sheet, int width, int height, int cellX, int cellY,
                             bool flipHorizontally, bool flipVertically) {
    if (!button) return;
    Drawing::TextureBoard* board = CutCell(sheet, width, height, cellX, cellY, flipHorizontally, flipVertically);
    if (!board) return;
    if (button->pressedImage && button->currentImage == button->pressedImage.get()) button->currentImage = board;
    Assign(button->pressedImage, board);
    if (button->flashOnClick) {
        // The flash needs a board of its own, since it is scaled and faded while the pressed image
        // keeps its look.
        Drawing::TextureBoard* flash = CutCell(sheet, width, height, cellX, cellY, flipHorizontally, flipVertically);
        if (flash) {
            Parts::BoardOps::SetAlpha(flash, 0);
            Assign(button->flashImage, flash);
        }
    }
}

void Button::SetDisabledImage(Button* button, const std::string& sheet, int cellX, int cellY) {
    if (!button) return;
    Drawing::TextureBoard* board = CutCell(sheet, DISABLED_WIDTH, DISABLED_HEIGHT, cellX, cellY, false, false);
    if (!board) return;
    if (button->disabledImage && button->currentImage == button->disabledImage.get()) button->currentImage = board;
    Assign(button->disabledImage, board);
}

}  // namespace Control
