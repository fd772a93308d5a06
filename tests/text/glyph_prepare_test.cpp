// Pictures prepared ahead on another thread: they are the pictures the drawing thread would have
// rasterised itself, and a worker preparing them while the drawing thread measures and draws
// shares no FreeType state with it (this suite runs under ThreadSanitizer).
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/glyph.h"
#include "platform/mbcs.h"

using namespace platform::glyph;

namespace {

struct Case {
    const char* family;
    int size;
    const char* text;
    bool shadow;
    int width, height;
};

// Kana, kanji, Latin and punctuation, with and without shadow, in an installed face and in one
// that resolves to the substitute.
const Case kCases[] = {
    {"IPAゴシック", 22, "あ", true, 36, 35},   {"IPAゴシック", 22, "港", true, 36, 35},
    {"IPAゴシック", 22, "A", true, 34, 35},    {"IPAゴシック", 18, "、", false, 28, 28},
    {"存在しない書体XYZ", 22, "灯", true, 36, 35}, {"IPAゴシック", 12, "ｱ", false, 20, 17},
};

std::vector<std::uint8_t> Draw(const Case& c) {
    std::vector<std::uint8_t> bits(std::size_t(c.width) * c.height * 4, 0);
    RenderOutlinedText({bits.data(), c.width, c.height, c.width * 4}, 0, 0, c.family, c.size, c.text, c.shadow);
    return bits;
}

void PrepareOnThread(const std::vector<Case>& cases) {
    std::thread worker([&] {
        for (const Case& c : cases) PrepareOutlinedText(c.width, c.height, 0, 0, c.family, c.size, c.text, c.shadow);
    });
    worker.join();
}

}  // namespace

TEST(GlyphPrepare, PreparedPicturesAreTheRasterisedOnesByteForByte) {
    ClearCache();
    std::vector<std::vector<std::uint8_t>> cold;
    for (const Case& c : kCases) cold.push_back(Draw(c));
    EXPECT_EQ(GetCacheStatistics().misses, static_cast<std::int64_t>(std::size(kCases)));

    ClearCache();
    PrepareOnThread({std::begin(kCases), std::end(kCases)});
    EXPECT_EQ(GetCacheStatistics().prepared, static_cast<std::int64_t>(std::size(kCases)));
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        EXPECT_EQ(Draw(kCases[i]), cold[i]) << kCases[i].text;
        // Cached now: nothing more to prepare.
        const Case& c = kCases[i];
        EXPECT_FALSE(PrepareOutlinedText(c.width, c.height, 0, 0, c.family, c.size, c.text, c.shadow));
    }
    const CacheStatistics stats = GetCacheStatistics();
    EXPECT_EQ(stats.misses, 0);
    EXPECT_EQ(stats.hits, static_cast<std::int64_t>(std::size(kCases)));

    // A picture differing in anything that decides its pixels is not taken for a prepared one.
    EXPECT_TRUE(PrepareOutlinedText(36, 35, 0, 0, "IPAゴシック", 22, "あ", false));
    EXPECT_TRUE(PrepareOutlinedText(36, 35, 0, 0, "IPAゴシック", 21, "あ", true));
    EXPECT_TRUE(PrepareOutlinedText(36, 34, 0, 0, "IPAゴシック", 22, "あ", true));
    EXPECT_TRUE(PrepareOutlinedText(36, 35, 1, 0, "IPAゴシック", 22, "あ", true));
    // Nothing to draw.
    EXPECT_FALSE(PrepareOutlinedText(0, 35, 0, 0, "IPAゴシック", 22, "あ", true));
    EXPECT_FALSE(PrepareOutlinedText(36, 35, 0, 0, "IPAゴシック", 22, "", true));
}

TEST(GlyphPrepare, AWorkerPreparesWhileTheDrawingThreadMeasuresAndDraws) {
    ClearCache();
    // Kanji of one row of code page 932: the worker prepares them while this thread measures
    // and draws them (and others) in the same face, the cache full of both threads' pictures.
    std::vector<std::string> chars;
    for (int trail = 0x9F; trail <= 0xD8; ++trail) chars.push_back(std::string{'\x88', static_cast<char>(trail)});
    std::vector<std::vector<std::uint8_t>> drawn(chars.size());
    std::thread worker([&] {
        PreparingScope scope;
        for (const std::string& c : chars) {
            const Extent e = MeasureText("IPAゴシック", 22, c);
            PrepareOutlinedText(e.cx + e.cx / 5, e.cy + e.cy / 10, 0, 0, "IPAゴシック", 22, c, true);
        }
    });
    for (std::size_t i = chars.size(); i-- > 0;) {
        const Extent e = MeasureText("IPAゴシック", 22, chars[i]);
        const int w = e.cx + e.cx / 5, h = e.cy + e.cy / 10;
        drawn[i].assign(std::size_t(w) * h * 4, 0);
        RenderOutlinedText({drawn[i].data(), w, h, w * 4}, 0, 0, "IPAゴシック", 22, chars[i], true);
    }
    worker.join();
    // Whoever made each picture, it is the one a cold cache draws.
    ClearCache();
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const Extent e = MeasureText("IPAゴシック", 22, chars[i]);
        const int w = e.cx + e.cx / 5, h = e.cy + e.cy / 10;
        std::vector<std::uint8_t> cold(std::size_t(w) * h * 4, 0);
        RenderOutlinedText({cold.data(), w, h, w * 4}, 0, 0, "IPAゴシック", 22, chars[i], true);
        EXPECT_EQ(drawn[i], cold) << i;
    }
}
