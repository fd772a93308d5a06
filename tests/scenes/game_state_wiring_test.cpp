// The root's glue for the game-state managers, over the demo game's archives.
#include <gtest/gtest.h>

#include "drawing/TextureBoard.h"
#include "io/FileManager.h"
#include "io/PackedFileManager.h"
#include "scenes/GameStateWiring.h"
#include "support/gl_fixture.h"

namespace {

// Each test gets a fresh GL context and the demo's Resource archives. The functions under test
// take no archive argument, so the loading in SetUp has to come first.
class GameStateWiring : public gltest::GlFixture {
protected:
    IO::FileManager files{std::string(HLC_GAME_DIR) + "/bin/HLC"};
    IO::PackedFileManager archives;
    void SetUp() override {
        GlFixture::SetUp();
        archives.Load(files.GetPath(IO::FolderKind::Resource));
    }
};

TEST_F(GameStateWiring, BannerBoardsTakeThePicturesOwnSize) {
    auto banner = Scenes::GameStateWiring::MakeBannerBoard("Adv\\ADV_a_a_sub_01.png");
    ASSERT_NE(banner, nullptr);
    banner->SetPosition(100, 64);
    banner->SetAlpha(255);
    BeginFrame(0xFFFFFF);
    banner->Draw();
    EndFrame();
    // 296 x 72 from (100, 64): inside at both far corners, outside just past them.
    EXPECT_FALSE(PixelIs(100, 64, 0xFFFFFF, 0));
    // The last covered pixel is one short of start plus size: 100 + 296 - 1 = 395 and 64 + 72 - 1
    // = 135.
    EXPECT_FALSE(PixelIs(395, 135, 0xFFFFFF, 0));
    EXPECT_TRUE(PixelIs(396, 100, 0xFFFFFF, 0));
    EXPECT_TRUE(PixelIs(200, 136, 0xFFFFFF, 0));

    // A picture that cannot be found gives a null board, so callers must check before drawing.
    EXPECT_EQ(Scenes::GameStateWiring::MakeBannerBoard("Adv\\missing.png"), nullptr);
}

TEST_F(GameStateWiring, ScriptsAreReadAsTheirLines) {
    std::vector<std::string> lines;
    ASSERT_TRUE(Scenes::GameStateWiring::ReadScriptLines("demo_read", lines));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1], "＠ルペト");
    EXPECT_EQ(lines[4], "<monologue>");
    // A missing script is reported by the return value.
    EXPECT_FALSE(Scenes::GameStateWiring::ReadScriptLines("no_such_script", lines));
}

}  // namespace
