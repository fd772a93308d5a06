/*
 * Runs the demogen command on small demo folders written by each test and checks the files, exit
 * codes and messages it gives back. The path is the same in most tests: list and script files go
 * into a scratch folder, a build turns them into an output folder, and a second run of the tool in
 * its probe mode reports what a decoder sees in one result. Text and raw files are compared byte
 * for byte instead. The last test uses the widths mode, which needs no output folder, and works
 * out its limits from the game's own letter measurements.
 */
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "demogen/script_width.h"
#include "parts/Letter.h"

namespace fs = std::filesystem;
using tooltest::Lines;
using tooltest::ReadAll;
using tooltest::RunTool;
using tooltest::ScratchDir;
using tooltest::U8;
using tooltest::WriteAll;

namespace {

using Pixel = std::array<int, 4>;

// "demogen probe" of a file: its first line, and the pixels asked for.
struct Probe {
    // Stays -1 until the tool has run, and RunTool also gives -1 when the tool did not exit
    // normally, so a check against 0 covers both.
    int code = -1;
    std::vector<std::string> lines;
    // Keyed by x and then y. The tests read it with at(), which throws for a place that was not
    // reported, so a missing pixel fails the test instead of reading as black.
    std::map<std::pair<int, int>, Pixel> pixels;
};

// Each point goes to the tool as an argument such as "56,0". Its output is then split in two:
// pixel lines fill the map, and the remaining lines keep their order, so lines[0] is the file's
// summary wherever the pixel lines stand.
Probe ProbeFile(const fs::path& file, const std::vector<std::pair<int, int>>& points, const fs::path& scratch) {
    std::vector<std::string> args = {"probe", file.string()};
    for (auto [x, y] : points) args.push_back(std::to_string(x) + "," + std::to_string(y));
    auto r = RunTool("demogen", args, scratch);
    Probe p;
    p.code = r.code;
    for (const std::string& l : Lines(r.out)) {
        int x, y;
        Pixel px;
        // All six numbers must be read for a line to count as a pixel; a shorter one stays visible
        // among the other lines.
        if (std::sscanf(l.c_str(), "pixel %d %d %d %d %d %d", &x, &y, &px[0], &px[1], &px[2], &px[3]) == 6) {
            p.pixels[{x, y}] = px;
        } else {
            p.lines.push_back(l);
        }
    }
    return p;
}

// Skips the leading word and collects the integers after it, stopping at the first thing that is
// not a number. A line "word 12 40" gives 12 and 40.
std::vector<int> Levels(const std::string& line) {
    std::vector<int> out;
    std::istringstream in(line);
    std::string word;
    in >> word;
    for (int v; in >> v;) out.push_back(v);
    return out;
}

// Compares red, green and blue only, each within the tolerance inclusive; alpha is left to the
// caller. A tolerance of 0 asks for the exact colour.
bool Near(const Pixel& p, int r, int g, int b, int tolerance) {
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

// Besides the kinds, the lines vary how a path or field may be written: backslashes, a quoted cell
// name with a comma in it, a comment after the fields, and a lower-case launcher folder that must
// come out as Launcher. Being a raw string, it keeps the backslashes as they are.
const char* kList = R"(# every kind once
sheet  Texture/Adv/buttons.png   size=168x64 cell=0,0,56,56,normal cell=56,0,56,56,hover cell=112,0,56,56,"pressed, down" alpha
sheet  Texture\Animation\click.png  size=96x64 grid=32x32,5
image  Texture/Background/bg.png size=64x36
image  Texture/Background/bg.jpg size=64x36 colour=3a6ea5   # a comment after the fields
image  Texture/Event/EV.png      size=40x20 alpha
image  Texture/System/panel.png  size=240x120 colour=3a6ea5 label=QuitPanel
sound  Sound/SE/S_se_003.ogg     seconds=0.25 rate=22050 channels=2 tone=880
sound  Sound/Voice/ZAL_T.ogg     seconds=2 rate=22050 wave=voice
movie  Movie/Test_Movie.dat      size=128x72 seconds=0.5 fps=10 rate=22050 channels=1
text   Scenario/notes.txt        from=texts/notes.txt
raw    Object/Character/ch.cobj  from=bin/ch.cobj
image  launcher/Key_Art.png      size=20x10
)";

void WriteDemo(const ScratchDir& dir) {
    WriteAll(dir / "demo/lists/a.txt", kList);
    // This picture has a list of its own so that the rebuild test can drop it by emptying one
    // file, leaving the other list alone.
    WriteAll(dir / U8(u8"demo/lists/b.txt"), U8(u8"image Texture/Event/イベント.png size=40x20\n"));
    // Its text would be a list mistake, so a build that succeeds shows that the file was not read
    // as a list.
    WriteAll(dir / "demo/lists/ignored.md", "not a list");
    WriteAll(dir / "demo/texts/notes.txt", U8(u8"メイリオ22\r\nabc\n"));
    // The length is given because the first byte is zero, which would otherwise end the string at
    // once and leave the file empty.
    WriteAll(dir / "demo/bin/ch.cobj", std::string("\0\x01\xFF\x7F", 4));
    // Scripts are named in no list; the build takes them from the scenario folder, subfolders
    // included. This one starts with a UTF-8 byte-order mark, which must not reach the output.
    WriteAll(dir / "demo/scenario/start.quarn", "\xEF\xBB\xBF" + U8(u8"<text>こんにちは\n"));
    WriteAll(dir / "demo/scenario/sub/Two.quarn", "x\n");
    WriteAll(dir / "demo/scenario/.start.quarn.swp", "editor junk");
}

}  // namespace

TEST(Demogen, MakesEveryKindAsAPlayerReadsIt) {
    ScratchDir dir("demogen_kinds");
    WriteDemo(dir);
    auto built = RunTool("demogen", {"build", (dir / "demo").string(), (dir / "out").string()}, dir.Path());
    ASSERT_EQ(built.code, 0) << built.err;
    const fs::path out = dir / "out";

    // Sheet cells are rectangles of exactly their size: the four corners of the middle cell
    // carry its border colour, and the pixels just past it belong to its neighbour or to the
    // transparent background.
    auto sheet = ProbeFile(out / "texture/Adv/buttons.png",
                           {{56, 0}, {111, 0}, {56, 55}, {111, 55}, {55, 0}, {112, 0}, {56, 56}, {57, 1}, {0, 60}, {84, 40}},
                           dir.Path());
    ASSERT_EQ(sheet.code, 0);
    EXPECT_EQ(sheet.lines.at(0), "image 168 64 alpha");
    // The middle cell is 56,0,56,56, so it covers x 56 to 111 and y 0 to 55. One corner serves as
    // the reference for the other three, which keeps the test free of the actual border colour.
    Pixel corner = sheet.pixels.at({56, 0});
    EXPECT_EQ(corner[3], 255);
    for (auto p : {std::pair{111, 0}, std::pair{56, 55}, std::pair{111, 55}}) EXPECT_EQ(sheet.pixels.at(p), corner);
    EXPECT_NE(sheet.pixels.at({55, 0}), corner);
    EXPECT_NE(sheet.pixels.at({112, 0}), corner);
    EXPECT_NE(sheet.pixels.at({57, 1}), corner);  // the fill inside the border
    EXPECT_EQ(sheet.pixels.at({84, 40}), sheet.pixels.at({57, 1}));  // the cell's name keeps to its corner
    EXPECT_EQ(sheet.pixels.at({56, 56})[3], 0);
    EXPECT_EQ(sheet.pixels.at({0, 60})[3], 0);

    // A grid of 5 cells of 32 x 32 on a 96 x 64 sheet leaves the sixth place as the grey checker.
    auto grid = ProbeFile(out / "texture/Animation/click.png", {{63, 63}, {64, 63}, {64, 32}}, dir.Path());
    ASSERT_EQ(grid.code, 0);
    EXPECT_EQ(grid.lines.at(0), "image 96 64 opaque");
    // The sheet holds three columns and two rows. The fifth cell ends at 63,63 and the sixth place
    // starts at x 64, so these two neighbouring pixels lie on either side of the boundary.
    Pixel free = grid.pixels.at({64, 63});
    EXPECT_TRUE(free[0] == free[1] && free[1] == free[2]) << "not grey";
    EXPECT_NE(grid.pixels.at({63, 63}), free);

    auto jpeg = ProbeFile(out / "texture/Background/bg.jpg", {{3, 3}}, dir.Path());
    ASSERT_EQ(jpeg.code, 0);
    EXPECT_EQ(jpeg.lines.at(0), "image 64 36 opaque");
    // JPEG is lossy, so the colour is only asked to be within 16 on each channel.
    EXPECT_TRUE(Near(jpeg.pixels.at({3, 3}), 0x3a, 0x6e, 0xa5, 16));
    EXPECT_EQ(ProbeFile(out / "texture/Background/bg.png", {}, dir.Path()).lines.at(0), "image 64 36 opaque");
    auto clear = ProbeFile(out / "texture/Event/EV.png", {{0, 0}, {1, 1}}, dir.Path());
    EXPECT_EQ(clear.lines.at(0), "image 40 20 alpha");
    EXPECT_EQ(clear.pixels.at({0, 0})[3], 255);  // the border
    EXPECT_EQ(clear.pixels.at({1, 1})[3], 0);    // the background
    EXPECT_TRUE(fs::exists(out / U8(u8"texture/Event/イベント.png")));
    // The launcher's pictures are loose files, read by their exact names.
    EXPECT_EQ(ProbeFile(out / "Launcher/Key_Art.png", {}, dir.Path()).lines.at(0), "image 20 10 opaque");

    // A picture's name stands in its top-left corner: the middle, where the game draws its own
    // text over a panel, is the plain fill, and the corner holds the name's ink.
    std::vector<std::pair<int, int>> plain, nameBox;
    // Odd places, off the 64-pixel grid lines.
    for (int y = 41; y < 80; y += 4)
        for (int x = 21; x < 220; x += 8) plain.emplace_back(x, y);
    // This box covers the corner where the name stands, starting at 4 to keep clear of the
    // picture's border.
    for (int y = 4; y < 28; y += 2)
        for (int x = 4; x < 80; x += 2) nameBox.emplace_back(x, y);
    // Both sets go into one probe run, 250 plain places and 456 in the corner, so the file is
    // decoded once.
    std::vector<std::pair<int, int>> points = plain;
    points.insert(points.end(), nameBox.begin(), nameBox.end());
    auto panel = ProbeFile(out / "texture/System/panel.png", points, dir.Path());
    ASSERT_EQ(panel.code, 0);
    for (auto p : plain) EXPECT_EQ(panel.pixels.at(p), (Pixel{0x3a, 0x6e, 0xa5, 255})) << p.first << "," << p.second;
    EXPECT_TRUE(std::any_of(nameBox.begin(), nameBox.end(), [&](auto p) {
        return panel.pixels.at(p) != Pixel{0x3a, 0x6e, 0xa5, 255};
    })) << "no name in the corner";

    auto se = ProbeFile(out / "sound/SE/S_se_003.ogg", {}, dir.Path());
    ASSERT_EQ(se.code, 0);
    // A quarter second at 22050 is 5512.5 samples, and the half is rounded up to 5513.
    EXPECT_EQ(se.lines.at(0), "sound 22050 2 5513");
    // A voice rises and falls: loud syllables, and silence between words.
    auto voice = ProbeFile(out / "sound/Voice/ZAL_T.ogg", {}, dir.Path());
    ASSERT_EQ(voice.code, 0);
    // The list line gives no channel count, so this also pins the default of one; two seconds at
    // 22050 are 44100 samples.
    EXPECT_EQ(voice.lines.at(0), "sound 22050 1 44100");
    std::vector<int> levels = Levels(voice.lines.at(1));
    ASSERT_EQ(levels.size(), 40u);
    // Four levels are dropped at each end, so that quiet at the start or finish of the sound
    // cannot pass for the silence between words.
    std::vector<int> middle(levels.begin() + 4, levels.end() - 4);
    EXPECT_LT(*std::min_element(middle.begin(), middle.end()), 500);
    EXPECT_GT(*std::max_element(middle.begin(), middle.end()), 8000);

    // The movie decodes with FFmpeg as the player will read it, upright: the red mark is at the
    // top left of the first frame, not at the bottom left.
    auto movie = ProbeFile(out / "Movie/Test_Movie.dat", {{1, 1}, {1, 70}, {126, 1}}, dir.Path());
    ASSERT_EQ(movie.code, 0);
    ASSERT_GE(movie.lines.size(), 3u);
    EXPECT_EQ(movie.lines[0], "movie matroska,webm");
    // Half a second at 10 frames a second makes 5 frames, which stand before the rate in this
    // line.
    EXPECT_EQ(movie.lines[1], "video mpeg4 128 72 5 10");
    int rate = 0, channels = 0;
    long samples = 0;
    ASSERT_EQ(std::sscanf(movie.lines[2].c_str(), "audio mp2 %d %d %ld", &rate, &channels, &samples), 3);
    EXPECT_EQ(rate, 22050);
    EXPECT_EQ(channels, 1);
    // Half a second is 11025 samples, but MP2 is coded in whole frames of 1152, so the decoded
    // sound may run longer and only the lower bound is fixed.
    EXPECT_GE(samples, 11025);
    // The wide tolerance of 70 allows for lossy video; the two places that must not be red tell a
    // flipped or mirrored frame from an upright one.
    EXPECT_TRUE(Near(movie.pixels.at({1, 1}), 255, 0, 0, 70));
    EXPECT_FALSE(Near(movie.pixels.at({1, 70}), 255, 0, 0, 70));
    EXPECT_FALSE(Near(movie.pixels.at({126, 1}), 255, 0, 0, 70));

    // Texts and scripts become CP932 (a byte-order mark dropped); raw files stay as they are.
    EXPECT_EQ(ReadAll(out / "scenario/notes.txt"), "メイリオ22\r\nabc\n");
    // The expected text is a plain literal and therefore CP932, while the source file was written
    // through U8. Wrapping this one in U8 as well would compare against the wrong encoding.
    EXPECT_EQ(ReadAll(out / "scenario/start.quarn"), "<text>こんにちは\n");
    EXPECT_EQ(ReadAll(out / "scenario/sub/Two.quarn"), "x\n");
    EXPECT_FALSE(fs::exists(out / "scenario/.start.quarn.swp"));
    EXPECT_EQ(ReadAll(out / "object/Character/ch.cobj"), std::string("\0\x01\xFF\x7F", 4));
}

TEST(Demogen, SoftCellsAreClearInTheMiddleAndDarkenTowardsTheirEdges) {
    ScratchDir dir("demogen_soft");
    WriteAll(dir / "demo/lists/a.txt", "sheet Texture/Animation/glow.png size=400x200 grid=200x200,2 alpha soft\n");
    ASSERT_EQ(RunTool("demogen", {"build", (dir / "demo").string(), (dir / "out").string()}, dir.Path()).code, 0);
    // The two cells are 200 wide, so their middles are at x 100 and x 300. The edge and the corner
    // are read at 198, one pixel in from the cell's last row and column.
    const Probe p = ProbeFile(dir / "out/texture/Animation/glow.png", {{100, 100}, {100, 198}, {198, 198}, {300, 100}},
                              dir.Path());
    ASSERT_EQ(p.code, 0);
    EXPECT_EQ(p.pixels.at({100, 100})[3], 0);
    EXPECT_EQ(p.pixels.at({300, 100})[3], 0);  // the second frame's middle too
    EXPECT_GT(p.pixels.at({100, 198})[3], 0);
    EXPECT_GT(p.pixels.at({198, 198})[3], p.pixels.at({100, 198})[3]);  // the corners darkest
}

TEST(Demogen, BoxesMarkPlacesOnAPictureAndTallCellsNameThemselvesDownwards) {
    ScratchDir dir("demogen_marks");
    // An unquoted space ends a field, so "downwards" is a flag of the whole sheet and not part of
    // the name "wide". Both cells get the flag, yet only the narrow one may turn its label.
    WriteAll(dir / "demo/lists/a.txt",
             U8(u8"image Texture/a.png size=200x100 colour=000000 box=20,30,100,60,\"サイト\"\n"
                u8"sheet Texture/b.png size=120x100 cell=0,0,20,100,はじめ cell=40,0,80,100,wide downwards\n"));
    ASSERT_EQ(RunTool("demogen", {"build", (dir / "demo").string(), (dir / "out").string()}, dir.Path()).code, 0) ;
    // The box starts at 20,30 and is 100 by 60, so its last pixel is 119,89. The place 21,60 lies
    // one pixel in from the left edge, which asks for a frame at least two pixels thick.
    const Probe a = ProbeFile(dir / "out/texture/a.png", {{20, 30}, {21, 60}, {119, 89}, {60, 60}, {10, 60}}, dir.Path());
    ASSERT_EQ(a.code, 0);
    for (auto at : {std::pair{20, 30}, std::pair{21, 60}, std::pair{119, 89}})
        EXPECT_TRUE(Near(a.pixels.at(at), 255, 255, 255, 0)) << at.first << "," << at.second;  // the frame
    EXPECT_TRUE(Near(a.pixels.at({60, 60}), 0, 0, 0, 24));  // inside: the picture's own colour
    EXPECT_TRUE(Near(a.pixels.at({10, 60}), 0, 0, 0, 24));
    EXPECT_FALSE(Near(a.pixels.at({10, 60}), 255, 255, 255, 0));

    // The narrow cell's label reaches its lower half, a letter under the other; the wide one's
    // stays in its top quarter.
    std::vector<std::pair<int, int>> lower, wideLower;
    // The narrow cell covers x 0 to 19; reading 2 to 17, and stopping at y 97, keeps its border
    // out of the sample.
    for (int y = 50; y < 98; ++y)
        for (int x = 2; x < 18; ++x) lower.push_back({x, y});
    // A step of 2 keeps the list of arguments short for the wider cell.
    for (int y = 50; y < 98; y += 2)
        for (int x = 42; x < 118; x += 2) wideLower.push_back({x, y});
    const Probe b = ProbeFile(dir / "out/texture/b.png", lower, dir.Path());
    const Probe w = ProbeFile(dir / "out/texture/b.png", wideLower, dir.Path());
    ASSERT_EQ(b.code, 0);
    // A plain fill has a single colour, so a second one means that letters were drawn there. This
    // needs neither the fill colour nor the ink colour.
    auto inked = [](const Probe& p) {
        std::map<Pixel, int> colours;
        for (const auto& [at, px] : p.pixels) ++colours[px];
        return colours.size() > 1;
    };
    EXPECT_TRUE(inked(b));
    EXPECT_FALSE(inked(w));
}

TEST(Demogen, RebuildsGiveTheSameBytesAndDropWhatTheListsNoLongerName) {
    ScratchDir dir("demogen_again");
    WriteDemo(dir);
    std::string demo = (dir / "demo").string();
    // One build runs with a single job and the other with the default number, so the bytes may not
    // depend on how the work is shared out.
    ASSERT_EQ(RunTool("demogen", {"build", demo, (dir / "one").string(), "--jobs", "1"}, dir.Path()).code, 0);
    ASSERT_EQ(RunTool("demogen", {"build", demo, (dir / "two").string()}, dir.Path()).code, 0);
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir / "one"))
        if (e.is_regular_file()) files.push_back(e.path().lexically_relative(dir / "one").string());
    // Guards the loop below, which would pass without comparing anything if the folder were empty.
    // The first list alone names 12 files.
    EXPECT_GE(files.size(), 12u);
    for (const std::string& f : files) EXPECT_EQ(ReadAll(dir / "one" / f), ReadAll(dir / "two" / f)) << f;

    // Built again after a line went away: its file goes too, and the four archive folders stay.
    WriteAll(dir / "demo/lists/b.txt", "");
    // Building again into the same folder is allowed because demogen made it; a folder with
    // somebody else's files in it is refused, as a later test shows.
    ASSERT_EQ(RunTool("demogen", {"build", demo, (dir / "one").string()}, dir.Path()).code, 0);
    EXPECT_FALSE(fs::exists(dir / U8(u8"one/texture/Event/イベント.png")));
    for (const char* folder : {"texture", "object", "scenario", "sound", "Movie"})
        EXPECT_TRUE(fs::is_directory(dir / "one" / folder)) << folder;
}

TEST(Demogen, ListMistakesNameTheirPlaceAndFail) {
    // The message must hold both the place, as file and line, and a fragment of the reason. Only
    // fragments are matched, so the rest of the wording can change.
    struct Case {
        const char* list;
        const char* where;
        const char* says;
    };
    const Case cases[] = {
        {"picture Texture/a.png size=2x2", "a.txt:1", "unknown kind"},
        {"image Texture/a.png size=2x2 colur=ff0000", "a.txt:1", "unknown key \"colur\""},
        {"image Texture/a.png size=2x2 alfa", "a.txt:1", "unknown flag \"alfa\""},
        {"image Texture/a.png", "a.txt:1", "needs size=WxH"},
        {"sheet Texture/a.png size=10x10 cell=5,5,6,5", "a.txt:1", "does not lie inside"},
        {"sheet Texture/a.png size=10x10", "a.txt:1", "needs cell="},
        {"image Texture/../a.png size=2x2", "a.txt:1", "\"..\""},
        {"image /Texture/a.png size=2x2", "a.txt:1", "relative path"},
        {"image Pictures/a.png size=2x2", "a.txt:1", "first folder"},
        {"image Texture/a.gif size=2x2", "a.txt:1", ".png, .jpg or .jpeg"},
        {"image Texture/a.jpg size=2x2 alpha", "a.txt:1", "JPEG"},
        {"movie Texture/m.dat size=64x36", "a.txt:1", "Movie/"},
        {"image Movie/m.png size=2x2", "a.txt:1", "only movies"},
        {"movie Movie/m.dat size=63x36", "a.txt:1", "even"},
        {"sound Launcher/a.ogg", "a.txt:1", "only pictures"},
        {"sound Sound/SE/a.ogg seconds=0", "a.txt:1", "lies outside"},
        {"sound Sound/SE/a.ogg wave=noise", "a.txt:1", "tone or voice"},
        {"raw Object/a.cobj from=missing.bin", "a.txt:1", "not a file"},
        {"raw Object/a.cobj from=../outside", "a.txt:1", "\"..\""},
        {"image Texture/a.png label=\"open", "a.txt:1", "unclosed quote"},
        {"\n\nimage Texture/A.png size=2x2\nimage texture/a.PNG size=2x2", "a.txt:4", "same file as lists/a.txt:3"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so no list or output of the case before can affect the result.
        ScratchDir dir("demogen_mistake");
        WriteAll(dir / "demo/lists/a.txt", std::string(c.list) + "\n");
        auto r = RunTool("demogen", {"build", (dir / "demo").string(), (dir / "out").string()}, dir.Path());
        EXPECT_EQ(r.code, 1) << c.list;
        EXPECT_NE(r.err.find(c.where), std::string::npos) << c.list << " -> " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.list << " -> " << r.err;
    }
}

TEST(Demogen, RefusesTextCp932CannotHoldAndFoldersItDidNotMake) {
    ScratchDir dir("demogen_refuse");
    // The emoji on the second line has no CP932 form, and the message has to name both the script
    // and that line.
    WriteAll(dir / "demo/scenario/bad.quarn", U8(u8"fine\n\U0001F600\n"));
    auto r = RunTool("demogen", {"build", (dir / "demo").string(), (dir / "out").string()}, dir.Path());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("scenario/bad.quarn"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;

    // The bad script has to go first, or the next build would fail because of it and prove nothing
    // about the folder.
    fs::remove(dir / "demo/scenario/bad.quarn");
    WriteAll(dir / "mine/precious.txt", "keep");
    r = RunTool("demogen", {"build", (dir / "demo").string(), (dir / "mine").string()}, dir.Path());
    EXPECT_EQ(r.code, 1);
    // The exit code alone is not enough: the refusal must come before anything in the folder is
    // removed.
    EXPECT_EQ(ReadAll(dir / "mine/precious.txt"), "keep");
}

TEST(Demogen, WidthsRefuseALineWiderThanItsWindowAsTheGameLaysItOut) {
    // The most letters of a line that each window holds, by the game's own letter pictures: the
    // pen moves by a picture's width less 8, and the line ends where its last picture does.
    const int picture = Parts::Letter::MeasureLetter(22, "あ", "メイリオ").width;
    // Counts the letters that fit by asking whether one more still would: n steps of the pen plus
    // one whole picture is the width of n + 1 letters. With a picture of 30 and room for 100, the
    // widths are 30, 52, 74, 96 and 118, so the answer is 4. It gives 0 when a single picture is
    // too wide, and it ends only because a picture is wider than 8.
    auto most = [&](int room) {
        int n = 0;
        while (n * (picture - 8) + picture <= room) ++n;
        return n;
    };
    struct Case {
        const char* window;
        demogen::TextArea area;
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        {"dialogue", demogen::kDialogueArea, U8(u8"＠ルペト\n"), "\n<pb>\n"},
        {"monologue", demogen::kMonologueArea, "<monologue>\n", "\n<pb>\n</monologue>\n"},
        {"phone", demogen::kPhoneArea, "<mobilephone title=\"t\" from=\"f\">\n", "\n<pb>\n</mobilephone>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        ScratchDir dir("demogen_widths");
        const int n = most(c.area.width);
        // With no letters the fitting line would be empty and would pass in any window.
        ASSERT_GT(n, 0);
        std::string fits;
        for (int i = 0; i < n; ++i) fits += U8(u8"あ");
        // Tags and comments draw nothing; the longest line also passes with a tag in it.
        WriteAll(dir / "demo/scenario/s.quarn",
                 c.before + "<color value=\"ff0000\">" + fits + "</color>// a comment" + c.after);
        auto r = RunTool("demogen", {"widths", (dir / "demo").string()}, dir.Path());
        EXPECT_EQ(r.code, 0) << r.err;
        // The same line with one letter more and no tags, so the letter alone decides between
        // passing and failing.
        WriteAll(dir / "demo/scenario/s.quarn", c.before + fits + U8(u8"あ") + c.after);
        r = RunTool("demogen", {"widths", (dir / "demo").string()}, dir.Path());
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("scenario/s.quarn: line 2 is"), std::string::npos) << r.err;
        // The message also gives the window's width, taken here from the same area that the limit
        // was worked out from.
        EXPECT_NE(r.err.find(std::string(" holds ") + std::to_string(c.area.width)), std::string::npos) << r.err;
    }
}
