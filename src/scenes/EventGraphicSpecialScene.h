// The gallery's full-screen view of one event still and its variants. (Being built: for now it
// shows nothing.)
#pragma once

#include <string>

#include "scenes/Scene.h"

namespace Scenes {

class EventGraphicSpecialScene : public Scene {
public:
    // The still's image name, as the gallery's table gives it (for example "pro04").
    EventGraphicSpecialScene(SceneManager* manager, const std::string& stillName);
    ~EventGraphicSpecialScene() override;

    void Load() override {}
    void Unload() override {}
    int Update() override;
    void Draw() override;
    void Leave() override {}
    void Enter() override {}

    const std::string& GetStillName() const { return stillName_; }

private:
    std::string stillName_;
};

}  // namespace Scenes
