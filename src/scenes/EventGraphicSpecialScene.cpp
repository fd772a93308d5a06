/*
 * Updates and draws what its object manager holds; nothing here adds objects, and Update returns 1
 * without asking to leave.
 */
#include "scenes/EventGraphicSpecialScene.h"

namespace Scenes {

EventGraphicSpecialScene::EventGraphicSpecialScene(SceneManager* manager, const std::string& stillName)
    : Scene(manager), stillName_(stillName) {}

EventGraphicSpecialScene::~EventGraphicSpecialScene() = default;

int EventGraphicSpecialScene::Update() {
    GetObjectManager().UpdateAll();
    return 1;
}

void EventGraphicSpecialScene::Draw() { GetObjectManager().DrawAll(); }

}  // namespace Scenes
