/*
 * Decides, each time it is updated, whether the script may go on or must keep waiting for the
 * active text box. In the text wait, Update follows the reader's input, UpdateAuto the clock and
 * the voice, and UpdateSkip passes pages without delay. On finishing a box's page, all three
 * settle the characters' faces, clear the voice name and mark the page read in the record that
 * skip-read mode consults. Returning the wait's own state keeps it going; StatePlaying ends it.
 */
#include "conductor/TextWaitStates.h"

#include <vector>

#include "audio/SoundManager.h"
#include "conductor/PlayingStates.h"
#include "conductor/ScenarioConductor.h"
#include "conductor/ScenarioScreen.h"
#include "parts/Character.h"
#include "parts/ObjectManager.h"
#include "platform/clock.h"
#include "scenario/AlreadyReadTextManager.h"
#include "textbox/TextBox.h"
#include "variable/Preference.h"

namespace Scenario {

namespace {

using platform::clock::Millis;

void MarkRead(const Parts::TextBox& box) {
    if (auto* record = AlreadyReadTextManager::GetInstance())
        record->MarkRead(box.GetScenarioName(), box.GetScriptLine());
}

// Without a record nothing counts as read, so skip-read mode stops at the first page.
bool IsRead(const Parts::TextBox& box) {
    const auto* record = AlreadyReadTextManager::GetInstance();
    return record && record->IsRead(box.GetScenarioName(), box.GetScriptLine());
}

Audio::SoundManager* Sound() { return Audio::SoundManager::GetInstance(); }

}  // namespace

void TextWaitState::ResetFaces(bool atOnce) {
    Parts::ObjectManager* objects = Parts::ObjectManager::GetCurrent();
    if (!objects) return;
    for (int layer = 3; layer <= 13; ++layer) {
        std::vector<Parts::Character*> characters;
        for (Parts::Object* object : objects->GetLayer(layer)) {
            if (auto* character = dynamic_cast<Parts::Character*>(object)) characters.push_back(character);
        }
        Parts::Character* waiting = nullptr;
        for (Parts::Character* character : characters) {
            if (character->GetExpressionTimer() != 0 || character->GetTimerStart() != 0) character->SettleExpression();
            // If several wait on one layer, the last one found wins and the others fade out with
            // the rest.
            if (character->GetState() == Parts::Character::WaitingToShow) waiting = character;
        }
        if (!waiting) continue;
        for (Parts::Character* character : characters) {
            if (character == waiting) continue;
            if (atOnce) character->SetAlpha(0);
            character->SetState(Parts::Character::FadingOut);
            character->SetEyeFrame(0);
            character->SetFadeStep(Parts::Character::FadeOutStep);
        }
        waiting->SetEyeFrame(0);
        if (atOnce) {
            waiting->SetAlpha(255);
            waiting->SetState(Parts::Character::Shown);
        } else {
            waiting->SetState(Parts::Character::FadingIn);
        }
        waiting->CancelShowDelay();
    }
}

int TextWaitState::Update(ScenarioScreen* screen) {
    if (!screen || !screen->GetConductor()) return StateTextWait;
    if (!AdvanceTriggered()) return StateTextWait;
    Parts::TextBox* box = screen->GetActiveTextBox();
    if (!box) return StatePlaying;
    // The first advance only completes the letters; it takes another one to leave the page.
    if (!box->IsRevealComplete()) {
        box->RevealAll();
        return StateTextWait;
    }
    if (auto* sound = Sound()) sound->FadeOutChannel(2, 100);
    box->SetVoiceName(std::string());
    ResetFaces(false);
    MarkRead(*box);
    return StatePlaying;
}

int TextWaitState::UpdateAuto(ScenarioScreen* screen) {
    if (!screen || !screen->GetConductor()) return StateTextWait;
    ScenarioConductor& c = *screen->GetConductor();
    Parts::TextBox* box = screen->GetActiveTextBox();
    if (!box || !box->IsRevealComplete()) return StateTextWait;
    const bool hasVoice = !box->GetVoiceName().empty();
    if (hasVoice && box->GetVoiceFinished() == 0) return StateTextWait;
    const auto* preference = Variable::Preference::GetInstance();
    int speed = preference ? preference->AutoModeSpeed : 1;
    // A stored speed outside the table's columns 0 to 2 falls back to 1.
    if (speed < 0 || speed > 2) speed = 1;
    // Twenty letters at speed 1 need 100 * 20 = 2000 ms with a voice and 400 * 20 = 8000 ms
    // without. The time runs from the page break, so a long reveal or voice may already have used
    // it up.
    const Millis delay = kAutoDelayPerLetter[hasVoice ? 0 : 1][speed] * static_cast<Millis>(box->LetterCount());
    const Millis since = platform::clock::Now() - c.GetWaitStart();
    if (since < delay) return StateTextWait;
    if (hasVoice) {
        if (auto* sound = Sound()) sound->StopSound(2, box->GetVoiceName());
    }
    box->SetVoiceName(std::string());
    ResetFaces(false);
    c.SetWaitStart(0);
    MarkRead(*box);
    return StatePlaying;
}

int TextWaitState::UpdateSkip(ScenarioScreen* screen) {
    if (!screen || !screen->GetConductor()) return StateTextWait;
    ScenarioConductor& c = *screen->GetConductor();
    Parts::TextBox* box = screen->GetActiveTextBox();
    if (!box) return StateTextWait;
    // Has to come before MarkRead below, which would make the page count as read. An unread page
    // drops the mode to normal and stays, waiting for the reader.
    if (c.GetMode() == ModeSkipRead && !IsRead(*box)) {
        c.SetMode(ModeNormal);
        return StateTextWait;
    }
    if (!box->GetVoiceName().empty()) {
        if (auto* sound = Sound()) sound->StopSound(2, box->GetVoiceName());
    }
    box->SetVoiceName(std::string());
    box->RevealAll();
    // No fades while skipping: the new face is opaque at once.
    ResetFaces(true);
    MarkRead(*box);
    return StatePlaying;
}

int TextBoxWaitState::Update(ScenarioScreen* screen) {
    if (!screen) return StateTextBoxWait;
    Parts::TextBox* box = screen->GetActiveTextBox();
    if (!box) return StatePlaying;
    const std::int32_t state = box->GetWindowState();
    const bool sliding = state == Parts::TextBox::ComingIn || state == Parts::TextBox::GoingOut;
    return sliding ? StateTextBoxWait : StatePlaying;
}

// Skipping goes on without looking at the box, even in mid-slide.
int TextBoxWaitState::UpdateSkip(ScenarioScreen*) { return StatePlaying; }

}  // namespace Scenario
