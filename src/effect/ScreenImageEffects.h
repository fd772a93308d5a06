// Four effects that lay pictures over the whole scene on fixed timetables. All are of kind 1 (the
// effect manager updates them after the scene and draws them above it and the modal box), read
// neither position nor argument, and are not kept in saves.
//
// - BgTearDropEffect ("背景涙"): three tears appear on the background one after another, each
//   waiting its delay, fading in over 13 frames, staying 300 and fading out; it ends when the
//   three have gone (after 461 frames).
// - BloodEffect ("血痕"): a splash, first "blood2.png" for three frames, then "blood1.png" at
//   alphas that rise and, from the 120th frame, fall; it is drawn 131 frames and then ends.
// - CameraFlashEffect ("カメラフラッシュ"): one of two flash pictures at a random place, drawn
//   in two frames and gone in the third update.
// - OuraEffect ("オーラ"): the looping animation "aura02" taken away from what lies below it
//   (subtractive blending), until the effects are cleared.
//
// A missing picture or animation shows nothing; the timetables run all the same.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "effect/EffectSprites.h"
#include "effect/QuarnEffect.h"

namespace Effect {

class BgTearDropEffect : public QuarnEffect {
public:
    enum TearState : std::int32_t { TearAppearing = 0, TearHolding = 1, TearFading = 2, TearDone = 3 };

    static constexpr int TearCount = 3;
    static constexpr int HoldFrames = 300;
    struct TearRow {
        const char* picture;
        int x, y;      // the board's corner
        int delay;     // frames before it starts to appear
    };
    static const TearRow Tears[TearCount];
    static std::string TearPath(int index);

    ~BgTearDropEffect() override;

    // Each tear at its picture's own size, invisible.
    void Load() override;
    void Unload() override;
    void Update() override;
    void Draw() override;
    bool IsFinished() override;

    const std::vector<EffectImagePtr>& GetTears() const { return tears_; }

private:
    std::vector<EffectImagePtr> tears_;
};

class BloodEffect : public QuarnEffect {
public:
    // Frames (updates) that show the second picture, and the last frame drawn.
    static constexpr int SplashFrames = 3;
    static constexpr int LastFrame = 131;
    static std::string FirstPath();   // "blood1.png"
    static std::string SecondPath();  // "blood2.png"
    // Alpha of the first picture in the frame of that count (4 to 131).
    static std::uint8_t FirstAlphaAt(int count);

    ~BloodEffect() override;

    // Both pictures at their own size, opaque, at (0, 0).
    void Load() override;
    void Unload() override;
    // Counts the frame; the boards follow the effect's origin and the first one takes the
    // frame's alpha.
    void Update() override;
    // The second picture up to SplashFrames, then the first.
    void Draw() override;
    // Once the frame after LastFrame has been counted: the effect goes then whether or not its
    // frames were drawn.
    bool IsFinished() override { return frameCount_ > LastFrame; }

    Drawing::TextureBoard* GetFirstBoard() const { return first_ ? first_->board : nullptr; }
    Drawing::TextureBoard* GetSecondBoard() const { return second_ ? second_->board : nullptr; }
    std::int32_t GetFrameCount() const { return frameCount_; }
    // The board the next Draw shows (null when its picture is missing).
    Drawing::TextureBoard* GetShownBoard() const;

private:
    EffectImagePtr first_;
    EffectImagePtr second_;
    std::int32_t frameCount_ = 0;
};

class CameraFlashEffect : public QuarnEffect {
public:
    // Updates until it ends: drawn after the first two.
    static constexpr std::int32_t Countdown = 3;
    // The flash's corner is drawn in 0 .. width - 1 and 0 .. height - 1.
    static constexpr int PlaceWidth = 1000;
    static constexpr int PlaceHeight = 500;
    // rand() mod 2 picks one.
    static std::string PicturePath(int index);

    ~CameraFlashEffect() override;

    // The picture at its own size, opaque, at a random place.
    void Load() override;
    void Unload() override;
    void Update() override { --countdown_; }
    void Draw() override;
    bool IsFinished() override { return countdown_ <= 0; }

    Drawing::TextureBoard* GetBoard() const { return image_ ? image_->board : nullptr; }
    std::int32_t GetX() const { return flashX_; }
    std::int32_t GetY() const { return flashY_; }
    std::int32_t GetCountdown() const { return countdown_; }
    // The picture it chose: 0 or 1.
    int GetPicture() const { return picture_; }

private:
    EffectImagePtr image_;
    std::int32_t flashX_ = 0;
    std::int32_t flashY_ = 0;
    std::int32_t countdown_ = 0;
    int picture_ = 0;
};

class OuraEffect : public QuarnEffect {
public:
    static const char* const Animation;  // "aura02"

    ~OuraEffect() override;

    // One looping sprite with subtractive blending.
    void Load() override;
    void Unload() override;
    // The sprite follows the effect's origin and its animation advances.
    void Update() override;
    void Draw() override;
    bool IsFinished() override { return false; }

    const std::vector<std::unique_ptr<EffectSprite>>& GetSprites() const { return sprites_; }

private:
    std::vector<std::unique_ptr<EffectSprite>> sprites_;
};

}  // namespace Effect
