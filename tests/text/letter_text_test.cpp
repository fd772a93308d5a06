/*
 * Checks how text becomes boards on the screen: font keys are split into face and size, letters
 * are measured and rendered into textures, and texts lay letters out with a pen, reveal them by
 * the clock and fade them in. The key and measuring tests call static functions of Letter, while
 * the TextTest cases run on the control fixture, whose board list, test clock and frame buffer
 * they use. Reveal and fade are separate steps: RevealStep raises the count of revealed letters,
 * and FadeStep then raises the alpha of those letters. The speed comes from a live Preference
 * record, so those tests keep one alive while they step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "control/ControlFixture.h"
#include "parts/Letter.h"
#include "parts/Text.h"
#include "platform/glyph.h"
#include "variable/Preference.h"

using Parts::Letter;
using Parts::Text;

namespace {

class TextTest : public controltest::ControlTest {
protected:
    static std::vector<std::uint8_t> Texels(const Letter& letter) { return letter.ReadTexels(); }
};

}  // namespace

TEST(FontKey, FaceAndSizeAreSplitWithoutReadingOutsideTheKey) {
    // A size needs two digits at the end, or two digits followed by one more character. When that
    // fails, the whole key is the face and the size is 22, as in "Face7" and "x-5".
    struct Case { std::string key, face; int size; };
    const Case cases[] = {
        {"メイリオ22", "メイリオ", 22},
        {"メイリオ22白", "メイリオ", 22},
        {"ＭＳ ゴシック18", "ＭＳ ゴシック", 18},
        {"メイリオ12", "メイリオ", 12},
        {"AB05", "AB", 5},
        {"Face7", "Face7", 22},  // one digit after a letter: no leading digit in "e7"
        {"メイリオ", "メイリオ", 22},
        {"X", "X", 22},
        {"", "", 22},
        {"ab 9", "ab 9", 22},
        {"x-5", "x-5", 22},
    };
    for (const Case& c : cases) {
        // Neither start value is a possible result, so a key for which SplitFontKey left an output
        // unwritten would fail, the empty key included.
        std::string face = "?";
        int size = -1;
        Letter::SplitFontKey(c.key, face, size);
        EXPECT_EQ(face, c.face) << c.key;
        EXPECT_EQ(size, c.size) << c.key;
    }
}

TEST(FontKey, MissingPreferredFaceFallsBackForEveryKey) {
    EXPECT_EQ(Letter::ApplyFontFallback("メイリオ"), "メイリオ");  // no settings record
    // The record is not handed to ApplyFontFallback; constructing it is enough for the function to
    // find it. Before this line there is none, and the requested face is kept.
    auto preference = std::make_unique<Variable::Preference>();
    preference->FontInstalled = false;
    EXPECT_EQ(Letter::ApplyFontFallback("メイリオ"), "ＭＳ ゴシック");
    EXPECT_EQ(Letter::ApplyFontFallback("Other"), "ＭＳ ゴシック");
    preference->FontInstalled = true;
    EXPECT_EQ(Letter::ApplyFontFallback("メイリオ"), "メイリオ");
}

TEST(LetterSize, MeasuredCellIsPaddedByAFifthAndHalfAnEmForSingleBytes) {
    for (const char* character : {"あ", "漢", "A", "i", "W"}) {
        // The expected size is built from the raw cell in integer arithmetic, each share truncated
        // on its own. A cell 15 wide gives 15 + 3 + 7 = 25 for a single-byte character, because 15
        // / 5 is 3 and 15 / 2 is 7.
        platform::glyph::Extent cell = platform::glyph::MeasureText("メイリオ", 22, character);
        platform::Size size = Letter::MeasureLetter(22, character, "メイリオ");
        int expected = cell.cx + cell.cx / 5 + (std::string(character).size() == 1 ? cell.cx / 2 : 0);
        EXPECT_EQ(size.width, expected) << character;
        EXPECT_EQ(size.height, cell.cy + cell.cy / 10) << character;
    }
    // The fallback face's full-width kana is one em of 29 pixels at 22 points: 29 + 5.
    EXPECT_EQ(Letter::MeasureLetter(22, "あ", "メイリオ").width, 34);
    EXPECT_EQ(Letter::MeasureLetter(22, "A", "メイリオ").width, 15 + 3 + 7);
}

TEST_F(TextTest, LettersGetTheirMeasuredTextureAndColour) {
    Letter wide, narrow, empty;
    wide.Create("メイリオ22", "あ", 0xFFFFFFFF);
    // The colours are compared without their top byte, so the opaque white above and this
    // six-digit value are checked the same way.
    narrow.Create("メイリオ22", "A", 0x123456);
    empty.Create("メイリオ22", "", 0xFFFFFF);
    ASSERT_NE(wide.board, nullptr);
    platform::Size size = Letter::MeasureLetter(22, "あ", "メイリオ");
    EXPECT_EQ(wide.GetWidth(), size.width);
    EXPECT_EQ(wide.board->vertex->height, size.height);
    // ReadTexels returns four bytes for each texel, rows packed without padding; the drawing test
    // below indexes the data on the same terms.
    EXPECT_EQ(Texels(wide).size(), std::size_t(size.width) * size.height * 4);
    EXPECT_EQ(wide.board->vertex->colour & 0xFFFFFF, 0xFFFFFF);
    EXPECT_EQ(narrow.board->vertex->colour & 0xFFFFFF, 0x123456);
    // An empty character builds no board, and the getters must answer 0 without one. Text relies
    // on this when it lays out or fades such a letter.
    EXPECT_EQ(empty.board, nullptr);
    EXPECT_EQ(empty.GetWidth(), 0);
    EXPECT_EQ(empty.GetAlpha(), 0);
    // The trailing character of a key has no effect.
    Letter plain, marked;
    plain.Create("メイリオ22", "字", 0xFFFFFF);
    marked.Create("メイリオ22白", "字", 0xFFFFFF);
    EXPECT_EQ(Texels(plain), Texels(marked));
    EXPECT_FALSE(Texels(plain).empty());
    // The count is taken while the letters above are alive, so only the board of the letter in the
    // inner scope can change it.
    std::size_t before = boards->GetBoards().size();
    { Letter gone; gone.Create("メイリオ22", "x", 0xFFFFFF); }
    EXPECT_EQ(boards->GetBoards().size(), before);  // the letter destroyed its board
}

TEST_F(TextTest, LayoutAdvancesThePenAndBreaksLines) {
    Text text;
    text.AppendLetter("あ", "メイリオ22", 0xFFFFFF);
    text.AppendLetter("<br>", "メイリオ22", 0xFFFFFF);
    text.AppendLetter("い", "メイリオ22", 0xFFFFFF);
    // The break is consumed by the layout: it makes no letter, sends the pen back to x 0 and moves
    // it down by the default line height of 30.
    ASSERT_EQ(text.letters.size(), 2u);
    EXPECT_EQ(text.letters[1]->x, 0);
    EXPECT_EQ(text.letters[1]->y, 30);
    // AppendLetter leaves the break out of the stored string, whereas SetText below stores its
    // argument as given, "<br>" included.
    EXPECT_EQ(text.text, "あい");
    // An appended letter starts invisible, to be revealed and faded in later. SetText makes its
    // letters opaque at once, and its last argument decides whether they have a shadow.
    EXPECT_EQ(text.letters[0]->GetAlpha(), 0);
    EXPECT_TRUE(text.letters[0]->shadow);
    // The pen counts from the start of the current line, so just the second letter counts here:
    // its width plus the default spacing of -8.
    EXPECT_EQ(text.penX, text.letters[1]->GetWidth() - 8);

    Text line;
    line.SetText("A<br>B", "メイリオ22", 0xFFFFFF, false);
    ASSERT_EQ(line.letters.size(), 2u);
    EXPECT_EQ(line.letters[1]->x, 0);
    EXPECT_EQ(line.letters[1]->y, 30);
    EXPECT_EQ(line.text, "A<br>B");
    EXPECT_EQ(line.letters[0]->GetAlpha(), 255);
    EXPECT_FALSE(line.letters[0]->shadow);

    // SetText follows the letters already there; a lone lead byte at the end is one character.
    Text joined;
    joined.spacing = -12;
    joined.SetText("ab", "メイリオ22", 0xFFFFFF, true);
    const int afterAb = joined.penX;
    // The spacing is added after each letter, the last one included, so two letters at -12 take
    // off 24.
    EXPECT_EQ(afterAb, joined.letters[0]->GetWidth() + joined.letters[1]->GetWidth() - 24);
    joined.SetText("c\x83", "メイリオ22", 0xFFFFFF, true);
    EXPECT_EQ(joined.letters.size(), 4u);
    EXPECT_EQ(joined.letters[2]->x, afterAb);
    // A second SetText adds to the letters but replaces the stored string, so the two no longer
    // match: four letters stand beside a string of two bytes.
    EXPECT_EQ(joined.text, "c\x83");

    // An empty character has no board and advances by the spacing alone.
    Text spaced;
    spaced.AppendLetter("", "メイリオ22", 0xFFFFFF);
    EXPECT_EQ(spaced.penX, -8);
    EXPECT_EQ(spaced.GetAlpha(), 0);
    Text none;
    EXPECT_EQ(none.GetAlpha(), 0);
}

TEST_F(TextTest, RemoveLastLetterTakesAWholeCharacter) {
    Text text;
    text.SetText("あい", "メイリオ14", 0xFFFFFF, true);
    // The width is read first, because letters[1] no longer exists after the removal.
    const int width = text.letters[1]->GetWidth();
    const int pen = text.penX;
    text.RemoveLastLetter();
    EXPECT_EQ(text.text, "あ");
    EXPECT_EQ(text.letters.size(), 1u);
    // The pen goes back by exactly what the letter had advanced it, its width plus the spacing of
    // -8, so the next letter would start where the removed one stood.
    EXPECT_EQ(text.penX, pen - (width - 8));
    // A string ending in a lone lead byte loses exactly that byte.
    Text odd;
    odd.SetText("a\x83", "メイリオ14", 0xFFFFFF, true);
    odd.RemoveLastLetter();
    EXPECT_EQ(odd.text, "a");
    odd.RemoveLastLetter();
    // By now the string is empty, so this third call must leave both the string and the pen as
    // they are.
    odd.RemoveLastLetter();
    EXPECT_EQ(odd.text, "");
    EXPECT_EQ(odd.penX, 0);
}

TEST_F(TextTest, RevealPacePerTextSpeed) {
    auto preference = std::make_unique<Variable::Preference>();
    // Speed -> frames between reveals at 16 ms ticks (20, 100 and 200 ms intervals).
    for (auto [speed, every] : {std::pair{1, 2}, std::pair{2, 7}, std::pair{3, 13}}) {
        preference->MessageSpeed = speed;
        Text text;
        text.Clear();
        for (const char* c : {"一", "二", "三", "四", "五"}) text.AppendLetter(c, "メイリオ22", 0xFFFFFF);
        std::vector<int> revealFrames;
        // The loop runs past frame 5 * every, where a sixth reveal would be due, so the size check
        // below also shows that the count stops at the number of letters.
        for (int frame = 0; frame < 5 * every + 2; ++frame) {
            const int before = text.revealed;
            Frame([&] {
                text.FadeStep();
                text.RevealStep();
            });
            if (text.revealed > before) revealFrames.push_back(frame);
        }
        // The first letter comes at once after Clear; then one every `every` frames.
        ASSERT_EQ(revealFrames.size(), 5u) << speed;
        for (int i = 0; i < 5; ++i) EXPECT_EQ(revealFrames[i], i * every) << speed;
    }
    // At 16 ms frames 20 ms and 30 ms both read "every second frame": a 1 ms clock tells every
    // interval from its neighbours. Speed -> milliseconds between reveals.
    for (auto [speed, interval] : {std::pair{1, 20}, std::pair{2, 100}, std::pair{3, 200}}) {
        preference->MessageSpeed = speed;
        Text text;
        text.Clear();
        for (const char* c : {"一", "二", "三", "四"}) text.AppendLetter(c, "メイリオ22", 0xFFFFFF);
        std::vector<int> revealTimes;
        for (int ms = 0; ms <= 3 * interval + 1; ++ms) {
            const int before = text.revealed;
            // The step comes before the clock moves, so ms equals the time passed since Clear, and
            // the first reveal is recorded at 0.
            text.RevealStep();
            if (text.revealed > before) revealTimes.push_back(ms);
            clock.Advance(1);
        }
        EXPECT_EQ(revealTimes, (std::vector<int>{0, interval, 2 * interval, 3 * interval})) << speed;
    }
    preference->MessageSpeed = 0;
    Text fast;
    for (const char* c : {"a", "b", "c"}) fast.AppendLetter(c, "メイリオ22", 0xFFFFFF);
    // Speed 0 shows the whole text in a single step without consulting the interval, and leaves
    // lastRevealTime at 0 although the clock has moved on.
    fast.RevealStep();
    EXPECT_EQ(fast.revealed, 3);
    EXPECT_EQ(fast.lastRevealTime, 0u);
}

TEST_F(TextTest, RevealedLettersFadeInByTwentyFourAFrame) {
    auto preference = std::make_unique<Variable::Preference>();
    preference->MessageSpeed = 3;
    Text text;
    text.Clear();
    text.AppendLetter("一", "メイリオ22", 0xFFFFFF);
    text.AppendLetter("二", "メイリオ22", 0xFFFFFF);
    // One step reveals the first letter alone; the second stays at alpha 0 through the fades
    // below, because FadeStep passes over letters that are not yet revealed.
    text.RevealStep();
    ASSERT_EQ(text.revealed, 1);
    std::vector<int> alphas;
    for (int i = 0; i < 12; ++i) {
        text.FadeStep();
        alphas.push_back(text.letters[0]->GetAlpha());
    }
    EXPECT_EQ(alphas, (std::vector<int>{24, 48, 72, 96, 120, 144, 168, 192, 216, 240, 255, 255}));
    EXPECT_EQ(text.letters[1]->GetAlpha(), 0);  // not revealed yet
    // 240 + 24 is 264, which must be clamped to 255 and not wrap round in a byte.
    text.letters[0]->SetAlpha(240);
    text.FadeStep();
    EXPECT_EQ(text.letters[0]->GetAlpha(), 255);
    // Setting the alpha of the text reaches its letters whether revealed or not, unlike the fade.
    text.SetAlpha(10);
    EXPECT_EQ(text.GetAlpha(), 10);
    EXPECT_EQ(text.letters[1]->GetAlpha(), 10);
}

TEST_F(TextTest, DrawnLineShowsTheGlyphTexturesAtTheirPlaces) {
    Text text;
    text.x = 100;
    text.y = 50;
    text.lineHeight = 60;  // so that the two lines' quads do not overlap
    text.SetText("あ<br>字", "メイリオ22", 0xFFFFFF, true);
    BeginFrame(0x000000);
    text.Draw(nullptr);
    EndFrame();
    // These counts show that the textures hold a glyph body, a darker rim and a faint shadow.
    // Without them a blank texture over black would match at each pixel and the comparison would
    // prove nothing.
    int fill = 0, rim = 0, shadow = 0;
    for (Letter* letter : text.letters) {
        const std::vector<std::uint8_t> texels = Texels(*letter);
        const int w = letter->GetWidth(), h = letter->board->vertex->height;
        for (int ty = 0; ty < h; ++ty)
            for (int tx = 0; tx < w; ++tx) {
                // For texel (tx, ty), t[0] is a colour byte and t[3] the alpha. A shadow texel of
                // 200 at alpha 64 should show (12800 + 127) / 255 = 50 on black.
                const std::uint8_t* t = &texels[(std::size_t(ty) * w + tx) * 4];
                // Over black, a white-tinted texel shows its colour times its alpha.
                const int expected = (t[0] * t[3] + 127) / 255;
                const std::uint32_t got = Pixel(text.x + letter->x + tx, text.y + letter->y + ty);
                ASSERT_NEAR(static_cast<int>(got & 0xFF), expected, 2) << tx << "," << ty;
                if (t[3] == 255 && t[0] == 255) ++fill;
                if (t[3] > 128 && t[0] < 200) ++rim;
                if (t[3] > 0 && t[3] <= 64 && t[0] == 200) ++shadow;
            }
    }
    EXPECT_GT(fill, 40);
    EXPECT_GT(rim, 40);
    EXPECT_GT(shadow, 10);
    EXPECT_EQ(text.letters[1]->y, 60);

    // The text's colour tints the letters.
    Text red;
    red.x = 300;
    red.y = 50;
    red.SetText("■", "メイリオ22", 0xFF0000, false);
    BeginFrame(0x000000);
    red.Draw(nullptr);
    EndFrame();
    const std::vector<std::uint8_t> texels = Texels(*red.letters[0]);
    const int w = red.letters[0]->GetWidth();
    int reds = 0;
    for (std::size_t i = 0; i < texels.size(); i += 4) {
        // Just the opaque, full-white texels are compared, since the tint turns these into exactly
        // the text's colour; softened edges would blend with the ground.
        if (texels[i + 3] != 255 || texels[i] != 255) continue;
        // i is a byte offset, so i / 4 is the texel's number. With w at 34, offset 280 is texel
        // 70, which lies in column 2 of row 2.
        const int tx = static_cast<int>((i / 4) % w), ty = static_cast<int>((i / 4) / w);
        EXPECT_TRUE(PixelIs(300 + tx, 50 + ty, 0xFF0000, 2));
        ++reds;
    }
    EXPECT_GT(reds, 50);
}
