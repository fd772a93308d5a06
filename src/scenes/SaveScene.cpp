/*
 * Update's 1 or 0 tells whether ReturnToPrevious found a target.
 */
#include "scenes/SaveScene.h"

namespace Scenes {

int SaveScene::Update() { return ReturnToPrevious() ? 1 : 0; }

}  // namespace Scenes
