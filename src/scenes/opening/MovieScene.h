// Plays one movie of the movie folder (name + ".dat") full screen and then hands back: to the
// scene that opened it, or to a new title screen when nothing did (the opening and attract
// movies). A left click, Enter or numpad Enter skips it. The picture of the screen it replaced
// fades out over the movie.
#pragma once

#include <string>
#include <utility>

#include "scenes/opening/MoviePlayback.h"
#include "scenes/Scene.h"

namespace Scenes {

class MovieScene : public Scene {
public:
    MovieScene(SceneManager* manager, std::string movieName) : Scene(manager), movieName_(std::move(movieName)) {}

    // Opens and runs the movie; one that cannot be opened shows nothing and waits for a skip.
    void Load() override;
    void Unload() override;
    // Goes back once the movie has ended or is skipped; 1.
    int Update() override;
    // The movie, then layer 19 (the fading picture of the screen before).
    void Draw() override;
    void Leave() override {}
    void Enter() override {}

    const std::string& GetMovieName() const { return movieName_; }
    MoviePlayback& GetPlayback() { return playback_; }

private:
    std::string movieName_;
    MoviePlayback playback_;
};

}  // namespace Scenes
