/*
 * Checks how an animator reads its frame description files and finds the cell of each frame on the
 * sheet. Most tests build the bytes in memory and pass them to ParseFrameFile, which fills the
 * animator and returns the image name through a parameter. Malformed input must return false,
 * though fields already read stay set. The last test replaces the resource functions to see which
 * paths are asked for and how an image path is put together.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "objfiles/objfiles.h"
#include "parts/Animator.h"
#include "parts/Resources.h"

using Parts::Animator;

namespace {

// The sheet holds 512 / 128 = 4 columns and 256 / 64 = 4 rows. The two values of each frame follow
// different steps, 100 + i and 7 x i, so swapped or shifted pairs would be noticed.
objfiles::FrmFile Sheet(int frames) {
    objfiles::FrmFile f;
    f.image = "sparkle.png";
    f.sheetWidth = 512;
    f.sheetHeight = 256;
    f.cellWidth = 128;
    f.cellHeight = 64;
    for (int i = 0; i < frames; ++i) f.frames.push_back({100 + i, 7 * i});
    return f;
}

bool Parse(Animator& a, const std::vector<std::uint8_t>& bytes, std::string& image) {
    return a.ParseFrameFile(bytes.data(), bytes.size(), image);
}

}  // namespace

TEST(AnimatorFile, ParsesSizesAndFramePairs) {
    Animator a;
    std::string image;
    ASSERT_TRUE(Parse(a, objfiles::WriteFrm(Sheet(3)), image));
    EXPECT_EQ(image, "sparkle.png");
    EXPECT_EQ(a.GetSheetWidth(), 512);
    EXPECT_EQ(a.GetSheetHeight(), 256);
    EXPECT_EQ(a.GetCellWidth(), 128);
    EXPECT_EQ(a.GetCellHeight(), 64);
    EXPECT_EQ(a.GetFrameCount(), 3);
    // The first value of each pair goes into the frame times and the second into a list of its
    // own, both in file order.
    EXPECT_EQ(a.GetFrameTimes(), (std::vector<std::int32_t>{100, 101, 102}));
    EXPECT_EQ(a.GetSecondValues(), (std::vector<std::int32_t>{0, 7, 14}));
}

TEST(AnimatorFile, CellsRunRowByRow) {
    Animator a;
    std::string image;
    ASSERT_TRUE(Parse(a, objfiles::WriteFrm(Sheet(8)), image));
    // Frame 5 with 4 columns: column 5 % 4 = 1 gives x = 128, row 5 / 4 = 1 gives y = 64.
    struct Case {
        int frame, x, y;
    } cases[] = {{0, 0, 0}, {3, 384, 0}, {4, 0, 64}, {5, 128, 64}, {7, 384, 64}};
    for (const auto& c : cases) {
        // Reset to -1, which is no valid origin, so a call that leaves them unset cannot pass on
        // an earlier result.
        int x = -1, y = -1;
        ASSERT_TRUE(a.CellOrigin(c.frame, x, y)) << c.frame;
        EXPECT_EQ(x, c.x) << c.frame;
        EXPECT_EQ(y, c.y) << c.frame;
    }
    int x, y;
    // The limit is the frame count, not the sheet: it has room for 16 cells, but with 8 frames the
    // last valid index is 7.
    EXPECT_FALSE(a.CellOrigin(8, x, y));
    EXPECT_FALSE(a.CellOrigin(-1, x, y));

    // A sheet narrower than one cell has no column: nothing is selected.
    auto narrow = Sheet(2);
    // 100 / 128 leaves no whole column. The file still parses; it is the cell lookup that refuses.
    narrow.sheetWidth = 100;
    Animator b;
    ASSERT_TRUE(Parse(b, objfiles::WriteFrm(narrow), image));
    EXPECT_FALSE(b.CellOrigin(0, x, y));
}

TEST(AnimatorFile, NoFramesIsValidAndNameIsCutAtZero) {
    Animator a;
    std::string image;
    auto f = Sheet(0);
    // The length 7 carries the zero and the text behind it into the file.
    f.image = std::string("ab\0junk", 7);
    ASSERT_TRUE(Parse(a, objfiles::WriteFrm(f), image));
    EXPECT_EQ(image, "ab");
    EXPECT_EQ(a.GetFrameCount(), 0);

    // A negative frame count means no frames as well.
    std::vector<std::uint8_t> bytes;
    objfiles::PutString(bytes, "");
    // After the name come sheet width, sheet height, cell width, cell height and the frame count,
    // here -5.
    for (int v : {64, 64, 32, 32, -5}) objfiles::PutInt32(bytes, v);
    Animator b;
    EXPECT_TRUE(Parse(b, bytes, image));
    EXPECT_TRUE(b.GetFrameTimes().empty());
    int x, y;
    EXPECT_FALSE(b.CellOrigin(0, x, y));
}

TEST(AnimatorFile, MalformedFilesFail) {
    std::string image;
    const auto good = objfiles::WriteFrm(Sheet(4));
    // Every length short of the full file must fail, including 0.
    for (std::size_t n = 0; n < good.size(); ++n) {
        Animator a;
        EXPECT_FALSE(a.ParseFrameFile(good.data(), n, image)) << "cut at " << n;
    }
    // Fields read before the failure keep their values.
    Animator partial;
    // Four bytes less cuts off only the second value of the last frame. The count of 4 was read
    // before that, so callers must go by the return value and not by the getters.
    EXPECT_FALSE(partial.ParseFrameFile(good.data(), good.size() - 4, image));
    EXPECT_EQ(partial.GetCellWidth(), 128);
    EXPECT_EQ(partial.GetFrameCount(), 4);

    struct Case {
        const char* what;
        // Same order as in the file: sheet size, cell size, frame count, then the pair of one
        // frame. Each row is wrong in one value.
        std::vector<std::int32_t> values;  // after an empty name
    } cases[] = {
        {"cell width 0", {64, 64, 0, 32, 1, 100, 0}},
        {"cell height negative", {64, 64, 32, -32, 1, 100, 0}},
        {"sheet width 0", {0, 64, 32, 32, 1, 100, 0}},
        {"sheet height negative", {64, -1, 32, 32, 1, 100, 0}},
        {"more frames than bytes", {64, 64, 32, 32, 0x7FFFFFFF, 100, 0}},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes;
        objfiles::PutString(bytes, "");
        for (int v : c.values) objfiles::PutInt32(bytes, v);
        Animator a;
        EXPECT_FALSE(Parse(a, bytes, image)) << c.what;
    }
    std::vector<std::uint8_t> negativeLength;
    objfiles::PutInt32(negativeLength, -1);
    // The fields after the bad name length are valid, so the length alone causes the refusal.
    for (int v : {64, 64, 32, 32, 0}) objfiles::PutInt32(negativeLength, v);
    Animator a;
    EXPECT_FALSE(Parse(a, negativeLength, image));
}

TEST(AnimatorFile, LoadAnimationReadsTheAnimationFolder) {
    const auto bytes = objfiles::WriteFrm(Sheet(3));
    std::vector<std::string> asked;
    // Only kind 7 gets a folder, so the expected paths come out right only if the animator asks
    // for that kind.
    Parts::Resources::ScopedOverrides o({[](int kind) { return kind == 7 ? std::string("Tex\\") : std::string(); },
                                         [&](const std::string& path, std::vector<std::uint8_t>& out) {
                                             asked.push_back(path);
                                             if (path != "Tex\\Animation\\sam_00.frm") return false;
                                             out = bytes;
                                             return true;
                                         }});
    Animator a;
    EXPECT_FALSE(a.LoadAnimation(""));
    // An empty name fails before any file is asked for.
    EXPECT_TRUE(asked.empty());
    std::string image;
    EXPECT_TRUE(a.ReadFrameFile("sam_00", image));
    // The image name from the file comes back with the same animation folder in front, ready to be
    // loaded.
    EXPECT_EQ(image, "Tex\\Animation\\sparkle.png");
    Animator b;
    EXPECT_FALSE(b.LoadAnimation("missing"));
    // A load that finds no file returns false and leaves the animator without a board.
    EXPECT_EQ(b.GetBoard(), nullptr);
}
