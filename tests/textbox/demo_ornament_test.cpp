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
    ASSERT_EQ(box.GetOrnament().GetAnimations().size(), 4u);
    for (const auto& animation : box.GetOrnament().GetAnimations()) {
        EXPECT_NE(animation->GetBoard(), nullptr);
        EXPECT_GT(animation->GetFrameCount(), 1);
    }
    EXPECT_NE(box.GetOrnament().GetIcon().GetBoard(), nullptr);
    EXPECT_EQ(box.GetOrnament().GetIcon().FrameCount(), 10u);
}
