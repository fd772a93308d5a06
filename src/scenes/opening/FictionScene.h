// The notice screen after the logo: a still saying the story is fiction fades in by 10 a frame,
// holds for 2 s (a left click, Enter or numpad Enter cuts the hold short), fades out by 10 a
// frame and hands over to the opening movie, after which the title follows.
//
// The fades run on the screen's own alpha, which the still's board follows: a still that cannot
// be loaded leaves the screen blank for the same time instead of stopping the road.
#pragma once

#include <cstdint>

#include "platform/clock.h"
#include "scenes/Scene.h"

namespace Parts {
class BoardImages;
}

namespace Scenes {

class FictionScene : public Scene {
public:
    enum State : std::int32_t { FadingIn = 0, Holding = 1, FadingOut = 2 };

    static constexpr const char* ImageFile = "Fiction\\フィクション_02.jpg";
    static constexpr const char* NextMovie = "HLC_PV_FIX";
    static constexpr int ImageLayer = 18;
    static constexpr int FadeStep = 10;
    static constexpr std::int32_t HoldMs = 2000;

    explicit FictionScene(SceneManager* manager) : Scene(manager) {}

    void Load() override;
    void Unload() override;
    // The objects, one step of the state, the cross-fade; 1.
    int Update() override;
    void Draw() override;
    void Leave() override {}
    void Enter() override {}

    State GetState() const { return state_; }
    int GetAlpha() const { return alpha_; }
    // Null before Load and after Unload; without a board when the still could not be loaded.
    Parts::BoardImages* GetImage() const { return image_; }

private:
    void SetAlpha(int alpha);
    // The opening movie replaces this screen.
    void HandOver();

    State state_ = FadingIn;
    platform::clock::Millis holdStart_ = 0;
    int alpha_ = 0;
    Parts::BoardImages* image_ = nullptr;  // owned by the object manager
};

}  // namespace Scenes
