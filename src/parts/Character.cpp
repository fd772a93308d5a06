/*
 * Advances and draws a standing picture one frame at a time. UpdateOn runs the fade state first,
 * then the expression timer, then the slide, and Draw puts the body and the parts chosen by the
 * expression at one shared offset and alpha. Show starts the fade-in, at once or after a delay,
 * and sends the other characters of the layer into their fade-out, at whose end they queue
 * themselves for deletion in the object manager. The mouth frame is set from the sound timer
 * thread, so it is atomic.
 */
#include "parts/Character.h"

#include <vector>

#include "parts/BoardOps.h"
#include "parts/ObjectManager.h"
#include "platform/mbcs.h"
#include "utility/Random.h"
#include "variable/Preference.h"

namespace Parts {

namespace {

// Where a standing picture of layers 3 to 13 stands; a slide stops there.
constexpr int kStandingX[] = {0, 1024, 224, 800, 340, 684, 512, 200, 400, 600, 800};
constexpr int kFirstStandingLayer = 3;

struct AnchorRow {
    const char* image;
    int anchorX;
};

// Horizontal anchors of the standing-picture sheets.
const AnchorRow kCharacterImages[] = {
    {"ch01_00.png", 141},    {"ch01_00_02B.png", 259}, {"ch02_00.png", 180},
    {"ch01_01.png", 141},    {"ch02_01.png", 180},     {"ch03_00.png", 160},
    {"ch03_01.png", 160},    {"ch04_00.png", 150},     {"ch05_00.png", 170},
};

// The heroine's own pictures are hidden while the heroine-face setting is off.
const char* const kHeroineMark = "主人公";

bool HeroineFaceShown() {
    // Without a preference object the face counts as shown.
    const auto* pref = Variable::Preference::GetInstance();
    return pref == nullptr || pref->HeroineFace != 0;
}

}  // namespace

BodyParts::~BodyParts() { boards.clear(); }

AnimationParts::~AnimationParts() {
    pieces.clear();
    currentBoard = nullptr;
}

void AnimationParts::Step() {
    if (!onFlag) return;
    const int n = static_cast<int>(pieces.size());
    if (n == 0) return;
    // An index past the end is brought back here, one update after it was advanced: with three
    // pieces, 3 becomes 0 when looping, else 2, so a run played once stays on its last piece.
    if (pieceIndex >= n || pieceIndex < 0) pieceIndex = loopFlag ? 0 : n - 1;
    const Piece* current = pieces[static_cast<std::size_t>(pieceIndex)].get();
    ++frameCounter;
    // The counter is raised before the test, so a hold of 2 passes at 1 and 2 and advances at 3,
    // which makes three updates. The board is still taken from the old piece in that third update.
    if (frameCounter > current->hold) {
        ++pieceIndex;
        frameCounter = 0;
    }
    currentBoard = current->board.get();
}

void AnimationParts::Reset() {
    frameCounter = 0;
    pieceIndex = 0;
    loopFlag = 0;
    onFlag = 0;
    currentBoard = nullptr;
}

void AnimationParts::Play(bool loop) {
    Reset();
    onFlag = 1;
    loopFlag = loop ? 1 : 0;
}

void AnimationParts::AddPiece(std::int32_t hold, Drawing::TextureBoard* board) {
    pieces.push_back(std::make_unique<Piece>(hold, board));
}

void AnimationParts::ForgetBoardsForTest() {
    for (const std::unique_ptr<Piece>& p : pieces) (void)p->board.release();
    currentBoard = nullptr;
}

Character::~Character() {
    // OnGain is called from the sound timer thread, so listening ends before any member is torn
    // down.
    if (auto* sound = Audio::SoundManager::GetInstance()) sound->RemoveGainListener(this);
    bodyBoard.reset();
    // In this order, while the board manager is surely still there.
    for (auto* list : {&faces, &eyes, &mouths}) list->clear();
    animationParts.clear();
}

void Character::SetExpressionState(std::int32_t now, std::int32_t next, std::int32_t timerMs) {
    expression = now;
    nextExpression = next;
    expressionTimer = timerMs;
    timerStart = timerMs != 0 ? platform::clock::Now() : 0;
}

// The following expression is cleared to 0 as well, so a second call without a new
// SetExpressionState selects expression 0.
void Character::SettleExpression() {
    expression = nextExpression;
    expressionTimer = 0;
    timerStart = 0;
    nextExpression = 0;
}

void Character::SetBodyBoard(Drawing::TextureBoard* board) { bodyBoard.reset(board); }

// The lists may differ in length: at expression 4, with five faces and one mouth, the face is
// entry 4 and the mouth is entry 0.
BodyParts* Character::PartFor(const std::vector<std::unique_ptr<BodyParts>>& list) const {
    if (list.empty()) return nullptr;
    if (expression >= 0 && static_cast<std::size_t>(expression) < list.size())
        return list[static_cast<std::size_t>(expression)].get();
    return list.front().get();
}

AnimationParts* Character::FindAnimation(const std::string& partName) const {
    for (const std::unique_ptr<AnimationParts>& a : animationParts)
        if (a->GetName() == partName) return a.get();
    return nullptr;
}

int Character::LookUpAnchorX(const std::string& imageFileName) {
    for (const AnchorRow& row : kCharacterImages)
        if (imageFileName == row.image) return row.anchorX;
    return -1;
}

int Character::StandingX(int layer) {
    // Layer 3 is index 0 and layer 13 is index 10. Since 0 is a real position (layer 3), a layer
    // outside the table gives -1.
    const int i = layer - kFirstStandingLayer;
    if (i < 0 || i >= static_cast<int>(std::size(kStandingX))) return -1;
    return kStandingX[i];
}

void Character::OnGain(unsigned short level, int) {
    // Both limits are exclusive: 5000 still gives 1 and 1000 gives 0. Relaxed order is enough
    // because no other data is published with the frame.
    mouthFrame.store(level > 5000 ? 2 : level > 1000 ? 1 : 0, std::memory_order_relaxed);
}

void Character::Show(int delayMs) {
    eyeFrame = 0;
    // While the delay runs, the others of the layer stay as they are; UpdateOn fades them out when
    // it ends.
    if (delayMs != 0) {
        state = WaitingToShow;
        showDelay = delayMs;
        delayStart = platform::clock::Now();
        return;
    }
    showDelay = 0;
    delayStart = 0;
    state = FadingIn;
    fadeStep = FadeInStep;
    FadeOutOthers(GetLayer(), false, ObjectManager::GetCurrent());
}

void Character::FadeOutOthers(int onLayer, bool atOnce, ObjectManager* manager) {
    if (manager == nullptr) manager = ObjectManager::GetCurrent();
    if (manager == nullptr) return;
    std::vector<Object*> snapshot;
    manager->CopyLayer(onLayer, snapshot);
    for (Object* object : snapshot) {
        auto* other = dynamic_cast<Character*>(object);
        if (other == nullptr || other == this) continue;
        // One already fading keeps its progress, and one still waiting keeps its own later turn.
        if (other->state == FadingOut || other->state == WaitingToShow) continue;
        other->state = FadingOut;
        other->eyeFrame = 0;
        if (atOnce) {
            other->alpha = 0;
            // The fade ends in this step and queues the character in this manager.
            other->UpdateOn(manager);
        } else {
            // This does not set the pace of the fade: FadingOut uses the constant, and of the
            // states only Hiding reads fadeStep.
            other->fadeStep = FadeOutStep;
        }
        for (const std::unique_ptr<AnimationParts>& a : other->animationParts) a->Reset();
    }
    // The flush has to follow the loop, which still resets the animations of characters that have
    // just queued themselves.
    manager->FlushDeferred();
}

void Character::Update() { UpdateOn(ObjectManager::GetCurrent()); }

void Character::UpdateOn(ObjectManager* manager) {
    switch (state) {
        case Shown:
            Blink();
            for (const std::unique_ptr<AnimationParts>& a : animationParts) a->Step();
            break;
        case FadingIn: {
            // Added as an int so that it can be capped before narrowing: from 0, seven updates
            // reach 238 and the eighth gives 272, cut to 255.
            const int a = alpha + FadeInStep;
            alpha = static_cast<std::uint8_t>(a > 255 ? 255 : a);
            if (alpha == 255) {
                state = Shown;
                eyeFrame = 0;
            }
            break;
        }
        case FadingOut:
            // From 255, 25 updates lead down to 5, and the 26th ends the fade instead of wrapping
            // below 0.
            if (alpha > FadeOutStep) {
                alpha = static_cast<std::uint8_t>(alpha - FadeOutStep);
            } else {
                alpha = 0;
                // Leaving FadingOut keeps a further update from queuing the character a second
                // time.
                state = Shown;
                eyeFrame = 0;
                if (manager) manager->DeferDelete(this);
            }
            break;
        case WaitingToShow:
            if (platform::clock::Elapsed(platform::clock::Now(), delayStart) >= showDelay) {
                FadeOutOthers(GetLayer(), false, manager);
                state = FadingIn;
                eyeFrame = 0;
                fadeStep = FadeInStep;
                showDelay = 0;
                delayStart = 0;
            }
            break;
        // Hiding stops at alpha 0 but keeps its state and queues no deletion, so the character
        // stays until something else changes it.
        case Hiding: {
            const int a = alpha - fadeStep;
            alpha = static_cast<std::uint8_t>(a <= 0 ? 0 : a > 255 ? 255 : a);
            break;
        }
        default:
            break;
    }

    // The timer counts elapsed time, not frames, and runs in every state, even while the character
    // waits to show.
    if (expressionTimer != 0 &&
        platform::clock::Elapsed(platform::clock::Now(), timerStart) >= expressionTimer) {
        SettleExpression();
        eyeFrame = 0;
    }

    Slide();
}

void Character::Blink() {
    BodyParts* part = CurrentEyes();
    if (part == nullptr) return;
    // A new countdown is 6 to 605 for a random number that is not negative; the blink itself
    // happens in its last updates.
    if (blinkCountdown == 0) {
        blinkCountdown = Utility::Random::Next() % 600 + 6;
        return;
    }
    --blinkCountdown;
    const int n = static_cast<int>(part->GetBoards().size());
    if (n == 0) return;
    // With three eye frames the countdown values 4, 2 and 0 step eyeFrame to 1, 2 and back to 0,
    // so the blink ends on the frame it began with. Even the shortest countdown has room for these
    // three steps.
    if (blinkCountdown % 2 == 0 && blinkCountdown / 2 < n) {
        eyeFrame = eyeFrame + 1 >= n ? 0 : eyeFrame + 1;
    }
}

void Character::Slide() {
    if (GetSlideFramesLeft() <= 0) return;
    // The fraction is lost in each step: x 100 at speed -2.5 goes to 97, then to 94.
    int next = static_cast<int>(static_cast<float>(x) + GetSlideSpeed());
    const int stop = StandingX(GetLayer());
    if (stop >= 0) {
        // Each step is truncated, so a slide of a fractional speed would end short of its place;
        // its last frame lands on the standing x.
        if (GetSlideFramesLeft() == 1) next = stop;
        if (GetSlideSpeed() < 0.0f) {
            if (next < stop) next = stop;
        } else if (next > stop) {
            next = stop;
        }
    }
    x = next;
    y = 0;
    SetSlideFramesLeft(GetSlideFramesLeft() - 1);
}

void Character::Draw() {
    if (!HeroineFaceShown() && platform::mbcs::Find(GetName(), kHeroineMark) != std::string::npos) return;
    const int dx = x - anchorX;
    const int dy = y + yOffset;
    auto draw = [&](Drawing::TextureBoard* board) {
        if (board == nullptr) return;
        BoardOps::SetAlpha(board, alpha);
        BoardOps::DrawAt(board, dx, dy, nullptr);
    };
    draw(bodyBoard.get());
    if (BodyParts* e = CurrentEyes(); e && eyeFrame >= 0 && static_cast<std::size_t>(eyeFrame) < e->GetBoards().size())
        draw(e->GetBoards()[static_cast<std::size_t>(eyeFrame)].get());
    if (BodyParts* f = CurrentFace(); f && !f->GetBoards().empty()) draw(f->GetBoards().front().get());
    const int mouth = GetMouthFrame();
    // Frame 2 needs a third board; a part with fewer draws no mouth at that level.
    if (BodyParts* m = CurrentMouth(); m && mouth >= 0 && static_cast<std::size_t>(mouth) < m->GetBoards().size())
        draw(m->GetBoards()[static_cast<std::size_t>(mouth)].get());
    for (const std::unique_ptr<AnimationParts>& a : animationParts) draw(a->GetCurrentBoard());
}

}  // namespace Parts
