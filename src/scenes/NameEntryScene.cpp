/*
 * Update's result is 1 when ReturnToPrevious gives true, otherwise 0.
 */
#include "scenes/NameEntryScene.h"

namespace Scenes {

int NameEntryScene::Update() { return ReturnToPrevious() ? 1 : 0; }

}  // namespace Scenes
