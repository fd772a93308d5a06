/*
 * Runs an ending as a state machine that Update steps once per call: the movie's position, or its
 * end, brings up the still and the prompt, then a click inside the route's region starts the
 * fade-out, while a click during the movie starts the skip instead. Load has to come first,
 * because it picks the table row without which Update goes straight back. The object manager owns
 * the still, and this class keeps only a plain pointer to it.
 */
#include "scenes/opening/EndingScene.h"

#include <algorithm>
#include <string>

#include "audio/SoundManager.h"
#include "constants/SystemSounds.h"
#include "control/ControlInput.h"
#include "parts/BoardImages.h"
#include "parts/BoardOps.h"
#include "parts/Resources.h"
#include "platform/geometry.h"
#include "scenes/InputBridge.h"

namespace Scenes {

using platform::kScreenSize;

// The index runs through the three routes first, so entries 0, 3 and 6 share a click region.
// Ending 4, for example, plays HLC_SM_ED_02, shows ED_a_02b.png and uses region 4 % 3 = 1. Endings
// 0 to 2 have the same movies as 3 to 5 and differ only in the still.
const EndingScene::Ending EndingScene::Endings[EndingCount] = {
    {"HLC_SM_ED_01", "ED_a_01a.png"},  {"HLC_SM_ED_02", "ED_a_02a.png"},  {"HLC_SM_ED_03", "ED_a_03a.png"},
    {"HLC_SM_ED_01", "ED_a_01b.png"},  {"HLC_SM_ED_02", "ED_a_02b.png"},  {"HLC_SM_ED_03", "ED_a_03b.png"},
    {"HLC_SM_ED_01b", "ED_a_01c.png"}, {"HLC_SM_ED_02b", "ED_a_02c.png"}, {"HLC_SM_ED_03b", "ED_a_03c.png"},
};

const platform::Rect EndingScene::ClickRegions[3] = {
    {422, 406, 518, 554},
    {108, 372, 216, 528},
    {110, 342, 202, 492},
};

namespace {

constexpr int kGlitterSheet = 1;
constexpr int kGlitterPerFrame = 15;
constexpr float kGlitterSpeed = 3.0f;

}  // namespace

EndingScene::~EndingScene() { Unload(); }

const platform::Rect& EndingScene::ClickRegion() const {
    // A negative number would give a negative remainder and index before the array, so it falls
    // back to region 0.
    const int route = number_ >= 0 ? number_ % 3 : 0;
    return ClickRegions[route];
}

platform::Point EndingScene::PromptCentre() const {
    const platform::Rect& area = ClickRegion();
    return {area.left + area.Width() / 2, area.top + area.Height() / 2};
}

void EndingScene::Load() {
    state_ = Movie;
    // A number outside the table leaves ending_ null and loaded_ false, so Unload has nothing to
    // release.
    if (number_ < 0 || number_ >= EndingCount) return;
    ending_ = &Endings[number_];
    loaded_ = true;
    playback_.Open(std::string(ending_->movie) + MoviePlayback::Extension, MoviePlayback::FullVolume);
    cover_.reset(Parts::BoardOps::CreateColor(kScreenSize.width, kScreenSize.height));
    Parts::BoardOps::SetColour(cover_.get(), 0x000000);
    coverAlpha_ = 0;
    Parts::BoardOps::SetAlpha(cover_.get(), 0);
}

void EndingScene::Unload() {
    // The destructor calls this too, so the flag keeps a pass after an earlier Unload from
    // releasing anything twice.
    if (!loaded_) return;
    loaded_ = false;
    playback_.Close();
    cover_.reset();
    if (promptLoaded_) prompt_.Unload();
    promptLoaded_ = false;
    glitter_.Unload();
    GetObjectManager().ClearAllLayers();
    // Clearing the layers deleted the still, so the pointer to it has to go as well.
    still_ = nullptr;
}

int EndingScene::Update() {
    // Nothing to show: straight back.
    if (ending_ == nullptr) return ReturnToPrevious() ? 0 : 1;

    positionMs_ = playback_.PositionMs();
    GetObjectManager().UpdateAll();
    FadePrevScene(this);
    switch (state_) {
        case Movie:
            UpdateMovie();
            break;
        case Prompt:
            UpdatePrompt();
            break;
        case Leaving:
            if (UpdateLeaving()) return 0;
            break;
        case Skipping:
            if (UpdateSkipping()) return 0;
            break;
        default:
            break;
    }
    return 1;
}

void EndingScene::UpdateMovie() {
    // A movie shorter than the still's time would never reach it: its end counts as both times.
    const bool ended = playback_.HasEnded();
    if (still_ == nullptr && (positionMs_ > StillTimeMs || ended)) MakeStill();
    if (still_ != nullptr && still_->GetAlpha() < 255) {
        // Clamped before the cast, since 250 + 10 would wrap to 4 in a byte. From 0 the fade takes
        // 26 updates.
        still_->SetAlpha(static_cast<std::uint8_t>(std::min(still_->GetAlpha() + StillFadeIn, 255)));
    }
    if (positionMs_ > PromptTimeMs || ended) ShowPrompt();
    // Tested last, so a click in the very frame the prompt appears replaces the Prompt state and
    // counts as a skip.
    if (InputBridge::Get().IsTriggered(InputBridge::ButtonLeft)) state_ = Skipping;
}

void EndingScene::MakeStill() {
    auto still = std::make_unique<Parts::BoardImages>();
    still->LoadImage(Parts::Resources::TextureFolder() + StillFolder + ending_->still);
    still->SetPosition(0, 0);
    still->AddFrame(0, 0, kScreenSize.width, kScreenSize.height, 0);
    still->SetAlpha(0);
    still_ = GetObjectManager().AddObject(StillLayer, std::move(still));
}

void EndingScene::ShowPrompt() {
    // The movie plays on unseen; the still stays.
    Parts::BoardOps::SetAlpha(playback_.GetBoard(), 0);
    const platform::Point centre = PromptCentre();
    prompt_.SetCentre(centre.x, centre.y);
    if (!promptLoaded_) prompt_.Load();
    promptLoaded_ = true;
    state_ = Prompt;
}

void EndingScene::UpdatePrompt() {
    // The still of a movie that ended early finishes fading in under the prompt.
    if (still_ != nullptr && still_->GetAlpha() < 255) {
        still_->SetAlpha(static_cast<std::uint8_t>(std::min(still_->GetAlpha() + StillFadeIn, 255)));
    }
    const Control::ControlInput::MouseState mouse = Control::ControlInput::GetMouseState();
    if (ClickRegion().Contains(mouse.x, mouse.y)) {
        Control::ControlInput::SetCursorType(Control::ControlInput::CursorHand);
        if (InputBridge::Get().IsTriggered(InputBridge::ButtonLeft)) {
            glitter_.SetOrigin(kGlitterSheet, platform::Point{mouse.x, mouse.y});
            glitter_.SetMaximumPerFrame(kGlitterPerFrame);
            glitter_.SetSpeed(kGlitterSpeed);
            glitter_.SetState(Effect::GlitterFlower::Emitting);
            if (auto* sounds = Audio::SoundManager::GetInstance()) {
                sounds->LoadSound(Audio::SoundManager::Se, Constants::SE_014, Constants::SE_014);
                sounds->PlaySound(Audio::SoundManager::Se, Constants::SE_014);
            }
            state_ = Leaving;
        }
    } else {
        Control::ControlInput::SetCursorType(Control::ControlInput::CursorArrow);
    }
    prompt_.Update();
}

// Lowers the still by 2 per update: from 255 it falls below 150 after 53 updates, when the glitter
// is told to stop, and reaches 0 after 128. A missing still counts as already faded.
bool EndingScene::UpdateLeaving() {
    glitter_.Update();
    if (still_ != nullptr) {
        still_->SetAlpha(static_cast<std::uint8_t>(std::max(still_->GetAlpha() - StillFadeOut, 0)));
    }
    const int alpha = still_ != nullptr ? still_->GetAlpha() : 0;
    if (alpha < GlitterStopAlpha) glitter_.SetState(Effect::GlitterFlower::Stopping);
    if (alpha == 0 && glitter_.GetState() == Effect::GlitterFlower::Stopping) {
        HandBack();
        return true;
    }
    return false;
}

// The cover reaches 255 after 128 updates, while sound at full volume is silent after 20 steps of
// 500, so only the cover decides when the skip is over.
bool EndingScene::UpdateSkipping() {
    coverAlpha_ = std::min(coverAlpha_ + CoverStep, 255);
    Parts::BoardOps::SetAlpha(cover_.get(), static_cast<std::uint8_t>(coverAlpha_));
    playback_.LowerVolume(VolumeStep);
    if (coverAlpha_ < 255) return false;
    playback_.Stop();
    HandBack();
    return true;
}

void EndingScene::HandBack() {
    // The scenario screen that opened the ending; a new title screen when nothing did.
    ReturnToPrevious();
}

// The order matters: the still must lie over the movie, and the black cover over both.
void EndingScene::Draw() {
    playback_.Draw();
    GetObjectManager().DrawAll();
    if (state_ == Prompt) {
        prompt_.Draw();
    } else if (state_ == Leaving) {
        glitter_.Draw();
    } else if (state_ == Skipping) {
        Parts::BoardOps::DrawPlain(cover_.get());
    }
}

}  // namespace Scenes
