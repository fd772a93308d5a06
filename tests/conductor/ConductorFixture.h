// A host for the script engine: a scenario screen of the engine's own (the ScenarioScreen base
// with three text boxes that record what is asked of them), the game-state stores, a current
// object manager and a conductor, over the controls' fixture (real drawing, input fed by platform
// events, a manual clock, sound). Each test writes its scripts into its own scenario archive.
//
//     Scripts({{"s", "Hello<pb>\nBye<pb>\n"}});
//     conductor->Start("s");
//     Step();                        // the playing state runs up to the first "pb"
//     EXPECT_EQ(conductor->state, Scenario::StateTextWait);
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "conductor/ScenarioConductor.h"
#include "conductor/ScenarioScreen.h"
#include "control/ControlFixture.h"
#include "rpdpack/rpdpack.h"
#include "parts/ObjectManager.h"
#include "scenario/AlreadyReadTextManager.h"
#include "textbox/DialogueTextBox.h"
#include "textbox/MobilePhoneTextBox.h"
#include "textbox/MonologueTextBox.h"
#include "variable/Preference.h"
#include "variable/SystemVariableManager.h"
#include "variable/VariableManager.h"

namespace conductortest {

// A message window that records the window-state requests, the logged pages and the immediate
// hides; a request to come in or go out moves the box at once to that sliding state (a test
// finishes the slide by setting windowState), an immediate hide to the hidden state.
template <class Base>
class RecordingBox : public Base {
public:
    void SetWindowState(int state) override {
        requests.push_back(state);
        this->windowState = state;
    }
    void LogMessage() override { ++logged; }
    void HideNow() override {
        ++hiddenNow;
        this->windowState = Parts::TextBox::Hidden;
    }

    std::vector<int> requests;
    int logged = 0;
    int hiddenNow = 0;
};

using TestDialogueBox = RecordingBox<Parts::DialogueTextBox>;
using TestMonologueBox = RecordingBox<Parts::MonologueTextBox>;
using TestPhoneBox = RecordingBox<Parts::MobilePhoneTextBox>;

class TestScreen : public Scenario::ScenarioScreen {
public:
    TestScreen() {
        dialogueTextBox = &dialogue;
        monologueTextBox = &monologue;
        mobilePhoneTextBox = &phone;
        dialogue.SetFontKey("メイリオ22白");
        monologue.SetFontKey("メイリオ22白");
        phone.SetFontKey("ＭＳ ゴシック18");
    }
    void EndJump() override { ++endJumps; }
    TestDialogueBox dialogue;
    TestMonologueBox monologue;
    TestPhoneBox phone;
    int endJumps = 0;
};

class ConductorTest : public controltest::ControlTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the scripts (name -> text, CP932) as this test's scenario archive and reloads the
    // archives.
    void Scripts(const std::map<std::string, std::string>& scripts);
    // Replaces this test's archive of that file name ("texture.rpd", "sound.rpd") with these
    // entries and reloads the archives.
    void ReplaceArchive(const char* fileName, const std::vector<rpdpack::Entry>& entries);
    void SoundArchive(const std::vector<rpdpack::Entry>& sounds) { ReplaceArchive("sound.rpd", sounds); }
    // Whether a sound of the key is loaded on the channel, and whether it plays.
    bool Loaded(int channel, const std::string& key);
    bool Playing(int channel, const std::string& key);
    // One frame of the scenario screen: the conductor's update.
    void Step() {
        Frame([&] { conductor->Update(); });
    }
    // Frames until the state is not `state` any more, at most `limit`; the number of frames run.
    int StepWhile(int state, int limit = 1000);
    // The names of the elements still queued for the executor, "letter" shown as its value.
    std::string RunQueueText() const;

    std::filesystem::path folder;
    std::unique_ptr<Variable::VariableManager> variables;
    std::unique_ptr<Variable::SystemVariableManager> systemVariables;
    std::unique_ptr<Variable::Preference> preference;
    std::unique_ptr<Scenario::AlreadyReadTextManager> alreadyRead;
    std::unique_ptr<Parts::ObjectManager> objects;
    TestScreen screen;
    std::unique_ptr<Scenario::ScenarioConductor> conductor;
};

}  // namespace conductortest
