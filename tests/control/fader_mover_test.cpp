#include <gtest/gtest.h>

#include "control/ImageFader.h"
#include "control/QuarnControl.h"
#include "control/TextureBoardMover.h"
#include "parts/BoardImages.h"
#include "parts/LogicBoards.h"

using Drawing::ImageFader;
using Drawing::TextureBoardMover;

namespace {

// A control whose only look is its alpha, for the fader and the mover.
struct AlphaControl : Control::QuarnControl {
    void Load() override {}
    void Unload() override {}
    void Draw() override {}
    std::uint8_t GetAlpha() const override { return alpha; }
    void SetAlpha(std::uint8_t value) override { alpha = value; }
    std::uint8_t alpha = 255;
};

struct Group {
    LogicBoards boards;
    Parts::BoardImages a, b, bare;
    AlphaControl control;
    Group() {
        a.SetBoard(boards.Make());
        b.SetBoard(boards.Make());
        a.SetPosition(100, 50);
        control.SetPosition({300, 200});
    }
    ~Group() {
        a.Unload();
        b.Unload();
    }
};

}  // namespace

TEST(ImageFader, FadesEveryItemOnceInSixtySteps) {
    Group g;
    ImageFader fader;
    fader.AddImage(&g.a);
    fader.AddImage(&g.b);
    fader.AddImage(&g.a);
    fader.AddImage(nullptr);
    fader.AddControl(&g.control);
    fader.AddControl(&g.control);
    EXPECT_EQ(fader.GetImages().size(), 2u);
    EXPECT_EQ(fader.GetControls().size(), 1u);
    fader.Update();  // idle
    EXPECT_EQ(g.a.GetAlpha(), 255);
    fader.Start(255);
    EXPECT_EQ(g.a.GetAlpha(), 0);
    EXPECT_EQ(g.control.GetAlpha(), 0);
    int updates = 0;
    while (!fader.IsDone() && updates < 100) {
        fader.Update();
        ++updates;
        if (updates == 1) {
            EXPECT_EQ(g.b.GetAlpha(), 4);
        }
        if (updates == 63) {
            EXPECT_EQ(g.a.GetAlpha(), 252);
        }
    }
    EXPECT_EQ(updates, 64);
    EXPECT_EQ(g.a.GetAlpha(), 255);
    EXPECT_EQ(g.control.GetAlpha(), 255);
    fader.Update();
    EXPECT_EQ(g.b.GetAlpha(), 255);

    // Target 200: a step of 3, done on the 67th update.
    fader.Start(200);
    updates = 0;
    while (!fader.IsDone() && updates < 100) {
        fader.Update();
        ++updates;
    }
    EXPECT_EQ(updates, 67);
    EXPECT_EQ(g.a.GetAlpha(), 200);
}

TEST(ImageFader, ItemsThatCannotFinishKeepItRunning) {
    Group g;
    ImageFader boardless;
    boardless.AddImage(&g.bare);
    boardless.Start(255);
    for (int i = 0; i < 200; ++i) boardless.Update();
    EXPECT_FALSE(boardless.IsDone());
    // A target below 60 gives a step of 0: nothing moves, the fade never ends.
    ImageFader dim;
    dim.AddImage(&g.a);
    dim.Start(50);
    for (int i = 0; i < 200; ++i) dim.Update();
    EXPECT_EQ(g.a.GetAlpha(), 0);
    EXPECT_FALSE(dim.IsDone());
}

TEST(TextureBoardMover, DeceleratesFromTheRestingPlaceWhileTheAlphaRises) {
    Group g;
    TextureBoardMover mover;
    mover.AddImage(&g.a);
    mover.AddControl(&g.control);
    mover.AddImage(&g.a);
    mover.AddImage(nullptr);
    EXPECT_EQ(mover.GetImages().size(), 1u);
    mover.Start({-100, 0}, 0, 60);
    EXPECT_EQ(g.a.GetX(), 0);
    EXPECT_EQ(g.a.GetAlpha(), 0);
    EXPECT_EQ(g.control.GetPosition().x, 200);
    mover.Update();
    EXPECT_EQ(g.a.GetX(), 100);  // the first step puts everything at rest
    EXPECT_EQ(g.a.GetAlpha(), 4);
    EXPECT_EQ(g.control.GetPosition().x, 300);
    int updates = 1;
    while (!mover.IsDone() && updates < 100) {
        mover.Update();
        ++updates;
    }
    EXPECT_EQ(updates, 64);
    EXPECT_EQ(mover.GetStepCount(), 64);  // the last step used the count 63
    EXPECT_EQ(g.a.GetX(), 100 + 102);  // truncate(100 x sqrt(63 / 60)), to the right
    EXPECT_EQ(g.a.GetY(), 50);
    EXPECT_EQ(g.a.GetAlpha(), 255);
    EXPECT_EQ(g.control.GetPosition().x, 300 + 102);
    mover.Update();
    EXPECT_EQ(g.a.GetX(), 202);
}

TEST(TextureBoardMover, OddStartsAndEnds) {
    Group g;
    // A resting alpha below the start alpha: set at once, finished.
    g.a.SetAlpha(100);
    TextureBoardMover down;
    down.AddImage(&g.a);
    down.Start({0, 0}, 255, 60);
    EXPECT_EQ(g.a.GetAlpha(), 255);
    down.Update();
    EXPECT_EQ(g.a.GetAlpha(), 100);
    EXPECT_TRUE(down.IsDone());
    // No offset: only a fade.
    g.b.SetAlpha(255);
    TextureBoardMover fade;
    fade.AddImage(&g.b);
    fade.Start({0, 0}, 0, 60);
    for (int i = 0; i < 10; ++i) fade.Update();
    EXPECT_EQ(g.b.GetX(), 0);
    EXPECT_EQ(g.b.GetAlpha(), 40);
    // No frames: the items stay displaced at the start alpha and nothing steps.
    TextureBoardMover still;
    still.AddImage(&g.b);
    still.Start({5, 7}, 9, 0);
    still.Update();
    EXPECT_EQ(g.b.GetX(), 5);
    EXPECT_EQ(g.b.GetY(), 7);
    EXPECT_EQ(g.b.GetAlpha(), 9);
}
