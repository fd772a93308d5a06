// The parse-ahead worker prepares the pictures of the next block's letters in the boxes' fonts:
// the page they make is drawn from the cache, pixel for pixel as without the warm-up. The worker
// runs beside the main thread (this suite runs under ThreadSanitizer).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conductor/ConductorFixture.h"
#include "conductor/LetterWarmup.h"
#include "parts/Letter.h"
#include "parts/LetterAtlas.h"
#include "platform/glyph.h"
#include "platform/mbcs.h"
#include "scenario/Element.h"

namespace conductortest {
namespace {

using Font = Scenario::LetterWarmup::Font;

class LetterWarmup : public ConductorTest {
protected:
    static void Add(Scenario::ElementCollector& block, const char* name, const std::string& value) {
        auto element = std::make_unique<Scenario::Element>(name);
        element->AddAttribute("value", value);
        block.Push(std::move(element));
    }

    std::vector<std::uint8_t> DrawPage(Parts::Text& text) {
        text.SetAlpha(255);
        BeginFrame(0x000000);
        text.Draw(nullptr);
        EndFrame();
        std::vector<std::uint8_t> out(std::size_t(1024) * 576 * 4);
        EXPECT_TRUE(graphics->device->ReadBackBuffer(0, 0, 1024, 576, out.data(), 1024 * 4));
        return out;
    }
};

TEST_F(LetterWarmup, TheNextPageIsDrawnFromPreparedPicturesAndLooksTheSame) {
    const std::string page2 = "港の灯り、夜市ABC港";
    Scripts({{"s", "あいう<pb>\n" + page2 + "<pb>\n"}});
    platform::glyph::ClearCache();
    conductor->Start("s");  // the worker cuts the second page and prepares its letters
    for (int i = 0; i < 20 && conductor->state != Scenario::StateTextWait; ++i) Step();
    ASSERT_EQ(conductor->state, Scenario::StateTextWait);
    Parts::LetterAtlas::Instance().Commit();
    const platform::glyph::CacheStatistics before = platform::glyph::GetCacheStatistics();

    screen.dialogue.RevealAll();
    Click();
    Step();
    for (int i = 0; i < 20 && conductor->state != Scenario::StateTextWait; ++i) Step();
    ASSERT_EQ(conductor->state, Scenario::StateTextWait);
    Parts::Text& message = screen.dialogue.GetMessageForTest();
    // The line feed that ended the first page's line opens the second.
    ASSERT_EQ(message.text, Parts::Text::LINE_BREAK + page2);
    Parts::LetterAtlas::Instance().Commit();
    const platform::glyph::CacheStatistics after = platform::glyph::GetCacheStatistics();
    // Ten characters in the two fonts of the boxes (the dialogue's and the phone's).
    EXPECT_EQ(after.prepared, 20);
    EXPECT_EQ(after.misses - before.misses, 0);
    EXPECT_EQ(after.hits - before.hits, 10);
    message.x = 40;
    message.y = 300;
    const std::vector<std::uint8_t> warmed = DrawPage(message);

    // The same letters on a cold cache, as the letter command makes them.
    const std::string key = screen.dialogue.GetFontKey();
    const std::uint32_t colour = screen.dialogue.GetColor();
    message.Clear();
    conductor->Stop();
    ASSERT_EQ(Parts::LetterAtlas::Instance().PageCount(), 0u);
    platform::glyph::ClearCache();
    Parts::Text cold;
    cold.x = 40;
    cold.y = 300;
    cold.AppendLetter(Parts::Text::LINE_BREAK, key, colour);
    platform::mbcs::ForEachChar(page2, [&](std::size_t pos, std::size_t n) {
        cold.AppendLetter(page2.substr(pos, n), key, colour);
    });
    const std::vector<std::uint8_t> drawn = DrawPage(cold);
    EXPECT_EQ(platform::glyph::GetCacheStatistics().prepared, 0);
    EXPECT_EQ(platform::glyph::GetCacheStatistics().misses, 10);
    std::size_t lit = 0;
    for (std::size_t i = 0; i < drawn.size(); i += 4) lit += drawn[i] != 0;
    EXPECT_GT(lit, 1000u);
    EXPECT_TRUE(warmed == drawn);
}

TEST_F(LetterWarmup, FontsAreTheBoxesFontsOnceEachTheActiveBoxFirst) {
    Scenario::LetterWarmup warmup;
    preference->FontInstalled = true;
    warmup.CopyFonts(&screen);
    EXPECT_EQ(warmup.Fonts(), (std::vector<Font>{{"メイリオ", 22}, {"ＭＳ ゴシック", 18}}));
    screen.activeTextBoxKind = Scenario::ScenarioScreen::PhoneBox;
    screen.monologue.SetFontKey("メイリオ14");
    warmup.CopyFonts(&screen);
    EXPECT_EQ(warmup.Fonts(), (std::vector<Font>{{"ＭＳ ゴシック", 18}, {"メイリオ", 22}, {"メイリオ", 14}}));
    // The missing preferred face: every key draws in the stand-in at its size.
    preference->FontInstalled = false;
    warmup.CopyFonts(&screen);
    EXPECT_EQ(warmup.Fonts(),
              (std::vector<Font>{{"ＭＳ ゴシック", 18}, {"ＭＳ ゴシック", 22}, {"ＭＳ ゴシック", 14}}));
    warmup.CopyFonts(nullptr);
    EXPECT_TRUE(warmup.Fonts().empty());
}

TEST_F(LetterWarmup, OnlyLettersArePreparedEachOnceWithinTheBudgetUntilCancelled) {
    platform::glyph::ClearCache();
    Scenario::LetterWarmup warmup;
    warmup.CopyFonts(&screen);
    ASSERT_EQ(warmup.Fonts().size(), 2u);
    Scenario::ElementCollector block;
    Add(block, "letter", "あ");
    Add(block, "letter", "\n");
    Add(block, "name", "い");
    Add(block, "letter", "あ");
    Add(block, "letter", "う");
    Add(block, "letter", "");
    block.Push(std::make_unique<Scenario::Element>("pb"));
    EXPECT_EQ(warmup.Prepare(block), 4u);  // あ and う in both fonts
    EXPECT_EQ(warmup.Prepare(block), 0u);  // cached already

    // Cut short when the main thread wants the worker back; the next copy starts afresh.
    Scenario::ElementCollector other;
    Add(other, "letter", "え");
    warmup.Cancel();
    EXPECT_EQ(warmup.Prepare(other), 0u);
    warmup.CopyFonts(&screen);
    EXPECT_EQ(warmup.Prepare(other), 2u);

    // A block longer than the budget prepares the budget.
    Scenario::ElementCollector longBlock;
    for (int lead = 0x89; lead <= 0x8B; ++lead)
        for (int trail = 0x40; trail <= 0xFC; ++trail)
            if (trail != 0x7F) Add(longBlock, "letter", std::string{static_cast<char>(lead), static_cast<char>(trail)});
    ASSERT_GT(longBlock.Count() * 2, Scenario::LetterWarmup::kMaxPictures);
    EXPECT_EQ(warmup.Prepare(longBlock), Scenario::LetterWarmup::kMaxPictures);
}

}  // namespace
}  // namespace conductortest
