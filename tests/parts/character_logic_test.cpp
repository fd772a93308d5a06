/*
 * Drives Character and AnimationParts one update at a time and checks the logic behind their
 * pictures: fades, delayed showing, blinking, lip movement, expression changes and sliding. The
 * parts get null or made-up boards, since only frame counts and state matter here. Characters that
 * delete themselves or push others off a layer stand in an ObjectManager. Delays and expression
 * timers follow a manual clock, while fades, blinks and slides count updates.
 */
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
    for (int i = 0; i < n; ++i) p->AddBoard(nullptr);
    return p;
}

std::vector<int> Alphas(Character& c, int frames) {
    std::vector<int> out;
    for (int i = 0; i < frames; ++i) {
        c.Update();
        out.push_back(c.GetAlpha());
    }
    return out;
}

}  // namespace

TEST(Character, FadesInByThirtyFourAndOutByTen) {
    CurrentManager cm;
    Character* c = cm.manager.AddObject(5, std::make_unique<Character>());
    c->Show(0);
    EXPECT_EQ(c->GetState(), Character::FadingIn);
    // Seven steps of 34 give 238; the eighth would give 272 and is held at 255, which also ends
    // the fade.
    EXPECT_EQ(Alphas(*c, 8), (std::vector<int>{34, 68, 102, 136, 170, 204, 238, 255}));
    EXPECT_EQ(c->GetState(), Character::Shown);

    c->SetState(Character::FadingOut);
    std::vector<int> out;
    for (int i = 0; i < 26; ++i) {
        ASSERT_EQ(cm.manager.CountOnLayer(5), 1u) << i;
        cm.manager.UpdateAll();
        // After 25 passes alpha is 255 - 250 = 5. The 26th pass deletes the character, so c must
        // not be read after it.
        if (i < 25) out.push_back(c->GetAlpha());
    }
    EXPECT_EQ(out.front(), 245);
    EXPECT_EQ(out.back(), 5);
    EXPECT_EQ(cm.manager.CountOnLayer(5), 0u);  // deleted at the end of the 26th pass
}

TEST(Character, ShowDelayWaitsThenFadesTheOthersOut) {
    platform::clock::ScopedManualClock clock(10000);
    CurrentManager cm;
    Character* shown = cm.manager.AddObject(6, std::make_unique<Character>());
    shown->SetState(Character::Shown);
    shown->SetAlpha(255);
    Character* waiting = cm.manager.AddObject(6, std::make_unique<Character>());
    waiting->Show(800);
    Character* late = cm.manager.AddObject(6, std::make_unique<Character>());
    late->Show(500);
    EXPECT_EQ(late->GetState(), Character::WaitingToShow);
    clock.Advance(499);
    cm.manager.UpdateAll();
    EXPECT_EQ(late->GetState(), Character::WaitingToShow);
    EXPECT_EQ(late->GetAlpha(), 0);
    EXPECT_EQ(shown->GetState(), Character::Shown);
    clock.Advance(1);
    cm.manager.UpdateAll();
    EXPECT_EQ(late->GetState(), Character::FadingIn);
    EXPECT_EQ(late->GetShowDelay(), 0);
    // The end of the delay starts this fade, not the call to Show: the shown character stayed as
    // it was during the whole wait.
    EXPECT_EQ(shown->GetState(), Character::FadingOut);
    EXPECT_EQ(shown->GetFadeStep(), 10);
    EXPECT_EQ(waiting->GetState(), Character::WaitingToShow);  // a waiting one is left alone
}

TEST(Character, FadeOutOthersAtOnceDeletesThemAndResetsNothingOfItsOwn) {
    CurrentManager cm;
    Character* keep = cm.manager.AddObject(9, std::make_unique<Character>());
    Character* other = cm.manager.AddObject(9, std::make_unique<Character>());
    Character* fading = cm.manager.AddObject(9, std::make_unique<Character>());
    fading->SetState(Character::FadingOut);
    fading->SetAlpha(200);
    auto owned = std::make_unique<AnimationParts>();
    AnimationParts* anim = owned.get();
    anim->Play(true);
    other->AddAnimation(std::move(owned));
    other->SetAlpha(255);
    // True removes the others within this call, without waiting for a pass, so the pointer other
    // dangles afterwards. With no manager given, the call works on the current one.
    keep->FadeOutOthers(9, true, nullptr);
    EXPECT_EQ(cm.manager.GetLayer(9), (std::vector<Parts::Object*>{keep, fading}));
    EXPECT_EQ(fading->GetAlpha(), 200);  // already fading: untouched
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
    // Works out the countdown the character will draw, 6 to 605. The same seed is then set again
    // so that the character gets the same number; another random draw in between would break the
    // match.
    const int expected = Utility::Random::Next() % 600 + 6;
    Utility::Random::Seed(12345);

    Character* c = cm.manager.AddObject(5, std::make_unique<Character>());
    c->AddEyes(PartWithFrames(3));
    c->SetState(Character::Shown);
    cm.manager.UpdateAll();
    ASSERT_EQ(c->GetBlinkCountdown(), expected);
    std::vector<int> frames;
    for (int i = 0; i < expected; ++i) {
        cm.manager.UpdateAll();
        frames.push_back(c->GetEyeFrame());
    }
    EXPECT_EQ(c->GetBlinkCountdown(), 0);
    // The last six updates run the eyes once through their frames and back.
    std::vector<int> tail(frames.end() - 7, frames.end());
    // The countdown reads 6, 5, 4, 3, 2, 1, 0 after these seven updates: 6 and 5 show frame 0, 4
    // and 3 frame 1, 2 and 1 frame 2, and at 0 the eyes are back on frame 0.
    EXPECT_EQ(tail, (std::vector<int>{0, 0, 1, 1, 2, 2, 0}));
    // The 7 is added to i because size() is unsigned, and a subtraction from it could wrap round.
    for (std::size_t i = 0; i + 7 < frames.size(); ++i) ASSERT_EQ(frames[i], 0) << i;
    cm.manager.UpdateAll();  // a new countdown is drawn
    EXPECT_GE(c->GetBlinkCountdown(), 6);
    EXPECT_LE(c->GetBlinkCountdown(), 605);
}

// The levels lie on both sides of each threshold: frame 1 needs more than 1000 and frame 2 more
// than 5000. 32768 would be negative as a signed 16-bit number and would then give frame 0.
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
        c.AddFace(PartWithFrames(1));
        c.AddEyes(PartWithFrames(2));
        c.AddMouth(PartWithFrames(3));
    }
    c.SetExpression(2);
    EXPECT_EQ(c.CurrentFace(), c.GetFaces()[2].get());
    // 3 is the first index past the three entries and -1 lies below the list; both go to entry 0,
    // as 7 does.
    for (int e : {7, 3, -1}) {
        c.SetExpression(e);
        EXPECT_EQ(c.CurrentFace(), c.GetFaces()[0].get()) << e;
        EXPECT_EQ(c.CurrentEyes(), c.GetEyes()[0].get()) << e;
        EXPECT_EQ(c.CurrentMouth(), c.GetMouths()[0].get()) << e;
    }
    Character bare;
    bare.SetExpression(1);
    EXPECT_EQ(bare.CurrentFace(), nullptr);
    bare.SetEyeFrame(9);
    bare.OnGain(6000, 0);  // mouth frame 2
    bare.Draw();  // nothing to draw, nothing read outside a list
}

TEST(Character, ExpressionTimerAndSlide) {
    platform::clock::ScopedManualClock clock(0);
    CurrentManager cm;
    Character* c = cm.manager.AddObject(9, std::make_unique<Character>());  // stands at 512
    c->SetState(Character::Hiding);
    c->SetFadeStep(10);
    c->SetAlpha(15);
    c->SetExpressionState(1, 4, 300);  // the clock stands at 0
    c->SetPosition(400, 33);
    c->SetSlideSpeed(50.7f);
    c->SetSlideFramesLeft(5);
    std::vector<int> xs;
    for (int i = 0; i < 4; ++i) {
        clock.Advance(100);
        cm.manager.UpdateAll();
        xs.push_back(c->GetX());
    }
    // 400 + 50.7 is cut to 450, the next step to 500; the third would reach 550 and is held at the
    // standing x of 512.
    EXPECT_EQ(xs, (std::vector<int>{450, 500, 512, 512}));
    EXPECT_EQ(c->GetY(), 0);
    EXPECT_EQ(c->GetSlideFramesLeft(), 1);
    EXPECT_EQ(c->GetExpression(), 4);  // the timer ran out at 300 ms
    EXPECT_EQ(c->GetExpressionTimer(), 0);
    EXPECT_EQ(c->GetNextExpression(), 0);
    EXPECT_EQ(c->GetAlpha(), 0);  // hiding by step stops at 0
    // Unlike FadingOut, Hiding does not delete the character at alpha 0, so c can still be used
    // below.
    EXPECT_EQ(c->GetState(), Character::Hiding);

    c->SetSlideSpeed(-100.0f);
    c->SetSlideFramesLeft(3);
    c->SetPosition(700, c->GetY());
    cm.manager.UpdateAll();
    // The first step goes from 700 to 600; this one would reach 500.
    cm.manager.UpdateAll();
    EXPECT_EQ(c->GetX(), 512);  // a leftward slide never passes the standing x either

    // A fractional speed loses a part of a pixel at every truncated step; the last frame lands.
    c->SetPosition(224, c->GetY());
    c->SetSlideSpeed((512.0f - 224.0f) / 60.0f);  // 4.8 a frame
    c->SetSlideFramesLeft(60);
    for (int i = 0; i < 59; ++i) cm.manager.UpdateAll();
    // Each step gains only 4 of the 4.8 pixels, so 59 steps reach 224 + 236 = 460, and the last
    // one covers the remaining 52.
    EXPECT_LT(c->GetX(), 500);
    cm.manager.UpdateAll();
    EXPECT_EQ(c->GetX(), 512);
    EXPECT_EQ(c->GetSlideFramesLeft(), 0);
}

TEST(AnimationParts, StepsThroughPiecesOnceOrLooping) {
    AnimationParts a;
    // These addresses point at no board and serve only for comparison, so they must not be
    // dereferenced.
    Drawing::TextureBoard* fake[2] = {reinterpret_cast<Drawing::TextureBoard*>(0x10),
                                      reinterpret_cast<Drawing::TextureBoard*>(0x20)};
    // The number given with a piece counts the extra updates it stays: 1 means two updates, 0
    // means one.
    for (int i = 0; i < 2; ++i) a.AddPiece(i == 0 ? 1 : 0, fake[i]);
    a.Step();
    EXPECT_EQ(a.GetCurrentBoard(), nullptr);  // off: nothing runs
    a.SetOnFlag(1);
    std::vector<Drawing::TextureBoard*> seen;
    for (int i = 0; i < 6; ++i) {
        a.Step();
        seen.push_back(a.GetCurrentBoard());
    }
    // Piece 0 for 2 updates, piece 1 for 1, then it stays on the last piece.
    EXPECT_EQ(seen, (std::vector<Drawing::TextureBoard*>{fake[0], fake[0], fake[1], fake[1], fake[1], fake[1]}));
    // Goes back to piece 0, so that the looping run does not begin on the last piece.
    a.Reset();
    a.Play(true);
    seen.clear();
    for (int i = 0; i < 6; ++i) {
        a.Step();
        seen.push_back(a.GetCurrentBoard());
    }
    EXPECT_EQ(seen, (std::vector<Drawing::TextureBoard*>{fake[0], fake[0], fake[1], fake[0], fake[0], fake[1]}));
    a.ForgetBoardsForTest();  // not real boards
}
