#include "control/ControlInput.h"

namespace Control {

namespace {

// Until the input manager and the cursor decorator are linked in, nothing is pressed and the
// pointer is nowhere on the picture.
class DefaultInput : public ControlInput {
public:
    MouseState GetMouseState() override {
        MouseState state;
        state.leftClicked = false;
        state.rightClicked = false;
        return state;
    }
    bool IsEnabled() override { return enabled_; }
    void Disable() override { enabled_ = false; }
    bool IsLeftHeld() override { return false; }
    int GetWheel() override { return 0; }
    void ClearWheel() override {}
    bool IsTriggered(int) override { return false; }
    void SetCursorType(int) override {}
    void MovePointerTo(int, int) override {}

private:
    bool enabled_ = true;
};

DefaultInput g_default;
ControlInput* g_installed = nullptr;

}  // namespace

ControlInput& ControlInput::Get() { return g_installed ? *g_installed : g_default; }

void ControlInput::Install(ControlInput* source) { g_installed = source; }

}  // namespace Control
