#include "scenes/InputBridge.h"

namespace Scenes {

namespace {

// Until the input manager is wired in: the enabled flag alone, and no hits.
class DefaultInput : public InputBridge {
public:
    bool IsEnabled() override { return enabled_; }
    void Disable() override { enabled_ = false; }
    bool IsTriggered(int) override { return false; }
    void Poll() override {}
    void BeginFrame() override { enabled_ = true; }

private:
    bool enabled_ = true;
};

DefaultInput g_default;
InputBridge* g_installed = nullptr;

}  // namespace

InputBridge& InputBridge::Get() { return g_installed ? *g_installed : g_default; }

void InputBridge::Install(InputBridge* bridge) { g_installed = bridge; }

}  // namespace Scenes
