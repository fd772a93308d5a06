// The movie screen the "movie" command opens: plays a loose movie file of the movie folder.
//
// Not built yet: its Load makes nothing and its first Update goes back to the previous scene (the
// scenario screen), so a script that opens it simply goes on. It keeps the movie's name.
#pragma once

#include <string>
#include <utility>

#include "scenes/Scene.h"

namespace Scenes {

class MovieScene : public Scene {
public:
    MovieScene(SceneManager* manager, std::string movieName) : Scene(manager), movieName_(std::move(movieName)) {}

    void Load() override {}
    void Unload() override {}
    int Update() override;
    void Draw() override {}
    void Leave() override {}
    void Enter() override {}

    const std::string& GetMovieName() const { return movieName_; }

private:
    std::string movieName_;
};

}  // namespace Scenes
