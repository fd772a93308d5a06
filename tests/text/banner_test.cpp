/*
 * Drives two overlays, a Place banner and a TipsBox popup, one update at a time and checks their
 * state, positions and alpha after each step. The banner is updated directly while its tiles roll
 * in, but handed to an ObjectManager where it has to delete itself. Its hold time is stepped by
 * moving the fixture's clock by hand. One popup is opened and closed repeatedly, so each pass also
 * proves that the previous close left it ready to open again.
 */
#include <gtest/gtest.h>

#include "control/ControlFixture.h"
#include "control/ControlInput.h"
#include "control/TipsBox.h"
#include "parts/BoardOps.h"
#include "parts/Letter.h"
#include "parts/ObjectManager.h"
#include "parts/Place.h"

using Parts::Place;
using Parts::TipsBox;

namespace {

class BannerTest : public controltest::ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        Parts::ObjectManager::SetCurrent(&objects);
    }
    void TearDown() override {
        // Cleared here because the fixture, and objects with it, is destroyed only after TearDown;
        // the current pointer must not outlive the manager.
        Parts::ObjectManager::SetCurrent(nullptr);
        ControlTest::TearDown();
    }
    Parts::ObjectManager objects;
};


}  // namespace

TEST_F(BannerTest, TilesRollInAndLandSquare) {
    Place place;
    place.Show("港町夜市");  // four double-byte characters
    ASSERT_EQ(place.GetTiles().size(), 4u);
    ASSERT_EQ(place.GetBoards().size(), 2u);
    EXPECT_EQ(place.GetBoards()[0]->y, 19);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(place.GetTiles()[i]->targetX, 40 + 22 * i);
        // All tiles start from the same x, so the distance depends on the target alone: 40 + 32 =
        // 72 for the first, 138 for the fourth.
        EXPECT_EQ(place.GetTiles()[i]->board->x, -32);
    }
    EXPECT_EQ(place.GetText()->letters.front()->GetAlpha(), 0);
    EXPECT_EQ(place.GetText()->x, 40);
    // Tile i travels 72 + 22 i pixels at 4 a frame; the last lands on frame 35.
    std::vector<int> landed(4, -1);
    for (int frame = 1; frame <= 40; ++frame) {
        Frame([&] { place.Update(); });
        for (int i = 0; i < 4; ++i) {
            // Only the first frame on target is kept. Tile 1 has 94 pixels to go, 23.5 steps, so
            // its last step must be cut short to hit the target exactly on frame 24.
            if (landed[i] < 0 && place.GetTiles()[i]->board->x == place.GetTiles()[i]->targetX) landed[i] = frame;
        }
        // Frame 10 is mid-roll, as tile 0 lands on frame 18; after landing both sides would be 0
        // and the check would prove nothing.
        if (frame == 10) {
            EXPECT_NEAR(place.GetTiles()[0]->board->rotationZ, place.GetTiles()[0]->angle * Place::DEGREE, 1e-6);
        }
    }
    EXPECT_EQ(landed, (std::vector<int>{18, 24, 29, 35}));
    for (const auto& tile : place.GetTiles()) {
        EXPECT_EQ(tile->angle, 0);
        EXPECT_EQ(tile->board->rotationZ, 0.0f);
    }
    // The name fades in from the frame after the last landing, 16 a frame: 5 steps by frame 40.
    EXPECT_EQ(place.GetText()->letters.front()->GetAlpha(), 80);
}

TEST_F(BannerTest, OneByteNameFadesInAtOnceAndTheBannerDeletesItselfAfterItsHold) {
    // The manager owns the banner; this raw pointer is valid only while layer 18 still counts one
    // object.
    auto* place = objects.AddObject(18, std::make_unique<Place>());
    place->Show("X");
    EXPECT_TRUE(place->GetTiles().empty());
    objects.UpdateAll();
    EXPECT_EQ(place->GetText()->letters.front()->GetAlpha(), 16);
    clock.Advance(10000);
    objects.UpdateAll();
    EXPECT_EQ(place->GetState(), Place::Showing);  // exactly 10 s is not more than 10 s
    clock.Advance(1);
    objects.UpdateAll();
    ASSERT_EQ(place->GetState(), Place::FadingOut);
    int frames = 0;
    // The count is tested before place is touched again, and the limit of 40 ends the loop if the
    // banner never goes.
    while (objects.CountOnLayer(18) == 1 && frames < 40) {
        const int alphaBefore = place->GetAlpha();
        objects.UpdateAll();
        ++frames;
        if (objects.CountOnLayer(18) == 1) {
            EXPECT_EQ(place->GetAlpha(), alphaBefore - 8);
            EXPECT_GT(place->GetAlpha(), 0);  // never left standing at alpha 0
        }
    }
    // 31 updates leave it alive, taking 31 * 8 = 248 off an alpha that stays above 0; the 32nd
    // removes it.
    EXPECT_EQ(frames, 32);
    EXPECT_EQ(objects.CountOnLayer(18), 0u);
    Place empty;
    empty.Show("");
    EXPECT_EQ(empty.GetState(), Place::Idle);
    EXPECT_EQ(empty.GetText(), nullptr);
}

TEST_F(BannerTest, GlossaryPopupOpensOnceAndClosesOnAnyClickWheelOrEnter) {
    TipsBox box;
    box.Load();
    ASSERT_EQ(box.GetBoards().size(), 1u);
    EXPECT_EQ(box.GetBoards()[0]->x, 250);
    EXPECT_EQ(box.GetTitle().x, 310);
    EXPECT_EQ(box.GetBody().y, 104);

    const std::vector<std::function<void()>> closers = {
        [&] { Click(); },
        [&] { RightClick(); },
        [&] { Wheel(-1); },
        [&] {
            platform::input::KeyEvent(platform::input::key::Return, true);
            platform::input::KeyEvent(platform::input::key::Return, false);
        },
    };
    for (std::size_t i = 0; i < closers.size(); ++i) {
        box.Show("灯籠", "港の<br>灯り");
        EXPECT_EQ(box.GetState(), TipsBox::Opened) << i;
        EXPECT_EQ(box.GetTitle().text, "灯籠");
        // The click that opened it (still in this frame's input) does not close it.
        Click();
        Frame([&] { box.Update(); });
        EXPECT_EQ(box.GetState(), TipsBox::Open) << i;
        // Show on an open box changes nothing, so the first title stays.
        box.Show("other", "ignored");
        EXPECT_EQ(box.GetTitle().text, "灯籠");
        closers[i]();
        // The input checks run inside the frame, straight after Update, since they concern what
        // later readers in this same frame would see.
        Frame([&] {
            box.Update();
            EXPECT_FALSE(Control::ControlInput::IsEnabled()) << i;  // the closing input is consumed
            EXPECT_EQ(Control::ControlInput::GetWheel(), 0);
        });
        EXPECT_EQ(box.GetState(), TipsBox::Closing) << i;
        EXPECT_TRUE(SoundPlaying("Ｓ_se_004"));
        Frame([&] { box.Update(); });
        EXPECT_EQ(box.GetState(), TipsBox::Closed) << i;
        EXPECT_TRUE(box.GetTitle().letters.empty());
    }
    // Nothing else closes it.
    box.Show("a", "b");
    // The first update turns Opened into Open; the other four, without input, must leave it there.
    for (int i = 0; i < 5; ++i) Frame([&] { box.Update(); });
    EXPECT_EQ(box.GetState(), TipsBox::Open);

    // Drawn while open: the panel cut from the sheet at (312, 440).
    BeginFrame();
    box.Draw();
    EndFrame();
    // Both points lie 10 pixels into the panel: 250 + 10 on screen, (312 + 10, 440 + 10) on the
    // sheet. The mask leaves out the texel's top byte.
    EXPECT_TRUE(PixelIs(260, 60, controltest::SheetTexel(322, 450) & 0xFFFFFF));
    box.Unload();
    EXPECT_TRUE(box.GetBoards().empty());
}
