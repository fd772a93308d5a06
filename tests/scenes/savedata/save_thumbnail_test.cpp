// The pending thumbnail made from a drawn frame: 156 x 88, the picture's colours, opaque black
// turned transparent.
#include <filesystem>
#include <optional>

#include "io/FileManager.h"
#include "platform/files.h"
#include "platform/image.h"
#include "scenes/savedata/SaveManager.h"
#include "support/gl_fixture.h"

namespace {

class SaveThumbnailGl : public gltest::GlFixture {};

TEST_F(SaveThumbnailGl, TheBackBufferBecomesASmallPictureWithBlackKeyedOut) {
    // Left half red, then a black quarter, white on the right; a grey line inside the black part.
    Drawing::TextureBoard* red = boards->CreateColorBoard(512, 576);
    red->vertex->colour = 0xFF0000;
    Drawing::TextureBoard* black = boards->CreateColorBoard(256, 576);
    black->vertex->colour = 0x000000;
    black->x = 512;
    Drawing::TextureBoard* grey = boards->CreateColorBoard(256, 20);
    grey->vertex->colour = 0x808080;
    grey->x = 512;
    grey->y = 300;
    BeginFrame(0xFFFFFF);
    red->Draw();
    black->Draw();
    grey->Draw();
    EndFrame();

    ASSERT_TRUE(IO::SaveManager::CaptureThumbnail());
    const std::string path = IO::FileManager::GetUserFolder() + IO::SaveManager::PendingThumbnailName;
    std::optional<platform::image::Image> thumb = platform::image::DecodeFile(path);
    ASSERT_TRUE(thumb);
    ASSERT_EQ(thumb->width, 156);
    ASSERT_EQ(thumb->height, 88);
    auto texel = [&](int x, int y) {
        const std::uint8_t* p = thumb->texels.data() + (static_cast<std::size_t>(y) * 156 + x) * 4;
        return static_cast<std::uint32_t>(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0];
    };
    EXPECT_EQ(texel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(texel(40, 60), 0xFFFF0000u);
    EXPECT_EQ(texel(100, 10), 0x00000000u);  // black: transparent
    EXPECT_EQ(texel(100, 87), 0x00000000u);
    EXPECT_EQ(texel(140, 44), 0xFFFFFFFFu);
    EXPECT_EQ(texel(155, 87), 0xFFFFFFFFu);
    // The grey line (rows 300..319 of 576: thumbnail rows 45.8..48.9) averages grey over what it
    // covers; a row of it mixed with black stays opaque, only pure black is keyed.
    EXPECT_EQ(texel(100, 47), 0xFF808080u);
    const std::uint32_t mixed = texel(100, 45);
    EXPECT_EQ(mixed >> 24, 0xFFu);
    EXPECT_GT(mixed & 0xFF, 0u);
    EXPECT_LT(mixed & 0xFF, 0x80u);

    // Written in place: no temporary copy beside it.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(*platform::files::ToDiskPath(
             IO::FileManager::GetUserFolder()))) {
        EXPECT_EQ(entry.path().filename(), "thumbnail.hle");
        ++files;
    }
    EXPECT_EQ(files, 1);
}

}  // namespace
