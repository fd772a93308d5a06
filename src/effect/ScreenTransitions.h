// The five screen transitions the script starts and ends by keyword pairs:
// - ScreenExchangeEffect: a cover picture comes in along a mask (texels whose mask value is high
//   first), hides the old picture, and goes away along the inverted mask.
// - FadeOutExchangeEffect: the old picture fades to black, 5 alpha a frame; the end keyword
//   (only once it is black) fades the black away at the same pace.
// - LeftFadeOutExchangeEffect: the old picture is wiped away from the left behind a 100-pixel
//   soft edge moving 100 pixels a frame, uncovering a dark picture; the end keyword wipes the
//   dark picture away the same way.
// - ColorFadeOutExchangeEffect: a board of a colour fades in over the old picture, 10 a frame;
//   the end keyword finishes it at once.
// - ColorFadeInExchangeEffect: a board of a colour fades away over the live picture, 10 a frame;
//   the end keyword finishes it.
//
// Every texel pass keeps inside the textures it was given: a mask or picture of another size
// than the screen's changes only the texels both sizes hold. A picture that is missing leaves its
// board out, and the transition then runs through its states without touching texels.
#pragma once

#include <cstdint>
#include <string>

#include "effect/ExchangeEffect.h"

namespace platform::gfx {
class Texture;
}

namespace Effect {

class ScreenExchangeEffect : public ExchangeEffect {
public:
    static constexpr int AlphaStep = 10;

    ScreenExchangeEffect() = default;
    ~ScreenExchangeEffect() override;

    // The capture, then the cover picture over it, on the top layer.
    void Load() override;
    // Takes both pictures off the layer and deletes the cover; a second call does nothing.
    void Unload() override;
    // One step of every cover texel's alpha toward the end of the running half. The texels
    // stay as the half's start wrote them: the steps so far are the cover board's alpha offset,
    // which the device adds to every texel's alpha, clamped, as a pass over the texels would.
    void Update() override;
    bool IsFinished() override { return finished != 0; }

    Kind GetKind() const override { return ScreenExchange; }
    void StartFirstHalf() override { StartExchange(); }
    bool RequestEnd() override {
        FinishExchange();
        return true;
    }

    // State 0; the cover's alpha becomes the mask's green value.
    void StartExchange();
    // State 2; the cover's alpha becomes 255 minus the mask's green value.
    void FinishExchange();

    static std::string CoverPath();
    static std::string MaskPath();

    // The steps taken since the running half started, as the cover board's alpha offset
    // (+/- AlphaStep a step).
    std::int32_t GetAlphaOffset() const { return alphaOffset_; }

    // What the transition holds, read-only (tests look inside through these).
    TransitionImage* GetCoverImage() const { return coverImage.get(); }

private:
    std::int32_t finished = 0;
    std::unique_ptr<TransitionImage> coverImage;

    // Writes the cover's alpha from the mask; nothing without a device, a cover or a mask.
    // The steps taken so far are first written into the texels the mask does not reach.
    void ApplyMask(bool inverted);
    // The lowest and highest alpha of the cover texels the steps change (the screen's part).
    void MeasureCover();
    // The cover board's offset, and the extremes of the texels it moves (-1: not measured).
    std::int32_t alphaOffset_ = 0;
    std::int32_t lowestAlpha_ = -1;
    std::int32_t highestAlpha_ = -1;
};

class FadeOutExchangeEffect : public ExchangeEffect {
public:
    FadeOutExchangeEffect() = default;
    ~FadeOutExchangeEffect() override;

    // The black board, then the capture over it, on the top layer; state 0.
    void Load() override;
    // Takes the black picture off the layer and deletes it; a second call does nothing.
    void Unload() override;
    void Update() override;
    bool IsFinished() override { return finished != 0; }

    Kind GetKind() const override { return FadeOut; }
    bool RequestEnd() override {
        FinishExchange();
        return true;
    }

    // Asks for the black to fade away, only once the picture is black (state 1) and the black
    // picture exists; otherwise nothing.
    void FinishExchange();

    // What the transition holds, read-only (tests look inside through these).
    TransitionImage* GetBlackImage() const { return blackImage.get(); }
    std::int32_t GetFadeInRequested() const { return fadeInRequested; }

private:
    std::int32_t step = 5;
    std::int32_t finished = 0;
    std::int32_t fadeInRequested = 0;
    Drawing::TextureBoard* blackBoard = nullptr;
    std::unique_ptr<TransitionImage> blackImage;

    // The alphas the fade steps, kept here so that the timing holds without boards too.
    std::int32_t pictureAlpha_ = 255;
    std::int32_t blackAlpha_ = 255;
};

class LeftFadeOutExchangeEffect : public ExchangeEffect {
public:
    static constexpr int EdgeWidth = 100;  // the soft edge, and the wipe's advance a frame

    LeftFadeOutExchangeEffect() = default;
    ~LeftFadeOutExchangeEffect() override;

    // The dark picture (when it can be made), then the capture over it, on the top layer; state 0.
    void Load() override;
    // Takes the dark picture off the layer and deletes it; a second call does nothing.
    void Unload() override;
    // One frame of the wipe: the capture's texels in state 0, the dark picture's in state 2.
    void Update() override;
    bool IsFinished() override { return finished != 0; }

    Kind GetKind() const override { return LeftFadeOut; }
    bool RequestEnd() override {
        FinishExchange();
        return true;
    }

    // State 2: the dark picture is wiped away next.
    void FinishExchange() { state = SecondHalf; }

    // The alpha of column c behind a wipe at position (c < position).
    static std::uint8_t WipeAlpha(int position, int column);
    static std::string DarkPath();

    // What the transition holds, read-only (tests look inside through these).
    Drawing::TextureBoard* GetDarkBoard() const { return darkBoard; }
    TransitionImage* GetDarkImage() const { return darkImage.get(); }
    std::int32_t GetDone() const { return done; }
    std::int32_t GetWipePosition() const { return position; }

private:
    std::int32_t position = 0;
    std::int32_t finished = 0;
    std::int32_t done = 0;
    Drawing::TextureBoard* darkBoard = nullptr;
    std::unique_ptr<TransitionImage> darkImage;

    // The texture and position the last frame wiped, so a frame that follows it writes only
    // the columns that change.
    const platform::gfx::Texture* wipedTexture_ = nullptr;
    std::int32_t wipedPosition_ = 0;
};

// The two colour fades share everything but their start, their direction and their pictures.
class ColorFadeExchangeEffect : public ExchangeEffect {
public:
    ~ColorFadeExchangeEffect() override;

    // Takes the colour picture off the layer and deletes it; a second call does nothing.
    void Unload() override;
    // One step of the colour's alpha toward its end; nothing once settled.
    void Update() override;
    bool IsFinished() override { return finished != 0; }
    bool RequestEnd() override {
        FinishExchange();
        return false;
    }

    // Finished at once: the colour goes with the transition.
    void FinishExchange() { finished = 1; }
    // The colour text, read by Load as hexadecimal RRGGBB.
    void SetColor(const std::string& text) { colour = text; }
    // The colour text's value as the colour board shows it: 0xRRGGBB of the number the text
    // starts with in hexadecimal (an optional sign and "0x"), 0 when it starts with none.
    static std::uint32_t ParseColour(const std::string& text);

    // What the transition holds, read-only (tests look inside through these).
    TransitionImage* GetColourImage() const { return colourImage.get(); }

private:
    std::int32_t step = 10;
    std::int32_t finished = 0;
    std::string colour;
    std::unique_ptr<TransitionImage> colourImage;

protected:
    // startAlpha: the colour's alpha after Load; it moves toward 255 - startAlpha. showCapture:
    // the capture stands under the colour (a fade-in shows the live picture instead).
    ColorFadeExchangeEffect(std::uint8_t startAlpha, bool showCapture);
    void LoadColour();

private:
    std::uint8_t startAlpha_;
    bool showCapture_;
    std::int32_t alpha_;
};

class ColorFadeOutExchangeEffect : public ColorFadeExchangeEffect {
public:
    ColorFadeOutExchangeEffect() : ColorFadeExchangeEffect(0, true) {}
    ~ColorFadeOutExchangeEffect() override = default;
    // The capture, then the colour at alpha 0 over it, on the top layer; state 0.
    void Load() override { LoadColour(); }
    Kind GetKind() const override { return ColorFadeOut; }
};

class ColorFadeInExchangeEffect : public ColorFadeExchangeEffect {
public:
    ColorFadeInExchangeEffect() : ColorFadeExchangeEffect(255, false) {}
    ~ColorFadeInExchangeEffect() override = default;
    // Only the colour, at alpha 255, on the top layer (the capture is made but not shown); state 0.
    void Load() override { LoadColour(); }
    Kind GetKind() const override { return ColorFadeIn; }
};

// Registers the maker of each of the five kinds with ExchangeEffect::SetMaker.
void InstallTransitionMakers();

}  // namespace Effect
