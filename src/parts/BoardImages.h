// The general picture object: one texture board shown through a list of frames, each a
// sub-rectangle of the board's texture with a display time. One frame of duration 0 is a still
// picture (backgrounds, menu pictures, cursor images, the "PrevScene" capture); several make a
// flip-book animation. It can also fade its board in or out by a fixed step per frame.
//
// Its state is its own: creators place it with SetPosition (and SetOffset), start its frames with
// Play and a fade with SetFade; tests read it through const queries.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "drawing/BoardHandle.h"
#include "parts/Object.h"
#include "platform/clock.h"
#include "platform/geometry.h"
#include "utility/IncrementCalculator.h"

namespace Drawing {
class TextureBoard;
struct Matrix;
}  // namespace Drawing

namespace Parts {

class BoardImages : public Object {
public:
    enum FadeMode { NoFade = 0, FadingIn = 1, FadingOut = 2 };

    struct FrameInfo {
        virtual ~FrameInfo() = default;
        std::int32_t duration = 0;  // ms; 0 holds for ever
        std::int32_t width = 0;     // drawn size
        std::int32_t height = 0;
        std::int32_t sourceX = 0;  // top-left of the rectangle in the texture
        std::int32_t sourceY = 0;
    };

    BoardImages();
    // Deletes the board through the board manager.
    ~BoardImages() override;

    // Deletes the board through the board manager and forgets it.
    void Unload() override;
    void Update() override;
    void Draw() override;

    // An empty path does nothing; otherwise the board is replaced by one showing the archive
    // image (null when it cannot be loaded) and any fade stops.
    void LoadImage(const std::string& archivePath);
    // Null does nothing; otherwise the board is replaced by the given one (taken over) and any
    // fade stops.
    void SetBoard(Drawing::TextureBoard* board);
    void AddFrame(int sourceX, int sourceY, int width, int height, int durationMs);
    // The board's alpha; 0 without a board.
    std::uint8_t GetAlpha() const;
    // Sets the board's alpha; nothing without a board.
    void SetAlpha(std::uint8_t alpha);
    // Draws the current frame at (x + offsetX, y + offsetY), under the parent transform if any.
    void DrawWithParent(const Drawing::Matrix* parent);

    Drawing::TextureBoard* GetBoard() const { return board.get(); }
    std::size_t FrameCount() const { return frames.size(); }
    // Throws std::out_of_range past the last frame.
    const FrameInfo& FrameAt(std::size_t index) const { return *frames.at(index); }
    void ClearFrames() { frames.clear(); }

    std::int32_t GetX() const { return x; }
    std::int32_t GetY() const { return y; }
    void SetPosition(std::int32_t toX, std::int32_t toY) {
        x = toX;
        y = toY;
    }
    // Added to the position when drawing.
    std::int32_t GetOffsetX() const { return offsetX; }
    std::int32_t GetOffsetY() const { return offsetY; }
    void SetOffset(std::int32_t toX, std::int32_t toY) {
        offsetX = toX;
        offsetY = toY;
    }

    // The frames play from the current one, the first change counted from now, for loopLimit
    // passes (-1: for ever); no pass is done yet.
    void Play(std::int32_t loopLimitPasses, platform::clock::Millis now) {
        playing = 1;
        lastChange = now;
        loopLimit = loopLimitPasses;
        loopsDone = 0;
    }
    std::int32_t GetPlaying() const { return playing; }
    std::int32_t GetFrame() const { return frame; }
    void SetFrame(std::int32_t value) { frame = value; }
    platform::clock::Millis GetLastChange() const { return lastChange; }
    std::int32_t GetLoopsDone() const { return loopsDone; }

    // A fade of the board's alpha by step per update (FadingIn or FadingOut), or none.
    void SetFade(std::int32_t mode, std::uint8_t step) {
        fadeMode = mode;
        fadeStep = step;
    }
    std::int32_t GetFadeMode() const { return fadeMode; }
    std::uint8_t GetFadeStep() const { return fadeStep; }

private:
    std::int32_t playing = 0;
    std::int32_t frame = 0;
    platform::clock::Millis lastChange = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    std::int32_t loopsDone = 0;
    // Passes after which playing stops; 0 stops after the first pass; -1 never stops.
    std::int32_t loopLimit = 0;
    std::int32_t fadeMode = NoFade;
    std::uint8_t fadeStep = 0;
    Drawing::BoardHandle board;
    std::vector<std::unique_ptr<FrameInfo>> frames;
};

// Moves one image board in a straight line to a point over 30 steps, decelerating; the last step
// puts it on the point.
class BoardImagesMover {
public:
    static constexpr int StepCount = 30;

    virtual ~BoardImagesMover() = default;

    void Start(platform::Point start, platform::Point end, BoardImages* target);
    // Places the target for the next step and returns true; false once all steps are done.
    bool Step();

private:
    float directionX = 0.0f;
    float directionY = 0.0f;
    float startX = 0.0f;
    float startY = 0.0f;
    float distance = 0.0f;
    std::int32_t endX = 0;
    std::int32_t endY = 0;
    std::int32_t stepsDone = StepCount;
    std::int32_t stepCount = StepCount;
    Utility::IncrementCalculator calculator;
    BoardImages* target = nullptr;
};

}  // namespace Parts
