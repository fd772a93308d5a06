// The first screen until the logo screen exists: a picture from the demo archives. The opening
// picture hands over to a second, still one after three seconds, through the same replacing road
// the screens of the opening take (capture, switch, the old screen deleted), so the "PrevScene"
// cross-fade shows.
#pragma once

#include <string>

#include "scenes/Scene.h"

namespace Parts {
class BoardImages;
}

namespace Scenes {

class DemoScene : public Scene {
public:
    // Frames the opening picture stays before it hands over.
    static constexpr int HandOverFrames = 180;

    // The opening picture (hands over) or the still one (stays).
    enum Stage { Opening, Still };

    DemoScene(SceneManager* manager, Stage stage = Opening);

    // The maker of title screens until the title screen exists.
    static Scene* Make(SceneManager* manager) { return new DemoScene(manager, Opening); }

    void Load() override;
    void Unload() override;
    int Update() override;
    void Draw() override;
    void Leave() override {}
    void Enter() override {}

    Stage GetStage() const { return stage_; }
    int GetFramesShown() const { return frames_; }
    // The archive path of the picture of a stage.
    static std::string PicturePath(Stage stage);

private:
    Stage stage_;
    int frames_ = 0;
    bool handedOver_ = false;
};

}  // namespace Scenes
