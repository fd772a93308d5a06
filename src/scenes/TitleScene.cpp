/*
 * Leaves the title scene, reporting 1 when ReturnToPrevious succeeds and 0 otherwise.
 */
#include "scenes/TitleScene.h"

namespace Scenes {

int TitleScene::Update() { return ReturnToPrevious() ? 1 : 0; }

}  // namespace Scenes
