// The demo game's sheets hold every cell the yes/no box, the volume slider and the name field cut.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "control/MessageBoxDialog.h"
#include "control/TextEdit.h"
#include "control/VolumeSlider.h"
#include "io/FileManager.h"
#include "io/PackedFileManager.h"
#include "platform/mbcs.h"
#include "support/demo_game.h"
#include "support/gl_fixture.h"

namespace {

// Runs on the demo game's own files instead of the control fixture's generated sheets, so a cell
// missing from the demo shows up here.
class DemoSheets : public testsupport::DemoGameTest<gltest::GlFixture> {};

}  // namespace

TEST_F(DemoSheets, EveryCellOfTheBoxTheSliderAndTheFieldIsThere) {
    // The box has its boards and button images once constructed; the slider and the field below
    // need a Load call first.
    Parts::MessageBoxDialog box;
    EXPECT_NE(box.GetBackBoard(), nullptr);
    EXPECT_NE(box.GetTitleBoard().get(), nullptr);
    for (Control::Button* b : {&box.GetYesButton(), &box.GetNoButton()}) {
        EXPECT_NE(b->GetNormalImage(), nullptr);
        EXPECT_NE(b->GetHoverImage(), nullptr);
        EXPECT_NE(b->GetPressedImage(), nullptr);
    }
    Control::VolumeSlider slider;
    slider.Load();
    for (const Control::Button& step : slider.GetStepButtons()) {
        EXPECT_NE(step.GetNormalImage(), nullptr);
        EXPECT_NE(step.GetPressedImage(), nullptr);
    }
    Control::TextEdit field;
    field.Load();
    // The field is checked only through its loaded flag, not image by image as the others are.
    EXPECT_TRUE(field.IsLoaded());
    field.Unload();
}
