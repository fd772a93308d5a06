// The dialogue window: the story's main message window, with the speaker's name and the row of
// play-mode buttons (only outside the extras' replay mode).
#pragma once

#include "textbox/TextBox.h"

namespace Parts {

class DialogueTextBox : public TextBox {
public:
    // The Jump button; null in the replay mode.
    Control::Button* jumpButton = nullptr;
    // The "Skinship" button; null in the replay mode. Built inactive; the scenario screen shows it
    // and fades it in and out.
    Control::Button* skinshipButton = nullptr;
};

}  // namespace Parts
