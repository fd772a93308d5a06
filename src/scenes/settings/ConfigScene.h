// The settings screen: the player's choices for the settings record (message and auto speeds,
// skip and jump modes, stopping at choices, full screen, the heroine's face, the dialog cursor,
// the design cursor, the screen fade), the three channel volumes and the ten voice switches with
// their portraits. Opened over the scenario screen (which it returns to) or from the title (it
// then goes back to a new title screen).
//
// The controls only show the choices until they are committed into the record. What acts at once:
// a volume step sets its channel and plays the click at the new volume; the full-screen group
// switches the display; the full-screen, cursor and design-cursor groups commit every control.
// Load keeps copies of what acts at once, so leaving with "do not save" puts it back. Leaving
// (return, a right click, the title) asks whether to save when the controls differ from the
// record; the reset asks first too. Unload applies the record to the sound and the display; the
// record reaches the system file when the title next loads and at shutdown.
//
// A stored volume between two steps is shown at the nearest step, and the slider stands for the
// stored volume until the player picks a step: leaving untouched neither asks nor changes it.
//
// Everything but the background, the help plate and the four screen buttons slides in from 20
// pixels to the left over the first 30 frames, from alpha 60 to its own. Hovering a row shows its
// help line once the previous screen's picture has faded.
#pragma once

#include <map>
#include <string>

#include "control/QuarnControl.h"
#include "control/TextureBoardMover.h"
#include "parts/MessageBoxListener.h"
#include "parts/Text.h"
#include "scenes/Scene.h"

namespace Control {
class Button;
class MultiSelect;
class VolumeSlider;
}  // namespace Control
namespace Parts {
class BoardImages;
}

namespace Scenes {

struct SheetPiece;
struct SheetButton;

class ConfigScene : public Scene,
                    public Control::QuarnControl::IControlListener,
                    public Parts::IMessageBoxListener {
public:
    // Sheets under the texture folder.
    static constexpr const char* Folder = "Config\\";
    static constexpr const char* Background = "config_bg_A.png";
    static constexpr const char* PartsSheet = "config_a00.png";
    static constexpr const char* FrameSheet = "config_a01.png";
    static constexpr const char* HelpFont = "メイリオ15";
    static constexpr int HelpX = 501;
    static constexpr int HelpY = 438;
    static constexpr int UiLayer = 18;

    // The slide-in: offset, start alpha, frames.
    static constexpr int SlideOffset = -20;
    static constexpr int SlideStartAlpha = 60;
    static constexpr int SlideFrames = 30;

    static constexpr const char* FrameButtonName = "FrameButton";
    static constexpr const char* ResetButtonName = "ResetButton";
    static constexpr const char* SaveQuestionText = "設定を保存しますか？";
    static constexpr const char* SaveToTitleId = "MessageBoxAskSaveToTitle";
    static constexpr const char* SaveToReturnId = "MessageBoxAskSaveToReturn";
    static constexpr const char* ResetQuestionText = "初期値に戻しますか？";
    static constexpr const char* ResetQuestionId = "MessageBoxReset";

    static constexpr const char* SliderBgm = "SliderBgm";
    static constexpr const char* SliderSe = "SliderSe";
    static constexpr const char* SliderVoice = "SliderVoice";

    // The volume of each slider step.
    static constexpr int StepCount = 7;
    static constexpr double VolumeSteps[StepCount] = {0.0, 0.2, 0.4, 0.5, 0.6, 0.8, 1.0};
    static constexpr int DefaultStep = 3;
    // The step nearest the volume (the lower of two equally near); the default step for a value
    // that is no number.
    static int NearestStep(double volume);
    // The volume of a channel as the sound manager holds it (the music's without its lowering
    // under a voice); the record's without a sound manager.
    static double ChannelVolume(int channel);
    // The channel of a slider's name; -1 for another name.
    static int SliderChannelOf(const std::string& slider);

    static constexpr int VoiceCount = 10;
    // "SelectVoiceN" and "CharaButtonN", N from 1.
    static std::string VoiceGroupName(int n);
    static std::string PortraitName(int n);

    // Index of the first entry equal to the text; -1 when none.
    static int FindStringIndex(const char* const* entries, int count, const std::string& text);

    explicit ConfigScene(SceneManager* manager);
    ~ConfigScene() override;

    void Load() override;
    // The maps emptied, the layers cleared, then the record applied to the sound and the display.
    void Unload() override;
    // The controls, the previous picture's fade, the slide; a right click leaves as Return does;
    // the full-screen group follows the record (a lost activation turns full screen off). 1.
    int Update() override;
    // Every layer, then the help line over them.
    void Draw() override;
    void Leave() override {}
    void Enter() override {}

    using Scene::OnControlEvent;
    void OnControlEvent(Control::QuarnControl* sender, int event) override;
    void OnMessageBoxResult(const std::string& id, int result) override;

    // The controls from the record and the sound manager.
    void RefreshControls();
    // Every control into the record.
    void CommitControls();
    // 1 when a control differs from what it stands for, else 0.
    int IsChanged() const;
    // Every control at its default; the display goes to a window and the design cursor off at once.
    void ResetControls();
    // What acts at once back as it was at Load (the display mode itself is switched by Unload).
    void RestoreSaved();
    // The portrait shows its voice group's choice; ToggleVoice flips the group first.
    void SyncPortrait(const std::string& portrait, const std::string& group);
    void ToggleVoice(const std::string& portrait, const std::string& group);
    // The help line of a hover frame, once the opening fade is over; otherwise it is cleared.
    void ShowHelpText(Control::QuarnControl* control);

    Control::MultiSelect* FindSelect(const std::string& name) const;
    Control::Button* FindPortrait(const std::string& name) const;
    Control::VolumeSlider* FindSlider(const std::string& name) const;
    // The volume the slider stands for: the volume it was filled from until the player picks a
    // step, then its step's volume.
    double SliderVolume(const std::string& name) const;

    // What the screen holds, read-only (tests look inside through these).
    const Parts::Text& GetHelpText() const { return helpText; }
    const std::map<Control::QuarnControl*, std::string>& GetHelpTexts() const { return helpTexts; }
    const Drawing::TextureBoardMover& GetMover() const { return mover; }

private:
    int savedFullScreen = 0;
    int savedCursorAutoMode = 0;
    int savedDesignCursor = 0;
    double savedBgmVolume = 0.0;
    double savedSeVolume = 0.0;
    double savedVoiceVolume = 0.0;
    // Not owned: every control belongs to the object manager.
    std::map<std::string, Control::MultiSelect*> selects;
    std::map<std::string, Control::Button*> portraits;
    std::map<std::string, Control::VolumeSlider*> sliders;
    Drawing::TextureBoardMover mover;
    Parts::Text helpText;
    std::map<Control::QuarnControl*, std::string> helpTexts;
    // The sliders the player has not touched since they were filled, with the volume each was
    // filled from.
    std::map<std::string, double> untouchedVolumes;

    Parts::BoardImages* AddPiece(int layer, const std::string& sheet, const SheetPiece& piece, bool moves);
    // A button of the parts sheet with its click sound, reporting to the listener (none: null).
    std::unique_ptr<Control::Button> AddButton(const SheetButton& row, const std::string& sound,
                               Control::QuarnControl::IControlListener* listener);
    void AddOptionFrame(int x, int y, const char* help);
    void AddHoverFrame(int x, int y, int width, int height, int frameWidth, int frameHeight, int cellY,
                       int hoverCellX, const char* help);
    void AddOptionGroups();
    void AddVoiceSwitch(int n, int x, int y);
    void AddVolumeRows();
    void MoveIn(Control::Button* button);
    void MoveIn(Control::VolumeSlider* slider);
    void OnButton(Control::Button* button, int event);
    void OnSelect(const std::string& name);
    void OnSlider(const std::string& name);
    // Return and the right click: ask when something differs, else go back.
    void AskOrReturn();
    // Back to the previous scene (a new title screen without one); this scene is deleted with the
    // frame's deletions, or at once when the answer of a question took it there.
    void GoBack(bool deleteNow);
    // A new title screen; the game behind the screen is given up with it. This scene is gone
    // when it returns.
    void GoToTitle();
    void SetChannelVolume(int channel, double volume);

    std::string partsSheet_;
    std::string frameSheet_;
    // The frame whose help line shows; null while none does.
    Control::QuarnControl* helpOwner_ = nullptr;
    // Set once the screen has gone back or to the title: it acts on nothing more.
    bool leaving_ = false;
};

}  // namespace Scenes
