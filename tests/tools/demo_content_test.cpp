// The demo game the build lays out in game/: archives of the resource folder, loose movies.
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fs = std::filesystem;
using tooltest::Lines;
using tooltest::RunTool;
using tooltest::ScratchDir;
using tooltest::U8;

namespace {

const fs::path kResource = fs::path(HLC_GAME_DIR) / "Resource";

// An entry's name is what stands before the first tab; a line without a tab is taken whole, since
// find then gives npos.
std::vector<std::string> Names(const std::string& listing) {
    std::vector<std::string> names;
    for (const std::string& line : Lines(listing)) names.push_back(line.substr(0, line.find('\t')));
    return names;
}

bool Holds(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

TEST(DemoContent, TheBuildLaysOutTheResourceFolder) {
    for (const char* key : {"texture", "object", "scenario", "sound"})
        EXPECT_TRUE(fs::is_regular_file(kResource / (std::string(key) + ".rpd"))) << key;
    // The movie folder keeps its capital letter, unlike the archive names, which matters on a
    // case-sensitive file system.
    EXPECT_TRUE(fs::is_regular_file(kResource / "Movie/HLC_PV_FIX.dat"));
    EXPECT_TRUE(fs::is_regular_file(fs::path(HLC_GAME_DIR) / "bin/HLC"));
}

TEST(DemoContent, ArchivesHoldTheEntriesTheEngineAsksFor) {
    // The scratch folder takes only the captured output and the extracted picture; the archives
    // are read where the build left them.
    ScratchDir dir("demo_content");
    auto sound = RunTool("rpdpack", {"list", (kResource / "sound.rpd").string()}, dir.Path());
    ASSERT_EQ(sound.code, 0) << sound.err;
    auto names = Names(sound.out);
    // Plain literals here are CP932 but the listing is matched as UTF-8, so the full-width letter
    // has to go through U8.
    EXPECT_TRUE(Holds(names, U8(u8"sound/se/Ｓ_se_003.ogg"))) << sound.out;
    EXPECT_TRUE(Holds(names, "sound/voice/zal_sys_0010.ogg")) << sound.out;

    auto texture = RunTool("rpdpack", {"list", (kResource / "texture.rpd").string()}, dir.Path());
    ASSERT_EQ(texture.code, 0) << texture.err;
    names = Names(texture.out);
    for (const char* cursor : {"cursor_a.png", "cursor_b.png", "cursor_c.png"})
        EXPECT_TRUE(Holds(names, std::string("texture/cursor/") + cursor)) << texture.out;

    // The packed bytes are the generated picture: a 24 x 24 cursor image.
    auto cat = RunTool("rpdpack", {"cat", (kResource / "texture.rpd").string(), "texture/cursor/cursor_a.png"}, dir.Path());
    // Without this stop, the output of a failed cat would be written out and probed as a picture.
    ASSERT_EQ(cat.code, 0) << cat.err;
    tooltest::WriteAll(dir / "cursor_a.png", cat.out);
    auto probe = RunTool("demogen", {"probe", (dir / "cursor_a.png").string()}, dir.Path());
    EXPECT_EQ(probe.out, "image 24 24 alpha\n");
}
