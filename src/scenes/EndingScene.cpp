/*
 * Update answers 1 when ReturnToPrevious is true, 0 when not.
 */
#include "scenes/EndingScene.h"

namespace Scenes {

int EndingScene::Update() { return ReturnToPrevious() ? 1 : 0; }

}  // namespace Scenes
