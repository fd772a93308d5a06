/*
 * Plays a named movie until it ends or is skipped, then returns to the previous scene.
 */
#include "scenes/opening/MovieScene.h"

namespace Scenes {

void MovieScene::Load() { playback_.Open(movieName_ + MoviePlayback::Extension, MoviePlayback::LoweredVolume); }

void MovieScene::Unload() {
    playback_.Close();
    GetObjectManager().ClearAllLayers();
}

int MovieScene::Update() {
    // If going back fails, the fade continues and later updates retry.
    if ((MoviePlayback::SkipRequested() || playback_.HasEnded()) && ReturnToPrevious()) return 1;
    FadePrevScene(this);
    return 1;
}

void MovieScene::Draw() {
    playback_.Draw();
    GetObjectManager().DrawTopLayer();
}

}  // namespace Scenes
