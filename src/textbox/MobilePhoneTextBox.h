// The mobile-phone window: a message on a phone screen with a title and a sender line above the
// text, in grey. It fades like the monologue window, has only the Skip and Auto buttons (none in
// the extras' replay mode) and logs "title<br>sender<br>text" under the speaker "monologue".
#pragma once

#include <cstdint>
#include <string>

#include "control/QuarnControl.h"
#include "parts/Text.h"
#include "textbox/TextBox.h"

namespace Parts {

class MobilePhoneTextBox : public TextBox {
public:
    // The phone's picture, below the texture folder.
    static constexpr const char* PhoneSheet = "ADV\\mail_a01.png";

    MobilePhoneTextBox();
    ~MobilePhoneTextBox() override;

    // Builds the phone picture, places the click-wait icon (not animated) and (specialMode 0) the
    // Skip and Auto buttons.
    void Build(Control::QuarnControl::IControlListener* listener, int specialMode);

    // Build (null, 0).
    void Load() override;
    // Clears the title and sender, then the base.
    void Unload() override;
    void Update() override;
    void Draw() override;
    void LogMessage() override;
    // 1 fades in, 2 fades out (at once while skipping), 3 makes it invisible.
    void SetWindowState(int state) override;

    std::uint8_t GetWindowAlpha() const { return windowAlpha; }
    const Text& GetFromText() const { return fromText; }
    const Text& GetTitleText() const { return titleText; }
    void ClearHeader() {
        titleText.Clear();
        fromText.Clear();
    }
    // Replaces the title and sender lines (shadowed, in the two header fonts).
    void SetHeader(const std::string& title, const std::string& titleFont, const std::string& from,
                   const std::string& fromFont, std::uint32_t colour) {
        titleText.Clear();
        titleText.SetText(title, titleFont, colour, true);
        fromText.Clear();
        fromText.SetText(from, fromFont, colour, true);
    }

private:
    // Opacity of the phone picture, ornament and buttons, 0..255 (the letters carry their own).
    std::uint8_t windowAlpha = 0;
    // The sender line.
    Text fromText;
    // The title line.
    Text titleText;
};

}  // namespace Parts
