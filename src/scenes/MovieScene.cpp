/*
 * Update reports a true ReturnToPrevious as 1, a false one as 0.
 */
#include "scenes/MovieScene.h"

namespace Scenes {

int MovieScene::Update() { return ReturnToPrevious() ? 1 : 0; }

}  // namespace Scenes
