/*
 * Each Update calls ReturnToPrevious and returns 1 for true, 0 for false.
 */
#include "scenes/FictionScene.h"

namespace Scenes {

int FictionScene::Update() { return ReturnToPrevious() ? 1 : 0; }

}  // namespace Scenes
