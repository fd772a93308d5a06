// The emboss filter on device textures: a uniform picture is mid-grey at half its alpha inside an
// untouched border, each edge direction and colour channel gives its grey, textures of different
// sizes are worked only where both reach, and the calls out of order are refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "effect/ImageProcessor.h"
#include "support/gl_fixture.h"

namespace {

constexpr std::uint32_t kUntouched = 0x11223344;

class ImageProcessorTest : public gltest::GlFixture {
protected:
    std::shared_ptr<Drawing::Texture> Uniform(int width, int height, std::uint32_t argb) {
        auto texture = MakeTexture(width, height, [argb](int, int) { return argb; });
        held.push_back(texture);
        return texture;
    }
    static std::uint32_t At(const Drawing::Texture& texture, int x, int y) {
        const std::vector<std::uint8_t> texels = texture.texture->ReadTexels();
        const std::uint8_t* t = &texels[static_cast<std::size_t>(y) * texture.texture->Pitch() + x * 4];
        return std::uint32_t(t[3]) << 24 | std::uint32_t(t[2]) << 16 | std::uint32_t(t[1]) << 8 | t[0];
    }
    // Begin, Emboss and End on the two textures; the results of the three calls.
    static std::vector<int> Run(Drawing::Texture& source, Drawing::Texture& target) {
        Effect::cImageProcessor processor;
        std::vector<int> results{processor.BeginProcess(source.texture.get(), target.texture.get())};
        results.push_back(processor.Emboss());
        EXPECT_EQ(processor.processed, 1);
        results.push_back(processor.EndProcess(source.texture.get(), target.texture.get()));
        EXPECT_EQ(processor.processed, 0);
        return results;
    }
    std::vector<std::shared_ptr<Drawing::Texture>> held;
};

TEST_F(ImageProcessorTest, AUniformPictureIsMidGreyAtHalfAlphaInsideAnUntouchedBorder) {
    struct Case {
        std::uint32_t source;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {0xFFC08040, 0x7F808080},  // a captured screen is opaque: alpha 127
        {0xC9000000, 0x64808080},  // half of 201, rounded down
        {0x00FFFFFF, 0x00808080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.source);
        auto source = Uniform(6, 5, c.source);
        auto target = Uniform(6, 5, kUntouched);
        const std::vector<std::uint8_t> before = source->texture->ReadTexels();
        EXPECT_EQ(Run(*source, *target), (std::vector<int>{0, 0, 0}));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool border = x == 0 || y == 0 || x == 5 || y == 4;
                EXPECT_EQ(At(*target, x, y), border ? kUntouched : c.expected) << x << "," << y;
            }
        EXPECT_EQ(source->texture->ReadTexels(), before);  // only read
    }
}

TEST_F(ImageProcessorTest, EachEdgeAndChannelGivesItsGrey) {
    // The texel at (1, 1) against its upper-left neighbour (0, 0); every other texel is `rest`.
    struct Case {
        const char* what;
        std::uint32_t upperLeft;
        std::uint32_t here;
        std::uint8_t grey;
    };
    const Case cases[] = {
        {"white below-right of black", 0xFF000000, 0xFFFFFFFF, 255},
        {"black below-right of white", 0xFFFFFFFF, 0xFF000000, 0},
        {"red 100 brighter", 0xFF000000, 0xFF640000, 157},    // 0.298912 x 228 + 0.701089 x 128
        {"green 100 brighter", 0xFF000000, 0xFF006400, 186},  // 0.586611 x 228 + 0.41339 x 128
        {"blue 100 brighter", 0xFF000000, 0xFF000064, 139},   // 0.114478 x 228 + 0.885523 x 128
        {"the same", 0xFF336699, 0xFF336699, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto source = MakeTexture(3, 3, [&](int x, int y) {
            if (x == 1 && y == 1) return c.here;
            return x == 0 && y == 0 ? c.upperLeft : 0xFF808080u;
        });
        auto target = Uniform(3, 3, kUntouched);
        Run(*source, *target);
        EXPECT_EQ(At(*target, 1, 1), 0x7F000000u | c.grey << 16 | c.grey << 8 | c.grey);
        EXPECT_EQ(At(*target, 0, 0), kUntouched);
    }

    // A vertical edge across a wider picture: light along the edge's bright side, grey elsewhere.
    auto source = MakeTexture(8, 4, [](int x, int) { return x < 4 ? 0xFF000000u : 0xFFFFFFFFu; });
    auto target = Uniform(8, 4, kUntouched);
    Run(*source, *target);
    for (int x = 1; x < 7; ++x) EXPECT_EQ(At(*target, x, 2) & 0xFF, x == 4 ? 255u : 128u) << x;
}

TEST_F(ImageProcessorTest, TexturesOfDifferentSizesAreWorkedWhereBothReach) {
    struct Case {
        int sourceWidth, sourceHeight, targetWidth, targetHeight;
    };
    const Case cases[] = {{8, 6, 5, 10}, {5, 10, 8, 6}, {2, 9, 9, 9}, {9, 9, 9, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sourceWidth << "x" << c.sourceHeight << " into " << c.targetWidth << "x"
                                        << c.targetHeight);
        auto source = Uniform(c.sourceWidth, c.sourceHeight, 0xFF204060);
        auto target = Uniform(c.targetWidth, c.targetHeight, kUntouched);
        EXPECT_EQ(Run(*source, *target), (std::vector<int>{0, 0, 0}));
        const int width = std::min(c.sourceWidth, c.targetWidth);
        const int height = std::min(c.sourceHeight, c.targetHeight);
        for (int y = 0; y < c.targetHeight; ++y)
            for (int x = 0; x < c.targetWidth; ++x) {
                const bool written = x >= 1 && y >= 1 && x < width - 1 && y < height - 1;
                EXPECT_EQ(At(*target, x, y), written ? 0x7F808080u : kUntouched) << x << "," << y;
            }
    }
}

TEST_F(ImageProcessorTest, CallsOutOfOrderOrWithoutTexturesAreRefused) {
    auto source = Uniform(4, 4, 0xFFFFFFFF);
    auto target = Uniform(4, 4, kUntouched);
    platform::gfx::Texture* s = source->texture.get();
    platform::gfx::Texture* t = target->texture.get();
    Effect::cImageProcessor processor;
    EXPECT_EQ(processor.Emboss(), -1);  // no run
    EXPECT_EQ(processor.BeginProcess(nullptr, t), -1);
    EXPECT_EQ(processor.BeginProcess(s, nullptr), -1);
    EXPECT_EQ(processor.BeginProcess(s, s), -1);
    EXPECT_EQ(processor.Emboss(), -1);
    ASSERT_EQ(processor.BeginProcess(s, t), 0);
    EXPECT_EQ(processor.processed, 0);
    EXPECT_EQ(processor.BeginProcess(s, t), -1);  // one run at a time
    EXPECT_EQ(processor.EndProcess(s, t), 0);
    EXPECT_EQ(processor.Emboss(), -1);  // the run is over
    EXPECT_EQ(At(*target, 1, 1), kUntouched);
    EXPECT_EQ(processor.EndProcess(s, t), 0);  // ending twice is harmless
}

}  // namespace
