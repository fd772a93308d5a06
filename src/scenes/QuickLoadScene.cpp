#include "scenes/QuickLoadScene.h"

#include "scenes/SceneManager.h"

namespace Scenes {

int QuickLoadScene::Update() { return ReturnToPrevious() ? 1 : 0; }

void QuickLoadScene::LoadGame(Scene* screen, int) {
    if (screen) screen->GetSceneManager()->ScheduleDelete(screen);
}

}  // namespace Scenes
