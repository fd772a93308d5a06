// The demo game holds every mode animation and the click-wait icon's cells of the text boxes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "io/FileManager.h"
#include "io/PackedFileManager.h"
#include "parts/Animator.h"
#include "platform/mbcs.h"
#include "support/demo_game.h"
#include "support/gl_fixture.h"
#include "textbox/TextBox.h"

namespace {

class DemoOrnament : public testsupport::DemoGameTest<gltest::GlFixture> {};

}  // namespace

TEST_F(DemoOrnament, EveryAnimationAndTheIconLoad) {
    Parts::TextBox box;
    box.Load();
    ASSERT_EQ(box.ornament.animations.size(), 4u);
    for (const auto& animation : box.ornament.animations) {
        EXPECT_NE(animation->GetBoard(), nullptr);
        EXPECT_GT(animation->GetFrameCount(), 1);
    }
    EXPECT_NE(box.ornament.icon.GetBoard(), nullptr);
    EXPECT_EQ(box.ornament.icon.FrameCount(), 10u);
}
