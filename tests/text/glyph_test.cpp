#include "platform/glyph.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform::glyph;

namespace {

struct Canvas {
    int width, height;
    std::vector<std::uint8_t> bits;
    Canvas(int w, int h) : width(w), height(h), bits(std::size_t(w) * h * 4) {}
    Bitmap View() { return {bits.data(), width, height, width * 4}; }
    const std::uint8_t* At(int x, int y) const { return &bits[(std::size_t(y) * width + x) * 4]; }
};

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

Box Drawn(const Canvas& c) {
    Box b;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (c.At(x, y)[3] > 0) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

}  // namespace

TEST(Glyph, AbsentFamilyResolvesToAJapaneseSubstitute) {
    Face face = ResolveFace("存在しない書体XYZ");
    EXPECT_FALSE(face.exact);
    ASSERT_FALSE(face.file.empty());
    // The substitute holds Japanese glyphs: a kana measures a full em.
    EXPECT_EQ(MeasureText("存在しない書体XYZ", 22, "あ").cx, 29);
}

TEST(Glyph, LocalisedFamilyNamesAreFound) {
    // The set-up installs the IPA Gothic face, whose Japanese family name is "IPAゴシック".
    EXPECT_TRUE(ResolveFace("IPAゴシック").exact);
    EXPECT_TRUE(ResolveFace("ipagothic").exact);
}

TEST(Glyph, PointSizesBecomePixelsAtNinetySixDpi) {
    const int cases[][2] = {{22, 29}, {18, 24}, {14, 19}, {12, 16}, {10, 13}};
    for (auto [points, pixels] : cases) EXPECT_EQ(PointsToPixels(points), pixels) << points;
}

TEST(Glyph, MeasureSumsAdvancesAndReportsTheCell) {
    Extent wide = MeasureText("IPAゴシック", 22, "あ");
    Extent narrow = MeasureText("IPAゴシック", 22, "A");
    EXPECT_EQ(wide.cx, 29);
    EXPECT_EQ(narrow.cx, 15);  // half an em, rounded
    EXPECT_GT(wide.cy, 29);     // the cell is taller than the em
    EXPECT_EQ(wide.cy, narrow.cy);
    EXPECT_EQ(MeasureText("IPAゴシック", 22, "Aあ").cx, 44);
    EXPECT_EQ(MeasureText("IPAゴシック", 22, "").cx, 0);
}

TEST(Glyph, OutlinedGlyphIsWhiteInsideWithADarkerRim) {
    Canvas c(40, 40);
    RenderOutlinedText(c.View(), 0, 0, "IPAゴシック", 22, "■", false);
    int white = 0, rim = 0;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const std::uint8_t* p = c.At(x, y);
            if (p[3] == 255 && p[0] == 255 && p[1] == 255 && p[2] == 255) ++white;
            if (p[3] > 0 && p[0] < 230) ++rim;
            EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]) << "grey only";
        }
    EXPECT_GT(white, 100);  // the filled square
    EXPECT_GT(rim, 20);     // its outline, grey 128 over the edge
    // The square's edge, crossed left to right on a middle row: transparent, grey rim, white.
    Box box = Drawn(c);
    int mid = (box.top + box.bottom) / 2;
    EXPECT_EQ(c.At(box.left - 1 >= 0 ? box.left - 1 : 0, mid)[3], box.left > 0 ? 0 : c.At(0, mid)[3]);
    EXPECT_LT(c.At(box.left, mid)[0], 230);
    EXPECT_EQ(c.At(box.left + 3, mid)[0], 255);
}

TEST(Glyph, ShadowIsOffsetByATenthOfTheEm) {
    // The shadow is the fill moved right and down; the outline pen reaches half a pixel past the
    // fill, so the drawn box grows by the offset or one pixel less, never on the left or top.
    for (auto [size, offset] : {std::pair{22, 2}, std::pair{40, 4}, std::pair{18, 1}}) {
        Canvas plain(64, 64), shadowed(64, 64);
        RenderOutlinedText(plain.View(), 4, 4, "IPAゴシック", size, "■", false);
        RenderOutlinedText(shadowed.View(), 4, 4, "IPAゴシック", size, "■", true);
        Box a = Drawn(plain), b = Drawn(shadowed);
        EXPECT_EQ(b.left, a.left) << size;
        EXPECT_EQ(b.top, a.top) << size;
        EXPECT_GE(b.right - a.right, offset - 1) << size;
        EXPECT_LE(b.right - a.right, offset) << size;
        EXPECT_GE(b.bottom - a.bottom, offset - 1) << size;
        EXPECT_LE(b.bottom - a.bottom, offset) << size;
        // Pixels the glyph leaves untouched hold only the faint grey shadow.
        int shadowOnly = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                if (plain.At(x, y)[3] != 0 || shadowed.At(x, y)[3] == 0) continue;
                ++shadowOnly;
                EXPECT_EQ(shadowed.At(x, y)[0], 200);
                EXPECT_LE(shadowed.At(x, y)[3], 64);
                EXPECT_GE(x, a.left + offset);
                EXPECT_GE(y, a.top + offset);
            }
        if (offset >= 2) {
            EXPECT_GT(shadowOnly, 0) << size;
        }
    }
}

TEST(Glyph, DrawingIsClippedToTheBitmap) {
    // A six-by-six bitmap inside a larger buffer (rows of the buffer's pitch), the rest of which
    // holds a marker: text reaching past every edge changes pixels inside and none outside.
    constexpr int kSide = 20, kAt = 7, kSize = 6;
    constexpr std::uint8_t kMarker = 0xAB;
    for (bool plain : {false, true}) {
        std::vector<std::uint8_t> buffer(std::size_t(kSide) * kSide * 4, kMarker);
        Bitmap view{&buffer[(std::size_t(kAt) * kSide + kAt) * 4], kSize, kSize, kSide * 4};
        if (plain) {
            DrawPlainText(view, -4, -6, "IPAゴシック", 16, "漢字", 0x000000);
        } else {
            RenderOutlinedText(view, -10, -10, "IPAゴシック", 22, "■", true);
        }
        int changedInside = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                for (int c = 0; c < 4; ++c) {
                    const bool inside = x >= kAt && x < kAt + kSize && y >= kAt && y < kAt + kSize;
                    const std::uint8_t value = buffer[(std::size_t(y) * kSide + x) * 4 + c];
                    if (inside) {
                        changedInside += value != kMarker;
                    } else {
                        ASSERT_EQ(value, kMarker) << "written outside at " << x << "," << y << " plain " << plain;
                    }
                }
        EXPECT_GT(changedInside, 0) << "plain " << plain;
    }
}

TEST(Glyph, PlainTextIsOpaqueInItsColour) {
    Canvas c(64, 20);
    DrawPlainText(c.View(), 0, 0, "IPAゴシック", 16, "AB", 0xFF0000);
    int red = 0, opaque = 0;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const std::uint8_t* p = c.At(x, y);
            if (p[3] == 0) continue;
            EXPECT_TRUE(p[2] == 255 && p[1] == 0 && p[0] == 0);  // coverage goes to alpha only
            ++red;
            opaque += p[3] == 255;
        }
    EXPECT_GT(red, 30);
    EXPECT_GT(opaque, 0);
    EXPECT_LT(Drawn(c).right, 18);  // two half-em letters of 8 pixels
}

TEST(Glyph, RepeatedLettersDrawTheSameAndLayersCompositeOverWhatIsThere) {
    Canvas first(34, 35), again(34, 35), twice(34, 35);
    RenderOutlinedText(first.View(), 0, 0, "IPAゴシック", 22, "港", true);
    RenderOutlinedText(again.View(), 0, 0, "IPAゴシック", 22, "港", true);
    EXPECT_EQ(first.bits, again.bits);
    RenderOutlinedText(twice.View(), 0, 0, "IPAゴシック", 22, "港", true);
    RenderOutlinedText(twice.View(), 0, 0, "IPAゴシック", 22, "港", true);
    int denser = 0;
    for (std::size_t i = 3; i < first.bits.size(); i += 4) {
        EXPECT_GE(twice.bits[i], first.bits[i]);
        denser += twice.bits[i] > first.bits[i];
    }
    EXPECT_GT(denser, 10);  // the faint shadow and rim pixels gain alpha
}
