/*
 * Shows one still full screen, answers clicks on its hotspots with a voice and leaves through an
 * exit button. Load looks the still up by index and adds it and the button to their layers; each
 * Update looks up the same row again and tests the mouse against its hotspots. The button reports
 * its click through OnControlEvent, which leads to Close. The static helpers take the row, layer
 * manager or listener as arguments and touch no member, so another scene can use them without an
 * object of this class.
 */
#include "scenes/story/EventGraphicScene.h"

#include "constants/StillHotspotTable.h"
#include "constants/SystemSounds.h"
#include "control/Button.h"
#include "control/ControlInput.h"
#include "parts/BoardImages.h"
#include "parts/Resources.h"
#include "platform/geometry.h"
#include "scenes/InputBridge.h"

namespace Scenes {

using platform::kScreenSize;

// The index is stored unchecked; Load and CheckHotspots both cope with the null row of an index
// outside the table.
EventGraphicScene::EventGraphicScene(SceneManager* manager, int stillIndex)
    : Scene(manager), stillIndex_(stillIndex) {}

EventGraphicScene::~EventGraphicScene() {
    // A scene deleted without its Unload leaves no listener behind in the sound manager.
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance()) sounds->RemoveGainListener(this);
}

// The layer owns the still once it is added, so the returned pointer must be dropped when the
// layers are cleared.
Parts::BoardImages* EventGraphicScene::AddStill(Parts::ObjectManager& objects, const std::string& image) {
    auto still = std::make_unique<Parts::BoardImages>();
    still->LoadImage(Parts::Resources::TextureFolder() + StillFolder + image + StillExtension);
    still->SetPosition(0, 0);
    still->AddFrame(0, 0, kScreenSize.width, kScreenSize.height, 0);
    still->SetFade(Parts::BoardImages::NoFade, 0);
    return objects.AddObject(StillLayer, std::move(still));
}

void EventGraphicScene::Load() {
    Parts::ObjectManager& objects = GetObjectManager();
    // Outside the table there is nothing to show or touch; the exit button still leaves.
    if (const Constants::StillRow* row = Constants::StillHotspotTable::Row(stillIndex_))
        still_ = AddStill(objects, row->image);

    auto button = std::make_unique<Control::Button>();
    button->SetCommandName(ExitButtonName);
    // OnControlEvent compares this name to recognise the exit button.
    button->SetName(ExitButtonName);
    button->SetX(ExitX);
    button->SetY(ExitY);
    button->SetWidth(ExitSize);
    button->SetHeight(ExitSize);
    button->SetFlashOnClick(1);  // before the pressed image, which then makes the flash copy
    button->SetClickSound(Constants::SE_003);
    const std::string sheet = Parts::Resources::TextureFolder() + ExitSheet;
    Control::Button::SetNormalImage(button.get(), sheet, ExitSize, ExitSize, ExitCellX, ExitCellY);
    // Each state lies one cell further right: normal at x 168, hover at 168 + 56 = 224, pressed at
    // 168 + 112 = 280.
    Control::Button::SetHoverImage(button.get(), sheet, ExitSize, ExitSize, ExitCellX + ExitSize, ExitCellY);
    Control::Button::SetPressedImage(button.get(), sheet, ExitSize, ExitSize, ExitCellX + 2 * ExitSize, ExitCellY);
    button->ShowNormalImage();
    button->AddListener(this);
    exitButton_ = objects.AddObject(UiLayer, std::move(button));
}

void EventGraphicScene::Unload() {
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance()) sounds->RemoveGainListener(this);
    GetObjectManager().ClearAllLayers();
    // Both objects belonged to the layers just cleared, so the getters must give null from here
    // on.
    still_ = nullptr;
    exitButton_ = nullptr;
}

int EventGraphicScene::Update() {
    GetObjectManager().UpdateAll();
    FadePrevScene(this);
    CheckHotspots(Constants::StillHotspotTable::Row(stillIndex_), this);
    GoBackOnRightClick(this);
    return 1;
}

void EventGraphicScene::Draw() { GetObjectManager().DrawAll(); }

void EventGraphicScene::OnControlEvent(Control::QuarnControl* sender, int event) {
    // The cast also turns a null sender away, before its name is read.
    if (event != Control::QuarnControl::Clicked || !dynamic_cast<Control::Button*>(sender)) return;
    if (sender->GetName() == ExitButtonName) Close();
}

void EventGraphicScene::CheckHotspots(const Constants::StillRow* row,
                                      Audio::SoundManager::IGainListener* listener) {
    if (!row) return;
    const Control::ControlInput::MouseState mouse = Control::ControlInput::GetMouseState();
    const Constants::StillHotspot* spot = row->HotspotAt(mouse.x, mouse.y);
    // The cursor is left alone away from a hotspot; over one, the hand is requested again in each
    // update.
    if (!spot) return;
    if (mouse.leftClicked) PlayHotspotVoice(spot->voice, listener);
    Control::ControlInput::SetCursorType(Control::ControlInput::CursorHand);
}

void EventGraphicScene::PlayHotspotVoice(const char* voice, Audio::SoundManager::IGainListener* listener) {
    if (!voice || !*voice) return;
    Audio::SoundManager* sounds = Audio::SoundManager::GetInstance();
    if (!sounds) return;
    // Refused while the last hotspot voice is loaded: playing the key again then only goes on
    // with that voice, which is already playing or about to be unloaded.
    sounds->LoadSound(Audio::SoundManager::Voice, VoiceKey, voice);
    sounds->PlaySound(Audio::SoundManager::Voice, VoiceKey);
    // Registered on each click that gets this far, even when the load was refused. Unload and the
    // destructor take the scene off again.
    if (listener) sounds->AddGainListener(VoiceKey, listener);
}

void EventGraphicScene::FadeOutVoices() {
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance())
        sounds->FadeOutChannel(Audio::SoundManager::Voice, VoiceFadeMs);
}

// Once ReturnToPrevious has succeeded, closing_ keeps further clicks from starting the fade and
// the return again. Without a previous scene the voices still fade, but the flag stays false and
// the screen stays open. The flag is written after the return, so this object must outlive that
// call.
void EventGraphicScene::Close() {
    if (closing_) return;
    FadeOutVoices();
    if (!GetPrevScene()) return;
    closing_ = ReturnToPrevious();
}

}  // namespace Scenes
