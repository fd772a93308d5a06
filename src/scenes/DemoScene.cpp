/*
 * Shows one picture: Load puts a single board on layer 0, Update and Draw run the layers, and
 * Unload clears them. In the Opening stage Update also counts frames and, once enough have passed,
 * replaces the scene with a Still one.
 */
#include "scenes/DemoScene.h"

#include "io/FileManager.h"
#include "parts/BoardImages.h"
#include "parts/ObjectManager.h"
#include "scenes/SceneManager.h"

namespace Scenes {

DemoScene::DemoScene(SceneManager* manager, Stage stage) : Scene(manager), stage_(stage) {}

std::string DemoScene::PicturePath(Stage stage) {
    const IO::FileManager* files = IO::FileManager::GetInstance();
    std::string folder = files ? files->GetPath(IO::FolderKind::Texture) : std::string();
    return folder + (stage == Opening ? "Background\\bg_test_01.png" : "Background\\bg_test_02.jpg");
}

void DemoScene::Load() {
    auto* picture = new Parts::BoardImages();
    picture->LoadImage(PicturePath(stage_));
    picture->AddFrame(0, 0, 1024, 576, 0);
    GetObjectManager().AddObject(0, picture);
}

void DemoScene::Unload() { GetObjectManager().ClearAllLayers(); }

int DemoScene::Update() {
    GetObjectManager().UpdateAll();
    FadePrevScene(this);
    ++frames_;
    // frames_ is raised before this test, so the 180th Update hands over. The handedOver_ flag
    // stops a second scene from being made if Update runs again before the deletion.
    if (stage_ == Opening && !handedOver_ && frames_ >= HandOverFrames) {
        // Replacing: the new screen has no previous scene; this one goes for good.
        handedOver_ = true;
        Scene* next = new DemoScene(GetSceneManager(), Still);
        CapturePrevScene(next);
        GetSceneManager()->SwitchTo(this, next);
        GetSceneManager()->ScheduleDelete(this);
    }
    return 1;
}

void DemoScene::Draw() { GetObjectManager().DrawAll(); }

}  // namespace Scenes
