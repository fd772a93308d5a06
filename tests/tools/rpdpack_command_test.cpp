#include "ToolRun.h"
#include "rpdpack/rpdpack.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using tooltest::ReadAll;
using tooltest::RunTool;
using tooltest::ScratchDir;
using tooltest::U8;
using tooltest::WriteAll;

namespace {

std::string AllBytes() {
    std::string s;
    for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
    return s;
}

}  // namespace

TEST(RpdpackCommand, PackListAndCatRoundTrip) {
    ScratchDir dir("roundtrip");
    WriteAll(dir / "in/Cursor/cursor_a.png", AllBytes());
    WriteAll(dir / U8(u8"in/SE/Ｓ_se_003.ogg"), "ogg!");
    WriteAll(dir / "in/empty.txt", "");
    std::string archive = (dir / "Sound.rpd").string();

    auto packed = RunTool("rpdpack", {"pack", archive, (dir / "in").string()}, dir.Path());
    ASSERT_EQ(packed.code, 0) << packed.err;
    EXPECT_TRUE(packed.out.empty());

    // The file is exactly the layout of the sorted, lower-cased entries under the key.
    std::string bytes = ReadAll(archive);
    auto expected = rpdpack::Build(rpdpack::CollectFolder((dir / "in").string(), "sound"));
    EXPECT_EQ(bytes, std::string(expected.begin(), expected.end()));

    auto list = RunTool("rpdpack", {"list", archive}, dir.Path());
    ASSERT_EQ(list.code, 0) << list.err;
    EXPECT_EQ(list.out, "sound/cursor/cursor_a.png\t256\n"
                        "sound/empty.txt\t0\n" +
                            U8(u8"sound/se/Ｓ_se_003.ogg") + "\t4\n");

    auto cat = RunTool("rpdpack", {"cat", archive, "sound/cursor/cursor_a.png"}, dir.Path());
    ASSERT_EQ(cat.code, 0) << cat.err;
    EXPECT_EQ(cat.out, AllBytes());
    // A name written as the engine writes paths finds the entry its lookup would find.
    cat = RunTool("rpdpack", {"cat", archive, U8(u8"Sound\\SE\\Ｓ_SE_003.OGG")}, dir.Path());
    ASSERT_EQ(cat.code, 0) << cat.err;
    EXPECT_EQ(cat.out, "ogg!");
    cat = RunTool("rpdpack", {"cat", archive, "sound/empty.txt"}, dir.Path());
    EXPECT_EQ(cat.code, 0);
    EXPECT_EQ(cat.out, "");
}

TEST(RpdpackCommand, RepackingGivesTheSameBytesAndReplacesTheArchive) {
    ScratchDir dir("repack");
    for (const char* f : {"b/z.png", "a.png", "B/y.png", "c/x/w.png"}) WriteAll(dir / "in" / f, f);
    std::string first = (dir / "first.rpd").string(), second = (dir / "second.rpd").string();
    WriteAll(second, "an older archive that is longer than the new one will be............................");
    ASSERT_EQ(RunTool("rpdpack", {"pack", first, (dir / "in").string()}, dir.Path()).code, 0);
    ASSERT_EQ(RunTool("rpdpack", {"pack", second, (dir / "in").string()}, dir.Path()).code, 0);
    std::string a = ReadAll(first), b = ReadAll(second);
    // Only the key differs between the two: "first" and "second" are written into each name.
    auto ea = rpdpack::Parse(std::vector<std::uint8_t>(a.begin(), a.end()));
    auto eb = rpdpack::Parse(std::vector<std::uint8_t>(b.begin(), b.end()));
    ASSERT_EQ(ea.size(), 4u);
    ASSERT_EQ(eb.size(), 4u);
    const char* order[] = {"a.png", "b/y.png", "b/z.png", "c/x/w.png"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ea[i].name, std::string("first/") + order[i]);
        EXPECT_EQ(eb[i].name, std::string("second/") + order[i]);
        EXPECT_EQ(ea[i].data, eb[i].data);
    }
    ASSERT_EQ(RunTool("rpdpack", {"pack", first, (dir / "in").string()}, dir.Path()).code, 0);
    EXPECT_EQ(ReadAll(first), a);
    for (const auto& e : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << "left behind: " << e.path();
}

TEST(RpdpackCommand, RefusesWhatTheGameCouldNotUseWithExitCodeOne) {
    ScratchDir dir("refusals");
    WriteAll(dir / "in/a.png", "a");
    WriteAll(dir / U8(u8"bad/café.png"), "a");
    WriteAll(dir / "broken.rpd", std::string("\xFF\xFF\x00\x00\x00", 5));
    std::string in = (dir / "in").string();
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* out;  // the file that must not appear, or nullptr
    };
    std::vector<Case> cases = {
        {"an output not named .rpd", {"pack", (dir / "texture.bin").string(), in}, "texture.bin"},
        {"an output inside the packed folder", {"pack", (dir / "in/texture.rpd").string(), in}, "in/texture.rpd"},
        {"a name code page 932 lacks", {"pack", (dir / "t.rpd").string(), (dir / "bad").string()}, "t.rpd"},
        {"a folder that is not there", {"pack", (dir / "u.rpd").string(), (dir / "none").string()}, "u.rpd"},
        {"a malformed archive listed", {"list", (dir / "broken.rpd").string()}, nullptr},
        {"an archive that is not there", {"list", (dir / "none.rpd").string()}, nullptr},
        {"an entry that is not there", {"cat", (dir / "broken.rpd").string(), "x"}, nullptr},
    };
    for (const Case& c : cases) {
        tooltest::Result r = RunTool("rpdpack", c.args, dir.Path());
        EXPECT_EQ(r.code, 1) << c.what;
        EXPECT_NE(r.err.find("rpdpack: "), std::string::npos) << c.what << ": " << r.err;
        if (c.out) {
            EXPECT_FALSE(fs::exists(dir / c.out)) << c.what;
        }
    }
    ASSERT_EQ(RunTool("rpdpack", {"pack", (dir / "t.rpd").string(), in}, dir.Path()).code, 0);
    auto missing = RunTool("rpdpack", {"cat", (dir / "t.rpd").string(), "t/b.png"}, dir.Path());
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.out.empty());
    EXPECT_EQ(RunTool("rpdpack", {"unpack", "x"}, dir.Path()).code, 2);
}
