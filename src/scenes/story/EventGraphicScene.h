// The event still screen: one of the twenty character stills of the still table, full screen,
// for the player to touch. The scenario screen's Skinship button opens it on the still the
// script showed last ("CWLastEventGraphicID").
//
// Each still carries rectangular hotspots. The pointer over one shows the hand; a left click
// plays its voice on the voice channel under the one key "eg_voice", so while a hotspot's voice
// is still loaded another click starts nothing: a new voice waits until the sound timer has
// unloaded the last. The exit button fades the voice channel out over 2 s and goes back; a right
// click goes back without the fade. An index outside the table shows no still and no hotspots,
// and the exit button still works (the Skinship button stays clickable for the few frames it
// fades out after the script has cleared the index).
//
// The gallery's viewer (EventGraphicSpecialScene) shares the still, the hotspots and the close.
#pragma once

#include <string>

#include "audio/SoundManager.h"
#include "control/QuarnControl.h"
#include "scenes/Scene.h"

namespace Constants {
struct StillRow;
}

namespace Control {
class Button;
}

namespace Parts {
class BoardImages;
}

namespace Scenes {

class EventGraphicScene : public Scene,
                          public Control::QuarnControl::IControlListener,
                          public Audio::SoundManager::IGainListener {
public:
    static constexpr int StillLayer = 14;
    static constexpr int UiLayer = 18;
    // "Event\" + image name + ".png" of the texture folder.
    static constexpr const char* StillFolder = "Event\\";
    static constexpr const char* StillExtension = ".png";
    static constexpr const char* VoiceKey = "eg_voice";
    static constexpr int VoiceFadeMs = 2000;

    static constexpr const char* ExitSheet = "Special\\Graphics\\sp_graphic_a01.png";
    static constexpr const char* ExitButtonName = "ButtonExit";
    static constexpr int ExitX = 960;
    static constexpr int ExitY = 471;
    static constexpr int ExitSize = 56;
    // Normal, hover and pressed cells side by side.
    static constexpr int ExitCellX = 168;
    static constexpr int ExitCellY = 0;

    // The index of the still table (0..19); another index shows nothing to touch.
    EventGraphicScene(SceneManager* manager, int stillIndex);
    ~EventGraphicScene() override;

    // The still on layer 14 and the exit button on layer 18.
    void Load() override;
    // Drops the voice listener, then clears the layers.
    void Unload() override;
    // The objects, the cross-fade of the picture behind, the hotspots, the right click; 1.
    int Update() override;
    void Draw() override;
    void Leave() override {}
    void Enter() override {}

    using Scene::OnControlEvent;
    // The exit button's click closes the screen; every other event is ignored.
    void OnControlEvent(Control::QuarnControl* sender, int event) override;
    void OnGain(unsigned short, int) override {}

    int GetStillIndex() const { return stillIndex_; }
    Control::Button* GetExitButton() const { return exitButton_; }
    Parts::BoardImages* GetStill() const { return still_; }

    // Shared with the gallery's viewer.
    // The still of that image name at (0, 0), one 1024 x 576 frame, appended to layer 14.
    static Parts::BoardImages* AddStill(Parts::ObjectManager& objects, const std::string& image);
    // The pointer over a hotspot of the row (none without a row) shows the hand, and a left click
    // there plays its voice with the listener.
    static void CheckHotspots(const Constants::StillRow* row, Audio::SoundManager::IGainListener* listener);
    // Loads the voice under "eg_voice" on the voice channel (refused while one is loaded, or with
    // the speaker's voice switch off), plays whatever is loaded under that key from its current
    // position and registers the listener for it. An empty or null id does nothing.
    static void PlayHotspotVoice(const char* voice, Audio::SoundManager::IGainListener* listener);
    // The close's voice fade: the whole voice channel over 2 s.
    static void FadeOutVoices();

private:
    // Fades the voices; with a previous scene, goes back to it and schedules this one's deletion.
    void Close();

    int stillIndex_;
    Parts::BoardImages* still_ = nullptr;       // the layer's
    Control::Button* exitButton_ = nullptr;     // the layer's
    bool closing_ = false;
};

}  // namespace Scenes
