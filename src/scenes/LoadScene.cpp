/*
 * Update returns 1 if ReturnToPrevious was true, else 0.
 */
#include "scenes/LoadScene.h"

namespace Scenes {

int LoadScene::Update() { return ReturnToPrevious() ? 1 : 0; }

}  // namespace Scenes
