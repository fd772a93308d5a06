/*
 * Fades full-screen boards in and out by stepping an integer alpha once per Update. Load builds
 * the board and returns phase and alpha to the start; Update moves the alpha, changes phase at its
 * limits and copies the result to the board, which Draw then shows. The plain flashes share one
 * rise and fall and differ only in the colour they supply, while the red picture repeats its cycle
 * with a rest at zero.
 */
#include "effect/FlashEffects.h"

#include "drawing/TextureBoard.h"
#include "effect/EffectSprites.h"
#include "parts/BoardOps.h"
#include "platform/geometry.h"

namespace Effect {

using platform::kScreenSize;

namespace {

struct NamedColour {
    const char* word;
    std::uint32_t rgb;
};

// Searched in this order; the words are compared whole.
constexpr NamedColour kColours[] = {
    {"赤", 0xFF0000}, {"緑", 0x00FF00}, {"青", 0x0000FF}, {"黄", 0xFFFF00},
    {"紫", 0xFF00FF}, {"水", 0x00FFFF}, {"黒", 0x000000}, {"白", 0xFFFFFF},
};

constexpr std::uint32_t kWhite = 0xFFFFFF;

}  // namespace

PlainFlash::~PlainFlash() { board_.reset(); }

// Colour() is pure virtual in this class, so Load needs a fully constructed object and cannot be
// moved into the constructor.
void PlainFlash::Load() {
    board_.reset();
    board_.reset(Parts::BoardOps::CreateColor(kScreenSize.width, kScreenSize.height));
    Parts::BoardOps::SetPosition(board_.get(), 0, 0);
    Parts::BoardOps::SetColour(board_.get(), Colour());
    alpha_ = 0;
    Parts::BoardOps::SetAlpha(board_.get(), 0);
    phase_ = Rising;
}

void PlainFlash::Unload() { board_.reset(); }

void PlainFlash::Update() {
    if (phase_ == Rising) {
        alpha_ += Step;
        // The fourth step gives 240 + 80 = 320, too much for a byte, so the wider alpha_ is
        // clamped before the cast below.
        if (alpha_ > 255) {
            alpha_ = 255;
            phase_ = Falling;
        }
    } else if (phase_ == Falling) {
        alpha_ -= Step;
        if (alpha_ <= 0) {
            alpha_ = 0;
            phase_ = Done;
        }
    } else {
        return;
    }
    Parts::BoardOps::SetAlpha(board_.get(), static_cast<std::uint8_t>(alpha_));
}

void PlainFlash::Draw() { Parts::BoardOps::DrawPlain(board_.get()); }

std::uint32_t ColorFlashEffect::ColourOf(const std::string& word) {
    for (const NamedColour& c : kColours) {
        if (word == c.word) return c.rgb;
    }
    return kWhite;
}

RedBlinkEffect::~RedBlinkEffect() { board_.reset(); }

std::string RedBlinkEffect::PicturePath() { return EffectPicturePath("赤く点滅\\effect_red.png"); }

void RedBlinkEffect::Load() {
    board_.reset();
    board_.reset(Parts::BoardOps::Create(PictureWidth, PictureHeight, PicturePath()));
    if (board_.get()) {
        // Twice the size about its middle: the whole screen.
        board_->x = PictureWidth / 2;
        board_->y = PictureHeight / 2;
        // The unscaled middle is (256 + 256, 144 + 144) = (512, 288), so doubling spans 0 to 1024
        // across and 0 to 576 down.
        board_->scale = 2.0f;
        board_->rotationX = board_->rotationY = board_->rotationZ = 0.0f;
    }
    alpha_ = 0;
    Parts::BoardOps::SetAlpha(board_.get(), 0);
    hold_ = 0;
    phase_ = Rising;
}

void RedBlinkEffect::Unload() { board_.reset(); }

void RedBlinkEffect::Update() {
    switch (phase_) {
        case Rising:
            alpha_ += Step;
            if (alpha_ >= Peak) {
                alpha_ = Peak;
                phase_ = Falling;
            }
            break;
        case Falling:
            alpha_ -= Step;
            if (alpha_ <= 0) {
                alpha_ = 0;
                hold_ = HoldFrames;
                phase_ = Holding;
            }
            break;
        default:
            // The tenth decrement brings the hold to 0; the alpha itself first climbs on the frame
            // after that.
            if (--hold_ <= 0) {
                hold_ = 0;
                phase_ = Rising;
            }
            break;
    }
    Parts::BoardOps::SetAlpha(board_.get(), static_cast<std::uint8_t>(alpha_));
}

void RedBlinkEffect::Draw() { Parts::BoardOps::DrawPlain(board_.get()); }

}  // namespace Effect
