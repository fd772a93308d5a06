// The first screen of every start: the maker's logo movie. When it ends, or the player skips it
// with a left click, Enter or numpad Enter, the notice screen replaces it. A logo movie that
// cannot be opened shows nothing and waits for the skip.
#pragma once

#include "scenes/opening/MoviePlayback.h"
#include "scenes/Scene.h"

namespace Scenes {

class LogoScene : public Scene {
public:
    static constexpr const char* MovieFile = "Halvo_logo.dat";

    explicit LogoScene(SceneManager* manager) : Scene(manager) {}

    void Load() override;
    void Unload() override;
    // Updates no objects; 1.
    int Update() override;
    // The movie only.
    void Draw() override;
    void Leave() override {}
    void Enter() override {}

    MoviePlayback& GetPlayback() { return playback_; }

private:
    MoviePlayback playback_;
};

}  // namespace Scenes
