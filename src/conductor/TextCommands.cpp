/*
 * Carries out the script's text commands by changing the active text box and returning the state
 * the conductor takes next. Every Execute goes through Runs first, which gives nullptr when the
 * screen, conductor or element is null or the run test fails; the command then changes nothing and
 * the script plays on. Opening commands leave a font, colour, word id or open ruby in the box,
 * which later letters pick up until the closing command resets it. A page break hands over to the
 * text wait, and commands that slide a box hand over to the box wait, except a speaker line, which
 * lets the script go on.
 */
#include "conductor/TextCommands.h"

#include <cstdio>
#include <memory>
#include <string>

#include "conductor/RunTest.h"
#include "conductor/ScenarioConductor.h"
#include "conductor/ScenarioScreen.h"
#include "constants/TextBoxFonts.h"
#include "platform/clock.h"
#include "platform/mbcs.h"
#include "scenario/Element.h"
#include "scenario/ScenarioParser.h"
#include "textbox/DialogueTextBox.h"
#include "textbox/MobilePhoneTextBox.h"
#include "tips/TipsManager.h"
#include "variable/Preference.h"
#include "variable/VariableManager.h"

namespace Scenario {

namespace {

constexpr std::uint32_t WHITE = 0xFFFFFF;
// The phone box's title and sender lines: grey.
constexpr std::uint32_t PHONE_HEADER_COLOUR = 0xCCCCCC;
// A ruby's letters stand this far above the top of their base line.
constexpr int RUBY_RISE = 8;

// The conductor when the screen is the scenario screen and the command's run test passes.
ScenarioConductor* Runs(ScenarioScreen* screen, const Element* element, RunTest test) {
    if (!screen || !screen->conductor || !element) return nullptr;
    ScenarioConductor* c = screen->conductor;
    return Passes(test, c->mode, c->itemBlock, *element) ? c : nullptr;
}

void SetCurrentLine(int line) {
    if (auto* variables = Variable::VariableManager::GetInstance()) variables->CurrentLine = line;
}

}  // namespace

int LetterStrategy::Execute(ScenarioScreen* screen, Element* element) {
    if (!Runs(screen, element, RunTest::NotJumpWithAttributes)) return StatePlaying;
    const std::string value = element->GetAttribute("value");
    Parts::TextBox* box = screen->GetActiveTextBox();
    if (value.empty() || !box) return StatePlaying;
    // Tested before the open ruby, so a line break moves the pen at once and is never kept as a
    // base letter.
    if (value == "\n") {
        box->BreakLine();
        return StatePlaying;
    }
    if (box->GetRubyOpen()) {
        // A base letter: "/ruby" writes it and gives it its link. Nothing is linked now: the
        // message's last letter is an earlier one.
        if (Parts::TextBox::Ruby* ruby = box->GetLastRuby()) ruby->baseChars.push_back(value);
        return StatePlaying;
    }
    box->AppendLetter(value);
    return StatePlaying;
}

int PBStrategy::Execute(ScenarioScreen* screen, Element* element) {
    ScenarioConductor* c = Runs(screen, element, RunTest::NotJump);
    if (!c) return StatePlaying;
    if (Parts::TextBox* box = screen->GetActiveTextBox()) box->LogMessage();
    // Auto mode counts its delay per letter from this moment, not from the end of the reveal or of
    // the voice (TextWaitState::UpdateAuto).
    c->waitStart.store(platform::clock::Now(), std::memory_order_relaxed);
    c->pagePending = 1;
    return StateTextWait;
}

int NameStrategy::Execute(ScenarioScreen* screen, Element* element) {
    if (!Runs(screen, element, RunTest::NotJumpWithAttributes)) return StatePlaying;
    Parts::DialogueTextBox* dialogue = screen->dialogueTextBox;
    if (!dialogue) return StatePlaying;
    // A dialogue box that was not the active one is told to come in whatever its state. One that
    // is already active comes in only when it is neither shown nor on its way, so a second speaker
    // line does not start the slide again.
    if (screen->activeTextBoxKind != ScenarioScreen::DialogueBox) {
        screen->activeTextBoxKind = ScenarioScreen::DialogueBox;
        dialogue->SetWindowState(Parts::TextBox::ComingIn);
    } else if (dialogue->GetWindowState() != Parts::TextBox::Shown &&
               dialogue->GetWindowState() != Parts::TextBox::ComingIn) {
        dialogue->SetWindowState(Parts::TextBox::ComingIn);
    }
    std::string value = element->GetAttribute("value");
    // Rewrites value itself, so it has to run before the name is added; the result is kept for
    // SetNameIsPlaceholder below.
    const bool placeholder = ScenarioParser::ReplaceNamePlaceholder(value, Variable::Preference::GetGivenName());
    // Added after what is there: two speaker lines of one page stand side by side.
    dialogue->AddSpeakerName(value, WHITE);
    dialogue->SetNameIsPlaceholder(placeholder ? 1 : 0);
    // With the scenario name, this line is the key under which the text wait marks the page read
    // and looks it up, so it must be set before the page break.
    dialogue->SetScriptLine(element->line);
    SetCurrentLine(element->line);
    return StatePlaying;
}

int FontStrategy::Execute(ScenarioScreen* screen, Element* element) {
    if (!Runs(screen, element, RunTest::NotJump)) return StatePlaying;
    const std::string name = element->GetAttribute("name");
    Parts::TextBox* box = screen->GetActiveTextBox();
    if (!name.empty() && box) box->SetFontKey(name);
    return StatePlaying;
}

int FontEndStrategy::Execute(ScenarioScreen* screen, Element* element) {
    if (!Runs(screen, element, RunTest::None)) return StatePlaying;
    // The message font, whichever box is active (the phone box too).
    if (Parts::TextBox* box = screen->GetActiveTextBox()) box->SetFontKey(Constants::FONT_MESSAGE);
    return StatePlaying;
}

int ColorStrategy::Execute(ScenarioScreen* screen, Element* element) {
    if (!Runs(screen, element, RunTest::NotJumpOutsideItem)) return StatePlaying;
    const std::string value = element->GetAttribute("value");
    Parts::TextBox* box = screen->GetActiveTextBox();
    if (value.empty() || !box) return StatePlaying;
    // Up to six hex digits after any white space; nothing readable is black.
    unsigned int rgb = 0;
    // The width of six counts each character taken after the white space, a 0x prefix included:
    // "FF8000AA" gives 0xFF8000, "0xFF8000" gives 0x00FF80, and "#FF8000" matches nothing and
    // gives black.
    if (std::sscanf(value.c_str(), "%6x", &rgb) != 1) rgb = 0;
    box->SetColor(rgb);
    return StatePlaying;
}

int ColorEndStrategy::Execute(ScenarioScreen* screen, Element* element) {
    if (!Runs(screen, element, RunTest::None)) return StatePlaying;
    if (Parts::TextBox* box = screen->GetActiveTextBox()) box->SetColor(WHITE);
    return StatePlaying;
}

int RubyStrategy::Execute(ScenarioScreen* screen, Element* element) {
    if (!Runs(screen, element, RunTest::NotJump)) return StatePlaying;
    const std::string value = element->GetAttribute("value");
    Parts::TextBox* box = screen->GetActiveTextBox();
    if (value.empty() || !box) return StatePlaying;
    auto ruby = std::make_unique<Parts::TextBox::Ruby>();
    // Splits the reading into characters of one or two bytes. A lead byte that is the last byte
    // has no partner and is taken alone, so i never passes the end; five bytes holding two
    // double-byte characters and one plain letter give three entries.
    for (std::size_t i = 0; i < value.size();) {
        const std::size_t length =
            platform::mbcs::IsLeadByte(static_cast<unsigned char>(value[i])) && i + 1 < value.size() ? 2 : 1;
        ruby->rubyChars.push_back(value.substr(i, length));
        i += length;
    }
    // The base letters are not in the message yet, so the count is the index of the first one:
    // with 12 letters written, indices 0 to 11, the base starts at 12.
    ruby->baseIndex = box->LetterCount();
    box->AddRuby(std::move(ruby));
    box->SetRubyOpen(1);
    return StatePlaying;
}

int RubyEndStrategy::Execute(ScenarioScreen* screen, Element* element) {
    if (!Runs(screen, element, RunTest::NotJump)) return StatePlaying;
    Parts::TextBox* box = screen->GetActiveTextBox();
    // Only an open group is closed: a second "/ruby" would lay the reading again over no base.
    if (!box || !box->GetRubyOpen()) return StatePlaying;
    box->SetRubyOpen(0);
    Parts::TextBox::Ruby* ruby = box->GetLastRuby();
    if (!ruby || ruby->placed) return StatePlaying;
    // A reference, so penX read after the loop shows how far the base letters moved the pen; the
    // starting position has to be copied before it.
    const Parts::Text& message = box->GetMessage();
    const int penBefore = message.penX;
    const int penY = message.penY;
    // The base letters, linked like any letter while a glossary word is open.
    for (const std::string& character : ruby->baseChars) box->AppendLetter(character);
    ruby->baseChars.clear();
    const int penAfter = message.penX;
    ruby->rubyText = std::make_unique<Parts::Text>();
    Parts::Text& reading = *ruby->rubyText;
    for (const std::string& character : ruby->rubyChars)
        reading.AppendLetter(character, Constants::FONT_RUBY, box->GetColor());
    // Half of the width difference goes on each side. With message.x 100, the pen going from 40 to
    // 88 and a reading 30 wide, x is 100 + 40 + (48 - 30) / 2 = 149; a reading 60 wide gives -6
    // and starts 6 pixels left of its base.
    reading.x = message.x + penBefore + (penAfter - penBefore - reading.penX) / 2;
    reading.y = message.y + penY - RUBY_RISE;
    ruby->placed = 1;
    return StatePlaying;
}

int MonologueStrategy::Execute(ScenarioScreen* screen, Element* element) {
    if (!Runs(screen, element, RunTest::NotJump)) return StatePlaying;
    Parts::TextBox* monologue = screen->monologueTextBox;
    if (!monologue) return StatePlaying;
    monologue->SetScriptLine(element->line);
    screen->activeTextBoxKind = ScenarioScreen::MonologueBox;
    monologue->SetWindowState(Parts::TextBox::ComingIn);
    SetCurrentLine(element->line);
    return StateTextBoxWait;
}

// Works on whichever box is active, which is why the phone's closing command can inherit it. The
// active kind stays as it is, so the wait follows the box that is leaving.
int MonologueEndStrategy::Execute(ScenarioScreen* screen, Element* element) {
    if (!Runs(screen, element, RunTest::NotJump)) return StatePlaying;
    Parts::TextBox* box = screen->GetActiveTextBox();
    if (!box) return StatePlaying;
    box->SetWindowState(Parts::TextBox::GoingOut);
    return StateTextBoxWait;
}

int MobilePhoneStrategy::Execute(ScenarioScreen* screen, Element* element) {
    if (!Runs(screen, element, RunTest::NotJump)) return StatePlaying;
    const std::string title = element->GetAttribute("title");
    const std::string from = element->GetAttribute("from");
    // The title and sender lines are the phone window's own.
    auto* phone = dynamic_cast<Parts::MobilePhoneTextBox*>(screen->mobilePhoneTextBox);
    // Checked before anything is changed: with an empty title or sender, or a box of another
    // class, the dialogue box stays and no wait begins.
    if (title.empty() || from.empty() || !phone) return StatePlaying;
    // Hidden without a slide, because the wait that follows watches the active box alone, which is
    // the phone box by then.
    if (screen->dialogueTextBox) screen->dialogueTextBox->HideNow();
    screen->activeTextBoxKind = ScenarioScreen::PhoneBox;
    phone->SetHeader(title, Constants::FONT_PHONE_TITLE, from, Constants::FONT_PHONE_SENDER, PHONE_HEADER_COLOUR);
    phone->SetScriptLine(element->line);
    phone->SetWindowState(Parts::TextBox::ComingIn);
    SetCurrentLine(element->line);
    return StateTextBoxWait;
}

int TextBoxStrategy::Execute(ScenarioScreen* screen, Element* element) {
    if (!Runs(screen, element, RunTest::Presentation)) return StatePlaying;
    Parts::TextBox* box = screen->GetActiveTextBox();
    Parts::DialogueTextBox* dialogue = screen->dialogueTextBox;
    if (!box || !dialogue) return StatePlaying;
    // Only the exact text "off" hides; "OFF" or any other text shows the dialogue box.
    if (element->GetAttribute("visible") != "off") {
        screen->activeTextBoxKind = ScenarioScreen::DialogueBox;
        const std::int32_t state = dialogue->GetWindowState();
        if (state == Parts::TextBox::Shown || state == Parts::TextBox::ComingIn) return StatePlaying;
        dialogue->SetWindowState(Parts::TextBox::ComingIn);
        return StateTextBoxWait;
    }
    switch (box->GetWindowState()) {
        case Parts::TextBox::Suspended:
            // The scenario screen suspended the box: it goes at once and stays suspended.
            box->HideNow();
            box->ForceWindowState(Parts::TextBox::Suspended);
            return StatePlaying;
        case Parts::TextBox::GoingOut:
        case Parts::TextBox::Hidden:
            return StatePlaying;
        default:
            box->SetWindowState(Parts::TextBox::GoingOut);
            // A click does not bring the dialogue box back while the script keeps it hidden.
            dialogue->SetHiddenByCommand(1);
            return StateTextBoxWait;
    }
}

int TipsStrategy::Execute(ScenarioScreen* screen, Element* element) {
    if (!Runs(screen, element, RunTest::NotJump)) return StatePlaying;
    const std::string name = element->GetAttribute("name");
    if (name.empty()) return StatePlaying;
    // Comes before the box is looked up, so the word is marked even when no box is active.
    Tips::TipsManager::MarkTipSeen(name);
    if (Parts::TextBox* box = screen->GetActiveTextBox()) box->SetWordId(name);
    return StatePlaying;
}

int TipsEndStrategy::Execute(ScenarioScreen* screen, Element* element) {
    if (!Runs(screen, element, RunTest::None)) return StatePlaying;
    if (Parts::TextBox* box = screen->GetActiveTextBox()) box->SetWordId(std::string());
    return StatePlaying;
}

}  // namespace Scenario
