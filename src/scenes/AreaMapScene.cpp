/*
 * Update passes on ReturnToPrevious as 1 for true, 0 for false.
 */
#include "scenes/AreaMapScene.h"

namespace Scenes {

int AreaMapScene::Update() { return ReturnToPrevious() ? 1 : 0; }

}  // namespace Scenes
