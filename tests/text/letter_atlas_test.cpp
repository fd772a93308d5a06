// Letters drawn from the shared atlas against the same letters drawn each from a texture of its
// own (the picture a letter had before pages were shared): every pixel of the page must agree.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "drawing/Matrix.h"
#include "parts/Letter.h"
#include "parts/LetterAtlas.h"
#include "parts/Text.h"
#include "platform/glyph.h"
#include "support/gl_fixture.h"

using Parts::Letter;
using Parts::LetterAtlas;
using Parts::Text;

namespace {

class LetterAtlasTest : public gltest::GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped()) return;
        // Nothing from an earlier test still holds a page.
        ASSERT_EQ(LetterAtlas::Instance().PageCount(), 0u);
    }

    // The letter's own picture, drawn into a texture of its own size.
    static std::vector<std::uint8_t> OwnPicture(const Letter& letter, const std::string& key,
                                                const std::string& character) {
        std::string face;
        int size = 0;
        Letter::SplitFontKey(key, face, size);
        const int w = letter.GetWidth(), h = letter.board->vertex->height;
        std::vector<std::uint8_t> bits(std::size_t(w) * h * 4, 0);
        platform::glyph::RenderOutlinedText({bits.data(), w, h, w * 4}, 0, 0, face, size, character,
                                            letter.shadow);
        return bits;
    }

    // A board over a texture of the letter's own picture, placed, tinted and faded as the letter.
    Drawing::TextureBoard* OwnBoard(const Letter& letter, const std::string& key, const std::string& character) {
        const int w = letter.GetWidth(), h = letter.board->vertex->height;
        Drawing::TextureBoard* own = boards->CreateBlankBoard(w, h, w, h);
        const std::vector<std::uint8_t> bits = OwnPicture(letter, key, character);
        {
            platform::gfx::TexelLock lock(*own->texture->texture);
            for (int row = 0; row < h; ++row) {
                std::copy_n(&bits[std::size_t(row) * w * 4], w * 4, lock.Texels() + row * lock.Pitch());
            }
        }
        own->vertex->colour = letter.board->vertex->colour;
        own->vertex->alpha = letter.board->vertex->alpha;
        return own;
    }

    std::vector<std::uint8_t> BackBuffer() const {
        std::vector<std::uint8_t> out(std::size_t(1024) * 576 * 4);
        EXPECT_TRUE(graphics->device->ReadBackBuffer(0, 0, 1024, 576, out.data(), 1024 * 4));
        return out;
    }
};

// Pixels of the two pictures that differ, with the first few named.
::testing::AssertionResult SamePicture(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size()) return ::testing::AssertionFailure() << "sizes differ";
    int differing = 0;
    std::string first;
    for (std::size_t i = 0; i < a.size(); i += 4) {
        if (std::equal(&a[i], &a[i] + 4, &b[i])) continue;
        if (++differing <= 5) {
            first += " (" + std::to_string(i / 4 % 1024) + "," + std::to_string(i / 4 / 1024) + ")";
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ, first at" << first;
}

// The texels of a letter's slot ring (kGutter wide around its rectangle) in its page.
bool GutterIsClear(const Letter& letter) {
    const Drawing::Texture& page = *letter.board->texture;
    const std::vector<std::uint8_t> texels = page.texture->ReadTexels();
    const auto& corner = letter.board->vertex->vertices[2];  // top-left
    const int x0 = static_cast<int>(std::lround(corner.u * page.width));
    const int y0 = static_cast<int>(std::lround(corner.v * page.height));
    const int w = letter.GetWidth(), h = letter.board->vertex->height, g = LetterAtlas::kGutter;
    for (int y = y0 - g; y < y0 + h + g; ++y)
        for (int x = x0 - g; x < x0 + w + g; ++x) {
            if (x >= x0 && x < x0 + w && y >= y0 && y < y0 + h) continue;
            if (x < 0 || y < 0 || x >= page.width || y >= page.height) return false;  // no gutter at the edge
            if (texels[(std::size_t(y) * page.width + x) * 4 + 3] != 0) return false;
        }
    return true;
}

std::pair<float, float> SlotOf(const Letter& letter) {
    const auto& corner = letter.board->vertex->vertices[2];
    return {corner.u, corner.v};
}

}  // namespace

TEST_F(LetterAtlasTest, APageDrawsExactlyAsLettersWithTexturesOfTheirOwn) {
    struct Line {
        std::string text, key;
        std::uint32_t colour;
        bool shadow;
        std::uint8_t alpha;
        int x, y;
    };
    const Line lines[] = {
        {"港の灯りが揺れている。「今夜も来たの？」", "メイリオ22", 0xFFFFFF, true, 255, 40, 30},
        {"ABC the night market, 夜市", "メイリオ22白", 0xFFCC00, false, 128, 40, 90},
        {"みなと　よいち　かんばん", "メイリオ12", 0xFFFFFF, true, 200, 40, 140},  // the ruby size
        {"港港港灯灯", "ＭＳ ゴシック18", 0x80FF80, true, 255, 40, 170},        // repeats share a slot
    };
    std::vector<std::unique_ptr<Text>> texts;
    for (const Line& line : lines) {
        auto text = std::make_unique<Text>();
        text->x = line.x;
        text->y = line.y;
        text->SetText(line.text, line.key, line.colour, line.shadow);
        text->SetAlpha(line.alpha);
        texts.push_back(std::move(text));
    }
    // A line still fading in, letter by letter.
    auto fading = std::make_unique<Text>();
    fading->x = 40;
    fading->y = 220;
    const char* const revealing[] = {"一", "二", "三", "四", "五", "六"};
    for (const char* c : revealing) fading->AppendLetter(c, "メイリオ22", 0xFFFFFF);
    for (std::size_t i = 0; i < fading->letters.size(); ++i) {
        fading->letters[i]->SetAlpha(static_cast<std::uint8_t>(std::min<std::size_t>(255, i * 51)));
    }
    // Scaled and turned under a parent transform: point sampling must find no neighbour's texels.
    auto scaled = std::make_unique<Text>();
    scaled->SetText("■□●◆あ", "メイリオ22", 0xFFFFFF, true);
    Drawing::Matrix parent, step;
    parent *= *Drawing::MatrixScaling(&step, 2.7f, 2.7f, 1.0f);
    parent *= *Drawing::MatrixRotationZ(&step, 0.05f);
    parent *= *Drawing::MatrixTranslation(&step, 60.0f, 300.0f, 0.0f);

    // Every line of one size and face draws from one page.
    for (const auto& text : texts) {
        for (Letter* letter : text->letters) EXPECT_EQ(letter->board->texture, text->letters[0]->board->texture);
    }
    EXPECT_EQ(SlotOf(*texts[3]->letters[0]), SlotOf(*texts[3]->letters[2]));
    EXPECT_NE(SlotOf(*texts[3]->letters[0]), SlotOf(*texts[3]->letters[3]));

    BeginFrame(0x204060);
    for (const auto& text : texts) text->Draw(nullptr);
    fading->Draw(nullptr);
    scaled->Draw(&parent);
    EndFrame();
    const std::vector<std::uint8_t> shared = BackBuffer();

    // The same letters, each from a texture of its own, placed as the letters place themselves.
    auto drawOwn = [&](const Text& text, const std::string& key, const std::vector<std::string>& chars,
                       const Drawing::Matrix* under) {
        for (std::size_t i = 0; i < text.letters.size(); ++i) {
            const Letter& letter = *text.letters[i];
            Drawing::TextureBoard* own = OwnBoard(letter, key, chars[i]);
            Drawing::Matrix world;
            Drawing::MatrixTranslation(&world, float(text.x + letter.x), float(text.y + letter.y), 0.0f);
            if (under) world = world * *under;
            own->Draw(&world);
        }
    };
    auto characters = [](const std::string& s) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < s.size();) {
            const std::size_t n = (static_cast<unsigned char>(s[i]) >= 0x81 && static_cast<unsigned char>(s[i]) <= 0x9F) ||
                                          static_cast<unsigned char>(s[i]) >= 0xE0
                                      ? 2
                                      : 1;
            out.push_back(s.substr(i, n));
            i += n;
        }
        return out;
    };
    BeginFrame(0x204060);
    for (std::size_t i = 0; i < texts.size(); ++i) drawOwn(*texts[i], lines[i].key, characters(lines[i].text), nullptr);
    drawOwn(*fading, "メイリオ22", std::vector<std::string>(std::begin(revealing), std::end(revealing)), nullptr);
    drawOwn(*scaled, "メイリオ22", characters("■□●◆あ"), &parent);
    EndFrame();
    EXPECT_TRUE(SamePicture(shared, BackBuffer()));
}

TEST_F(LetterAtlasTest, FullPagesSpillAndNothingShownIsFreedOrOverwritten) {
    LetterAtlas& atlas = LetterAtlas::Instance();
    // Large letters fill a page quickly; every level-1 kanji here has the same cell.
    std::vector<std::string> chars;
    for (int trail = 0x9F; trail <= 0xFC; ++trail) chars.push_back({'\x88', static_cast<char>(trail)});
    const std::string key = "メイリオ99";
    std::vector<std::unique_ptr<Letter>> letters;
    std::size_t next = 0;
    auto make = [&] {
        auto letter = std::make_unique<Letter>();
        letter->Create(key, chars.at(next++), 0xFFFFFF);
        letters.push_back(std::move(letter));
        return letters.back().get();
    };
    make();
    const std::weak_ptr<Drawing::Texture> watched = letters[0]->board->texture;
    const Drawing::Texture* first = letters[0]->board->texture.get();
    while (atlas.PageCount() < 2) make();
    const std::size_t perPage = letters.size() - 1;
    ASSERT_GE(perPage, 2u);
    for (std::size_t i = 0; i < perPage; ++i) EXPECT_EQ(letters[i]->board->texture.get(), first);
    EXPECT_NE(letters.back()->board->texture.get(), first);
    for (std::size_t i = 0; i < letters.size(); ++i) {
        EXPECT_EQ(letters[i]->ReadTexels(), OwnPicture(*letters[i], key, chars[i])) << i;
        EXPECT_TRUE(GutterIsClear(*letters[i])) << i;
    }

    // A letter made again while its picture is kept finds it drawn.
    const auto kept = SlotOf(*letters[1]);
    letters[1] = std::make_unique<Letter>();
    letters[1]->Create(key, chars[1], 0x00FF00);
    EXPECT_EQ(SlotOf(*letters[1]), kept);
    EXPECT_EQ(letters[1]->board->texture.get(), first);

    // A deleted letter's slot is reused only once the pages are full, and then cleared first;
    // the letters still shown keep their pictures.
    const auto freed = SlotOf(*letters[1]);
    letters[1].reset();
    while (atlas.PageCount() < 3) {
        Letter* made = make();
        if (made->board->texture.get() != first) continue;
        EXPECT_EQ(SlotOf(*made), freed);
        EXPECT_EQ(made->ReadTexels(), OwnPicture(*made, key, chars[next - 1]));
        break;
    }
    EXPECT_EQ(atlas.PageCount(), 2u) << "the freed slot was not reused";
    EXPECT_EQ(letters[0]->ReadTexels(), OwnPicture(*letters[0], key, chars[0]));
    EXPECT_EQ(letters[2]->ReadTexels(), OwnPicture(*letters[2], key, chars[2]));

    // A page no letter shows is freed at once.
    for (auto& letter : letters) {
        if (letter && letter->board->texture.get() == first) letter.reset();
    }
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(atlas.PageCount(), 1u);
    letters.clear();
    EXPECT_EQ(atlas.PageCount(), 0u);
}

TEST_F(LetterAtlasTest, LettersDrawnInARowFromOnePageAreOneDrawCall) {
    // A line is one draw call whatever its letters' alphas; lines drawn one after another add a
    // call only for a page they do not share.
    Text first, second, ruby;
    first.SetText("港の灯りが揺れている。「今夜も来たの？」", "メイリオ22", 0xFFFFFF, true);
    second.y = 40;
    second.SetText("ABC the night market, 夜市", "メイリオ22", 0xFFCC00, true);
    ruby.y = 80;
    ruby.SetText("みなと　よいち", "メイリオ12", 0xFFFFFF, true);
    for (std::size_t i = 0; i < first.letters.size(); ++i) {
        first.letters[i]->SetAlpha(static_cast<std::uint8_t>(255 - i * 10));
    }
    BeginFrame(0x204060);
    first.Draw(nullptr);
    EndFrame();
    EXPECT_EQ(graphics->device->LastFrameStatistics().drawCalls, 1);
    EXPECT_EQ(graphics->device->LastFrameStatistics().quads, static_cast<int>(first.letters.size()));

    std::vector<const void*> pages;
    int letters = 0;
    for (const Text* text : {&first, &second, &ruby}) {
        for (const Letter* letter : text->letters) {
            ++letters;
            const void* page = letter->board->texture.get();
            if (pages.empty() || pages.back() != page) pages.push_back(page);
        }
    }
    BeginFrame(0x204061);  // another clear colour: the whole frame is drawn again
    first.Draw(nullptr);
    second.Draw(nullptr);
    ruby.Draw(nullptr);
    EndFrame();
    EXPECT_EQ(graphics->device->LastFrameStatistics().drawCalls, static_cast<int>(pages.size()));
    EXPECT_EQ(graphics->device->LastFrameStatistics().quads, letters);
}
