/*
 * Update only passes on, as 1 or 0, whether ReturnToPrevious switched.
 */
#include "scenes/QuickLoadScene.h"

namespace Scenes {

int QuickLoadScene::Update() { return ReturnToPrevious() ? 1 : 0; }

bool QuickLoadScene::LoadGame(Scene*, int) { return false; }

}  // namespace Scenes
