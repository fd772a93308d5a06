// The dialogue window: the story's main message window along the bottom of the screen, with the
// speaker's name above the text, the row of menu buttons and the "Skinship" button. It slides
// down out of view and back up (16 frames each way), fading the face picture with it, and logs
// each finished page to the backlog under the speaker's name. The extras' replay mode builds it
// with only Close and SpecialExit, and its pages are not logged there.
#pragma once

#include <cstdint>
#include <string>

#include "control/QuarnControl.h"
#include "parts/Text.h"
#include "textbox/TextBox.h"
#include "utility/IncrementCalculator.h"

namespace Parts {

class DialogueTextBox : public TextBox {
public:
    DialogueTextBox();
    ~DialogueTextBox() override;

    // Builds the frame pieces and buttons and leaves the window hidden. specialMode non-zero
    // builds the replay set (Close, SpecialExit); the buttons get their command names and report
    // to listener only when one is given.
    void Build(Control::QuarnControl::IControlListener* listener, int specialMode);

    // Build (null, 0): the normal button set, unnamed and reporting to nobody.
    void Load() override;
    void Unload() override;
    // The page, the speaker name, the slide and the click that brings a lowered window back.
    void Update() override;
    void Draw() override;
    void ClearMessage() override;
    // Sends the page to the backlog under the speaker (or "%name%") and stores the scene-back
    // state; nothing in the replay mode 1.
    void LogMessage() override;
    // 1 slides in, 2 slides out (at once while skipping), 0 and 3 place the window.
    void SetWindowState(int state) override;
    void ShowNow() override;
    void HideNow() override;

    const std::string& GetNameFontKey() const { return nameFontKey; }
    void SetNameFontKey(const std::string& key) { nameFontKey = key; }
    std::int32_t GetSpecialMode() const { return specialMode; }
    std::int32_t GetHiddenByCommand() const { return hiddenByCommand; }
    void SetHiddenByCommand(std::int32_t value) { hiddenByCommand = value; }
    std::int32_t GetNameIsPlaceholder() const { return nameIsPlaceholder; }
    void SetNameIsPlaceholder(std::int32_t value) { nameIsPlaceholder = value; }
    const Utility::IncrementCalculator& GetSlideEasing() const { return slideEasing; }
    // The box's own buttons (on its button list), which the screen and the script switch.
    Control::Button* GetJumpButton() const { return jumpButton; }
    Control::Button* GetSkinshipButton() const { return skinshipButton; }
    const Text& GetSpeakerName() const { return speakerName; }
    void ClearSpeakerName() { speakerName.Clear(); }
    // Stand-ins for the built buttons, for a test that runs the box without building it.
    void SetJumpButtonForTest(Control::Button* button) { jumpButton = button; }
    void SetSkinshipButtonForTest(Control::Button* button) { skinshipButton = button; }
    // Adds the name after what the speaker line shows (two names of one page stand side by side),
    // in the speaker font, with a shadow.
    void AddSpeakerName(const std::string& speaker, std::uint32_t colour) {
        speakerName.SetText(speaker, nameFontKey, colour, true);
    }

private:
    // Font key of the speaker name (the scenario screen sets one).
    std::string nameFontKey;
    // The extras' replay flag given to Build: non-zero builds the reduced button set; 1 also
    // keeps pages out of the backlog.
    std::int32_t specialMode = 0;
    // Set by the script when it hides the window; while set a click does not bring it back.
    std::int32_t hiddenByCommand = 0;
    // Set when the script wrote the speaker with the heroine-name placeholder: the page is then
    // logged under the placeholder rather than the name shown.
    std::int32_t nameIsPlaceholder = 0;
    // The easing of the current slide.
    Utility::IncrementCalculator slideEasing;
    // The Jump button; null in the replay mode.
    Control::Button* jumpButton = nullptr;
    // The "Skinship" button; null in the replay mode. Built inactive; the scenario screen shows it
    // and fades it in and out.
    Control::Button* skinshipButton = nullptr;
    // The speaker's name, set at once by the name command.
    Text speakerName;
};

}  // namespace Parts
