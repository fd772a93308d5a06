// Marks a spot the player is to click: a ring that grows from the spot and fades, again and
// again, and a caption over it that pulses. Once its owner closes it, the caption fades out and
// the ring grows to its full size once more; then it reports finished. An effect of kind 1 that
// its owner makes, updates, draws, unloads and deletes.
//
//     marker.SetCentre(x, y);   // before Load
//     marker.Load();
//     ... Update, Draw each frame ...
//     marker.Close();           // when the player clicks
//     ... until marker.IsFinished()
#pragma once

#include <cstdint>
#include <string>

#include "drawing/BoardHandle.h"
#include "effect/QuarnEffect.h"

namespace Drawing {
class TextureBoard;
}  // namespace Drawing

namespace Effect {

class ClickSystemEffect : public QuarnEffect {
public:
    enum Mode : std::int32_t { Running = 0, Closing = 1 };

    // The ring's scale it grows to; it starts again from 1 after holding there.
    static constexpr float FullScale = 2.5f;
    static constexpr std::int32_t HoldFrames = 20;
    // The ring image is 256 x 256 around the spot; the caption sits at this offset from it.
    static constexpr int RingHalf = 128;
    static constexpr int CaptionOffsetX = 64;
    static constexpr int CaptionOffsetY = 112;

    ClickSystemEffect();
    ~ClickSystemEffect() override;

    void SetCentre(int centreX, int centreY);
    // The end request: the caption fades out and the ring finishes growing.
    void Close() { mode_ = Closing; }

    // The ring and caption boards, each the size of its image, opaque. A missing image gives no
    // board and nothing is drawn for it; the marker still runs and finishes.
    void Load() override;
    void Unload() override;
    void Update() override;
    // The ring (scaled about its middle), then the caption.
    void Draw() override;
    bool IsFinished() override { return finished_ != 0; }

    // The two images, under the texture folder.
    static std::string RingPath();
    static std::string CaptionPath();

    int GetMode() const { return mode_; }
    int GetCentreX() const { return centreX_; }
    int GetCentreY() const { return centreY_; }
    float GetCaptionValue() const { return captionAlpha_; }
    float GetCaptionStep() const { return captionStep_; }
    int GetHold() const { return hold_; }
    // The ring's scale, 1 at the start of each growth.
    float GetRingScale() const { return ringScale_; }
    Drawing::TextureBoard* GetRingBoard() const { return ring_.get(); }
    Drawing::TextureBoard* GetCaptionBoard() const { return caption_.get(); }

private:
    // One frame of each part; true when that part is done.
    bool StepCaption();
    bool StepRing();
    void Place();

    std::int32_t mode_ = Running;
    Drawing::BoardHandle ring_;
    Drawing::BoardHandle caption_;
    std::int32_t finished_ = 0;
    std::int32_t centreX_ = 0;
    std::int32_t centreY_ = 0;
    // Runs between 0 and 300 and is shown capped at 255, so the caption stays fully shown a while.
    float captionAlpha_ = 255.0f;
    float captionStep_ = 10.0f;
    std::int32_t hold_ = HoldFrames;
    // Kept here and given to the ring board each frame, so the marker keeps its timing (and
    // finishes) also without the image.
    float ringScale_ = 1.0f;
};

}  // namespace Effect
