/*
 * Hands out the bridge the scenes read input through: the installed one, else a static default
 * that forwards to the input manager. The default looks the manager up at each call, so it may
 * appear or go at any time. An installed bridge is only pointed to and must live until another
 * Install replaces it.
 */
#include "scenes/InputBridge.h"

#include "input/InputManager.h"

namespace Scenes {

namespace {

// The input manager when it exists; without one (tests, start-up) only the enabled flag, and no
// hits.
class DefaultInput : public InputBridge {
public:
    bool IsEnabled() override {
        Input::InputManager* input = Input::InputManager::GetInstance();
        return input ? input->enabled != 0 : enabled_;
    }
    void Disable() override {
        if (Input::InputManager* input = Input::InputManager::GetInstance()) input->enabled = 0;
        // Cleared even when a manager exists, so input still reads as disabled if the manager goes
        // before the next BeginFrame.
        enabled_ = false;
    }
    bool IsTriggered(int code) override {
        Input::InputManager* input = Input::InputManager::GetInstance();
        return input ? input->IsTriggered(code) : false;
    }
    void Poll() override {
        if (Input::InputManager* input = Input::InputManager::GetInstance()) input->Poll();
    }
    bool IsPollNeeded() override {
        Input::InputManager* input = Input::InputManager::GetInstance();
        return input ? input->IsPollNeeded() : true;
    }
    void BeginFrame() override {
        if (Input::InputManager* input = Input::InputManager::GetInstance()) input->BeginFrame();
        enabled_ = true;
    }

private:
    bool enabled_ = true;
};

DefaultInput g_default;
InputBridge* g_installed = nullptr;

}  // namespace

InputBridge& InputBridge::Get() { return g_installed ? *g_installed : g_default; }

void InputBridge::Install(InputBridge* bridge) { g_installed = bridge; }

}  // namespace Scenes
