/*
 * Runs two independent cycles, a growing ring and a pulsing caption, whose values live in the
 * object and are pushed to the boards each frame. Load makes the boards, Update steps both cycles
 * and then places the boards, and Draw shows what was last pushed. Closing turns both cycles into
 * one-way runs, and the effect finishes once both report done in the same frame.
 */
#include "effect/ClickSystemEffect.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "parts/BoardOps.h"
#include "parts/Boards.h"
#include "parts/Resources.h"
#include "platform/image.h"

namespace Effect {

namespace {

constexpr const char* kFolder = "Effect\\クリックシステム\\";

// A board the size of the archive image, showing all of it, opaque; null when the image is
// missing or unreadable.
Drawing::TextureBoard* WholeImageBoard(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!Parts::Resources::ReadResource(path, bytes)) return nullptr;
    const std::optional<platform::image::Info> info = platform::image::GetInfo(bytes.data(), bytes.size());
    if (!info) return nullptr;
    Drawing::TextureBoard* board = Parts::BoardOps::Create(info->width, info->height, path);
    Parts::BoardOps::SetAlpha(board, 255);
    return board;
}

// Limits both ends before the cast, since converting an out-of-range float to an 8-bit integer is
// undefined: 300 gives 255, -5 gives 0.
std::uint8_t AlphaOf(float value) {
    if (value <= 0.0f) return 0;
    return static_cast<std::uint8_t>(std::min(value, 255.0f));
}

}  // namespace

ClickSystemEffect::ClickSystemEffect() = default;

ClickSystemEffect::~ClickSystemEffect() { Unload(); }

std::string ClickSystemEffect::RingPath() { return Parts::Resources::TextureFolder() + kFolder + "click02.png"; }

std::string ClickSystemEffect::CaptionPath() {
    return Parts::Resources::TextureFolder() + kFolder + "click03.png";
}

void ClickSystemEffect::SetCentre(int centreX, int centreY) {
    centreX_ = centreX;
    centreY_ = centreY;
}

void ClickSystemEffect::Load() {
    Unload();
    ring_.reset(WholeImageBoard(RingPath()));
    caption_.reset(WholeImageBoard(CaptionPath()));
    // Load replaces only the boards while the cycle values carry on, so a new ring board has to be
    // given the current scale.
    Control::Boards::SetScale(ring_.get(), ringScale_);
    Place();
}

void ClickSystemEffect::Unload() {
    ring_.reset();
    caption_.reset();
}

void ClickSystemEffect::Place() {
    const int ringX = centreX_ - RingHalf;
    const int ringY = centreY_ - RingHalf;
    Parts::BoardOps::SetPosition(ring_.get(), ringX, ringY);
    Parts::BoardOps::SetPosition(caption_.get(), ringX + CaptionOffsetX, ringY + CaptionOffsetY);
}

bool ClickSystemEffect::StepCaption() {
    if (mode_ == Running) {
        // Bounces between 0 and 300; shown capped at 255, so it rests fully shown for a while.
        captionAlpha_ -= captionStep_;
        // The step is subtracted, so a positive one fades: 5 goes to -5, is set to 0, the step
        // turns to -10, and the next frame gives 10.
        if (captionAlpha_ < 0.0f) {
            captionAlpha_ = 0.0f;
            captionStep_ = -captionStep_;
        } else if (captionAlpha_ > 300.0f) {
            captionAlpha_ = 300.0f;
            captionStep_ = -captionStep_;
        }
        Parts::BoardOps::SetAlpha(caption_.get(), AlphaOf(captionAlpha_));
        return false;
    }
    // The frame that uses up the value still reports not done: from 255, 26 frames fade and the
    // 27th returns true.
    bool done = true;
    if (captionAlpha_ > 0.0f) {
        captionAlpha_ -= 10.0f;
        done = false;
    }
    Parts::BoardOps::SetAlpha(caption_.get(), AlphaOf(captionAlpha_));
    return done;
}

// From 1 the scale goes to 1.15, then 1.285. A tenth of the remainder alone would only creep
// toward 2.5, so the 0.01 floor takes over for the last 0.1. While running, nothing caps the
// scale, and it passes 2.5 by 0.01 a frame during the hold.
bool ClickSystemEffect::StepRing() {
    // Ten per cent of the remaining way, at least 0.01 a frame: quick at first, ever slower.
    float s = ringScale_ + std::max((FullScale - ringScale_) / 10.0f, 0.01f);
    bool done = false;
    if (mode_ == Closing) {
        s = std::min(s, FullScale);
        done = s >= FullScale;
    }
    ringScale_ = s;
    // Taken from s rather than ringScale_, so the frame that puts the scale back to 1 still has
    // alpha 0 and no small ring flashes up.
    Parts::BoardOps::SetAlpha(ring_.get(), AlphaOf(255.0f - 100.0f * s));
    if (mode_ == Running && s >= FullScale) {
        // Grown (and invisible): hold, then start again.
        if (--hold_ < 0) {
            ringScale_ = 1.0f;
            hold_ = HoldFrames;
        }
    }
    Control::Boards::SetScale(ring_.get(), ringScale_);
    return done;
}

void ClickSystemEffect::Update() {
    // Both steps run before the test; joined by && the ring would stand still while the caption
    // fades.
    const bool captionDone = StepCaption();
    const bool ringDone = StepRing();
    if (captionDone && ringDone) finished_ = 1;
    Place();
}

void ClickSystemEffect::Draw() {
    Parts::BoardOps::DrawPlain(ring_.get());
    Parts::BoardOps::DrawPlain(caption_.get());
}

}  // namespace Effect
