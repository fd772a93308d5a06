// The general picture object: one texture board shown through a list of frames, each a
// sub-rectangle of the board's texture with a display time. One frame of duration 0 is a still
// picture (backgrounds, menu pictures, cursor images, the "PrevScene" capture); several make a
// flip-book animation. It can also fade its board in or out by a fixed step per frame.
//
// Creators set position, loop limit, the playing flag, the last change and the fade fields
// directly.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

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

    Drawing::TextureBoard* GetBoard() const { return board; }
    std::size_t FrameCount() const { return frames.size(); }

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
    Drawing::TextureBoard* board = nullptr;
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
