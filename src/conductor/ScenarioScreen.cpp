#include "conductor/ScenarioScreen.h"

#include "textbox/DialogueTextBox.h"

namespace Scenario {

Parts::TextBox* ScenarioScreen::GetActiveTextBox() const {
    switch (activeTextBoxKind) {
        case DialogueBox:
            return dialogueTextBox;
        case MonologueBox:
            return monologueTextBox;
        case PhoneBox:
            return mobilePhoneTextBox;
        default:
            return nullptr;
    }
}

}  // namespace Scenario
