/*
 * Forwards each request to the input manager or the cursor decorator, fetched anew on every call
 * and tested for null. Nothing is stored here, so Disable and ClearWheel change state that all
 * readers share, and the order in which controls update decides who still sees a click or wheel
 * turn.
 */
#include "control/ControlInput.h"

#include "input/InputManager.h"
#include "input/MouseDecorater.h"

namespace Control::ControlInput {

// Without an input manager the defaults of MouseState stand: position (-1, -1) and no clicks.
MouseState GetMouseState() {
    MouseState state;
    if (auto* input = Input::InputManager::GetInstance()) {
        platform::Point at;
        input->GetMouseState(&at, &state.leftClicked, &state.rightClicked);
        state.x = at.x;
        state.y = at.y;
    }
    return state;
}

bool IsEnabled() {
    auto* input = Input::InputManager::GetInstance();
    return input && input->enabled != 0;
}

void Disable() {
    if (auto* input = Input::InputManager::GetInstance()) input->enabled = 0;
}

bool IsLeftHeld() {
    auto* input = Input::InputManager::GetInstance();
    // Does not look at the enabled flag, so a held button still reads as held after Disable.
    return input && (input->mouseAccumulator.buttons[0] & 0x80) != 0;
}

int GetWheel() {
    auto* input = Input::InputManager::GetInstance();
    return input ? input->wheel : 0;
}

void ClearWheel() {
    if (auto* input = Input::InputManager::GetInstance()) input->wheel = 0;
}

bool IsTriggered(int code) {
    auto* input = Input::InputManager::GetInstance();
    return input && input->IsTriggered(code);
}

void SetCursorType(int type) {
    if (auto* cursor = Input::MouseDecorater::GetInstance()) cursor->SetCursorType(type);
}

}  // namespace Control::ControlInput
