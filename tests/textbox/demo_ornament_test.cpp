// The demo game holds every mode animation and the click-wait icon's cells of the text boxes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "io/FileManager.h"
#include "io/PackedFileManager.h"
#include "parts/Animator.h"
#include "platform/mbcs.h"
#include "support/gl_fixture.h"
#include "textbox/TextBox.h"

namespace {

class DemoOrnament : public gltest::GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(std::filesystem::exists(std::string(HLC_GAME_DIR) + "/Resource/texture.rpd"));
        files = std::make_unique<IO::FileManager>(*platform::mbcs::FromUtf8(std::string(HLC_GAME_DIR) + "/bin/HLC"));
        archives = std::make_unique<IO::PackedFileManager>();
        archives->Load(files->GetPath(IO::FolderKind::Resource));
    }
    void TearDown() override {
        archives.reset();
        files.reset();
        GlFixture::TearDown();
    }
    std::unique_ptr<IO::FileManager> files;
    std::unique_ptr<IO::PackedFileManager> archives;
};

}  // namespace

TEST_F(DemoOrnament, EveryAnimationAndTheIconLoad) {
    Parts::TextBox box;
    box.Load();
    ASSERT_EQ(box.ornament.animations.size(), 4u);
    for (const auto& animation : box.ornament.animations) {
        EXPECT_NE(animation->board, nullptr);
        EXPECT_GT(animation->frameCount, 1);
    }
    EXPECT_NE(box.ornament.icon.GetBoard(), nullptr);
    EXPECT_EQ(box.ornament.icon.FrameCount(), 10u);
}
