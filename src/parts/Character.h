// A standing picture (or, on layer 17, a face picture beside the text box) built from a character
// object file: a body board and per expression a face, an eyes part and a mouth part, plus
// independently running animation parts. It fades in and out, waits a delay before it shows,
// changes expression at once or after a timer, blinks at random intervals, moves its mouth with
// the level of the voice it listens to, and slides horizontally to its layer's standing position.
// Its state is its own: the maker fills it through the Add and Set calls, the script commands, the
// text box and the wait states change it through its setters and named steps, tests read it
// through const queries.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "drawing/BoardHandle.h"
#include "parts/Object.h"
#include "platform/clock.h"

namespace Drawing {
class TextureBoard;
}  // namespace Drawing

namespace Parts {

class ObjectManager;

// One face, eyes or mouth entry: boards placed at (x, y) inside the picture. The maker names and
// places it and adds its boards; the character reads them when drawing.
class BodyParts {
public:
    BodyParts() = default;
    BodyParts(const BodyParts&) = delete;
    BodyParts& operator=(const BodyParts&) = delete;
    // Deletes its boards through the board manager.
    virtual ~BodyParts();

    void SetName(const std::string& value) { name = value; }
    void SetPosition(std::int32_t toX, std::int32_t toY) {
        x = toX;
        y = toY;
    }
    // Takes the board over (null counts as a frame without a board).
    void AddBoard(Drawing::TextureBoard* board) { boards.emplace_back(board); }
    const std::vector<Drawing::BoardHandle>& GetBoards() const { return boards; }

private:
    std::string name;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::vector<Drawing::BoardHandle> boards;
};

// A run of pieces shown one after another, each for hold + 1 updates, once or looping. The
// animation command plays and stops it, a restored screen sets its flags again.
class AnimationParts {
public:
    class Piece {
    public:
        // Takes the board over: the owning part gives it back to the board manager.
        Piece(std::int32_t holdFor, Drawing::TextureBoard* shows) : hold(holdFor), board(shows) {}
        virtual ~Piece() = default;

    private:
        friend class AnimationParts;
        std::int32_t hold = 0;
        Drawing::BoardHandle board;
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
    // Back to the start and on, looping or once.
    void Play(bool loop);

    const std::string& GetName() const { return name; }
    void SetName(const std::string& value) { name = value; }
    void SetPosition(std::int32_t toX, std::int32_t toY) {
        x = toX;
        y = toY;
    }
    // Appends a piece shown for hold + 1 updates; the board is taken over.
    void AddPiece(std::int32_t hold, Drawing::TextureBoard* board);

    std::int32_t GetOnFlag() const { return onFlag; }
    void SetOnFlag(std::int32_t value) { onFlag = value; }
    std::int32_t GetLoopFlag() const { return loopFlag; }
    void SetLoopFlag(std::int32_t value) { loopFlag = value; }
    std::int32_t GetFrameCounter() const { return frameCounter; }
    std::int32_t GetPieceIndex() const { return pieceIndex; }
    // One of the pieces' boards; null until the part first runs.
    Drawing::TextureBoard* GetCurrentBoard() const { return currentBoard; }

    // Forgets the pieces' boards without giving them back, for boards that are not real.
    void ForgetBoardsForTest();

private:
    std::string name;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t frameCounter = 0;
    std::int32_t pieceIndex = 0;
    std::int32_t loopFlag = 0;
    std::int32_t onFlag = 0;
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

    // One of State; the script, the text box and the wait states change it directly, together
    // with the fade step, the alpha and the eye frame where they need to.
    std::int32_t GetState() const { return state; }
    void SetState(std::int32_t value) { state = value; }
    std::uint8_t GetAlpha() const { return alpha; }
    void SetAlpha(std::uint8_t value) { alpha = value; }
    // Alpha lost per update while hiding.
    std::int32_t GetFadeStep() const { return fadeStep; }
    void SetFadeStep(std::int32_t value) { fadeStep = value; }
    std::int32_t GetEyeFrame() const { return eyeFrame; }
    void SetEyeFrame(std::int32_t value) { eyeFrame = value; }
    std::int32_t GetBlinkCountdown() const { return blinkCountdown; }
    int GetMouthFrame() const { return mouthFrame.load(std::memory_order_relaxed); }

    // Where the anchor stands; a slide moves x and puts y back to 0.
    std::int32_t GetX() const { return x; }
    std::int32_t GetY() const { return y; }
    void SetPosition(std::int32_t toX, std::int32_t toY) {
        x = toX;
        y = toY;
    }
    // The picture is drawn at (x - anchorX, y + yOffset).
    std::int32_t GetAnchorX() const { return anchorX; }
    void SetAnchorX(std::int32_t value) { anchorX = value; }
    void SetYOffset(std::int32_t value) { yOffset = value; }

    // The delay of a Show still waiting (state 3); 0 once it shows.
    std::int32_t GetShowDelay() const { return showDelay; }
    // Forgets the delay of a waiting Show; the caller sets the state it shows in.
    void CancelShowDelay() {
        showDelay = 0;
        delayStart = 0;
    }

    std::int32_t GetExpression() const { return expression; }
    void SetExpression(std::int32_t value) { expression = value; }
    std::int32_t GetNextExpression() const { return nextExpression; }
    std::int32_t GetExpressionTimer() const { return expressionTimer; }
    platform::clock::Millis GetTimerStart() const { return timerStart; }
    // The expression now, the one that follows and the milliseconds until it does; a timer that
    // is not 0 starts now, 0 stops the timer.
    void SetExpressionState(std::int32_t now, std::int32_t next, std::int32_t timerMs);
    // The following expression takes over at once and the timer stops.
    void SettleExpression();

    // Takes the board over; an earlier body board is given back.
    void SetBodyBoard(Drawing::TextureBoard* board);
    // The parts are taken over, in expression order.
    void AddFace(std::unique_ptr<BodyParts> part) { faces.push_back(std::move(part)); }
    void AddEyes(std::unique_ptr<BodyParts> part) { eyes.push_back(std::move(part)); }
    void AddMouth(std::unique_ptr<BodyParts> part) { mouths.push_back(std::move(part)); }
    void AddAnimation(std::unique_ptr<AnimationParts> part) { animationParts.push_back(std::move(part)); }
    const std::vector<std::unique_ptr<BodyParts>>& GetFaces() const { return faces; }
    const std::vector<std::unique_ptr<BodyParts>>& GetEyes() const { return eyes; }
    const std::vector<std::unique_ptr<BodyParts>>& GetMouths() const { return mouths; }
    const std::vector<std::unique_ptr<AnimationParts>>& GetAnimationParts() const { return animationParts; }

private:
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
    Drawing::BoardHandle bodyBoard;
    std::vector<std::unique_ptr<BodyParts>> faces;
    std::vector<std::unique_ptr<BodyParts>> eyes;
    std::vector<std::unique_ptr<BodyParts>> mouths;
    std::vector<std::unique_ptr<AnimationParts>> animationParts;

    BodyParts* PartFor(const std::vector<std::unique_ptr<BodyParts>>& list) const;
    void Blink();
    void Slide();
};

}  // namespace Parts
