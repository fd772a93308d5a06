// Name entry before a new game: the heroine's family and given names, then the first script.
//
// Two one-line fields (Control::TextEdit) take the names; they refuse the characters of the
// script syntax and keep five characters, because the names are put into script lines. The form
// (its images, the fields and the buttons) fades in to alpha 200 and the two profile pictures
// slide in from the left. The focus goes to the family name first and follows Enter, the OK and
// clear buttons and clicks on the fields. Decide with both names stores them and starts the
// story: a scenario screen, loaded at once, runs "QuarnStart" from the same frame. The return
// button and a right click go back to a new title screen. The title's system music keeps playing
// here and fades out when the screen is unloaded.
#pragma once

#include <string>

#include "control/ImageFader.h"
#include "control/QuarnControl.h"
#include "control/TextureBoardMover.h"
#include "scenes/Scene.h"

namespace Control {
class Button;
class TextEdit;
}  // namespace Control

namespace Scenes {

class NameEntryScene : public Scene, public Control::QuarnControl::IControlListener {
public:
    static constexpr const char* FamilyNameFieldName = "FamilyNameTextEdit";
    static constexpr const char* GivenNameFieldName = "FirstNameTextEdit";
    static constexpr const char* DecideButtonName = "DecideButton";
    static constexpr const char* FamilyClearButtonName = "FamilyClearButton";
    static constexpr const char* FamilyOKButtonName = "FamilyOKButton";
    static constexpr const char* GivenClearButtonName = "FirstClearButton";
    static constexpr const char* GivenOKButtonName = "FirstOKButton";
    // The script a new game begins with.
    // Pictures below the texture folder: the form sheet, the profile pictures, the backdrop.
    static constexpr const char* FormSheet = "InputName\\name_00a.png";
    static constexpr const char* ProfileSheet = "InputName\\profile_01a.png";
    static constexpr const char* Backdrop = "Title\\title_a_bg2.png";
    static constexpr const char* FirstScript = "QuarnStart";
    // The title's music, which fades out when this screen goes.
    static constexpr const char* TitleMusic = "BGM01_system";
    static constexpr int TitleMusicFadeMs = 2000;
    // The form's alpha once faded in; the profile pictures' layer; the controls' layer.
    static constexpr int FormAlpha = 200;
    static constexpr int ProfileLayer = 9;
    static constexpr int ControlLayer = 18;

    explicit NameEntryScene(SceneManager* manager);
    // The fader and movers only point at objects of the layers, which the base deletes.
    ~NameEntryScene() override;

    // The images, fields and buttons; the form fades in, the profiles slide in, the family-name
    // field has the focus.
    void Load() override;
    // Every layer goes and the title's music fades out.
    void Unload() override;
    // The layers, the cross-fade, the fade and the slides, a right click back to the title, Enter
    // moving the focus, and the system's input-method windows parked out of sight.
    int Update() override;
    void Draw() override;
    void Leave() override {}
    void Enter() override {}

    using Scene::OnControlEvent;
    void OnControlEvent(Control::QuarnControl* sender, int event) override;

    // What the screen holds, read-only (tests look inside through these).
    Control::TextEdit* GetFamilyNameField() const { return familyNameField; }
    const Drawing::TextureBoardMover& GetFirstMover() const { return firstMover; }
    const Drawing::ImageFader& GetFormFader() const { return formFader; }
    Control::TextEdit* GetGivenNameField() const { return givenNameField; }
    const Drawing::TextureBoardMover& GetSecondMover() const { return secondMover; }

private:
    // Owned by the layers; null until Load and after Unload.
    Control::TextEdit* familyNameField = nullptr;
    Control::TextEdit* givenNameField = nullptr;
    Drawing::ImageFader formFader;
    // The first mover slides the upper profile picture in, the second the one behind it.
    Drawing::TextureBoardMover firstMover;
    Drawing::TextureBoardMover secondMover;

    Control::TextEdit* AddField(const char* name, int x, int y);
    Control::Button* AddButton(const char* name, int x, int y, int width, int height, const int cells[3][2],
                               const std::string& clickSound);
    void SetFocus(Control::TextEdit* field, bool focus);
    bool HasFocus(const Control::TextEdit* field) const;
    std::string TextOf(const Control::TextEdit* field) const;
    void ClearText(Control::TextEdit* field);
    void OnEnter();
    void Decide();
    void StartGame();
    void ReturnToTitle();
    void ParkInputMethodWindows();

    // The candidate window was last put out of sight (and no field has composed since).
    bool imeParked_ = false;
};

}  // namespace Scenes
