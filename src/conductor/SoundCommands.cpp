/*
 * Turns the script's sound elements into calls on the sound manager, which is fetched anew for
 * each use and may be absent. Each Execute first asks Runs whether the command applies in the
 * conductor's present mode; a null answer leaves everything untouched and lets the script play on.
 * The voice command also works on the screen: it chooses the text box, gives it the voice name and
 * ties the sound to it, and it is the one command here that can make the conductor wait.
 */
#include "conductor/SoundCommands.h"

#include <string>

#include "audio/SoundManager.h"
#include "conductor/RunTest.h"
#include "conductor/ScenarioConductor.h"
#include "conductor/ScenarioScreen.h"
#include "parts/ObjectManager.h"
#include "scenario/Element.h"
#include "textbox/DialogueTextBox.h"

namespace Scenario {

namespace {

constexpr int BGM_FADE_MS = 2000;
constexpr int SE_FADE_MS = 50;

// The conductor when the screen is the scenario screen and the command's run test passes.
ScenarioConductor* Runs(ScenarioScreen* screen, const Element* element, RunTest test) {
    // These checks must come before Passes, which reads the conductor's fields and takes the
    // element by reference.
    if (!screen || !screen->conductor || !element) return nullptr;
    ScenarioConductor* c = screen->conductor;
    return Passes(test, c->mode, c->itemBlock, *element) ? c : nullptr;
}

bool Skipping(const ScenarioConductor& c) { return c.mode == 2 || c.mode == 3; }

Audio::SoundManager* Sounds() { return Audio::SoundManager::GetInstance(); }

// Loads and plays a sound under its script name; a failed load leaves nothing to play.
void LoadAndPlay(int channel, const std::string& name) {
    Audio::SoundManager* sounds = Sounds();
    if (!sounds) return;
    sounds->LoadSound(channel, name, name);
    sounds->PlaySound(channel, name);
}

// The layer names of a voice's "object": split at spaces and commas, empty pieces skipped.
void BindLayers(const std::string& objects, const std::string& voice) {
    Parts::ObjectManager* manager = Parts::ObjectManager::GetCurrent();
    if (!manager) return;
    std::string piece;
    // Clearing the piece each time lets separators follow one another: in "a, b" the comma binds
    // a, the space finds an empty piece and binds nothing.
    auto flush = [&] {
        if (!piece.empty()) manager->BindVoiceToLayer(piece, voice);
        piece.clear();
    };
    // Space and comma are single-byte characters and never trail bytes of CP932, so a byte scan
    // cannot cut a double-byte layer name.
    for (char ch : objects) {
        if (ch == ' ' || ch == ',') flush();
        else piece += ch;
    }
    // The last name has no separator behind it; without this call "a, b" would bind a but not b.
    flush();
}

void ClearOrFade(const ScenarioConductor& c, int channel, int ms) {
    Audio::SoundManager* sounds = Sounds();
    if (!sounds) return;
    if (Skipping(c)) sounds->ClearChannel(channel);
    else sounds->FadeOutChannel(channel, ms);
}

}  // namespace

int BgmStrategy::Execute(ScenarioScreen* screen, Element* element) {
    if (!Runs(screen, element, RunTest::Presentation)) return StatePlaying;
    const std::string name = element->GetAttribute("name");
    if (!name.empty()) {
        // A name takes precedence: when the element has both a name and a state, the state is not
        // read.
        LoadAndPlay(Audio::SoundManager::Bgm, name);
        return StatePlaying;
    }
    Audio::SoundManager* sounds = Sounds();
    if (!sounds) return StatePlaying;
    const std::string state = element->GetAttribute("state");
    if (state == "pause") sounds->PauseChannel(Audio::SoundManager::Bgm);
    else if (state == "resume") sounds->PlayChannel(Audio::SoundManager::Bgm);
    return StatePlaying;
}

int SeStrategy::Execute(ScenarioScreen* screen, Element* element) {
    if (!Runs(screen, element, RunTest::PresentationNoSkip)) return StatePlaying;
    const std::string name = element->GetAttribute("name");
    if (!name.empty()) LoadAndPlay(Audio::SoundManager::Se, name);
    return StatePlaying;
}

int VoiceStrategy::Execute(ScenarioScreen* screen, Element* element) {
    ScenarioConductor* c = Runs(screen, element, RunTest::Presentation);
    if (!c) return StatePlaying;
    const std::string name = element->GetAttribute("name");
    if (name.empty()) return StatePlaying;
    int result = StatePlaying;
    // Without a dialogue box the active kind stays as it is, and the voice goes to whichever box
    // is active.
    if (screen->activeTextBoxKind != ScenarioScreen::DialogueBox && screen->dialogueTextBox) {
        screen->activeTextBoxKind = ScenarioScreen::DialogueBox;
        screen->dialogueTextBox->SetWindowState(Parts::TextBox::ComingIn);
        result = StateTextBoxWait;
    }
    // Asked for after the switch above, so that the name and the end of the voice reach the box
    // that was just brought in.
    Parts::TextBox* box = screen->GetActiveTextBox();
    if (!box) return result;
    box->SetVoiceName(name);
    Audio::SoundManager* sounds = Sounds();
    // The mode is tested first, so skipping does not even load the file. Only a result of exactly
    // 1 counts as loaded.
    if (!Skipping(*c) && sounds && sounds->LoadSound(Audio::SoundManager::Voice, name, name) == 1) {
        BindLayers(element->GetAttribute("object"), name);
        // The listener is added before the sound starts, so the box follows the voice from its
        // beginning.
        sounds->AddGainListener(name, box);
        sounds->PlaySound(Audio::SoundManager::Voice, name);
    } else {
        box->SetVoiceFinished(1);
    }
    return result;
}

int ClearBgmStrategy::Execute(ScenarioScreen* screen, Element* element) {
    ScenarioConductor* c = Runs(screen, element, RunTest::Presentation);
    if (c) ClearOrFade(*c, Audio::SoundManager::Bgm, BGM_FADE_MS);
    return StatePlaying;
}

int ClearSeStrategy::Execute(ScenarioScreen* screen, Element* element) {
    ScenarioConductor* c = Runs(screen, element, RunTest::Presentation);
    if (c) ClearOrFade(*c, Audio::SoundManager::Se, SE_FADE_MS);
    return StatePlaying;
}

}  // namespace Scenario
