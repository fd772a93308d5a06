#include "conductor/ScenarioScreen.h"

#include "textbox/DialogueTextBox.h"

namespace Scenario {

Parts::TextBox* ScenarioScreen::GetActiveTextBox() const {
    switch (activeBoxKind) {
        case DialogueBox:
            return dialogueBox;
        case MonologueBox:
            return monologueBox;
        case PhoneBox:
            return phoneBox;
        default:
            return nullptr;
    }
}

}  // namespace Scenario
