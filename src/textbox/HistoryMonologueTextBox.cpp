#include "textbox/HistoryMonologueTextBox.h"

#include "parts/BoardImages.h"
#include "parts/ColorBoard.h"
#include "control/ControlInput.h"
#include "parts/Dialog.h"
#include "textbox/FadeWindow.h"
#include "textbox/WindowParts.h"

namespace Parts {

HistoryMonologueTextBox::HistoryMonologueTextBox() = default;

HistoryMonologueTextBox::~HistoryMonologueTextBox() = default;

void HistoryMonologueTextBox::Load() {
    TextBox::Load();
    message.x = 200;
    message.y = 60;
    WindowParts::AddPanel(*this);
    AddMonologueFrame(*this, true);
}

void HistoryMonologueTextBox::Update() {
    TextBox::Update();
    namespace input = Control::ControlInput;
    if (!input::GetMouseState().leftClicked && !input::IsTriggered(input::KeyEnter) &&
        !input::IsTriggered(input::KeyNumpadEnter))
        return;
    // Closing: the scene runs again from the next frame. The viewer the backlog screen handed to
    // the overlay slot is still running this update, so it is deleted after it. One that is not
    // the overlay belongs to whoever holds it and is only unloaded.
    std::unique_ptr<Object> closed = Dialog::ClearModalOverlay(this);
    Unload();
    Dialog::Retire(std::move(closed));
}

}  // namespace Parts
