/*
 * Shows one image through three states, fade in, hold and fade out, then registers a MovieScene
 * and switches to it. alpha_ is the value that drives both fades, and SetAlpha copies it to the
 * image when there is one. Only the hold depends on the clock; the fades count updates.
 */
#include "scenes/opening/FictionScene.h"

#include "parts/BoardImages.h"
#include "parts/Resources.h"
#include "platform/geometry.h"
#include "scenes/opening/MoviePlayback.h"
#include "scenes/opening/MovieScene.h"
#include "scenes/SceneManager.h"

namespace Scenes {

using platform::kScreenSize;

void FictionScene::Load() {
    auto image = std::make_unique<Parts::BoardImages>();
    image->LoadImage(Parts::Resources::TextureFolder() + ImageFile);
    image->SetPosition(0, 0);
    image->AddFrame(0, 0, kScreenSize.width, kScreenSize.height, 0);
    image_ = GetObjectManager().AddObject(ImageLayer, std::move(image));
    state_ = FadingIn;
    SetAlpha(0);
}

void FictionScene::Unload() {
    image_ = nullptr;
    GetObjectManager().ClearAllLayers();
}

void FictionScene::SetAlpha(int alpha) {
    alpha_ = alpha;
    if (image_) image_->SetAlpha(static_cast<std::uint8_t>(alpha));
}

int FictionScene::Update() {
    GetObjectManager().UpdateAll();
    switch (state_) {
        case FadingIn:
            // The 26th step would make 260, so it sets exactly 255 and starts the hold's clock.
            if (alpha_ + FadeStep > 255) {
                SetAlpha(255);
                state_ = Holding;
                holdStart_ = platform::clock::Now();
            } else {
                SetAlpha(alpha_ + FadeStep);
            }
            break;
        case Holding: {
            // Read only here, so a click or key press during either fade has no effect.
            const bool skip = MoviePlayback::SkipRequested();
            if (platform::clock::Elapsed(platform::clock::Now(), holdStart_) > HoldMs || skip) state_ = FadingOut;
            break;
        }
        case FadingOut:
            // Never faded to 0: the movie takes over once less than a step is left.
            if (alpha_ >= FadeStep) {
                SetAlpha(alpha_ - FadeStep);
            } else {
                HandOver();
                return 1;
            }
            break;
    }
    FadePrevScene(this);
    return 1;
}

void FictionScene::HandOver() {
    SceneManager* manager = GetSceneManager();
    // Without a manager the state stays FadingOut, so the next Update tries again.
    if (manager == nullptr) return;
    // No previous scene: the opening movie ends in a new title screen.
    auto* movie = manager->RegisterScene(std::make_unique<MovieScene>(manager, NextMovie));
    CapturePrevScene(movie);
    manager->SwitchTo(this, movie);
    // Deletion is only scheduled, because Update of this same object is still running.
    manager->ScheduleDelete(this);
}

void FictionScene::Draw() { GetObjectManager().DrawAll(); }

}  // namespace Scenes
