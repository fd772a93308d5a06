/*
 * Carries out the script commands that open a choice, collect its cases, hand over to the choice
 * state and bracket the setup block in front of it. Each Execute returns the conductor state to go
 * to next. SelectStrategy empties screen->caseItems, CaseStrategy fills it and SelectEndStrategy
 * reads it, so they depend on running in that order. A missing screen makes each command do
 * nothing.
 */
#include "conductor/ChoiceCommands.h"

#include <memory>
#include <string>

#include "conductor/ScenarioConductor.h"
#include "conductor/ScenarioScreen.h"
#include "control/Button.h"
#include "scenario/Element.h"
#include "scenario/PlayFields.h"
#include "textbox/DialogueTextBox.h"
#include "variable/Preference.h"
#include "variable/VariableManager.h"

namespace Scenario {

namespace {

constexpr const char* kJumpDisableVariable = "CWJumpButtonDisable";

}  // namespace

int SelectStrategy::Execute(ScenarioScreen* screen, Element*) {
    if (!screen || !screen->conductor) return StatePlaying;
    ScenarioConductor& conductor = *screen->conductor;
    screen->ClearCaseItems();
    // Taken before EndJump and the mode change, because the preference test below must still know
    // that a jump led here.
    const bool jumping = conductor.mode == ModeJump;
    if (jumping) screen->EndJump();
    const auto* preference = Variable::Preference::GetInstance();
    // Choices that do not stop auto and skip let those modes run on through the choice; a jump
    // always stops here.
    if (!jumping && preference && preference->SelectStop == 0) return StatePlaying;
    // Also reached without a preference object, so a choice then stops auto and skip.
    conductor.mode = ModeNormal;
    if (Parts::TextBox* box = screen->GetActiveTextBox()) {
        if (box->GetAutoButton()) box->GetAutoButton()->SetSelected(0);
        if (box->GetSkipButton()) box->GetSkipButton()->SetSelected(0);
    }
    return StatePlaying;
}

int CaseStrategy::Execute(ScenarioScreen* screen, Element* element) {
    if (!screen || !element) return StatePlaying;
    std::string text = element->GetAttribute("value");
    if (text.empty()) return StatePlaying;
    std::string block = element->GetAttribute("block");
    if (block.empty()) return StatePlaying;
    auto item = std::make_unique<CaseItem>();
    item->value = std::move(text);
    item->block = std::move(block);
    screen->caseItems.push_back(std::move(item));
    return StatePlaying;
}

int SelectEndStrategy::Execute(ScenarioScreen* screen, Element*) {
    // Cases lacking text or block were never added, so a select holding only such cases counts as
    // empty.
    if (!screen || screen->caseItems.empty()) return StatePlaying;
    return StateSelect;
}

int SelectItemStrategy::Execute(ScenarioScreen* screen, Element*) {
    if (!screen || !screen->conductor) return StatePlaying;
    // The run test in FlowCommands.cpp takes this flag along with the mode.
    screen->conductor->itemBlock = 1;
    return StatePlaying;
}

int SelectItemEndStrategy::Execute(ScenarioScreen* screen, Element*) {
    if (!screen || !screen->conductor) return StatePlaying;
    ScenarioConductor& conductor = *screen->conductor;
    if (conductor.mode == ModeJump) {
        screen->EndJump();
        conductor.mode = ModeNormal;
    }
    // Set apart from the button, so the variable is written even when there is no dialogue box.
    if (auto* variables = Variable::VariableManager::GetInstance()) variables->SetVariable(kJumpDisableVariable, 1);
    if (screen->dialogueTextBox && screen->dialogueTextBox->GetJumpButton()) screen->dialogueTextBox->GetJumpButton()->SetEnabled(0);
    conductor.itemBlock = 0;
    return StatePlaying;
}

}  // namespace Scenario
