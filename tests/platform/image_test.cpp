// Image information, decoding of every PNG layout and of JPEG into B, G, R, A texels, PNG
// encoding, and malformed data that must fail without reading past the bytes it was given.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>

#include "encoders/image.h"
#include "io/io_test_support.h"
#include "platform/image.h"

namespace {

using encoders::PngLayout;
using platform::image::FileFormat;

// Colour types are PNG's own numbers: 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6 RGBA. The
// rows are packed as PNG stores them, so eight 1-bit pixels take one byte.
PngLayout Png(int width, int height, int colourType, int bitDepth, bool interlaced, std::vector<std::uint8_t> rows,
            std::vector<std::uint8_t> palette = {}, std::vector<std::uint8_t> trns = {}) {
    return PngLayout{width, height, colourType, bitDepth, interlaced, std::move(rows), std::move(palette),
                   std::move(trns)};
}

// 0xAARRGGBB of texel (x, y).
std::uint32_t At(const platform::image::Image& image, int x, int y) {
    // Assumes rows with no padding between them, and checks no bounds, so x and y must lie inside
    // the picture. The cast makes the whole offset size_t arithmetic.
    const std::uint8_t* p = image.texels.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
    // Alpha is widened before the shift because a byte promotes to int, and a value of 0x80 or
    // more shifted by 24 would not fit in one.
    return static_cast<std::uint32_t>(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0];
}

TEST(Image, PngRoundTripKeepsEveryTexel) {
    // The pitch is 5 * 4 + 8 = 28 bytes, so an encoder that took rows to be 20 bytes apart would
    // read the 0xEE filler as picture.
    const int w = 5, h = 3, pitch = w * 4 + 8;  // rows wider than the picture
    std::vector<std::uint8_t> texels(pitch * h, 0xEE);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = texels.data() + y * pitch + x * 4;
            // The largest values are 160, 180, 200 and 242, so no cast loses anything. Texel (0,
            // 0) has alpha 0 but red 200, so colour under full transparency must survive too.
            p[0] = static_cast<std::uint8_t>(x * 40);
            p[1] = static_cast<std::uint8_t>(y * 90);
            p[2] = static_cast<std::uint8_t>(200 - x);
            p[3] = static_cast<std::uint8_t>(x * 60 + y);
        }
    std::optional<std::vector<std::uint8_t>> png = platform::image::EncodePng(texels.data(), w, h, pitch);
    ASSERT_TRUE(png);
    std::optional<platform::image::Info> info = platform::image::GetInfo(png->data(), png->size());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->width, w);
    EXPECT_EQ(info->height, h);
    EXPECT_EQ(info->format, FileFormat::Png);
    EXPECT_TRUE(info->hasAlpha);
    std::optional<platform::image::Image> image = platform::image::Decode(png->data(), png->size());
    ASSERT_TRUE(image);
    // Rows are compared one at a time because decoded rows start 20 bytes apart and source rows
    // 28. The filler is left out.
    for (int y = 0; y < h; ++y)
        EXPECT_EQ(0, std::memcmp(image->texels.data() + y * w * 4, texels.data() + y * pitch, w * 4)) << y;
}

TEST(Image, EveryPngLayoutExpandsToColourWithAlpha) {
    struct Case {
        const char* name;
        PngLayout layout;
        std::vector<std::uint32_t> expected;  // the first row
        bool hasAlpha;
    };
    // In "grey 1", 0xA0 is 10100000: white, black, white, then five black. "rgb 16" keeps the high
    // byte of each sample, so 0x1234 becomes 0x12. The transparent values are 16-bit big-endian,
    // so {0, 200} names grey 200, which keeps its colour and gets alpha 0. In the palette case
    // 0x1B is 00 01 10 11: three pixels use entries 0, 1 and 2, and the fourth is padding. Two
    // alphas are given, so entry 2 stays opaque.
    const Case cases[] = {
        {"grey 8", Png(2, 1, 0, 8, false, {0, 200}), {0xFF000000, 0xFFC8C8C8}, false},
        {"grey 1", Png(8, 1, 0, 1, false, {0xA0}), {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF000000,
                                                 0xFF000000, 0xFF000000}, false},
        {"grey 8 with a transparent value", Png(2, 1, 0, 8, false, {7, 200}, {}, {0, 200}), {0xFF070707, 0x00C8C8C8}, true},
        {"grey and alpha", Png(1, 1, 4, 8, false, {100, 50}), {0x32646464}, true},
        {"rgb 16", Png(1, 1, 2, 16, false, {0x12, 0x34, 0xAB, 0xCD, 0xFF, 0x00}), {0xFF12ABFF}, false},
        {"rgb with a transparent colour", Png(2, 1, 2, 8, false, {1, 2, 3, 4, 5, 6}, {}, {0, 4, 0, 5, 0, 6}),
         {0xFF010203, 0x00040506}, true},
        {"palette 2 with alphas", Png(3, 1, 3, 2, false, {0x1B}, {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9}, {128, 0}),
         {0x80FF0000, 0x0000FF00, 0xFF0000FF}, true},
        {"rgba interlaced", Png(2, 1, 6, 8, true, {1, 2, 3, 4, 5, 6, 7, 8}), {0x04010203, 0x08050607}, true},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> png = encoders::EncodePng(c.layout);
        std::optional<platform::image::Info> info = platform::image::GetInfo(png.data(), png.size());
        ASSERT_TRUE(info) << c.name;
        // A transparent value or palette alphas count as alpha here, even where the colour type
        // has no alpha channel.
        EXPECT_EQ(info->hasAlpha, c.hasAlpha) << c.name;
        std::optional<platform::image::Image> image = platform::image::Decode(png.data(), png.size());
        ASSERT_TRUE(image) << c.name;
        ASSERT_EQ(image->width, c.layout.width) << c.name;
        // Only row 0 is compared, which is the whole picture as each layout is one row high.
        // `expected` needs an entry for every column.
        for (int x = 0; x < c.layout.width; ++x) EXPECT_EQ(At(*image, x, 0), c.expected[x]) << c.name << " x " << x;
    }
}

TEST(Image, JpegIsOpaque) {
    const int w = 16, h = 8;
    std::vector<std::uint8_t> rgb;
    // One flat colour keeps the loss from JPEG compression small, and three different channel
    // values would show red and blue swapped.
    for (int i = 0; i < w * h; ++i) rgb.insert(rgb.end(), {200, 40, 90});
    std::vector<std::uint8_t> jpeg = encoders::EncodeJpeg(w, h, 3, rgb);
    std::optional<platform::image::Info> info = platform::image::GetInfo(jpeg.data(), jpeg.size());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->format, FileFormat::Jpeg);
    EXPECT_EQ(info->width, w);
    EXPECT_EQ(info->height, h);
    EXPECT_FALSE(info->hasAlpha);
    std::optional<platform::image::Image> image = platform::image::Decode(jpeg.data(), jpeg.size());
    ASSERT_TRUE(image);
    // Since the picture is flat, any texel would do. The tolerance of 3 below allows for lossy
    // coding, while alpha has to be exact.
    const std::uint32_t p = At(*image, 3, 5);
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 200, 3);
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 40, 3);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 90, 3);

    // One component per pixel this time. It has to be spread over the colour channels, so red and
    // blue must match each other exactly even if both are slightly off 120.
    std::vector<std::uint8_t> grey(w * h, 120);
    std::vector<std::uint8_t> greyJpeg = encoders::EncodeJpeg(w, h, 1, grey);
    std::optional<platform::image::Image> greyImage = platform::image::Decode(greyJpeg.data(), greyJpeg.size());
    ASSERT_TRUE(greyImage);
    const std::uint32_t g = At(*greyImage, 0, 0);
    EXPECT_EQ(g >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>(g & 0xFF), 120, 2);
    EXPECT_EQ((g >> 16) & 0xFF, g & 0xFF);
}

// Sets a big-endian 32-bit value and recomputes the chunk's CRC (chunk data starts at `at`).
void PatchPngHeader(std::vector<std::uint8_t>& png, std::uint32_t width, std::uint32_t height) {
    // Signature (8), length (4), "IHDR" (4), then width and height.
    for (int i = 0; i < 4; ++i) {
        // Bytes 16 to 19 hold the width and 20 to 23 the height, most significant byte first: i =
        // 0 shifts by 24, i = 3 by 0.
        png[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    // The CRC covers the chunk type and its 13 data bytes, 17 in all from offset 12, and is stored
    // right after them at 29. With a stale CRC the file could be refused for its checksum, and the
    // size check would go untested.
    const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17));
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
}

TEST(Image, MalformedDataFailsCleanly) {
    PngLayout layout = Png(16, 16, 6, 8, false, std::vector<std::uint8_t>(16 * 16 * 4, 0x55));
    const std::vector<std::uint8_t> png = encoders::EncodePng(layout);
    std::vector<std::uint8_t> rgb(32 * 32 * 3, 100);
    const std::vector<std::uint8_t> jpeg = encoders::EncodeJpeg(32, 32, 3, rgb);

    // The index in this list is the case number a failure prints, so new entries are best added at
    // the end.
    std::vector<std::vector<std::uint8_t>> bad;
    bad.push_back({});
    bad.push_back({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
    bad.push_back(std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() / 2));
    std::vector<std::uint8_t> corrupt = png;
    // The signature and header chunk fill the first 33 bytes and stay valid, as do the last 12,
    // the length of an end chunk. The failure must therefore come from the data between them.
    for (std::size_t i = 40; i < corrupt.size() - 12; ++i) corrupt[i] ^= 0x5A;
    bad.push_back(corrupt);
    std::vector<std::uint8_t> huge = png;
    // Four bytes per texel would need 40,000,000,000 bytes, more than a 32-bit size can hold. The
    // header itself is well formed.
    PatchPngHeader(huge, 100000, 100000);
    bad.push_back(huge);
    std::vector<std::uint8_t> zero = png;
    PatchPngHeader(zero, 0, 16);
    bad.push_back(zero);
    bad.push_back({0xFF, 0xD8, 0xFF});
    std::vector<std::uint8_t> noise(500);
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
    // Begins like a JPEG, so that the noise is not refused merely for an unknown signature.
    noise[0] = 0xFF, noise[1] = 0xD8, noise[2] = 0xFF;
    bad.push_back(noise);
    bad.push_back(std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 20));
    std::vector<std::uint8_t> bigJpeg = jpeg;
    // Starts after the two-byte start marker, and i + 8 keeps the last byte written inside the
    // data. After the marker come length (2) and precision (1), so height is at i + 5 and width at
    // i + 7. 0xEA60 is 60000 for both, about 14.4 billion bytes of texels. JPEG headers carry no
    // checksum to update.
    for (std::size_t i = 2; i + 8 < bigJpeg.size(); ++i) {
        if (bigJpeg[i] == 0xFF && bigJpeg[i + 1] == 0xC0) {  // baseline frame: height, width follow
            bigJpeg[i + 5] = 0xEA, bigJpeg[i + 6] = 0x60, bigJpeg[i + 7] = 0xEA, bigJpeg[i + 8] = 0x60;
            break;
        }
    }
    bad.push_back(bigJpeg);
    bad.push_back(iotest::Bytes("GIF89a not supported"));

    for (std::size_t i = 0; i < bad.size(); ++i) {
        // Copied into a buffer of its exact size, so that a read past the end is caught.
        std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[bad[i].size() + 1]);
        // An empty vector may return a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!bad[i].empty()) std::memcpy(exact.get(), bad[i].data(), bad[i].size());
        EXPECT_FALSE(platform::image::Decode(exact.get(), bad[i].size())) << "case " << i;
    }
    // A JPEG cut short decodes what it holds, or nothing; it never reads past its end.
    std::vector<std::uint8_t> cut(jpeg.begin(), jpeg.begin() + jpeg.size() * 2 / 3);
    std::optional<platform::image::Image> partial = platform::image::Decode(cut.data(), cut.size());
    // Either outcome is accepted, but a picture that does come back must have its full 32 x 32
    // size, so callers can index all of it.
    if (partial) {
        EXPECT_EQ(partial->texels.size(), 32u * 32u * 4u);
    }
    // Reading the header alone must refuse the oversized picture too, not just decoding it.
    EXPECT_FALSE(platform::image::GetInfo(huge.data(), huge.size()));
    EXPECT_FALSE(platform::image::GetInfo(nullptr, 0));
}

TEST(Image, FilesAndEncodingLimits) {
    iotest::TempDir tmp;
    const std::uint8_t texels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::string path = tmp.Engine() + "\\out.png";
    ASSERT_TRUE(platform::image::SavePng(path, texels, 2, 1, 8));
    std::optional<platform::image::Info> info = platform::image::GetInfoFromFile(path);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->width, 2);
    std::optional<platform::image::Image> image = platform::image::DecodeFile(path);
    ASSERT_TRUE(image);
    EXPECT_EQ(At(*image, 1, 0), 0x08070605u);  // B, G, R, A in, 0xAARRGGBB out
    EXPECT_FALSE(platform::image::DecodeFile(tmp.Engine() + "\\missing.png"));
    EXPECT_FALSE(platform::image::GetInfoFromFile(tmp.Engine() + "\\missing.png"));

    // Each call spoils one argument of the valid set (texels, 2, 1, 8), so a refusal points at
    // that argument.
    EXPECT_FALSE(platform::image::EncodePng(texels, 0, 1, 8));
    EXPECT_FALSE(platform::image::EncodePng(texels, 2, 1, 4));  // rows shorter than the width
    EXPECT_FALSE(platform::image::EncodePng(nullptr, 2, 1, 8));
}

}  // namespace

TEST(ImageResample, BoxFilterAveragesByCoveredArea) {
    // 3 x 1 -> 2 x 1: each new texel covers one and a half old ones.
    const std::uint8_t row[] = {0, 0, 0, 255, 90, 90, 90, 255, 180, 180, 180, 255};
    // The left texel takes all of 0 and half of 90: (0 + 45) / 1.5 = 30. The right one takes the
    // other half and all of 180: (45 + 180) / 1.5 = 150.
    std::optional<platform::image::Image> out = platform::image::ResampleBox(row, 3, 1, 12, 2, 1);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->texels, (std::vector<std::uint8_t>{30, 30, 30, 255, 150, 150, 150, 255}));

    // A region of one colour keeps it exactly, over an uneven ratio, and rows honour the pitch.
    std::vector<std::uint8_t> flat(1024 * 4 * 576 + 16, 0);
    for (std::size_t i = 0; i + 4 <= flat.size(); i += 4) {
        flat[i] = 10, flat[i + 1] = 200, flat[i + 2] = 255, flat[i + 3] = 255;
    }
    // The ratios are 1020 / 156, about 6.54, and 576 / 88, about 6.55, so edge texels are shared
    // by fractions. Those weights must still add up to exactly one texel, or 255 would come out as
    // 254 or wrap.
    out = platform::image::ResampleBox(flat.data(), 1020, 576, 1024 * 4, 156, 88);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->texels.size(), 156u * 88u * 4u);
    for (std::size_t i = 0; i < out->texels.size(); i += 4) {
        // ASSERT stops at the first wrong texel; EXPECT could print a message for each of 13,728.
        ASSERT_EQ(out->texels[i], 10);
        ASSERT_EQ(out->texels[i + 1], 200);
        ASSERT_EQ(out->texels[i + 2], 255);
        ASSERT_EQ(out->texels[i + 3], 255);
    }

    // Sizes the scaler refuses.
    EXPECT_FALSE(platform::image::ResampleBox(row, 0, 1, 12, 2, 1));
    EXPECT_FALSE(platform::image::ResampleBox(row, 3, 1, 8, 2, 1));  // pitch shorter than a row
    EXPECT_FALSE(platform::image::ResampleBox(row, 3, 1, 12, 0, 1));
    EXPECT_FALSE(platform::image::ResampleBox(nullptr, 3, 1, 12, 2, 1));
}
