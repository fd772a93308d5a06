// The game screen: the scene the story runs in. It owns the scenario conductor, the three message
// windows (dialogue, monologue, mobile phone) of which one is active, the glossary popup, the
// choices of the current select and the running screen transition, and it marks the dialogue
// window's "Skinship" button with sparkles while an event still can be touched.
//
// Each frame it stops auto and skip play on a click (the click is used up), holds the active
// window while a transition runs, updates its layers, the popup, the active window and the
// conductor, steps the transition and the Skinship notice, and hides or shows the dialogue window
// on a right click. It draws the layers, the window, the conductor's extras and the popup, then
// layer 19 once more so that the outgoing picture and the jump's black cover lie above the window.
//
// The message windows' menu buttons report here (ScenarioMenu.cpp): the screens they open, the
// quick save, the skip, auto and jump modes and closing the window.
//
// The screen is known to the engine through its ScenarioScreen base; it is made by the name-entry
// screen for a new game and by the load path, and registers its layers with the effect manager
// for the whole of its life.
#pragma once

#include <cstdint>
#include <memory>

#include "conductor/ScenarioScreen.h"
#include "control/QuarnControl.h"
#include "control/TipsBox.h"
#include "scenes/Scene.h"

namespace Control {
class Button;
}

namespace Scenes {

class SceneManager;

class ScenarioScene : public Scene, public Scenario::ScenarioScreen, public Control::QuarnControl::IControlListener {
public:
    using CaseItem = Scenario::CaseItem;

    // Font keys of the windows.
    static constexpr const char* DialogueFont = "メイリオ22白";
    static constexpr const char* SpeakerFont = "メイリオ22";
    static constexpr const char* MonologueFont = "メイリオ22白";
    static constexpr const char* PhoneFont = "ＭＳ ゴシック18";
    // The Skinship notice: its sparkle sheet, sparkles per frame, speed, and the button's fade.
    static constexpr int NoticeFadeStep = 15;
    // The jump's black cover: where it stands.
    static constexpr int CoverLayer = 19;

    explicit ScenarioScene(SceneManager* manager);
    // Frees whatever Unload has not (the scene manager unloads first), and leaves the effect
    // manager without scenario layers.
    ~ScenarioScene() override;

    // Makes the conductor and the three windows and loads the popup. The windows start with no
    // box active.
    void Load() override;
    // Sounds fade, then the choices, the conductor, the windows (dialogue, monologue, phone), the
    // popup and every layer go.
    void Unload() override;
    int Update() override;
    void Draw() override;
    // Effects and the voice pause while another screen is in front, and resume on return, when the
    // jump button, the Skinship notice and the condition result are also taken up again.
    void Leave() override;
    void Enter() override;

    // The menu buttons of the windows.
    using Scene::OnControlEvent;
    void OnControlEvent(Control::QuarnControl* sender, int event) override;

    bool IsCurrentScene() const override;
    // Takes the black cover away, plays the music again, brings the dialogue window back and
    // disables the jump for the rest of the day. The caller sets the play mode.
    void EndJump() override;

    // Skip play on or off: off from either skip mode; on by the skip setting (all lines, or read
    // lines only when the active window's line has been read).
    void ToggleSkip();
    // Lights the Skip and Auto buttons of the dialogue and monologue windows by the play mode.
    void UpdateModeButtons();
    // The jump begins (the mode is already "pending"): a black cover fades in over everything,
    // sounds and effects go and the dialogue window slides out.
    void StartJump();
    // A right click hides the dialogue window, or brings it back unless the script hid it or the
    // click state waits.
    void ToggleWindowOnRightClick();
    // 2 starts the notice (sparkles, the button fading in), 3 stops it (the button fades out).
    void SetSkinshipNotice(int state);

    // The effect manager's kind-0 effects stand on this screen's layers.
    Parts::ObjectManager* GetEffectObjects() override { return &GetObjectManager(); }

    // What the screen holds, read-only (tests look inside through these).
    const Parts::TipsBox& GetTipsBox() const { return tipsBox; }

private:
    Parts::TipsBox tipsBox;

    // The Skip and Auto buttons of a window unlit.
    static void UnlightModeButtons(Parts::TextBox* box);
    void StepSkinshipNotice();
    void HoldWindowForTransition(Parts::TextBox* box);
    // Frees the conductor, then the windows, then the transition; each pointer null afterwards.
    void ReleaseOwned();
    Control::Button* FindJumpButton() const;
    Control::Button* FindSkinshipButton() const;
    bool loaded_ = false;
    // What Load makes and the screen's fields of the same name point at, from Load to Unload.
    std::unique_ptr<Scenario::ScenarioConductor> ownConductor_;
    std::unique_ptr<Parts::TextBox> ownBoxes_[3];
};

}  // namespace Scenes
