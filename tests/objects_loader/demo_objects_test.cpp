// The demo game's character and frame-animation files, as the generator wrote them into the
// archives, read back with the engine's readers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "io/FrameFileReader.h"
#include "io/PackedFileManager.h"
#include "objects_loader/CharacterLoader.h"

namespace {

// Opens the demo game's resource folder, whose location is fixed at build time by HLC_GAME_DIR.
// The result of Load is not looked at here; an archive that did not open shows up as a failed
// Read.
struct DemoArchives {
    IO::PackedFileManager archives;
    DemoArchives() { archives.Load(std::string(HLC_GAME_DIR) + "/Resource/"); }
    std::vector<std::uint8_t> Read(const std::string& path) {
        std::vector<std::uint8_t> out;
        // A failed read is reported with its path and the empty buffer is still returned, so the
        // caller's parse check fails next.
        EXPECT_TRUE(archives.ReadFile(path, out)) << path;
        return out;
    }
};

}  // namespace

TEST(DemoObjects, CharactersHaveExpressionsEyesMouthsAndAnimations) {
    DemoArchives demo;
    // The expressions number is used three times below, because each expression has its own face,
    // eyes and mouth: ch01_00 needs 3 of each.
    struct Case {
        const char* path;
        const char* name;
        std::size_t expressions;
        std::size_t animations;
    } cases[] = {
        {"Object\\Character\\ch01_00.cobj", "ch01_00", 3, 1},
        {"Object\\Character\\ch02_00.cobj", "ch02_00", 2, 0},
        {"Object\\Face\\face01.cobj", "主人公_顔", 1, 0},
        {"Object\\Face\\face02.cobj", "ルペト_顔", 2, 0},
    };
    for (const auto& c : cases) {
        auto bytes = demo.Read(c.path);
        std::unique_ptr<ObjectsLoader::CharacterData> data(ObjectsLoader::CharacterLoader::Parse(bytes.data(), bytes.size()));
        ASSERT_TRUE(data) << c.path;
        // The stored name need not match the file name: ch01_00 repeats it, while face01 holds a
        // different text.
        EXPECT_EQ(data->name, c.name);
        EXPECT_EQ(data->faces.size(), c.expressions) << c.path;
        // ASSERT ends the whole test here, so the cases after a mismatch are not run.
        ASSERT_EQ(data->eyes.size(), c.expressions) << c.path;
        ASSERT_EQ(data->mouths.size(), c.expressions) << c.path;
        for (const auto& eyes : data->eyes) EXPECT_EQ(eyes->boards.size(), 3u) << c.path;
        for (const auto& mouth : data->mouths) EXPECT_EQ(mouth->boards.size(), 3u) << c.path;
        EXPECT_EQ(data->animations.size(), c.animations) << c.path;
    }
}

TEST(DemoObjects, OrnamentAnimationsAreEightCellsOfTheirSheet) {
    DemoArchives demo;
    for (const char* name : {"sam_00", "sam_01", "sam_02", "sam_03", "sam_04"}) {
        auto bytes = demo.Read(std::string("Texture\\Animation\\") + name + ".frm");
        ObjectsLoader::FrameFileData f;
        ASSERT_TRUE(ObjectsLoader::ReadFrameFileBytes(bytes.data(), bytes.size(), f)) << name;
        // The file stores the bare image name, so the folder is put in front of it to find the
        // sheet.
        EXPECT_EQ(f.imageName, std::string(name) + ".png");
        EXPECT_EQ(f.frameCount, 8);
        EXPECT_EQ(f.cellWidth, 32);
        std::vector<std::uint8_t> sheet;
        // Shows that the sheet is present and readable in the archives; its pixels are not
        // decoded.
        EXPECT_TRUE(demo.archives.ReadFile("Texture\\Animation\\" + f.imageName, sheet)) << name;
    }
}
