#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "parts/Character.h"
#include "parts/ObjectManager.h"
#include "platform/clock.h"
#include "utility/Random.h"

using Parts::AnimationParts;
using Parts::BodyParts;
using Parts::Character;
using Parts::ObjectManager;

namespace {

// The current object manager for the lifetime of the fixture.
struct CurrentManager {
    ObjectManager manager;
    CurrentManager() { ObjectManager::SetCurrent(&manager); }
    ~CurrentManager() { ObjectManager::SetCurrent(nullptr); }
};

// A part whose n frames have no board: enough for the logic, which counts frames.
std::unique_ptr<BodyParts> PartWithFrames(int n) {
    auto p = std::make_unique<BodyParts>();
    p->boards.assign(static_cast<std::size_t>(n), nullptr);
    return p;
}

std::vector<int> Alphas(Character& c, int frames) {
    std::vector<int> out;
    for (int i = 0; i < frames; ++i) {
        c.Update();
        out.push_back(c.alpha);
    }
    return out;
}

}  // namespace

TEST(Character, FadesInByThirtyFourAndOutByTen) {
    CurrentManager cm;
    Character* c = cm.manager.AddObject(5, std::make_unique<Character>());
    c->Show(0);
    EXPECT_EQ(c->state, Character::FadingIn);
    EXPECT_EQ(Alphas(*c, 8), (std::vector<int>{34, 68, 102, 136, 170, 204, 238, 255}));
    EXPECT_EQ(c->state, Character::Shown);

    c->state = Character::FadingOut;
    std::vector<int> out;
    for (int i = 0; i < 26; ++i) {
        ASSERT_EQ(cm.manager.CountOnLayer(5), 1u) << i;
        cm.manager.UpdateAll();
        if (i < 25) out.push_back(c->alpha);
    }
    EXPECT_EQ(out.front(), 245);
    EXPECT_EQ(out.back(), 5);
    EXPECT_EQ(cm.manager.CountOnLayer(5), 0u);  // deleted at the end of the 26th pass
}

TEST(Character, ShowDelayWaitsThenFadesTheOthersOut) {
    platform::clock::ScopedManualClock clock(10000);
    CurrentManager cm;
    Character* shown = cm.manager.AddObject(6, std::make_unique<Character>());
    shown->state = Character::Shown;
    shown->alpha = 255;
    Character* waiting = cm.manager.AddObject(6, std::make_unique<Character>());
    waiting->Show(800);
    Character* late = cm.manager.AddObject(6, std::make_unique<Character>());
    late->Show(500);
    EXPECT_EQ(late->state, Character::WaitingToShow);
    clock.Advance(499);
    cm.manager.UpdateAll();
    EXPECT_EQ(late->state, Character::WaitingToShow);
    EXPECT_EQ(late->alpha, 0);
    EXPECT_EQ(shown->state, Character::Shown);
    clock.Advance(1);
    cm.manager.UpdateAll();
    EXPECT_EQ(late->state, Character::FadingIn);
    EXPECT_EQ(late->showDelay, 0);
    EXPECT_EQ(shown->state, Character::FadingOut);
    EXPECT_EQ(shown->fadeStep, 10);
    EXPECT_EQ(waiting->state, Character::WaitingToShow);  // a waiting one is left alone
}

TEST(Character, FadeOutOthersAtOnceDeletesThemAndResetsNothingOfItsOwn) {
    CurrentManager cm;
    Character* keep = cm.manager.AddObject(9, std::make_unique<Character>());
    Character* other = cm.manager.AddObject(9, std::make_unique<Character>());
    Character* fading = cm.manager.AddObject(9, std::make_unique<Character>());
    fading->state = Character::FadingOut;
    fading->alpha = 200;
    auto owned = std::make_unique<AnimationParts>();
    AnimationParts* anim = owned.get();
    anim->onFlag = anim->loopFlag = 1;
    anim->pieceIndex = 3;
    other->animationParts.push_back(std::move(owned));
    other->alpha = 255;
    keep->FadeOutOthers(9, true, nullptr);
    EXPECT_EQ(cm.manager.GetLayer(9), (std::vector<Parts::Object*>{keep, fading}));
    EXPECT_EQ(fading->alpha, 200);  // already fading: untouched
}

TEST(Character, FadeOutOthersAtOnceUsesTheGivenManager) {
    CurrentManager cm;
    ObjectManager other;
    Character* keep = other.AddObject(17, std::make_unique<Character>());
    Character* gone = other.AddObject(17, std::make_unique<Character>());
    keep->FadeOutOthers(17, true, &other);
    EXPECT_EQ(other.GetLayer(17), (std::vector<Parts::Object*>{keep}));
    EXPECT_FALSE(cm.manager.IsDeferred(gone));
}

TEST(Character, BlinksThroughItsEyeFramesTwoUpdatesEach) {
    CurrentManager cm;
    Utility::Random::Seed(12345);
    const int expected = Utility::Random::Next() % 600 + 6;
    Utility::Random::Seed(12345);

    Character* c = cm.manager.AddObject(5, std::make_unique<Character>());
    c->eyes.push_back(PartWithFrames(3));
    c->state = Character::Shown;
    cm.manager.UpdateAll();
    ASSERT_EQ(c->blinkCountdown, expected);
    std::vector<int> frames;
    for (int i = 0; i < expected; ++i) {
        cm.manager.UpdateAll();
        frames.push_back(c->eyeFrame);
    }
    EXPECT_EQ(c->blinkCountdown, 0);
    // The last six updates run the eyes once through their frames and back.
    std::vector<int> tail(frames.end() - 7, frames.end());
    EXPECT_EQ(tail, (std::vector<int>{0, 0, 1, 1, 2, 2, 0}));
    for (std::size_t i = 0; i + 7 < frames.size(); ++i) ASSERT_EQ(frames[i], 0) << i;
    cm.manager.UpdateAll();  // a new countdown is drawn
    EXPECT_GE(c->blinkCountdown, 6);
    EXPECT_LE(c->blinkCountdown, 605);
}

TEST(Character, LipSyncThresholds) {
    Character c;
    struct Case {
        unsigned short level;
        int mouth;
    } cases[] = {{0, 0}, {1000, 0}, {1001, 1}, {5000, 1}, {5001, 2}, {32768, 2}};
    for (const auto& k : cases) {
        c.OnGain(k.level, 123);
        EXPECT_EQ(c.GetMouthFrame(), k.mouth) << k.level;
    }
}

TEST(Character, ExpressionOutsideTheListsUsesTheFirstEntry) {
    Character c;
    for (int i = 0; i < 3; ++i) {
        c.faces.push_back(PartWithFrames(1));
        c.eyes.push_back(PartWithFrames(2));
        c.mouths.push_back(PartWithFrames(3));
    }
    c.expression = 2;
    EXPECT_EQ(c.CurrentFace(), c.faces[2].get());
    for (int e : {7, 3, -1}) {
        c.expression = e;
        EXPECT_EQ(c.CurrentFace(), c.faces[0].get()) << e;
        EXPECT_EQ(c.CurrentEyes(), c.eyes[0].get()) << e;
        EXPECT_EQ(c.CurrentMouth(), c.mouths[0].get()) << e;
    }
    Character bare;
    bare.expression = 1;
    EXPECT_EQ(bare.CurrentFace(), nullptr);
    bare.eyeFrame = 9;
    bare.mouthFrame = 2;
    bare.Draw();  // nothing to draw, nothing read outside a list
}

TEST(Character, ExpressionTimerAndSlide) {
    platform::clock::ScopedManualClock clock(0);
    CurrentManager cm;
    Character* c = cm.manager.AddObject(9, std::make_unique<Character>());  // stands at 512
    c->state = Character::Hiding;
    c->fadeStep = 10;
    c->alpha = 15;
    c->expression = 1;
    c->nextExpression = 4;
    c->expressionTimer = 300;
    c->timerStart = 0;
    c->x = 400;
    c->SetSlideSpeed(50.7f);
    c->SetSlideFramesLeft(5);
    c->y = 33;
    std::vector<int> xs;
    for (int i = 0; i < 4; ++i) {
        clock.Advance(100);
        cm.manager.UpdateAll();
        xs.push_back(c->x);
    }
    EXPECT_EQ(xs, (std::vector<int>{450, 500, 512, 512}));
    EXPECT_EQ(c->y, 0);
    EXPECT_EQ(c->GetSlideFramesLeft(), 1);
    EXPECT_EQ(c->expression, 4);  // the timer ran out at 300 ms
    EXPECT_EQ(c->expressionTimer, 0);
    EXPECT_EQ(c->nextExpression, 0);
    EXPECT_EQ(c->alpha, 0);  // hiding by step stops at 0
    EXPECT_EQ(c->state, Character::Hiding);

    c->SetSlideSpeed(-100.0f);
    c->SetSlideFramesLeft(3);
    c->x = 700;
    cm.manager.UpdateAll();
    cm.manager.UpdateAll();
    EXPECT_EQ(c->x, 512);  // a leftward slide never passes the standing x either

    // A fractional speed loses a part of a pixel at every truncated step; the last frame lands.
    c->x = 224;
    c->SetSlideSpeed((512.0f - 224.0f) / 60.0f);  // 4.8 a frame
    c->SetSlideFramesLeft(60);
    for (int i = 0; i < 59; ++i) cm.manager.UpdateAll();
    EXPECT_LT(c->x, 500);
    cm.manager.UpdateAll();
    EXPECT_EQ(c->x, 512);
    EXPECT_EQ(c->GetSlideFramesLeft(), 0);
}

TEST(AnimationParts, StepsThroughPiecesOnceOrLooping) {
    AnimationParts a;
    Drawing::TextureBoard* fake[2] = {reinterpret_cast<Drawing::TextureBoard*>(0x10),
                                      reinterpret_cast<Drawing::TextureBoard*>(0x20)};
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_unique<AnimationParts::Piece>();
        p->hold = i == 0 ? 1 : 0;
        a.pieces.push_back(std::move(p));
    }
    a.Step();
    EXPECT_EQ(a.currentBoard, nullptr);  // off: nothing runs
    a.pieces[0]->board = fake[0];
    a.pieces[1]->board = fake[1];
    a.onFlag = 1;
    std::vector<Drawing::TextureBoard*> seen;
    for (int i = 0; i < 6; ++i) {
        a.Step();
        seen.push_back(a.currentBoard);
    }
    // Piece 0 for 2 updates, piece 1 for 1, then it stays on the last piece.
    EXPECT_EQ(seen, (std::vector<Drawing::TextureBoard*>{fake[0], fake[0], fake[1], fake[1], fake[1], fake[1]}));
    a.Reset();
    a.onFlag = a.loopFlag = 1;
    seen.clear();
    for (int i = 0; i < 6; ++i) {
        a.Step();
        seen.push_back(a.currentBoard);
    }
    EXPECT_EQ(seen, (std::vector<Drawing::TextureBoard*>{fake[0], fake[0], fake[1], fake[0], fake[0], fake[1]}));
    for (const auto& p : a.pieces) p->board = nullptr;  // not real boards
}
