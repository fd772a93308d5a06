#include "scenes/opening/LogoScene.h"

#include "scenes/opening/FictionScene.h"
#include "scenes/SceneManager.h"

namespace Scenes {

void LogoScene::Load() { playback_.Open(MovieFile, MoviePlayback::LoweredVolume); }

void LogoScene::Unload() {
    playback_.Close();
    GetObjectManager().ClearAllLayers();
}

int LogoScene::Update() {
    if (!MoviePlayback::SkipRequested() && !playback_.HasEnded()) return 1;
    // The notice replaces the logo: it has no scene to go back to.
    SceneManager* manager = GetSceneManager();
    if (manager == nullptr) return 1;
    auto* notice = manager->RegisterScene(std::make_unique<FictionScene>(manager));
    CapturePrevScene(notice);
    manager->SwitchTo(this, notice);
    manager->ScheduleDelete(this);
    return 1;
}

void LogoScene::Draw() { playback_.Draw(); }

}  // namespace Scenes
