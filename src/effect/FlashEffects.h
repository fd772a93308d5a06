// Flashes over the whole screen.
//
// WhiteFlashEffect and ColorFlashEffect lay a plain 1024 x 576 colour over everything (kind 1,
// drawn by the effect manager above the scene): its alpha climbs by 80 to opaque in four frames
// and falls by 80 to nothing in four more (80, 160, 240, 255, 175, 95, 15, 0), then the flash is
// finished. The white flash is always white; the colour flash takes its colour from a word of its
// argument ("赤", "緑", "青", "黄", "紫", "水", "黒", "白"), white for any other word.
//
// RedBlinkEffect pulses a red picture over the scene without end: it stands on layer 16 of the
// scenario screen (kind 0), is kept in saves and lasts until the effects are cleared. Each cycle
// takes 74 frames: the alpha climbs by 4 to 128 in 32 frames, falls by 4 to 0 in 32 and rests at
// 0 for 10. A missing picture shows nothing; the pulse still runs and the effect still lasts until
// it is cleared.
#pragma once

#include <cstdint>
#include <string>

#include "drawing/BoardHandle.h"
#include "effect/QuarnEffect.h"

namespace Drawing {
class TextureBoard;
}  // namespace Drawing

namespace Effect {

// The rise and fall shared by the two plain flashes.
class PlainFlash : public QuarnEffect {
public:
    enum Phase : std::int32_t { Rising = 0, Falling = 1, Done = 2 };
    static constexpr int Step = 80;

    ~PlainFlash() override;

    // A plain board over the screen at (0, 0), transparent, in the flash's colour.
    void Load() override;
    void Unload() override;
    void Update() override;
    void Draw() override;
    bool IsFinished() override { return phase_ == Done; }

    // 0xRRGGBB of the flash.
    virtual std::uint32_t Colour() const = 0;

    int GetPhase() const { return phase_; }
    // The flash's alpha (also kept without a board, so the flash keeps its timing).
    int GetAlpha() const { return alpha_; }
    Drawing::TextureBoard* GetBoard() const { return board_.get(); }

private:
    std::int32_t phase_ = Rising;
    std::int32_t alpha_ = 0;
    Drawing::BoardHandle board_;
};

class WhiteFlashEffect : public PlainFlash {
public:
    std::uint32_t Colour() const override { return 0xFFFFFF; }
};

class ColorFlashEffect : public PlainFlash {
public:
    // The colour of the argument's word (0xRRGGBB); white for an empty or unknown word.
    std::uint32_t Colour() const override { return ColourOf(GetArgument()); }
    static std::uint32_t ColourOf(const std::string& word);
};

class RedBlinkEffect : public QuarnEffect {
public:
    enum Phase : std::int32_t { Rising = 0, Falling = 1, Holding = 2 };
    static constexpr int Step = 4;
    static constexpr int Peak = 128;
    static constexpr int HoldFrames = 10;
    // The picture is 512 x 288, drawn at twice its size about its middle over the whole screen.
    static constexpr int PictureWidth = 512;
    static constexpr int PictureHeight = 288;

    RedBlinkEffect() { SetKind(LayerKind); }
    ~RedBlinkEffect() override;

    // The texture folder's "Effect\赤く点滅\effect_red.png".
    static std::string PicturePath();

    void Load() override;
    void Unload() override;
    void Update() override;
    void Draw() override;
    // The pulse never ends by itself.
    bool IsFinished() override { return false; }

    int GetPhase() const { return phase_; }
    int GetAlpha() const { return alpha_; }
    int GetHold() const { return hold_; }
    Drawing::TextureBoard* GetBoard() const { return board_.get(); }

private:
    Drawing::BoardHandle board_;
    std::int32_t hold_ = 0;
    std::int32_t phase_ = Rising;
    std::int32_t alpha_ = 0;
};

}  // namespace Effect
