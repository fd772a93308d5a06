// The text and text-box commands through a real conductor: script snippets run against the
// recording boxes of the conductor fixture, checked on the letters (their text, colour, size and
// place), the rubies, the glossary links, the speaker line, the phone page and the window
// requests; and each command on its own under the play modes that stop it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "conductor/ConductorFixture.h"
#include "conductor/ScenarioExecutor.h"
#include "constants/TextBoxFonts.h"
#include "drawing/TextureBoard.h"
#include "parts/Boards.h"
#include "parts/Letter.h"
#include "platform/mbcs.h"
#include "scenario/Element.h"
#include "scenes/GameStateWiring.h"
#include "tips/TipsManager.h"

namespace conductortest {
namespace {

using Scenario::ScenarioScreen;

// The colour a letter is drawn in (0xRRGGBB); -1 without a board.
long LetterColour(const Parts::Letter* letter) {
    if (!letter->board || !letter->board->vertex) return -1;
    return static_cast<long>(static_cast<std::uint32_t>(letter->board->vertex->colour) & 0xFFFFFFu);
}

class TextCommands : public ConductorTest {
protected:
    void SetUp() override {
        ConductorTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        screen.dialogue.ForceWindowState(Parts::TextBox::Shown);
        screen.dialogue.SetNameFontKey(Constants::FONT_NAME);
        tip = Tips::TipsManager::Ids().front();
        systemVariables->Ints.AddInt(tip, 0);  // registered as start-up registers the glossary
    }

    // Runs a script from its start until the conductor waits (or the script has run out).
    int Run(const std::string& script) {
        Scripts({{"s", script}});
        conductor->Start("s");
        return RunOn();
    }
    int RunOn() {
        for (int i = 0; i < 6 && conductor->GetStateId() == Scenario::StatePlaying; ++i) Step();
        return conductor->GetStateId();
    }
    // One command on its own, as the executor calls it.
    int Exec(const std::string& keyword, const std::map<std::string, std::string>& attributes = {}) {
        Scenario::Element element(keyword);
        element.attributes = attributes;
        element.line = 7;
        return conductor->GetExecutor().Find(keyword)->Execute(&screen, &element);
    }

    Parts::TextBox& Box() { return screen.dialogue; }
    std::vector<long> Colours(const Parts::Text& text) {
        std::vector<long> out;
        for (const Parts::Letter* letter : text.letters) out.push_back(LetterColour(letter));
        return out;
    }
    std::vector<int> LinkedLetters() {
        std::vector<int> out;
        for (const auto& [index, link] : Box().GetWordLinks()) out.push_back(index);
        return out;
    }

    std::string tip;
};

TEST_F(TextCommands, LettersColoursFontsAndGlossaryWords) {
    struct Case {
        const char* what;
        std::string script;
        const char* text;            // the page text (a line of tags alone ends in no line break)
        std::vector<long> colours;   // of the letters, in order
        std::uint32_t boxColour;     // afterwards
        std::vector<int> linked;     // letter indices with a glossary link
    };
    const std::string t = "<tips name=\"" + Tips::TipsManager::Ids().front() + "\">";
    const Case cases[] = {
        {"a line feed moves the pen and writes no letter", "あい\nう", "あい<br>う<br>", {0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
         0xFFFFFF, {}},
        {"colour and its end", "<color value=\"ff0000\">あ</color>い", "あい<br>", {0xFF0000, 0xFFFFFF}, 0xFFFFFF, {}},
        {"colour stays to the end of the page", "<color value=\"00ff00\">あい", "あい<br>", {0x00FF00, 0x00FF00}, 0x00FF00, {}},
        {"white space before the digits", "<color value=\" 0000ff\">あ", "あ<br>", {0x0000FF}, 0x0000FF, {}},
        {"at most six digits", "<color value=\"0000ff7\">あ", "あ<br>", {0x0000FF}, 0x0000FF, {}},
        {"reading stops at a non-digit", "<color value=\"ffz\">", "", {}, 0xFF, {}},
        {"nothing readable is black", "<color value=\"zz\">", "", {}, 0, {}},
        {"a glossary word: link colour and a link per letter", "あ" + t + "いう</tips>え", "あいうえ<br>",
         {0xFFFFFF, 0xFFFF80, 0xFFFF80, 0xFFFFFF}, 0xFFFFFF, {1, 2}},
        {"the link colour over a set colour", "<color value=\"ff0000\">" + t + "あ</tips>い", "あい<br>", {0xFFFF80, 0xFF0000},
         0xFF0000, {0}},
        {"/tips alone does nothing", "</tips>あ", "あ<br>", {0xFFFFFF}, 0xFFFFFF, {}},
    };
    for (const Case& c : cases) {
        Box().ClearMessage();
        Box().SetColor(0xFFFFFF);
        Box().SetWordId(std::string());
        EXPECT_EQ(Run(c.script + "\n"), Scenario::StatePlaying) << c.what;
        EXPECT_EQ(Box().GetMessage().text, c.text) << c.what;
        EXPECT_EQ(Colours(Box().GetMessage()), c.colours) << c.what;
        EXPECT_EQ(Box().GetColor(), c.boxColour) << c.what;
        EXPECT_EQ(LinkedLetters(), c.linked) << c.what;
        EXPECT_TRUE(Box().GetWordId().empty()) << c.what;
    }
    // Empty attributes change nothing (the script cannot write them: an empty value is text).
    Box().ClearMessage();
    Box().SetColor(0x123456);
    Box().SetFontKey("メイリオ12");
    Exec("color", {{"value", ""}});
    Exec("font", {{"name", ""}});
    Exec("tips", {{"name", ""}});
    Exec("ruby", {{"value", ""}});
    Exec("letter", {{"value", ""}});
    Exec("letter");
    EXPECT_EQ(Box().GetColor(), 0x123456u);
    EXPECT_EQ(Box().GetFontKey(), "メイリオ12");
    EXPECT_TRUE(Box().GetWordId().empty());
    EXPECT_TRUE(Box().GetRubies().empty());
    EXPECT_EQ(Box().LetterCount(), 0);
}

TEST_F(TextCommands, AGlossaryLinkCoversItsLetterAndTheWordBecomesKnown) {
    systemVariables->SetSystemInt(tip, 0);
    Box().GetMessageForTest().x = 100;
    Box().GetMessageForTest().y = 40;
    Run("あ<tips name=\"" + tip + "\">い\n");
    EXPECT_EQ(systemVariables->GetSystemInt(tip), 1);
    EXPECT_EQ(Box().GetWordId(), tip);  // open until "/tips": the next page's letters would link too
    ASSERT_EQ(Box().GetWordLinks().count(1), 1u);
    const Parts::TextBox::WordLink& link = Box().GetWordLinks().at(1);
    const Parts::Letter* letter = Box().GetMessage().letters[1];
    EXPECT_EQ(link.wordId, tip);
    EXPECT_EQ(link.left, 100 + letter->x);
    EXPECT_EQ(link.top, 40 + letter->y);
    EXPECT_EQ(link.right, 100 + letter->x + Control::Boards::Width(letter->board.get()));
    EXPECT_EQ(link.bottom, 40 + letter->y + Control::Boards::Height(letter->board.get()));
}

TEST_F(TextCommands, AFontHoldsUntilItsEndAndTheEndIsTheMessageFontInEveryBox) {
    Run("あ<font name=\"メイリオ12\">あ</font>あ\n");
    const auto& letters = Box().GetMessage().letters;
    ASSERT_EQ(letters.size(), 3u);
    EXPECT_LT(letters[1]->GetWidth(), letters[0]->GetWidth());
    EXPECT_EQ(letters[2]->GetWidth(), letters[0]->GetWidth());
    EXPECT_EQ(Box().GetFontKey(), Constants::FONT_MESSAGE);

    screen.SetActiveTextBoxKind(ScenarioScreen::PhoneBox);
    EXPECT_EQ(Exec("font", {{"name", ""}}), Scenario::StatePlaying);
    EXPECT_EQ(screen.phone.GetFontKey(), "ＭＳ ゴシック18");
    Exec("/font");
    EXPECT_EQ(screen.phone.GetFontKey(), Constants::FONT_MESSAGE);
}

TEST_F(TextCommands, ARubyIsCentredOverItsBaseEightPixelsAboveTheLine) {
    Box().GetMessageForTest().x = 100;
    Box().GetMessageForTest().y = 40;
    Run("あ\nい<ruby value=\"よみ\">読字</ruby>う\n");
    ASSERT_EQ(Box().GetRubies().size(), 1u);
    const Parts::TextBox::Ruby& ruby = *Box().GetRubies().front();
    EXPECT_EQ(ruby.rubyChars, (std::vector<std::string>{"よ", "み"}));
    EXPECT_TRUE(ruby.baseChars.empty());
    EXPECT_EQ(ruby.baseIndex, 2);
    EXPECT_EQ(ruby.placed, 1);
    EXPECT_EQ(Box().GetMessage().text, "あ<br>い読字う<br>");
    const auto& letters = Box().GetMessage().letters;
    ASSERT_EQ(letters.size(), 5u);
    ASSERT_TRUE(ruby.rubyText);
    const Parts::Text& reading = *ruby.rubyText;
    ASSERT_EQ(reading.letters.size(), 2u);
    EXPECT_LT(reading.letters[0]->GetWidth(), letters[2]->GetWidth());  // the small font
    // The base runs from the pen before its first letter to the pen after its last.
    const int before = letters[2]->x, after = letters[4]->x;
    EXPECT_EQ(reading.x, 100 + before + (after - before - reading.penX) / 2);
    EXPECT_EQ(reading.y, 40 + 30 - 8);
    EXPECT_EQ(letters[2]->y, 30);
    EXPECT_EQ(Colours(reading), (std::vector<long>{0xFFFFFF, 0xFFFFFF}));
}

TEST_F(TextCommands, RubyFaults) {
    // A glossary word over a ruby: the base letters are linked when "/ruby" writes them, and no
    // letter before the group is linked while it is open.
    Run("あ<tips name=\"" + tip + "\"><ruby value=\"よ\">字字</ruby>い</tips>う\n");
    EXPECT_EQ(LinkedLetters(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Colours(Box().GetMessage()), (std::vector<long>{0xFFFFFF, 0xFFFF80, 0xFFFF80, 0xFFFF80, 0xFFFFFF}));
    const Parts::Letter* base = Box().GetMessage().letters[1];
    EXPECT_EQ(Box().GetWordLinks().at(1).left, base->x);

    // A second "/ruby" lays no second reading and leaves the first as it stands.
    Box().ClearMessage();
    Run("あ<ruby value=\"よ\">字</ruby>\n");
    const Parts::Text* reading = Box().GetRubies().back()->rubyText.get();
    const int x = reading->x;
    EXPECT_EQ(Exec("/ruby"), Scenario::StatePlaying);
    ASSERT_EQ(Box().GetRubies().size(), 1u);
    ASSERT_EQ(Box().GetRubies().back()->rubyText.get(), reading);
    EXPECT_EQ(reading->x, x);
    EXPECT_EQ(reading->letters.size(), 1u);

    // A ruby left open when the page was cleared: its letters write nothing, "/ruby" only closes.
    Exec("ruby", {{"value", "よ"}});
    Box().ClearMessage();
    EXPECT_EQ(Box().GetRubyOpen(), 1);
    Exec("letter", {{"value", "字"}});
    EXPECT_EQ(Box().LetterCount(), 0);
    Exec("/ruby");
    EXPECT_EQ(Box().GetRubyOpen(), 0);
    EXPECT_TRUE(Box().GetRubies().empty());
    Exec("letter", {{"value", "字"}});
    EXPECT_EQ(Box().LetterCount(), 1);
}

TEST_F(TextCommands, SpeakerLines) {
    variables->SetString("名前", "花子");
    Run("＠%name%\nあ\n＠太郎\nい\n");
    EXPECT_EQ(screen.dialogue.GetSpeakerName().text, "太郎");  // the text is the last name set
    ASSERT_EQ(screen.dialogue.GetSpeakerName().letters.size(), 4u);  // but both names stand in the line
    EXPECT_LT(screen.dialogue.GetSpeakerName().letters[1]->x, screen.dialogue.GetSpeakerName().letters[2]->x);
    EXPECT_EQ(screen.dialogue.GetNameIsPlaceholder(), 0);
    EXPECT_EQ(screen.dialogue.GetScriptLine(), 2);
    EXPECT_EQ(variables->CurrentLine, 2);
    EXPECT_TRUE(screen.dialogue.requests.empty());  // shown already
    EXPECT_EQ(Colours(screen.dialogue.GetSpeakerName()).front(), 0xFFFFFF);

    screen.dialogue.ClearMessage();
    EXPECT_TRUE(screen.dialogue.GetSpeakerName().letters.empty());
    Run("＠%name%さん\n");
    EXPECT_EQ(screen.dialogue.GetSpeakerName().text, "花子さん");
    EXPECT_EQ(screen.dialogue.GetNameIsPlaceholder(), 1);

    // A speaker brings the dialogue box back: from another box, or when it is going or gone.
    struct Case {
        int kind;
        int windowState;
        std::vector<int> requests;
    };
    const Case cases[] = {{ScenarioScreen::MonologueBox, Parts::TextBox::Shown, {1}},
                          {ScenarioScreen::NoBox, Parts::TextBox::Hidden, {1}},
                          {ScenarioScreen::DialogueBox, Parts::TextBox::GoingOut, {1}},
                          {ScenarioScreen::DialogueBox, Parts::TextBox::Hidden, {1}},
                          {ScenarioScreen::DialogueBox, Parts::TextBox::ComingIn, {}}};
    for (const Case& c : cases) {
        screen.SetActiveTextBoxKind(c.kind);
        screen.dialogue.ForceWindowState(c.windowState);
        screen.dialogue.requests.clear();
        EXPECT_EQ(Exec("name", {{"value", "甲"}}), Scenario::StatePlaying);
        EXPECT_EQ(screen.GetActiveTextBoxKind(), ScenarioScreen::DialogueBox);
        EXPECT_EQ(screen.dialogue.requests, c.requests) << c.kind << " " << c.windowState;
    }
}

TEST_F(TextCommands, MonologueAndPhonePages) {
    // The monologue box comes in, the conductor waits on it, the dialogue box is left alone.
    EXPECT_EQ(Run("<monologue>\nあ<pb>\n</monologue>\n"), Scenario::StateTextBoxWait);
    EXPECT_EQ(screen.GetActiveTextBoxKind(), ScenarioScreen::MonologueBox);
    EXPECT_EQ(screen.monologue.requests, (std::vector<int>{1}));
    EXPECT_EQ(screen.dialogue.hiddenNow, 0);
    screen.monologue.ForceWindowState(Parts::TextBox::Shown);
    StepWhile(Scenario::StateTextBoxWait, 3);
    EXPECT_EQ(RunOn(), Scenario::StateTextWait);
    EXPECT_EQ(screen.monologue.GetMessage().text, "あ");
    EXPECT_EQ(screen.monologue.logged, 1);

    // The phone page: the dialogue box goes at once, the title and sender lines are grey.
    screen.SetActiveTextBoxKind(ScenarioScreen::DialogueBox);
    EXPECT_EQ(Run("\n<mobilephone title=\"件名\" from=\"差出人\">\n本文<pb>\n</mobilephone>\n"), Scenario::StateTextBoxWait);
    EXPECT_EQ(screen.dialogue.hiddenNow, 1);
    EXPECT_EQ(screen.GetActiveTextBoxKind(), ScenarioScreen::PhoneBox);
    EXPECT_EQ(screen.phone.GetTitleText().text, "件名");
    EXPECT_EQ(screen.phone.GetFromText().text, "差出人");
    EXPECT_EQ(Colours(screen.phone.GetTitleText()), (std::vector<long>{0xCCCCCC, 0xCCCCCC}));
    EXPECT_EQ(screen.phone.GetFromText().letters.size(), 3u);
    EXPECT_EQ(screen.phone.GetScriptLine(), 1);
    EXPECT_EQ(variables->CurrentLine, 1);
    EXPECT_EQ(screen.phone.requests, (std::vector<int>{1}));
    screen.phone.ForceWindowState(Parts::TextBox::Shown);
    StepWhile(Scenario::StateTextBoxWait, 3);
    EXPECT_EQ(RunOn(), Scenario::StateTextWait);
    EXPECT_EQ(screen.phone.GetMessage().text, "本文");
    ASSERT_EQ(screen.phone.LetterCount(), 2);
    EXPECT_EQ(screen.phone.GetMessage().letters[0]->GetWidth(), [&] {
        Parts::Letter probe;
        probe.Create(screen.phone.GetFontKey(), "本", 0xFFFFFF);
        return probe.GetWidth();
    }());
    // A second phone page replaces the lines rather than adding to them.
    Exec("mobilephone", {{"title", "次"}, {"from", "人"}});
    EXPECT_EQ(screen.phone.GetTitleText().letters.size(), 1u);
    EXPECT_EQ(screen.phone.GetFromText().text, "人");
    // The end of the page sends the active box out.
    screen.phone.requests.clear();
    EXPECT_EQ(Exec("/mobilephone"), Scenario::StateTextBoxWait);
    EXPECT_EQ(screen.phone.requests, (std::vector<int>{2}));
    EXPECT_EQ(screen.GetActiveTextBoxKind(), ScenarioScreen::PhoneBox);

    // Without a sender (or a title) nothing happens; without a box the end does nothing.
    screen.SetActiveTextBoxKind(ScenarioScreen::DialogueBox);
    screen.dialogue.hiddenNow = 0;
    EXPECT_EQ(Exec("mobilephone", {{"title", "件名"}}), Scenario::StatePlaying);
    EXPECT_EQ(Exec("mobilephone", {{"from", "差出人"}}), Scenario::StatePlaying);
    EXPECT_EQ(screen.dialogue.hiddenNow, 0);
    EXPECT_EQ(screen.GetActiveTextBoxKind(), ScenarioScreen::DialogueBox);
    screen.SetActiveTextBoxKind(ScenarioScreen::NoBox);
    EXPECT_EQ(Exec("/monologue"), Scenario::StatePlaying);
}

TEST_F(TextCommands, TheTextBoxCommand) {
    struct Case {
        const char* what;
        int kind;
        int state;  // of the active box (the dialogue box for a show)
        const char* visible;
        int result;
        int kindAfter;
        int stateAfter;
        std::vector<int> requests;  // of the active box before the command
        int hiddenNow;
        int hiddenByCommand;
    };
    using B = Parts::TextBox;
    const Case cases[] = {
        {"no active box", ScenarioScreen::NoBox, B::Hidden, "on", 1, ScenarioScreen::NoBox, B::Hidden, {}, 0, 0},
        {"show a hidden box", ScenarioScreen::DialogueBox, B::Hidden, "on", 6, 1, B::ComingIn, {1}, 0, 0},
        {"show a box going out", ScenarioScreen::DialogueBox, B::GoingOut, "", 6, 1, B::ComingIn, {1}, 0, 0},
        {"show a shown box", ScenarioScreen::DialogueBox, B::Shown, "on", 1, 1, B::Shown, {}, 0, 0},
        {"show from the monologue box", ScenarioScreen::MonologueBox, B::Hidden, "yes", 6, 1, B::ComingIn, {}, 0, 0},
        {"hide a shown box", ScenarioScreen::DialogueBox, B::Shown, "off", 6, 1, B::GoingOut, {2}, 0, 1},
        {"hide a box coming in", ScenarioScreen::DialogueBox, B::ComingIn, "off", 6, 1, B::GoingOut, {2}, 0, 1},
        {"hide a hidden box", ScenarioScreen::DialogueBox, B::Hidden, "off", 1, 1, B::Hidden, {}, 0, 0},
        {"hide a box going out", ScenarioScreen::DialogueBox, B::GoingOut, "off", 1, 1, B::GoingOut, {}, 0, 0},
        {"hide a suspended box", ScenarioScreen::DialogueBox, B::Suspended, "off", 1, 1, B::Suspended, {}, 1, 0},
        {"hide the monologue box", ScenarioScreen::MonologueBox, B::Shown, "off", 6, 2, B::GoingOut, {2}, 0, 1},
    };
    for (const Case& c : cases) {
        screen.SetActiveTextBoxKind(c.kind);
        for (auto* box : std::initializer_list<Parts::TextBox*>{&screen.dialogue, &screen.monologue})
            box->ForceWindowState(c.state);
        screen.dialogue.requests.clear();
        screen.monologue.requests.clear();
        screen.dialogue.hiddenNow = screen.monologue.hiddenNow = 0;
        screen.dialogue.SetHiddenByCommand(0);
        Parts::TextBox* active = screen.GetActiveTextBox();
        const std::vector<int>* requests =
            c.kind == ScenarioScreen::MonologueBox ? &screen.monologue.requests : &screen.dialogue.requests;
        const int* hidden = c.kind == ScenarioScreen::MonologueBox ? &screen.monologue.hiddenNow : &screen.dialogue.hiddenNow;
        std::map<std::string, std::string> attributes;
        if (*c.visible) attributes["visible"] = c.visible;
        EXPECT_EQ(Exec("textbox", attributes), c.result) << c.what;
        EXPECT_EQ(screen.GetActiveTextBoxKind(), c.kindAfter) << c.what;
        const Parts::TextBox* checked = std::string(c.visible) == "off" ? active : &screen.dialogue;
        if (checked) {
            EXPECT_EQ(checked->GetWindowState(), c.stateAfter) << c.what;
        }
        EXPECT_EQ(*requests, c.requests) << c.what;
        EXPECT_EQ(*hidden, c.hiddenNow) << c.what;
        EXPECT_EQ(screen.dialogue.GetHiddenByCommand(), c.hiddenByCommand) << c.what;
    }
}

// In jump mode the page commands leave the boxes alone and "pb" does not wait; the closing
// commands still act. Inside a choice-item block letters are written but colours are not set,
// and only there does "textbox" act in jump mode.
TEST_F(TextCommands, PlayModesThatStopTheCommands) {
    conductor->SetMode(Scenario::ModeJump);
    variables->SetString("名前", "花子");
    EXPECT_EQ(Run("＠太郎\n<font name=\"メイリオ12\"><color value=\"ff0000\"><tips name=\"" + tip +
                  "\"><ruby value=\"よ\">字</ruby>あ<pb>\n<monologue>\n</monologue>\n"
                  "<mobilephone title=\"t\" from=\"f\">\n</mobilephone>\n<textbox visible=\"off\">\nい<pb>\n"),
              Scenario::StatePlaying);
    EXPECT_FALSE(conductor->GetParser().IsLoaded());  // read to its end
    EXPECT_EQ(Box().LetterCount(), 0);
    EXPECT_TRUE(Box().GetRubies().empty());
    EXPECT_EQ(Box().GetRubyOpen(), 0);
    EXPECT_EQ(Box().GetFontKey(), Constants::FONT_MESSAGE);
    EXPECT_EQ(Box().GetColor(), 0xFFFFFFu);
    EXPECT_TRUE(Box().GetWordId().empty());
    EXPECT_TRUE(screen.dialogue.GetSpeakerName().letters.empty());
    EXPECT_EQ(screen.GetActiveTextBoxKind(), ScenarioScreen::DialogueBox);
    EXPECT_TRUE(screen.dialogue.requests.empty());
    EXPECT_TRUE(screen.monologue.requests.empty());
    EXPECT_TRUE(screen.phone.requests.empty());
    EXPECT_EQ(screen.dialogue.hiddenNow, 0);
    EXPECT_EQ(screen.dialogue.logged, 0);
    EXPECT_EQ(conductor->GetPagePending(), 0);

    Box().SetFontKey("メイリオ12");
    Box().SetColor(0x123456);
    Box().SetWordId(tip);
    Exec("/font");
    Exec("/color");
    Exec("/tips");
    EXPECT_EQ(Box().GetFontKey(), Constants::FONT_MESSAGE);
    EXPECT_EQ(Box().GetColor(), 0xFFFFFFu);
    EXPECT_TRUE(Box().GetWordId().empty());

    conductor->SetItemBlock(1);
    EXPECT_EQ(Exec("textbox", {{"visible", "off"}}), Scenario::StateTextBoxWait);
    EXPECT_EQ(screen.dialogue.requests, (std::vector<int>{2}));

    conductor->SetMode(Scenario::ModeNormal);
    EXPECT_EQ(Exec("textbox", {{"visible", "on"}}), Scenario::StatePlaying);  // the gate is shut
    Exec("color", {{"value", "ff0000"}});
    Exec("letter", {{"value", "あ"}});
    EXPECT_EQ(Box().GetColor(), 0xFFFFFFu);
    EXPECT_EQ(Colours(Box().GetMessage()), (std::vector<long>{0xFFFFFF}));
    EXPECT_EQ(Exec("pb"), Scenario::StateTextWait);
    EXPECT_EQ(screen.dialogue.logged, 1);

    // The commands that need a box leave everything alone without one; "pb" still waits.
    conductor->SetItemBlock(0);
    screen.SetActiveTextBoxKind(ScenarioScreen::NoBox);
    for (const char* keyword : {"font", "/font", "color", "/color", "ruby", "/ruby", "tips", "/tips", "letter"})
        EXPECT_EQ(Exec(keyword, {{"name", "x"}, {"value", "ff"}}), Scenario::StatePlaying) << keyword;
    conductor->SetPagePending(0);
    EXPECT_EQ(Exec("pb"), Scenario::StateTextWait);
    EXPECT_EQ(conductor->GetPagePending(), 1);
    EXPECT_EQ(Box().LetterCount(), 1);
    EXPECT_EQ(Box().GetColor(), 0xFFFFFFu);
    EXPECT_EQ(Box().GetFontKey(), Constants::FONT_MESSAGE);
}

// The demo's page of every text command runs through the conductor as a player would see it:
// each page in its box, with its speaker.
TEST_F(TextCommands, TheDemoScriptShowsEveryCommand) {
    std::vector<std::string> lines;
    {
        // The packed demo script of the game tree.
        files = std::make_unique<IO::FileManager>(*platform::mbcs::FromUtf8(std::string(HLC_GAME_DIR) + "/bin/HLC"));
        archives.reset();
        archives = std::make_unique<IO::PackedFileManager>();
        archives->Load(files->GetPath(IO::FolderKind::Resource));
        ASSERT_TRUE(Scenes::GameStateWiring::ReadScriptLines("demo_text", lines));
    }
    std::string script;
    for (const std::string& line : lines) script += line + "\n";
    variables->SetString("名前", "花子");
    screen.dialogue.ForceWindowState(Parts::TextBox::Hidden);
    Scripts({{"demo_text", script}});
    conductor->Start("demo_text");

    std::vector<std::string> pages;
    // The parser is the worker's while it reads ahead: the loop ends on the pages seen.
    for (int frame = 0; frame < 400 && pages.size() < 5; ++frame) {
        Step();
        if (conductor->GetStateId() == Scenario::StateTextBoxWait) {
            // Finish the slide or fade the box was asked for.
            for (auto* box : std::initializer_list<Parts::TextBox*>{&screen.dialogue, &screen.monologue, &screen.phone}) {
                if (box->GetWindowState() == Parts::TextBox::ComingIn) box->ForceWindowState(Parts::TextBox::Shown);
                if (box->GetWindowState() == Parts::TextBox::GoingOut) box->ForceWindowState(Parts::TextBox::Hidden);
            }
        } else if (conductor->GetStateId() == Scenario::StateTextWait) {
            Parts::TextBox* box = screen.GetActiveTextBox();
            ASSERT_NE(box, nullptr);
            std::string page = std::to_string(screen.GetActiveTextBoxKind()) + ":";
            if (box == &screen.dialogue) page += screen.dialogue.GetSpeakerName().text + ":";
            if (box == &screen.phone) page += screen.phone.GetTitleText().text + "/" + screen.phone.GetFromText().text + ":";
            pages.push_back(page + box->GetMessage().text);
            box->RevealAll();
            Click();
            Step();
        }
    }
    EXPECT_EQ(pages, (std::vector<std::string>{
                         "1:花子:おはよう。赤い字と小さい字です。<br>",
                         "1:ルペト:藍色の海に漁火が揺れている。<br>",
                         "2:静かな朝だった。<br>",
                         "3:今夜の宵市/ルペト:灯り舟が出るって。<br>",
                         "1:ルペト:また明日。<br>",
                     }));
    EXPECT_EQ(screen.dialogue.requests, (std::vector<int>{1, 2, 1, 1}));
    EXPECT_EQ(screen.dialogue.hiddenNow, 1);  // by the phone page
    EXPECT_EQ(screen.monologue.requests, (std::vector<int>{1, 2}));
    EXPECT_EQ(screen.phone.requests, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace conductortest
