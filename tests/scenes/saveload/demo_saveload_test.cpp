// The demo game holds every picture the save and load screens cut: backgrounds, captions,
// buttons and every cell of a slot.
#include <gtest/gtest.h>

#include "control/Button.h"
#include "parts/BoardImages.h"
#include "scenes/saveload/LoadScene.h"
#include "scenes/saveload/SaveScene.h"
#include "support/demo_game.h"
#include "support/gl_fixture.h"

namespace {

// Loads the save screen and then the load screen against the demo game's data and checks that the
// picture pointers they hold are not null. One template serves both, so the two must agree on
// layer sizes, slot count and slot parts.
class DemoSaveLoad : public testsupport::DemoGameTest<gltest::GlFixture> {};

// A failed ASSERT returns from this function only, so the other screen is still checked.
template <class Screen>
void ExpectWhole(const char* which) {
    Screen screen(nullptr);
    Parts::ObjectManager::SetCurrent(&screen.GetObjectManager());
    screen.Load();
    for (Parts::Object* object : screen.GetObjectManager().GetLayer(0)) {
        auto* image = dynamic_cast<Parts::BoardImages*>(object);
        ASSERT_NE(image, nullptr);
        EXPECT_NE(image->GetBoard(), nullptr) << which;
    }
    // The loop above passes on an empty layer; the count catches objects that were never added.
    EXPECT_EQ(screen.GetObjectManager().GetLayer(0).size(), 4u);
    EXPECT_EQ(screen.GetObjectManager().GetLayer(18).size(), 15u);
    for (Parts::Object* object : screen.GetObjectManager().GetLayer(18)) {
        auto* button = dynamic_cast<Control::Button*>(object);
        ASSERT_NE(button, nullptr);
        EXPECT_NE(button->GetNormalImage(), nullptr) << which << " " << button->GetName();
        EXPECT_NE(button->GetHoverImage(), nullptr) << which << " " << button->GetName();
        EXPECT_NE(button->GetPressedImage(), nullptr) << which << " " << button->GetName();
    }
    // Fatal, because the next line indexes slot 0, the one slot examined.
    ASSERT_EQ(screen.GetSlots().size(), 10u);
    const Scenes::PlayDataParts& slot = *screen.GetSlots()[0];
    EXPECT_EQ(slot.GetFixedBoards().size(), 4u);  // frame and three label pieces; an empty slot has no picture
    for (auto* board : slot.GetNumberBoards()) EXPECT_NE(board, nullptr);
    for (auto* board : slot.GetGlyphBoards()) EXPECT_NE(board, nullptr);
    EXPECT_NE(slot.GetIconBoard(), nullptr);
    EXPECT_NE(slot.GetMarkBoard(), nullptr);
    screen.Unload();
    // The manager belongs to the local screen, so the current pointer is cleared before the screen
    // is destroyed.
    Parts::ObjectManager::SetCurrent(nullptr);
}

}  // namespace

TEST_F(DemoSaveLoad, BothScreensFindEveryPicture) {
    ExpectWhole<Scenes::SaveScene>("save");
    ExpectWhole<Scenes::LoadScene>("load");
}
