/*
 * Update gives 1 if ReturnToPrevious reports true, otherwise 0.
 */
#include "scenes/CalendarScene.h"

namespace Scenes {

int CalendarScene::Update() { return ReturnToPrevious() ? 1 : 0; }

}  // namespace Scenes
