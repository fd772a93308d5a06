// The scene-back hook of the message windows. When a window logs a finished page it also stores
// the state the player can go back to from the backlog. Storing it is the save code's business,
// which stands above the windows; it installs its function here. Without one nothing is stored.
#pragma once

namespace Scenario {
class PlayFields;
}

namespace Parts::SceneBack {

// Receives the conductor of the page that was logged (null when the box has none).
using PushHook = void (*)(Scenario::PlayFields* conductor);

// Null takes the hook away.
void SetPushHook(PushHook hook);
PushHook GetPushHook();
// Calls the hook when one is installed.
void Push(Scenario::PlayFields* conductor);

}  // namespace Parts::SceneBack
