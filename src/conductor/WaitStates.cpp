/*
 * Polls for the end of two kinds of wait and puts the Jump button back afterwards. Each Update
 * returns the id of the state to be in next: its own id to keep waiting, or StatePlaying to go on.
 * Preferences decide whether auto and skip survive a scene wait.
 */
#include "conductor/WaitStates.h"

#include "conductor/ScenarioConductor.h"
#include "conductor/ScenarioScreen.h"
#include "control/Button.h"
#include "effect/ExchangeEffect.h"
#include "textbox/DialogueTextBox.h"
#include "variable/Preference.h"
#include "variable/VariableManager.h"

namespace Scenario {

// The variable is cleared even when the screen or its button is null; a null preference leaves the
// button disabled.
void RestoreJumpButton(ScenarioScreen* screen) {
    if (screen && screen->dialogueTextBox && screen->dialogueTextBox->GetJumpButton()) {
        const auto* preference = Variable::Preference::GetInstance();
        screen->dialogueTextBox->GetJumpButton()->SetEnabled(preference && preference->JumpMode == 1 ? 1 : 0);
    }
    if (auto* variables = Variable::VariableManager::GetInstance()) variables->SetVariable("CWJumpButtonDisable", 0);
}

int EffectWaitState::Update(ScenarioScreen* screen) {
    if (!screen) return StateEffectWait;
    // No transition at all counts as a settled one, so the wait cannot hang on it.
    if (!screen->transition || screen->transition->GetState() == Effect::ExchangeEffect::Settled) return StatePlaying;
    return StateEffectWait;
}

int SceneWaitState::Update(ScenarioScreen* screen) {
    if (!screen || !screen->conductor) return StateSceneWait;
    const auto* preference = Variable::Preference::GetInstance();
    // With SelectStop 0, or no preferences, the mode and both buttons stay as they were.
    if (!preference || preference->SelectStop == 0) return StatePlaying;
    screen->conductor->mode = ModeNormal;
    if (Parts::TextBox* box = screen->GetActiveTextBox()) {
        // A selected button keeps showing its pressed image, so it would still look switched on
        // after the mode went back to normal.
        if (box->GetAutoButton()) box->GetAutoButton()->SetSelected(0);
        if (box->GetSkipButton()) box->GetSkipButton()->SetSelected(0);
    }
    return StatePlaying;
}

void SceneWaitState::Leave(ScenarioScreen* screen) {
    if (!screen) return;
    RestoreJumpButton(screen);
}

}  // namespace Scenario
