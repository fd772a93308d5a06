/*
 * Checks step by step how BoardImages, ColorBoard and EventImage change their alpha and what
 * happens at the end of a fade: fading in stops at 255, while a ColorBoard or EventImage that has
 * faded out is deleted by its ObjectManager. It also covers the flags that mark event pictures as
 * seen and the frame cycle of two indicator icons. Where a test uses LogicBoards, it declares that
 * first, so the boards' manager outlives the objects that hold boards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LogicBoards.h"
#include "parts/BoardImages.h"
#include "parts/ColorBoard.h"
#include "parts/EventImage.h"
#include "parts/Indicators.h"
#include "parts/ObjectManager.h"
#include "platform/clock.h"
#include "variable/SystemVariableManager.h"

using Parts::BoardImages;
using Parts::ColorBoard;
using Parts::EventImage;
using Parts::ObjectManager;

namespace {

// Makes its own manager the current one for a test. The destructor body runs before the member is
// destroyed, so the current pointer is cleared while the manager still exists.
struct CurrentManager {
    ObjectManager manager;
    CurrentManager() { ObjectManager::SetCurrent(&manager); }
    ~CurrentManager() { ObjectManager::SetCurrent(nullptr); }
};

// Calls Update on the object itself and not through a manager, and reads alpha after each call, so
// the object must live through all the frames.
template <class T>
std::vector<int> AlphaSteps(T& object, int frames) {
    std::vector<int> out;
    for (int i = 0; i < frames; ++i) {
        object.Update();
        out.push_back(object.GetAlpha());
    }
    return out;
}

}  // namespace

TEST(BoardImagesFade, InAndOutByTheirStep) {
    LogicBoards boards;
    BoardImages b;
    b.SetBoard(boards.Make(16, 16, 0));
    b.SetFade(BoardImages::FadingIn, 34);
    EXPECT_EQ(AlphaSteps(b, 8), (std::vector<int>{34, 68, 102, 136, 170, 204, 238, 255}));
    EXPECT_EQ(b.GetFadeMode(), BoardImages::NoFade);
    EXPECT_EQ(b.GetFadeStep(), 0);

    // 40 is no multiple of 16: the third step would give -8, which shows that alpha is held at 0.
    b.SetAlpha(40);
    b.SetFade(BoardImages::FadingOut, 16);
    EXPECT_EQ(AlphaSteps(b, 3), (std::vector<int>{24, 8, 0}));
    EXPECT_EQ(b.GetFadeMode(), BoardImages::NoFade);

    // Taking a new board, or keeping the old one on null, stops any fade.
    b.SetFade(BoardImages::FadingIn, 5);
    auto* old = b.GetBoard();
    b.SetBoard(nullptr);
    EXPECT_EQ(b.GetBoard(), old);
    // Null is ignored altogether: the old board stays and the running fade goes on. It takes a
    // real board, as below, to end the fade.
    EXPECT_EQ(b.GetFadeMode(), BoardImages::FadingIn);
    b.SetBoard(boards.Make());
    EXPECT_EQ(b.GetFadeMode(), BoardImages::NoFade);
    EXPECT_EQ(boards.manager->GetBoards().size(), 1u);  // the old board was released
}

TEST(ColorBoardFade, InByThirtyTwoAndOutUntilDeleted) {
    LogicBoards boards;
    CurrentManager cm;
    auto* c = cm.manager.AddObject(19, std::make_unique<ColorBoard>());
    c->SetBoard(boards.Make(1024, 576, 0));
    c->SetState(ColorBoard::FadingIn);
    EXPECT_EQ(AlphaSteps(*c, 8), (std::vector<int>{32, 64, 96, 128, 160, 192, 224, 255}));
    EXPECT_EQ(c->GetState(), ColorBoard::Shown);

    c->SetState(ColorBoard::FadingOut);
    std::vector<int> seen;
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(cm.manager.CountOnLayer(19), 1u) << i;
        cm.manager.UpdateAll();
        // The eighth pass uses up the last 31 and deletes the object, so c may be read only after
        // the first seven.
        if (i < 7) seen.push_back(c->GetAlpha());
    }
    EXPECT_EQ(seen, (std::vector<int>{223, 191, 159, 127, 95, 63, 31}));
    EXPECT_EQ(cm.manager.CountOnLayer(19), 0u);  // deleted in the pass that reached 0
    EXPECT_TRUE(boards.manager->GetBoards().empty());
}

TEST(ColorBoardFade, BlackAndBoardless) {
    LogicBoards boards;
    ColorBoard c;
    c.Update();  // no board: nothing
    c.SetBoard(boards.Make());
    c.SetBlack();
    // The mask drops the top byte, so only the lower three have to be zero.
    EXPECT_EQ(c.GetBoard()->vertex->colour & 0xFFFFFF, 0);
    c.Unload();
    EXPECT_EQ(c.GetBoard(), nullptr);
}

TEST(EventImageFade, SixteenAFrameAndDeletedAtZero) {
    LogicBoards boards;
    CurrentManager cm;
    auto* e = cm.manager.AddObject(14, std::make_unique<EventImage>());
    e->SetBoard(boards.Make(1024, 576, 0));
    e->SetState(EventImage::FadingIn);
    auto in = AlphaSteps(*e, 16);
    EXPECT_EQ(in[0], 16);
    EXPECT_EQ(in[14], 240);
    EXPECT_EQ(in[15], 255);
    EXPECT_EQ(e->GetState(), EventImage::Shown);

    e->SetState(EventImage::FadingOut);
    int frames = 0;
    // Asks the manager and not e, which dangles once the object is deleted. The bound of 100 ends
    // the loop if the deletion never comes.
    while (cm.manager.CountOnLayer(14) == 1 && frames < 100) {
        cm.manager.UpdateAll();
        ++frames;
    }
    EXPECT_EQ(frames, 16);  // 239, 223, ..., 15, 0
}

// A picture that ends itself is deleted by the manager whose pass updated it, also when another
// manager is current (a screen in front): queued on the current one it would be deleted from a
// manager that does not hold it and stay on its own layer, dangling.
TEST(EventImageFade, EndsOnItsOwnManagerWhileAnotherIsCurrent) {
    LogicBoards boards;
    CurrentManager front;
    ObjectManager behind;
    auto* e = behind.AddObject(14, std::make_unique<EventImage>());
    e->SetBoard(boards.Make(64, 64, 0));
    // 16 is exactly one step, so a single pass finishes the fade.
    e->SetAlpha(16);
    e->SetState(EventImage::FadingOut);
    behind.UpdateAll();
    EXPECT_EQ(behind.CountOnLayer(14), 0);
    EXPECT_FALSE(front.manager.IsDeferred(e));
    EXPECT_EQ(ObjectManager::GetUpdating(), nullptr);
}

TEST(EventImage, MarkSeenRaisesTheFlagTheStartUpRegisters) {
    Variable::SystemVariableManager system;
    system.ResetSystemVariables();
    EventImage::MarkSeen("pro04_2.png");
    // The flag number is one less than the picture's number: pro04_2 gives 003, and below pro02_2
    // gives 001 and pro11 gives 010.
    EXPECT_EQ(system.GetSystemInt("Dイベグラ003"), 1);
    EXPECT_EQ(system.GetSystemInt("Dイベグラ001"), 0);
    EventImage::MarkSeen("not_an_event.png");
    EventImage::MarkSeen("");
    EXPECT_EQ(EventImage::SeenVariableOf("pro02_2.png"), "Dイベグラ001");
    EXPECT_EQ(EventImage::SeenVariableOf("pro11.png"), "Dイベグラ010");
    // The lookup is case-sensitive, and a name it does not find gives an empty string.
    EXPECT_EQ(EventImage::SeenVariableOf("PRO11.png"), "");
    // Every picture of the table raises one of the ten registered flags, and each flag has a
    // picture.
    const char* const pictures[] = {"pro02_1.png", "pro02_2.png", "pro03.png",   "pro04_1.png", "pro04_2.png",
                                    "pro04_3.png", "pro05_1.png", "pro05_2.png", "pro06_1.png", "pro06_2.png",
                                    "pro06_3.png", "pro07_1.png", "pro07_2.png", "pro08_1.png", "pro08_2.png",
                                    "pro09_1.png", "pro09_2.png", "pro10_1.png", "pro10_2.png", "pro11.png"};
    for (const char* picture : pictures) EventImage::MarkSeen(picture);
    const auto& names = Variable::SystemVariableManager::RegisteredNames();
    // Relies on these flags being the first ten registered names; a name put in front of them
    // would shift the check.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(system.GetSystemInt(names[i]), 1) << i;
}

TEST(EventImage, MarkSeenNeverRegistersAFlag) {
    // ResetSystemVariables is not called here, so the flag does not exist when the picture is
    // marked, and marking must not create it.
    Variable::SystemVariableManager system;
    EventImage::MarkSeen("pro02_1.png");
    EXPECT_FALSE(system.Ints.Exists("Dイベグラ001"));
}

TEST(Indicators, CycleTheirFramesEveryHundredMilliseconds) {
    platform::clock::ScopedManualClock clock(5000);
    Parts::AutoIcon autoIcon;
    Parts::SkipIcon skipIcon;
    autoIcon.Load();
    skipIcon.Load();
    // Asserted because the sequences below depend on the counts: six frames wrap after 5, four
    // after 3.
    ASSERT_EQ(autoIcon.GetAnimation().FrameCount(), 6u);
    ASSERT_EQ(skipIcon.GetAnimation().FrameCount(), 4u);
    EXPECT_EQ(autoIcon.GetAnimation().GetX(), 965);
    EXPECT_EQ(autoIcon.GetAnimation().GetY(), 1);
    std::vector<int> a, s;
    for (int i = 0; i < 7; ++i) {
        clock.Advance(100);
        autoIcon.Update();
        skipIcon.Update();
        a.push_back(autoIcon.GetAnimation().GetFrame());
        s.push_back(skipIcon.GetAnimation().GetFrame());
    }
    EXPECT_EQ(a, (std::vector<int>{1, 2, 3, 4, 5, 0, 1}));
    EXPECT_EQ(s, (std::vector<int>{1, 2, 3, 0, 1, 2, 3}));
    // Not updated for a while: one frame at the first update at least 100 ms after the last.
    clock.Advance(1000);
    skipIcon.Update();
    // The icon stood on frame 3, so a whole second moves it on by one frame, to 0, and not by ten.
    EXPECT_EQ(skipIcon.GetAnimation().GetFrame(), 0);
    skipIcon.Update();
    // No time has passed since the last change, so the frame stays.
    EXPECT_EQ(skipIcon.GetAnimation().GetFrame(), 0);
    // No sheet: nothing to draw, no fault.
    EXPECT_TRUE(autoIcon.GetStillBoards().empty());
    autoIcon.Draw();
    autoIcon.Unload();
}
