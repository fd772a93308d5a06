/*
 * Runs the rpdpack tool on small folders and archives made for each test, then checks its exit
 * code, its two output streams and the files it leaves. Expected archives are built or parsed in
 * the test through the rpdpack library, so the command is held to the same layout as the library
 * code. Success is exit code 0, a refused input or path 1, and an unknown command 2. Every test
 * works in its own scratch folder and shares nothing with the others.
 */
#include "ToolRun.h"
#include "rpdpack/rpdpack.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using tooltest::ReadAll;
using tooltest::RunTool;
using tooltest::ScratchDir;
using tooltest::U8;
using tooltest::WriteAll;

namespace {

// Holds each byte value once, zero and line breaks included, so content cut at a zero or changed
// by text handling would not compare equal.
std::string AllBytes() {
    std::string s;
    for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
    return s;
}

}  // namespace

TEST(RpdpackCommand, PackListAndCatRoundTrip) {
    ScratchDir dir("roundtrip");
    WriteAll(dir / "in/Cursor/cursor_a.png", AllBytes());
    // The full-width letter checks that a name outside ASCII survives packing, listing and lookup.
    WriteAll(dir / U8(u8"in/SE/Ｓ_se_003.ogg"), "ogg!");
    WriteAll(dir / "in/empty.txt", "");
    std::string archive = (dir / "Sound.rpd").string();

    auto packed = RunTool("rpdpack", {"pack", archive, (dir / "in").string()}, dir.Path());
    ASSERT_EQ(packed.code, 0) << packed.err;
    EXPECT_TRUE(packed.out.empty());

    // The file is exactly the layout of the sorted, lower-cased entries under the key.
    std::string bytes = ReadAll(archive);
    // The key is the archive's own file name in lower case without its extension: Sound.rpd gives
    // "sound", which then stands in front of every entry.
    auto expected = rpdpack::Build(rpdpack::CollectFolder((dir / "in").string(), "sound"));
    EXPECT_EQ(bytes, std::string(expected.begin(), expected.end()));

    auto list = RunTool("rpdpack", {"list", archive}, dir.Path());
    ASSERT_EQ(list.code, 0) << list.err;
    // Each line is name, tab, size in bytes. The capitals of Cursor and SE are gone, and the order
    // is that of the lower-cased names.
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
    // An empty entry is a success with no output, which the exit code tells apart from an entry
    // that is missing.
    EXPECT_EQ(cat.code, 0);
    EXPECT_EQ(cat.out, "");
}

TEST(RpdpackCommand, RepackingGivesTheSameBytesAndReplacesTheArchive) {
    ScratchDir dir("repack");
    // Each file holds its own path as content, so data attached to the wrong name would show.
    for (const char* f : {"b/z.png", "a.png", "B/y.png", "c/x/w.png"}) WriteAll(dir / "in" / f, f);
    std::string first = (dir / "first.rpd").string(), second = (dir / "second.rpd").string();
    WriteAll(second, "an older archive that is longer than the new one will be............................");
    // This pack creates a new file, while the next one has to replace an existing one.
    ASSERT_EQ(RunTool("rpdpack", {"pack", first, (dir / "in").string()}, dir.Path()).code, 0);
    ASSERT_EQ(RunTool("rpdpack", {"pack", second, (dir / "in").string()}, dir.Path()).code, 0);
    std::string a = ReadAll(first), b = ReadAll(second);
    // Only the key differs between the two: "first" and "second" are written into each name.
    auto ea = rpdpack::Parse(std::vector<std::uint8_t>(a.begin(), a.end()));
    auto eb = rpdpack::Parse(std::vector<std::uint8_t>(b.begin(), b.end()));
    // Fatal, because the loop below indexes four entries in both lists.
    ASSERT_EQ(ea.size(), 4u);
    ASSERT_EQ(eb.size(), 4u);
    // The folders b and B fall together once lower-cased, so B/y.png comes before b/z.png.
    const char* order[] = {"a.png", "b/y.png", "b/z.png", "c/x/w.png"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ea[i].name, std::string("first/") + order[i]);
        EXPECT_EQ(eb[i].name, std::string("second/") + order[i]);
        EXPECT_EQ(ea[i].data, eb[i].data);
    }
    // Packing again over the tool's own output must change no byte, so nothing such as a time of
    // packing may enter the archive.
    ASSERT_EQ(RunTool("rpdpack", {"pack", first, (dir / "in").string()}, dir.Path()).code, 0);
    EXPECT_EQ(ReadAll(first), a);
    for (const auto& e : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << "left behind: " << e.path();
}

TEST(RpdpackCommand, RefusesWhatTheGameCouldNotUseWithExitCodeOne) {
    ScratchDir dir("refusals");
    WriteAll(dir / "in/a.png", "a");
    WriteAll(dir / U8(u8"bad/café.png"), "a");
    // The length is given because the text holds zero bytes; without it the string would end after
    // two.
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
    // Each refusal must give exit code 1 and a message under the tool's name, and a refused pack
    // must leave no output file.
    for (const Case& c : cases) {
        tooltest::Result r = RunTool("rpdpack", c.args, dir.Path());
        EXPECT_EQ(r.code, 1) << c.what;
        EXPECT_NE(r.err.find("rpdpack: "), std::string::npos) << c.what << ": " << r.err;
        if (c.out) {
            EXPECT_FALSE(fs::exists(dir / c.out)) << c.what;
        }
    }
    // The same output name was refused above for a bad file name; with a good folder it now works.
    ASSERT_EQ(RunTool("rpdpack", {"pack", (dir / "t.rpd").string(), in}, dir.Path()).code, 0);
    // The archive is well-formed here, so the entry's name is the only ground for refusal.
    auto missing = RunTool("rpdpack", {"cat", (dir / "t.rpd").string(), "t/b.png"}, dir.Path());
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.out.empty());
    EXPECT_EQ(RunTool("rpdpack", {"unpack", "x"}, dir.Path()).code, 2);
}

TEST(RpdpackCommand, RefusedPathsSayWhy) {
    ScratchDir dir("paths");
    WriteAll(dir / "in/a.png", "a");
    WriteAll(dir / "sub/unread/x.png", "x");
    // The folder's name ends in .rpd, so the name itself is acceptable and the refusal has to come
    // from what stands there.
    fs::create_directory(dir / "out.rpd");
    ASSERT_EQ(::mkfifo((dir / "fifo.rpd").c_str(), 0600), 0);
    std::string in = (dir / "in").string();
    struct Case {
        const char* what;
        std::vector<std::string> args;
        // A piece of text that must occur somewhere in the error output, not the whole message.
        const char* reason;
    };
    std::vector<Case> cases = {
        {"an output that is a folder", {"pack", (dir / "out.rpd").string(), in}, "Is a directory"},
        {"an output in a missing folder", {"pack", (dir / "none/t.rpd").string(), in}, "No such file or directory"},
        // A FIFO would block the reader for ever.
        {"a FIFO listed", {"list", (dir / "fifo.rpd").string()}, "not a regular file"},
        {"a FIFO read", {"cat", (dir / "fifo.rpd").string(), "x"}, "not a regular file"},
        {"a folder listed", {"list", (dir / "out.rpd").string()}, "not a regular file"},
    };
    if (::geteuid() != 0) {  // root reads any folder
        // Added only while the folder is really closed, since the expected refusal depends on it.
        fs::permissions(dir / "sub/unread", fs::perms::none);
        cases.push_back({"an unreadable sub-folder", {"pack", (dir / "sub.rpd").string(), (dir / "sub").string()},
                         "Permission denied"});
    }
    for (const Case& c : cases) {
        tooltest::Result r = RunTool("rpdpack", c.args, dir.Path());
        EXPECT_EQ(r.code, 1) << c.what;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.what << ": " << r.err;
    }
    EXPECT_FALSE(fs::exists(dir / "sub.rpd"));  // no short archive
    // The folder is opened again so that it can be listed and its content removed when the scratch
    // folder is cleared.
    fs::permissions(dir / "sub/unread", fs::perms::owner_all);
    for (const auto& e : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();

    // The output replaces a symbolic link, never the file it points at.
    WriteAll(dir / "target.bin", "keep");
    fs::create_symlink(dir / "target.bin", dir / "link.rpd");
    ASSERT_EQ(RunTool("rpdpack", {"pack", (dir / "link.rpd").string(), in}, dir.Path()).code, 0);
    // is_symlink looks at the link itself, so this proves that a regular file has taken its place.
    EXPECT_FALSE(fs::is_symlink(dir / "link.rpd"));
    EXPECT_EQ(ReadAll(dir / "target.bin"), "keep");
}

TEST(RpdpackCommand, ListShowsControlCharactersEscaped) {
    ScratchDir dir("escape");
    // Built through the library so that the names can hold control bytes and a lone 0x81, which is
    // only the first half of a two-byte character in code page 932.
    auto image = rpdpack::Build({{"k/a\tb\x1B[2J\x7F", {'1'}}, {"k/\x81", {}}});
    WriteAll(dir / "k.rpd", std::string(image.begin(), image.end()));
    auto list = RunTool("rpdpack", {"list", (dir / "k.rpd").string()}, dir.Path());
    ASSERT_EQ(list.code, 0) << list.err;
    // A tab inside a name becomes \x09, so the one real tab on each line is the separator before
    // the size.
    EXPECT_EQ(list.out, "k/a\\x09b\\x1B[2J\\x7F\t1\nk/\\x81\t0\n");
}
