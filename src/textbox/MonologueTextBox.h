// The monologue window: a large half-transparent panel for the story's inner-voice pages. It
// fades in and out (6 alpha steps a frame) instead of sliding, has only the Skip and Auto buttons
// (none in the extras' replay mode) and logs its pages under the speaker "monologue".
#pragma once

#include <cstdint>

#include "control/QuarnControl.h"
#include "textbox/TextBox.h"

namespace Parts {

class MonologueTextBox : public TextBox {
public:
    MonologueTextBox();
    ~MonologueTextBox() override;

    // Builds the panel, pieces and (specialMode 0) the Skip and Auto buttons; the window stays
    // invisible (alpha 0) until SetWindowState or ShowNow.
    void Build(Control::QuarnControl::IControlListener* listener, int specialMode);

    // Build (null, 0).
    void Load() override;
    void Update() override;
    void Draw() override;
    // Logged under "monologue" with no voice, replay or not.
    void LogMessage() override;
    // 1 fades in, 2 fades out (at once while skipping), 3 makes it invisible.
    void SetWindowState(int state) override;
    void ShowNow() override;
    void HideNow() override;

    std::uint8_t GetWindowAlpha() const { return windowAlpha; }

private:
    // Opacity of the decoration, 0..255.
    std::uint8_t windowAlpha = 0;
};

}  // namespace Parts
