// A standing picture (or, on layer 17, a face picture beside the text box) built from a character
// object file: a body board and per expression a face, an eyes part and a mouth part, plus
// independently running animation parts. It fades in and out, waits a delay before it shows,
// changes expression at once or after a timer, blinks at random intervals, moves its mouth with
// the level of the voice it listens to, and slides horizontally to its layer's standing position.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "parts/Object.h"
#include "platform/clock.h"

namespace Drawing {
class TextureBoard;
}  // namespace Drawing

namespace Parts {

class ObjectManager;

// One face, eyes or mouth entry: boards placed at (x, y) inside the picture.
class BodyParts {
public:
    BodyParts() = default;
    BodyParts(const BodyParts&) = delete;
    BodyParts& operator=(const BodyParts&) = delete;
    // Deletes its boards through the board manager.
    virtual ~BodyParts();

    std::string name;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::vector<Drawing::TextureBoard*> boards;
};

// A run of pieces shown one after another, each for hold + 1 updates, once or looping.
class AnimationParts {
public:
    class Piece {
    public:
        virtual ~Piece() = default;
        std::int32_t hold = 0;
        // Given back to the board manager by the owning part.
        Drawing::TextureBoard* board = nullptr;
    };

    AnimationParts() = default;
    AnimationParts(const AnimationParts&) = delete;
    AnimationParts& operator=(const AnimationParts&) = delete;
    // Gives each piece's board back to the board manager; the pieces go with the part.
    virtual ~AnimationParts();

    // One update, only while on.
    void Step();
    // Back to the start, off and not looping.
    void Reset();

    std::string name;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t frameCounter = 0;
    std::int32_t pieceIndex = 0;
    std::int32_t loopFlag = 0;
    std::int32_t onFlag = 0;
    // One of the pieces' boards; null until the part first runs.
    Drawing::TextureBoard* currentBoard = nullptr;
    std::vector<std::unique_ptr<Piece>> pieces;
};

class Character : public Object, public Audio::SoundManager::IGainListener {
public:
    enum State { Shown = 0, FadingIn = 1, FadingOut = 2, WaitingToShow = 3, Hiding = 4 };

    static constexpr int FadeInStep = 34;
    static constexpr int FadeOutStep = 10;

    Character() = default;
    // Stops listening to voice levels, then gives the body board back; the parts and the
    // animations go with the character, after it.
    ~Character() override;

    void Update() override;
    void Draw() override;
    // Mouth frame from a voice level: 2 above 5000, 1 above 1000, else 0. Sound timer thread.
    void OnGain(unsigned short level, int positionMs) override;

    // Shows after delayMs (state 3), or starts fading in now and fades the others of its layer out.
    void Show(int delayMs);
    // Every other character of the layer that is neither fading out nor waiting to show starts
    // fading out (or, at once, is deleted by the flush that ends this call). Null: the current
    // object manager.
    void FadeOutOthers(int layer, bool atOnce, ObjectManager* manager);
    // One frame, deferring deletions to the given manager.
    void UpdateOn(ObjectManager* manager);

    // The horizontal anchor of a sheet image in the character image table; -1 when not listed.
    static int LookUpAnchorX(const std::string& imageFileName);
    // Standing x of a layer; -1 for layers without a standing position.
    static int StandingX(int layer);

    // The part of a list for the current expression: the entry at the expression index when it is
    // in the list, else the first entry; null for an empty list.
    BodyParts* CurrentFace() const { return PartFor(faces); }
    BodyParts* CurrentEyes() const { return PartFor(eyes); }
    BodyParts* CurrentMouth() const { return PartFor(mouths); }
    AnimationParts* FindAnimation(const std::string& partName) const;

    std::uint8_t GetAlpha() const { return alpha; }
    int GetMouthFrame() const { return mouthFrame.load(std::memory_order_relaxed); }

    std::int32_t anchorX = 0;
    std::int32_t yOffset = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    // Written by the sound timer thread, read when drawing.
    std::atomic<std::int32_t> mouthFrame{0};
    std::int32_t state = Shown;
    std::uint8_t alpha = 0;
    std::int32_t fadeStep = 0;
    std::int32_t showDelay = 0;
    platform::clock::Millis delayStart = 0;
    std::int32_t blinkCountdown = 0;
    std::int32_t eyeFrame = 0;
    std::int32_t expression = 0;
    std::int32_t nextExpression = 0;
    std::int32_t expressionTimer = 0;
    platform::clock::Millis timerStart = 0;
    Drawing::TextureBoard* bodyBoard = nullptr;
    std::vector<std::unique_ptr<BodyParts>> faces;
    std::vector<std::unique_ptr<BodyParts>> eyes;
    std::vector<std::unique_ptr<BodyParts>> mouths;
    std::vector<std::unique_ptr<AnimationParts>> animationParts;

private:
    BodyParts* PartFor(const std::vector<std::unique_ptr<BodyParts>>& list) const;
    void Blink();
    void Slide();
};

}  // namespace Parts
