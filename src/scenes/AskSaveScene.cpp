/*
 * Turns the outcome of ReturnToPrevious into Update's 1 or 0.
 */
#include "scenes/AskSaveScene.h"

namespace Scenes {

int AskSaveScene::Update() { return ReturnToPrevious() ? 1 : 0; }

}  // namespace Scenes
