// The message windows: the dialogue window's slide and the click that brings it back, the fades
// of the monologue and phone windows, their button sets, what each logs to the backlog, and the
// backlog's viewer closing itself out of the overlay slot.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "control/Button.h"
#include "control/ControlFixture.h"
#include "control/ControlInput.h"
#include "history/BackLogger.h"
#include "parts/Character.h"
#include "parts/ObjectManager.h"
#include "platform/input.h"
#include "scenario/PlayFields.h"
#include "support/overlay_slot.h"
#include "textbox/DialogueTextBox.h"
#include "textbox/HistoryMonologueTextBox.h"
#include "textbox/MobilePhoneTextBox.h"
#include "textbox/MonologueTextBox.h"
#include "textbox/SceneBack.h"
#include "variable/Preference.h"
#include "support/edges.h"

namespace {

using Parts::Character;
using Parts::TextBox;

// Font key for the dialogue, monologue and viewer texts below; the phone tests pass a different
// key.
const char* const kFont = "メイリオ22白";

// Ignores what it hears. Its use is to be a non-null listener for Build, so that a test can count
// one registered listener on each button.
struct NoListener : Control::QuarnControl::IControlListener {
    void OnControlEvent(Control::QuarnControl*, int) override {}
};

// The conductors handed to the push hook, in call order. RecordPush is a plain function with no
// state of its own, so the record lives outside the fixture and has to be cleared for each test.
std::vector<Scenario::PlayFields*> g_pushed;
void RecordPush(Scenario::PlayFields* conductor) { g_pushed.push_back(conductor); }

// Holds what the windows reach without being given it: the current object manager with one face in
// it, the backlog and the preferences. No test passes these to a box, so they must exist before a
// box is built or logs a page.
class MessageWindowTest : public controltest::ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        objects = std::make_unique<Parts::ObjectManager>();
        Parts::ObjectManager::SetCurrent(objects.get());
        face = objects->AddObject(17, std::make_unique<Character>());
        // Half transparent to begin with, so that both ends of a fade, 0 and 255, show up as a
        // change made by the window.
        face->SetAlpha(128);
        log = std::make_unique<History::BackLogger>();
        preference = std::make_unique<Variable::Preference>();
        g_pushed.clear();
        Parts::SceneBack::SetPushHook(&RecordPush);
    }
    // Undoes SetUp in reverse. The hook goes first, and the current object manager is unset before
    // it is destroyed, so that nothing is left pointing at a dead one. The face dies with its
    // manager.
    void TearDown() override {
        Parts::SceneBack::SetPushHook(nullptr);
        preference.reset();
        log.reset();
        Parts::ObjectManager::SetCurrent(nullptr);
        objects.reset();
        ControlTest::TearDown();
    }

    // The one logged record.
    std::unique_ptr<History::BackLogger::LogEntry> OnlyRecord() {
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns one. The test goes on after a wrong count, which is why callers
        // check the record for null before reading it.
        EXPECT_EQ(log->GetCount(), 1);
        return log->GetLogEntry(0);
    }

    // Keeps the order in which the box holds its buttons, so comparing with a list checks the
    // order as well as the set.
    static std::vector<std::string> Names(const TextBox& box) {
        std::vector<std::string> names;
        for (const auto& button : box.GetButtons()) names.push_back(button->GetName());
        return names;
    }

    std::unique_ptr<Parts::ObjectManager> objects;
    // Not owned: it points into the object manager above and is valid until TearDown resets that.
    Character* face = nullptr;
    std::unique_ptr<History::BackLogger> log;
    std::unique_ptr<Variable::Preference> preference;
    // The conductor most tests give their box. A mode or state set on it lasts until the end of
    // that test, since gtest builds a new fixture for each one.
    Scenario::PlayFields fields;
    NoListener listener;
};

// --- the dialogue window -------------------------------------------------------------------------

TEST_F(MessageWindowTest, DialogueSlidesInAndOutOverSixteenFramesWithTheFaces) {
    Parts::DialogueTextBox box;
    box.SetConductor(&fields);
    box.Build(nullptr, 0);
    EXPECT_EQ(box.GetWindowState(), TextBox::Hidden);
    EXPECT_EQ(box.GetSlideY(), 200);
    EXPECT_EQ(face->GetAlpha(), 0);  // built hidden, faces hidden

    // Offsets read after each of the 16 updates, 0 being the raised position and 200 the lowered
    // one. The numbers fit 200 * (1 - sqrt(i / 15)) coming in and 200 * (i / 15)^2 going out, with
    // i from 0 to 15 and the fraction cut off: for i = 1 that is 148.4, so 148, and 0.9, so 0. The
    // first update of either slide therefore leaves the window where it was.
    const std::vector<int> in = {200, 148, 126, 110, 96, 84, 73, 63, 53, 45, 36, 28, 21, 13, 6, 0};
    const std::vector<int> out = {0, 0, 3, 8, 14, 22, 32, 43, 56, 72, 88, 107, 128, 150, 174, 200};

    box.SetWindowState(TextBox::ComingIn);
    // The faces get their order inside SetWindowState, before a frame has run. The loops update
    // the box alone, so what is checked is the order and its step, not the progress of the face's
    // fade.
    EXPECT_EQ(face->GetState(), Character::FadingIn);
    EXPECT_EQ(face->GetFadeStep(), 34);
    std::vector<int> seen;
    for (int frame = 0; frame < 16; ++frame) {
        // Read before the update, so the state has to hold up to the start of the sixteenth frame
        // and change during it.
        EXPECT_EQ(box.GetWindowState(), TextBox::ComingIn) << "frame " << frame;
        Frame([&] { box.Update(); });
        seen.push_back(box.GetSlideY());
    }
    EXPECT_EQ(seen, in);
    EXPECT_EQ(box.GetWindowState(), TextBox::Shown);
    // Back at 0 when the slide ends; the next slide, in either direction, starts from the first
    // entry of its list.
    EXPECT_EQ(box.GetSlideStep(), 0);

    box.SetWindowState(TextBox::GoingOut);
    EXPECT_EQ(face->GetState(), Character::Hiding);
    // A smaller step than the 34 used for coming in.
    EXPECT_EQ(face->GetFadeStep(), 10);
    seen.clear();
    for (int frame = 0; frame < 16; ++frame) {
        EXPECT_EQ(box.GetWindowState(), TextBox::GoingOut) << "frame " << frame;
        Frame([&] { box.Update(); });
        seen.push_back(box.GetSlideY());
    }
    EXPECT_EQ(seen, out);
    EXPECT_EQ(box.GetWindowState(), TextBox::Hidden);
    EXPECT_EQ(box.GetSlideStep(), 0);
    // The buttons follow the slide from the next frame (the base places them before the slide
    // steps).
    Frame([&] { box.Update(); });
    for (const auto& button : box.GetButtons()) EXPECT_EQ(button->GetOffsetY(), 200);
}

TEST_F(MessageWindowTest, DialogueJumpsAtOnceWhileSkipping) {
    // Both skip modes have to behave alike. The box is new in each pass, but the face is shared:
    // the second pass begins with the alpha of 0 left by the first.
    for (int mode : {Scenario::ModeSkipRead, Scenario::ModeSkipAll}) {
        SCOPED_TRACE(mode);
        Parts::DialogueTextBox box;
        box.SetConductor(&fields);
        fields.SetMode(mode);
        box.Build(nullptr, 0);
        // Set here to show that bringing the window in clears the flag, as checked below.
        box.SetHiddenByCommand(1);
        box.SetWindowState(TextBox::ComingIn);
        // No frame is run in this test, so state, offset and face alpha must all be final when
        // SetWindowState returns.
        EXPECT_EQ(box.GetWindowState(), TextBox::Shown);
        EXPECT_EQ(box.GetSlideY(), 0);
        EXPECT_EQ(box.GetHiddenByCommand(), 0);
        EXPECT_EQ(face->GetState(), Character::Shown);
        EXPECT_EQ(face->GetAlpha(), 255);
        box.SetWindowState(TextBox::GoingOut);
        EXPECT_EQ(box.GetWindowState(), TextBox::Hidden);
        EXPECT_EQ(box.GetSlideY(), 200);
        EXPECT_EQ(face->GetAlpha(), 0);
    }
}

// Needs a conductor in a state that lets a click restore the window, a window that is not up, and
// no hiding by command. The next test breaks these conditions one at a time.
TEST_F(MessageWindowTest, AClickOnTheLoweredDialogueBringsItBackAndGoesNoFurther) {
    Parts::DialogueTextBox box;
    box.SetConductor(&fields);
    fields.SetStateId(Scenario::StateTextWait);
    box.Build(nullptr, 0);
    // Build has hidden the face. Putting it in another state makes the FadingIn below attributable
    // to the click.
    face->SetState(Character::Shown);

    Click();
    // Starts as the opposite of what is expected, so the check cannot pass unless the lambda has
    // run and read the mouse.
    bool clickLeft = true;
    Frame([&] {
        box.Update();
        // What is updated after the window (the conductor's wait) sees no click: the page stays.
        clickLeft = Control::ControlInput::GetMouseState().leftClicked;
    });
    EXPECT_FALSE(clickLeft);
    // The click is withheld by turning control input off, and it is still off when the frame is
    // over.
    EXPECT_FALSE(Control::ControlInput::IsEnabled());
    EXPECT_EQ(box.GetWindowState(), TextBox::ComingIn);
    EXPECT_EQ(face->GetState(), Character::FadingIn);

    // A second click while it is still coming in: consumed, the slide goes on from its step and
    // the faces are told to fade in again.
    for (int i = 0; i < 4; ++i) Frame([&] { box.Update(); });
    // Taken in the middle of the slide. A restart would throw the step back to the beginning and
    // the offset back to 200, while carrying on adds exactly one step and, as the offsets coming
    // in fall with every step, gives a smaller y.
    const int step = box.GetSlideStep();
    const int y = box.GetSlideY();
    // Overwrites the FadingIn left by the first click, so that finding it again proves the second
    // click repeated the order.
    face->SetState(Character::Shown);
    Click();
    Frame([&] {
        box.Update();
        clickLeft = Control::ControlInput::GetMouseState().leftClicked;
    });
    EXPECT_FALSE(clickLeft);
    EXPECT_EQ(box.GetSlideStep(), step + 1);
    EXPECT_LT(box.GetSlideY(), y);
    EXPECT_EQ(face->GetState(), Character::FadingIn);
}

// The counterpart of the test above: when the window may not return, its state stays as it was and
// the click is left for whatever is updated after it.
TEST_F(MessageWindowTest, AClickDoesNotBringTheDialogueBackWhenItMayNot) {
    struct Case {
        const char* what;
        int state;
        int hiddenByCommand;
        bool shown;
    };
    // Each row spoils one condition and leaves the other two as they were in the test above, so a
    // failure points to a single rule.
    const Case cases[] = {
        {"the conductor waits for a click of its own", Scenario::StateClick, 0, false},
        {"the script hid the window", Scenario::StateTextWait, 1, false},
        {"the window is fully up", Scenario::StateTextWait, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Parts::DialogueTextBox box;
        box.SetConductor(&fields);
        fields.SetStateId(c.state);
        box.Build(nullptr, 0);
        // Build leaves the dialogue window hidden, so the third row has to raise it explicitly.
        if (c.shown) box.ShowNow();
        // Set after Build and ShowNow, so neither of them can overwrite it.
        box.SetHiddenByCommand(c.hiddenByCommand);
        // Compared with itself instead of a fixed state, because the third row starts from a
        // different state than the first two.
        const int before = box.GetWindowState();
        Click();
        bool clickLeft = false;
        Frame([&] {
            box.Update();
            clickLeft = Control::ControlInput::GetMouseState().leftClicked;
        });
        EXPECT_TRUE(clickLeft);
        EXPECT_EQ(box.GetWindowState(), before);
    }
}

TEST_F(MessageWindowTest, DialogueButtonSetsPerMode) {
    {
        Parts::DialogueTextBox box;
        box.Build(&listener, 0);
        // One piece more than in modes 1 and 2, which are checked further down with 17.
        EXPECT_EQ(box.GetWindowPieces().size(), 18u);
        const std::vector<std::string> names = {"Save", "Load", "History", "Config", "Words", "QSave",
                                                "QLoad", "Skip", "Auto", "Jump", "Close", "Skinship"};
        EXPECT_EQ(Names(box), names);
        ASSERT_NE(box.GetSkipButton(), nullptr);
        EXPECT_EQ(box.GetSkipButton()->GetName(), "Skip");
        ASSERT_NE(box.GetAutoButton(), nullptr);
        EXPECT_EQ(box.GetAutoButton()->GetName(), "Auto");
        ASSERT_NE(box.GetJumpButton(), nullptr);
        EXPECT_EQ(box.GetJumpButton()->GetName(), "Jump");
        ASSERT_NE(box.GetSkinshipButton(), nullptr);
        EXPECT_EQ(box.GetSkinshipButton()->GetName(), "Skinship");
        // The Skinship button exists in the normal set but starts inactive.
        EXPECT_EQ(box.GetSkinshipButton()->GetActive(), 0);
        for (const auto& button : box.GetButtons()) {
            EXPECT_EQ(button->GetFlashOnClick(), 1);
            EXPECT_EQ(button->GetListeners().size(), 1u);
        }
        // The last button in the list above is Skinship, so this is its click sound.
        EXPECT_EQ(box.GetButtons().back()->GetClickSound(), "Ｓ_se_003");
        // Each button (x, y, width, height) hits from its left and top edges to the pixel before
        // its right and bottom edges, in the order above.
        const int places[12][4] = {{456, 550, 48, 16}, {516, 550, 48, 16}, {579, 550, 72, 16}, {660, 550, 64, 16},
                                   {797, 550, 64, 16}, {556, 415, 64, 24}, {627, 415, 64, 24}, {698, 415, 64, 24},
                                   {769, 415, 64, 24}, {840, 415, 64, 24}, {909, 417, 24, 24}, {960, 471, 56, 56}};
        // Walks places and names in step with the buttons, so all three must keep the same order.
        // For Save, at 456, 550 and 48 by 16, the hits run from x 456 to 503 and y 550 to 565; 504
        // and 566 are already outside.
        std::size_t i = 0;
        for (const auto& button : box.GetButtons()) {
            const auto [x, y, width, height] = places[i];
            const Control::Button& b = *button;
            const std::vector<testsupport::EdgeProbe> points = testsupport::EdgeProbes(x, y, x + width, y + height);
            for (const auto& p : points) EXPECT_EQ(b.HitTest({p.x, p.y}), p.inside) << names[i] << " " << p.x << "," << p.y;
            ++i;
        }
        // Unloading also drops the direct pointers to single buttons, so the getters give null
        // instead of a button of the old set.
        box.Unload();
        EXPECT_EQ(box.GetJumpButton(), nullptr);
        EXPECT_EQ(box.GetSkinshipButton(), nullptr);
    }
    // The replay modes have no Skip, Auto, Jump or Skinship button, so their getters return null
    // and callers have to allow for that.
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        Parts::DialogueTextBox box;
        box.Build(&listener, mode);
        EXPECT_EQ(box.GetWindowPieces().size(), 17u);
        EXPECT_EQ(Names(box), (std::vector<std::string>{"Close", "SpecialExit"}));
        EXPECT_EQ(box.GetSkipButton(), nullptr);
        EXPECT_EQ(box.GetAutoButton(), nullptr);
        EXPECT_EQ(box.GetJumpButton(), nullptr);
        EXPECT_EQ(box.GetSkinshipButton(), nullptr);
    }
    {
        // Load: the normal set, unnamed, reporting to nobody.
        Parts::DialogueTextBox box;
        box.Load();
        ASSERT_EQ(box.GetButtons().size(), 12u);
        for (const auto& button : box.GetButtons()) {
            EXPECT_EQ(button->GetName(), "");
            EXPECT_TRUE(button->GetListeners().empty());
        }
    }
}

TEST_F(MessageWindowTest, FadingWindowsHaveSkipAndAutoOutsideTheReplay) {
    Parts::MonologueTextBox monologue;
    monologue.Build(&listener, 0);
    EXPECT_EQ(Names(monologue), (std::vector<std::string>{"Skip", "Auto"}));
    EXPECT_EQ(monologue.GetWindowPieces().size(), 7u);
    // The monologue window has a color board in addition to its pieces.
    EXPECT_EQ(monologue.GetColorBoards().size(), 1u);
    Parts::MobilePhoneTextBox phone;
    phone.Build(&listener, 0);
    EXPECT_EQ(Names(phone), (std::vector<std::string>{"Skip", "Auto"}));
    EXPECT_NE(phone.GetSkipButton(), nullptr);
    EXPECT_EQ(phone.GetOrnament().GetAnimate(), 0);
    // Unlike the dialogue window's buttons, which flash when clicked.
    for (const auto& button : phone.GetButtons()) EXPECT_EQ(button->GetFlashOnClick(), 0);

    Parts::MonologueTextBox replayMonologue;
    replayMonologue.Build(&listener, 1);
    Parts::MobilePhoneTextBox replayPhone;
    replayPhone.Build(&listener, 1);
    // The casts give both pointers the common base type; without them the braced list has no
    // single element type for the loop to deduce.
    for (TextBox* box : {static_cast<TextBox*>(&replayMonologue), static_cast<TextBox*>(&replayPhone)}) {
        EXPECT_TRUE(box->GetButtons().empty());
        EXPECT_EQ(box->GetSkipButton(), nullptr);
        EXPECT_EQ(box->GetAutoButton(), nullptr);
    }
}

TEST_F(MessageWindowTest, DialogueLogsThePageUnderTheSpeakerOrThePlaceholder) {
    Parts::DialogueTextBox box;
    box.SetConductor(&fields);
    box.Build(nullptr, 0);
    box.SetScenarioName("a01");
    box.SetScriptLine(12);
    box.SetVoiceName("v_001");
    box.SetMessageText("こんにちは", kFont, 0xFFFFFF, true);
    box.SetNameFontKey("メイリオ22");
    // A real name is set together with the placeholder flag, so the record shows which one wins:
    // the flag does, and the name on display is not what gets logged.
    box.AddSpeakerName("ひより", 0xFFFFFF);
    box.SetNameIsPlaceholder(1);
    box.LogMessage();
    auto record = OnlyRecord();
    ASSERT_NE(record, nullptr);
    // The placeholder is what the backlog turns into the heroine's name with its suffix.
    EXPECT_EQ(record->speaker, Variable::Preference::GetGivenName() + History::BackLogger::HEROINE_SUFFIX);
    EXPECT_EQ(record->voice, "v_001");
    EXPECT_EQ(record->scenario, "a01");
    EXPECT_EQ(record->line, 12);
    // Logging uses the flag up, so it counts for a single page and must be set again for the next
    // one that needs it.
    EXPECT_EQ(box.GetNameIsPlaceholder(), 0);
    // Logging a page also pushes the conductor once through the hook.
    EXPECT_EQ(g_pushed, (std::vector<Scenario::PlayFields*>{&fields}));

    // The next page is logged with the name shown.
    box.AddSpeakerName("蒼", 0xFFFFFF);
    box.LogMessage();
    ASSERT_EQ(log->GetCount(), 2);
    // Index 1 is the newer record, so the log counts from the oldest. The earlier speaker must not
    // be left in front of the new one either.
    EXPECT_EQ(log->GetLogEntry(1)->speaker, "蒼");

    // ClearMessage forgets the speaker and the flag.
    box.SetNameIsPlaceholder(1);
    box.ClearMessage();
    EXPECT_EQ(box.GetSpeakerName().text, "");
    EXPECT_EQ(box.GetNameIsPlaceholder(), 0);
}

TEST_F(MessageWindowTest, ReplayPagesOfModeOneAreNotLogged) {
    // Mode 1 neither logs nor pushes, while mode 2 does both once. The box has no conductor here,
    // and the push in mode 2 happens all the same.
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        // The log and the push record outlive the box of each pass, so they are emptied to let the
        // counts start from zero.
        log->Clear();
        g_pushed.clear();
        Parts::DialogueTextBox box;
        box.Build(nullptr, mode);
        box.SetMessageText("x", kFont, 0xFFFFFF, true);
        box.LogMessage();
        EXPECT_EQ(log->GetCount(), mode == 1 ? 0 : 1);
        EXPECT_EQ(g_pushed.size(), mode == 1 ? 0u : 1u);
    }
}

TEST_F(MessageWindowTest, MonologueAndPhoneLogWithoutVoiceUnderMonologue) {
    Parts::MonologueTextBox monologue;
    monologue.SetConductor(&fields);
    monologue.Build(nullptr, 1);  // logged in the replay as well
    monologue.SetVoiceName("v_002");
    monologue.SetScenarioName("a02");
    monologue.SetScriptLine(3);
    monologue.SetMessageText("ひとりごと", kFont, 0xFFFFFF, true);
    monologue.LogMessage();
    auto record = OnlyRecord();
    ASSERT_NE(record, nullptr);
    // The voice name was set above, but this window leaves it out of the record, and it files the
    // page under a fixed speaker.
    EXPECT_EQ(record->voice, "");
    EXPECT_EQ(record->speaker, "monologue");
    EXPECT_EQ(record->scenario, "a02");
    EXPECT_EQ(record->line, 3);

    // Emptied so that OnlyRecord finds one record again for the phone. The pushes are not cleared,
    // which is why two are expected at the end.
    log->Clear();
    Parts::MobilePhoneTextBox phone;
    phone.SetConductor(&fields);
    phone.Build(nullptr, 0);
    phone.SetVoiceName("v_003");
    phone.SetHeader("件名", "ＭＳ ゴシック18", "蒼", "ＭＳ ゴシック18", 0xCCCCCC);
    phone.SetMessageText("またね", "ＭＳ ゴシック18", 0xFFFFFF, true);
    phone.LogMessage();
    record = OnlyRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->voice, "");
    EXPECT_EQ(record->speaker, "monologue");
    // The phone's record joins title, sender and body with <br>. The comparison stops at the first
    // line break, so whatever follows it is left unchecked; with no line break, find gives npos
    // and substr takes the whole text.
    EXPECT_EQ(record->message.substr(0, record->message.find('\n')), "件名<br>蒼<br>またね");
    EXPECT_EQ(g_pushed.size(), 2u);
}

// --- the fading windows -------------------------------------------------------------------------

TEST_F(MessageWindowTest, MonologueFadesInAndOutOverFortyThreeFrames) {
    Parts::MonologueTextBox box;
    box.SetConductor(&fields);
    box.Build(nullptr, 0);
    // Unlike the dialogue window, this one is built in the Shown state but with alpha 0, so the
    // state alone does not tell whether it can be seen.
    EXPECT_EQ(box.GetWindowState(), TextBox::Shown);
    EXPECT_EQ(box.GetWindowAlpha(), 0);
    face->SetState(Character::Shown);

    box.SetWindowState(TextBox::ComingIn);
    EXPECT_EQ(face->GetState(), Character::Hiding);  // the face fades away as the monologue comes in
    // The alpha moves by 6 a frame: 42 frames make 252, and the forty-third would make 258 but is
    // held at 255 and ends the fade. Going out mirrors this, with 255 - 252 = 3 left after 42
    // frames and then 0.
    for (int frame = 1; frame <= 42; ++frame) Frame([&] { box.Update(); });
    EXPECT_EQ(box.GetWindowAlpha(), 252);
    EXPECT_EQ(box.GetWindowState(), TextBox::ComingIn);
    Frame([&] { box.Update(); });
    EXPECT_EQ(box.GetWindowAlpha(), 255);
    EXPECT_EQ(box.GetWindowState(), TextBox::Shown);

    box.SetWindowState(TextBox::GoingOut);
    for (int frame = 1; frame <= 42; ++frame) Frame([&] { box.Update(); });
    EXPECT_EQ(box.GetWindowAlpha(), 3);
    EXPECT_EQ(box.GetWindowState(), TextBox::GoingOut);
    Frame([&] { box.Update(); });
    EXPECT_EQ(box.GetWindowAlpha(), 0);
    EXPECT_EQ(box.GetWindowState(), TextBox::Hidden);

    // Skipping: at once.
    fields.SetMode(Scenario::ModeSkipAll);
    // Starts from Hidden with alpha 0, and no frame follows: skipping sets alpha, state and the
    // face's alpha within the call.
    box.SetWindowState(TextBox::ComingIn);
    EXPECT_EQ(box.GetWindowAlpha(), 255);
    EXPECT_EQ(box.GetWindowState(), TextBox::Shown);
    EXPECT_EQ(face->GetAlpha(), 0);
    box.SetWindowState(TextBox::GoingOut);
    EXPECT_EQ(box.GetWindowAlpha(), 0);
    EXPECT_EQ(box.GetWindowState(), TextBox::Hidden);
}

TEST_F(MessageWindowTest, PhoneTitleAndSenderAppearWithTheWindow) {
    Parts::MobilePhoneTextBox box;
    box.SetConductor(&fields);
    box.Build(nullptr, 0);
    box.SetHeader("件名", "ＭＳ ゴシック18", "蒼", "ＭＳ ゴシック18", 0xCCCCCC);

    box.SetWindowState(TextBox::ComingIn);
    // The header texts do not follow the window's alpha. They stay at 0 through the whole fade and
    // jump to 255 in the frame that completes it.
    EXPECT_EQ(box.GetTitleText().GetAlpha(), 0);
    EXPECT_EQ(box.GetFromText().GetAlpha(), 0);
    for (int frame = 1; frame <= 42; ++frame) Frame([&] { box.Update(); });
    EXPECT_EQ(box.GetTitleText().GetAlpha(), 0);
    Frame([&] { box.Update(); });
    EXPECT_EQ(box.GetWindowState(), TextBox::Shown);
    EXPECT_EQ(box.GetTitleText().GetAlpha(), 255);
    EXPECT_EQ(box.GetFromText().GetAlpha(), 255);

    box.SetWindowState(TextBox::GoingOut);
    // Going out, the header disappears at once, while the window itself still has its fade ahead
    // of it.
    EXPECT_EQ(box.GetTitleText().GetAlpha(), 0);
    EXPECT_EQ(box.GetWindowState(), TextBox::GoingOut);

    // The mode changes while the window is still going out, so the skip has to complete from an
    // unfinished fade. The face is made fully visible first, so that its alpha of 0 afterwards is
    // the window's doing.
    fields.SetMode(Scenario::ModeSkipRead);
    face->SetState(Character::Shown);
    face->SetAlpha(255);
    box.SetWindowState(TextBox::ComingIn);
    EXPECT_EQ(box.GetWindowState(), TextBox::Shown);
    EXPECT_EQ(box.GetWindowAlpha(), 255);
    EXPECT_EQ(box.GetTitleText().GetAlpha(), 255);
    EXPECT_EQ(box.GetFromText().GetAlpha(), 255);
    EXPECT_EQ(face->GetAlpha(), 0);
    box.SetWindowState(TextBox::GoingOut);
    EXPECT_EQ(box.GetWindowState(), TextBox::Hidden);
    EXPECT_EQ(box.GetWindowAlpha(), 0);

    box.Unload();
    EXPECT_EQ(box.GetTitleText().text, "");
    EXPECT_EQ(box.GetFromText().text, "");
}

TEST_F(MessageWindowTest, AnInvisibleMonologueDrawsNothingWhileThePhoneDrawsItsLetters) {
    Parts::MonologueTextBox monologue;
    monologue.SetConductor(&fields);
    monologue.Build(nullptr, 0);
    monologue.SetMessageText("ひとりごと", kFont, 0xFFFFFF, true);
    BeginFrame(0x000000);
    monologue.Draw();
    EndFrame();
    // Nothing is drawn although the message is set: at alpha 0 the monologue skips its letters
    // along with the window.
    EXPECT_EQ(graphics->device->LastFrameStatistics().quads, 0);
    monologue.ShowNow();
    BeginFrame(0x000000);
    monologue.Draw();
    EndFrame();
    // A lower bound of one quad per letter, since the window's own pieces may add to the count.
    EXPECT_GE(graphics->device->LastFrameStatistics().quads, static_cast<int>(monologue.GetMessage().letters.size()));

    Parts::MobilePhoneTextBox phone;
    phone.SetConductor(&fields);
    phone.Build(nullptr, 0);
    phone.SetMessageText("またね", "ＭＳ ゴシック18", 0xFFFFFF, true);
    // Makes sure the quads counted below are drawn while the phone window is invisible, the very
    // condition under which the monologue drew none.
    ASSERT_EQ(phone.GetWindowAlpha(), 0);
    BeginFrame(0x000000);
    phone.Draw();
    EndFrame();
    EXPECT_GE(graphics->device->LastFrameStatistics().quads, static_cast<int>(phone.GetMessage().letters.size()));
}

// --- the backlog's viewer ----------------------------------------------------------------------

TEST_F(MessageWindowTest, ViewerClosesOnClickOrEnterAndLeavesNoOverlay) {
    enum How { LeftClick, Enter, NumpadEnter };
    for (How how : {LeftClick, Enter, NumpadEnter}) {
        SCOPED_TRACE(how);
        testsupport::ScopedOverlaySlot slot;
        auto opened = std::make_unique<Parts::HistoryMonologueTextBox>();
        // Kept for checks after ownership moves to the slot. It dangles once the viewer has
        // closed, so the last check looks at the slot and not at the viewer.
        Parts::HistoryMonologueTextBox* viewer = opened.get();
        viewer->Load();
        EXPECT_EQ(viewer->GetWindowPieces().size(), 8u);
        EXPECT_TRUE(viewer->GetButtons().empty());
        viewer->SetMessageText("ひとりごと", kFont, 0xFFFFFF, true);
        Parts::Dialog::SetModalOverlay(std::move(opened));

        // Frames without input leave it open.
        Frame([&] { slot.overlay->Update(); });
        ASSERT_EQ(slot.overlay.get(), viewer);

        if (how == LeftClick) {
            Click();
        } else {
            const int code = how == Enter ? platform::input::key::Return : platform::input::key::NumpadEnter;
            // Pressed and released before the frame runs, so the viewer has to react to the press
            // itself and not to a key still held down.
            platform::input::KeyEvent(code, true);
            platform::input::KeyEvent(code, false);
        }
        // The viewer deletes itself in this update (the leak check holds it to that).
        Frame([&] { slot.overlay->Update(); });
        EXPECT_EQ(slot.overlay.get(), nullptr);
    }
}

TEST_F(MessageWindowTest, ViewerThatIsNotTheOverlayLeavesTheSlotAlone) {
    testsupport::ScopedOverlaySlot slot;
    // Another window occupies the slot, so a viewer that emptied it without checking for itself
    // would take this one down.
    auto opened = std::make_unique<Parts::DialogueTextBox>();
    Parts::DialogueTextBox* other = opened.get();
    Parts::Dialog::SetModalOverlay(std::move(opened));
    // Not handed to the slot, the viewer stays its holder's: closing only unloads it.
    Parts::HistoryMonologueTextBox viewer;
    viewer.Load();
    Click();
    Frame([&] { viewer.Update(); });
    EXPECT_EQ(slot.overlay.get(), other);
    // The closing did run, since the pieces are gone, but the object lives on. It is a local
    // variable here, so deleting itself would be an error.
    EXPECT_TRUE(viewer.GetWindowPieces().empty());
}

}  // namespace
