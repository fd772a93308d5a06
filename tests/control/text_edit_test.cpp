#include <gtest/gtest.h>

#include "app/CMainFrame.h"
#include "control/ControlFixture.h"
#include "control/ControlInput.h"
#include "control/TextEdit.h"
#include "input/IMEController.h"
#include "parts/BoardOps.h"
#include "platform/glyph.h"
#include "platform/ime.h"
#include "platform/mbcs.h"

using Control::TextEdit;

namespace {

struct Clicks : Control::QuarnControl::IControlListener {
    void OnControlEvent(Control::QuarnControl*, int event) override { events.push_back(event); }
    std::vector<int> events;
};

std::string Utf8(const std::string& cp932) { return *platform::mbcs::ToUtf8(cp932); }

class TextEditTest : public controltest::ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        if (IsSkipped()) return;
        platform::ime::Reset();
        frame = std::make_unique<CMainFrame>();
        field.SetPosition({400, 200});
        field.SetWidth(144);
        field.SetHeight(24);
        field.Load();
    }
    void TearDown() override {
        field.Unload();
        frame.reset();
        platform::ime::Reset();
        ControlTest::TearDown();
    }

    // The input method's translation of the window's text events, delivered through the main
    // frame's listeners as its pump delivers them.
    void Deliver(const std::vector<platform::ime::Message>& messages) {
        for (const platform::ime::Message& m : messages) frame->PreTranslateMessage({m.message, m.wParam, m.lParam});
    }
    void Type(const std::string& cp932) {
        platform::mbcs::ForEachChar(cp932, [&](std::size_t pos, std::size_t n) {
            Deliver(platform::ime::TextInput(Utf8(cp932.substr(pos, n))));
        });
    }
    void Backspace() { Deliver(platform::ime::ControlKey(8)); }
    void Compose(const std::string& cp932, int caret = 0, int selection = 0) {
        Deliver(platform::ime::Editing(Utf8(cp932), caret, selection));
    }
    void Commit(const std::string& cp932) { Deliver(platform::ime::TextInput(Utf8(cp932))); }
    // What the pump does once its queue is drained.
    void Drain() { Deliver(platform::ime::Flush()); }

    std::unique_ptr<CMainFrame> frame;
    TextEdit field;
};

}  // namespace

TEST(NameFilter, RefusedCharactersAndTheFiveCharacterLimit) {
    struct Case { std::string in, out; };
    const Case refuse[] = {
        {"a<b", "a・b"},
        {"＠/<>", "・・・・"},
        {"a\"b", "a\"b"},  // the double quote is kept
        {"＃＜＞／", "＃＜＞／"},  // full-width look-alikes are letters
        {"表ソ", "表ソ"},  // trail bytes 0x5C are not characters of their own
        {"abc", "abc"},
    };
    for (const Case& c : refuse) EXPECT_EQ(TextEdit::Refuse(c.in), c.out) << c.in;
    const Case limit[] = {
        {"abcde", "abcde"},
        {"abcdef", "abcde"},
        {"ああああああ", "あああああ"},
        {"ab", "ab"},
        {"abcd\x83", "abcd\x83"},
        {"abcde\x83", "abcde"},
        {"ああああ\x83", "ああああ\x83"},  // nine bytes, five characters
        {"aあbいcう", "aあbいc"},
    };
    for (const Case& c : limit) EXPECT_EQ(TextEdit::Limit(c.in), c.out) << c.in;
}

TEST_F(TextEditTest, TypedCharactersAreFilteredAndLimited) {
    ASSERT_TRUE(field.IsLoaded());
    EXPECT_EQ(frame->CountListeners(App::WM_CHAR), 1u);
    Type("a<b");
    EXPECT_EQ(field.GetText().text, "a・b");
    EXPECT_EQ(field.GetText().letters.size(), 3u);
    Type(" ");  // not printable in this sense
    Type("cdef");
    EXPECT_EQ(field.GetText().text, "a・bcd");
    Backspace();
    Backspace();
    Backspace();
    EXPECT_EQ(field.GetText().text, "a・");
    Backspace();
    EXPECT_EQ(field.GetText().text, "a");  // both bytes of the double-byte character
    // A character without a scan code was not typed.
    frame->PreTranslateMessage({App::WM_CHAR, 'z', 0});
    EXPECT_EQ(field.GetText().text, "a");
    field.SetActive(0);
    Type("q");
    EXPECT_EQ(field.GetText().text, "a");
}

TEST_F(TextEditTest, CompositionIsShownAtTheCaretAndTheCommitAppended) {
    Type("abcd");
    Compose("かんじ", 0, 3);
    EXPECT_EQ(field.GetImeController().composing, 1);
    // While composing, characters reach the field only through the end of the composition.
    frame->PreTranslateMessage({App::WM_CHAR, 'x', 0x390001});
    EXPECT_EQ(field.GetText().text, "abcd");
    // The composition picture: black text on a transparent background.
    const std::vector<std::uint8_t> texels = field.GetCompositionImage()->texture->texture->ReadTexels();
    int opaque = 0, clear = 0;
    for (std::size_t i = 0; i < texels.size(); i += 4) (texels[i + 3] == 255 ? opaque : clear) += 1;
    EXPECT_GT(opaque, 20);
    EXPECT_GT(clear, 10000);
    field.Draw();
    EXPECT_EQ(field.GetCompositionImage()->x, 400 + field.GetText().penX + 4);
    EXPECT_EQ(field.GetCaret()->x, 400 + field.GetText().penX + 6);
    EXPECT_EQ(field.GetCaret()->y, 204);

    // Three characters appended to four: only the first of them stays.
    Compose("漢字列", 0, 3);
    Compose("", 0, 0);
    Commit("漢字列");
    EXPECT_EQ(field.GetImeController().composing, 0);
    EXPECT_EQ(field.GetText().text, "abcd漢");
    EXPECT_EQ(field.GetImeController().compositionText, "");
    Drain();
    EXPECT_EQ(field.GetText().text, "abcd漢");
}

TEST_F(TextEditTest, ACancelledCompositionAppendsNothing) {
    Compose("かな");
    Compose("");
    Drain();
    EXPECT_EQ(field.GetImeController().composing, 0);
    EXPECT_EQ(field.GetText().text, "");
    // Committed text without a composition shown (a direct full-width character) is appended.
    Commit("Ａ");
    EXPECT_EQ(field.GetText().text, "Ａ");
}

TEST_F(TextEditTest, TwoFieldsHearEverythingOnlyTheActiveOneChanges) {
    TextEdit other;
    other.SetPosition({400, 240});
    other.SetWidth(144);
    other.SetHeight(24);
    other.Load();
    other.SetActive(0);
    EXPECT_EQ(frame->CountListeners(App::WM_IME_COMPOSITION), 2u);
    Type("ab");
    Compose("な");
    Commit("名");
    EXPECT_EQ(field.GetText().text, "ab名");
    EXPECT_EQ(other.GetText().text, "");
    EXPECT_EQ(other.GetImeController().composing, 0);
    other.Unload();
    EXPECT_EQ(frame->CountListeners(App::WM_CHAR), 1u);
    other.Unload();
}

TEST_F(TextEditTest, PointerCaretAndClicks) {
    Clicks clicks;
    field.AddListener(&clicks);
    PointAt(410, 210);
    Frame([&] { field.Update(); });
    EXPECT_EQ(Cursor(), Control::ControlInput::CursorIBeam);
    EXPECT_EQ(field.GetText().x, 402);
    field.SetActive(0);
    Click();
    Frame([&] { field.Update(); });
    EXPECT_EQ(Cursor(), Control::ControlInput::CursorArrow);
    EXPECT_EQ(clicks.events, std::vector<int>{1});  // reported, but the field stays inactive
    EXPECT_EQ(field.GetActive(), 0);
    // An inactive field shows its characters without frame or caret.
    const Control::QuarnControl::Point placed = field.GetPosition();
    field.SetPosition({placed.x + 50, placed.y});
    const int frameX = field.GetFrameImage()->x;
    field.Draw();
    EXPECT_EQ(field.GetFrameImage()->x, frameX);
    field.SetPosition(placed);

    // The caret blinks: 500 ms on, 500 ms off.
    field.SetActive(1);
    std::vector<int> alphas;
    for (int i = 0; i < 70; ++i) {
        Frame([&] { field.Update(); });
        alphas.push_back(Parts::BoardOps::Alpha(field.GetCaret()));
    }
    int toggles = 0;
    for (std::size_t i = 1; i < alphas.size(); ++i) toggles += alphas[i] != alphas[i - 1];
    EXPECT_EQ(toggles, 2);  // 70 frames of 16 ms: toggled after 512 and 1024 ms
    // Frames cannot tell 500 from 510 ms: on the millisecond, the caret stays at 500 ms after its
    // last toggle and toggles at 501.
    const platform::clock::Millis toggled = field.GetCaretTime();
    const int before = Parts::BoardOps::Alpha(field.GetCaret());
    clock.Set(toggled + 500);
    Frame([&] { field.Update(); });
    EXPECT_EQ(Parts::BoardOps::Alpha(field.GetCaret()), before);
    clock.Set(toggled + 501);
    Frame([&] { field.Update(); });
    EXPECT_EQ(Parts::BoardOps::Alpha(field.GetCaret()), 255 - before);

    field.Unload();
    EXPECT_FALSE(field.IsLoaded());
    EXPECT_EQ(frame->CountListeners(App::WM_CHAR), 0u);
    EXPECT_FALSE(frame->HasListenerList(App::WM_IME_ENDCOMPOSITION));
}

TEST_F(TextEditTest, WithoutItsFrameImageTheFieldStaysUnloaded) {
    field.Unload();  // its frame would lend the new field its texture
    archives->CloseAll();
    TextEdit missing;
    missing.SetPosition({0, 0});
    missing.SetWidth(144);
    missing.SetHeight(24);
    missing.Load();
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_EQ(frame->CountListeners(App::WM_CHAR), 0u);
    frame->PreTranslateMessage({App::WM_CHAR, 'a', 0x1E0001});
    EXPECT_EQ(missing.GetText().text, "");
}

class ImeControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ime::Reset();
        controller.Open();
    }
    void TearDown() override { platform::ime::Reset(); }

    bool Red(int x, int y) const {
        const std::uint8_t* p = &controller.Picture()[(std::size_t(y) * Utility::IMEController::WIDTH + x) * 4];
        return p[2] == 255 && p[1] == 0 && p[0] == 0;
    }
    int RedCount() const {
        int n = 0;
        for (int y = 0; y < Utility::IMEController::HEIGHT; ++y)
            for (int x = 0; x < Utility::IMEController::WIDTH; ++x) n += Red(x, y);
        return n;
    }
    int Inked() const {
        int n = 0;
        for (std::size_t i = 0; i < controller.Picture().size(); i += 4) n += controller.Picture()[i] < 128;
        return n;
    }

    Utility::IMEController controller;
};

TEST_F(ImeControllerTest, TheTargetClauseIsUnderlinedFromTheWidthOfTheClausesBeforeIt) {
    const std::string kana = Utf8("かんじへん");
    platform::ime::Editing(kana, 0, 0);
    controller.DrawComposition();
    EXPECT_GT(Inked(), 30);
    EXPECT_EQ(RedCount(), 0);  // no target clause
    EXPECT_EQ(controller.GetCompositionText(), "かんじへん");

    // The second clause ("へん", from character 3) is the target.
    platform::ime::Editing(kana, 3, 2);
    controller.DrawComposition();
    const char* face = Utility::IMEController::FACE;
    const int px = Utility::IMEController::FONT_PIXELS;
    const int h = platform::glyph::MeasureTextPixels(face, px, "かんじへん").cy;
    const int x0 = platform::glyph::MeasureTextPixels(face, px, "かんじ").cx;
    const int w = platform::glyph::MeasureTextPixels(face, px, "へん").cx;
    EXPECT_EQ(RedCount(), w);
    EXPECT_FALSE(Red(x0 - 1, h));
    EXPECT_TRUE(Red(x0, h));
    EXPECT_TRUE(Red(x0 + w - 1, h));
    EXPECT_FALSE(Red(x0 + w, h));
}

TEST_F(ImeControllerTest, AfterACommitThePictureShowsTheResult) {
    platform::ime::Editing(Utf8("かな"), 0, 0);
    controller.DrawComposition();
    const std::vector<std::uint8_t> composing = controller.Picture();
    // The commit of a different text than the last composition shown.
    platform::ime::Editing("", 0, 0);
    std::vector<platform::ime::Message> ms = platform::ime::TextInput(Utf8("仮名"));
    ASSERT_EQ(ms.size(), 2u);
    controller.DrawComposition();
    EXPECT_NE(controller.Picture(), composing);
    EXPECT_GT(Inked(), 30);
    // The text taken at the end is the one committed, not the last composition shown.
    EXPECT_EQ(controller.GetCompositionText(), "仮名");
    // A composition emptied without a commit leaves nothing to take.
    platform::ime::Editing(Utf8("かな"), 0, 0);
    controller.DrawComposition();
    platform::ime::Editing("", 0, 0);
    platform::ime::Flush();
    controller.DrawComposition();
    EXPECT_EQ(controller.GetCompositionText(), "");
}

TEST_F(TextEditTest, TheCopyMakesPureWhiteTransparentAndEverythingElseOpaque) {
    Utility::IMEController& controller = field.GetImeControllerForTest();
    platform::ime::Editing(Utf8("あい"), 1, 1);
    controller.DrawComposition();
    controller.CopyToTexture(field.GetCompositionImageForTest());
    const std::vector<std::uint8_t> texels = field.GetCompositionImage()->texture->texture->ReadTexels();
    const std::vector<std::uint8_t>& picture = controller.Picture();
    ASSERT_EQ(texels.size(), picture.size());
    int white = 0, other = 0;
    for (std::size_t i = 0; i < picture.size(); i += 4) {
        const bool isWhite = picture[i] == 255 && picture[i + 1] == 255 && picture[i + 2] == 255;
        (isWhite ? white : other) += 1;
        ASSERT_EQ(texels[i + 3], isWhite ? 0 : 255) << i / 4;
        ASSERT_EQ(texels[i], picture[i]);
        ASSERT_EQ(texels[i + 2], picture[i + 2]);
    }
    EXPECT_GT(white, 10000);
    EXPECT_GT(other, 20);  // the anti-aliased grey and the red underline stay opaque
    controller.Close();
    EXPECT_TRUE(controller.Picture().empty());
    controller.DrawComposition();  // closed: nothing to draw into
}
