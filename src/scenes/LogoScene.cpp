/*
 * The bool from ReturnToPrevious becomes Update's result, 1 or 0.
 */
#include "scenes/LogoScene.h"

namespace Scenes {

int LogoScene::Update() { return ReturnToPrevious() ? 1 : 0; }

}  // namespace Scenes
