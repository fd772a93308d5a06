// The one-line name field of the name-entry screen (144 x 24): Japanese text through the input
// method, plain printable characters from the keyboard, the composition shown in a small picture
// at the caret. Characters that belong to the script syntax become "・" and at most five
// characters are kept, because the name is put into script lines. It hears the keyboard and the
// input method as a window-message listener of the main frame and reports a click on itself as
// event 1, so that its screen can move the focus to it. Its value is its text's string.
#pragma once

#include <string>

#include "control/QuarnControl.h"
#include "drawing/BoardHandle.h"
#include "input/IMEController.h"
#include "input/MessageHub.h"
#include "parts/Text.h"
#include "platform/clock.h"

namespace Drawing {
class TextureBoard;
}  // namespace Drawing

namespace Control {

class TextEdit : public QuarnControl, public App::IMessageListener {
public:
    static const char* const FONT;
    static const char* const FRAME_SHEET;  // under the texture folder
    static const char* const REPLACEMENT;  // what a refused character becomes
    static constexpr std::size_t MAX_CHARACTERS = 5;
    static constexpr platform::clock::Millis CARET_BLINK_MS = 500;

    TextEdit() = default;
    // Unload.
    ~TextEdit() override;

    // Builds the frame, the composition picture and the caret, opens the input method and
    // registers for characters and composition messages. Without the frame image the field
    // stays unloaded (draws nothing, ignores the pointer and every message).
    void Load() override;
    // When loaded: releases the images, the registrations and the input method.
    void Unload() override;
    void Update() override;
    void Draw() override;
    std::uint8_t GetAlpha() const override { return alpha; }
    void SetAlpha(std::uint8_t value) override { alpha = value; }

    // Characters typed and the input method's composition; dropped while the field is inactive.
    void OnMessage(CMainFrame* frame, App::MessageId message, App::WParam wParam, App::LParam lParam) override;

    // Every "＠", "/", "<" and ">" of the new input becomes "・"; nothing else is refused.
    static std::string Refuse(const std::string& input);
    // At most MAX_CHARACTERS characters (double-byte characters count once).
    static std::string Limit(const std::string& value);

    bool IsLoaded() const { return static_cast<bool>(frameImage); }

    // Only the active field hears the keyboard and the input method.
    std::int32_t GetActive() const { return active; }
    void SetActive(std::int32_t value) { active = value; }
    const Parts::Text& GetText() const { return text; }
    void ClearText() { text.Clear(); }
    platform::clock::Millis GetCaretTime() const { return caretTime; }
    const Drawing::TextureBoard* GetFrameImage() const { return frameImage.get(); }
    const Drawing::TextureBoard* GetCompositionImage() const { return compositionImage.get(); }
    const Drawing::TextureBoard* GetCaret() const { return caret.get(); }
    const Utility::IMEController& GetImeController() const { return imeController; }
    // The input method and the picture it draws into, for a test that drives them directly.
    Utility::IMEController& GetImeControllerForTest() { return imeController; }
    Drawing::TextureBoard* GetCompositionImageForTest() { return compositionImage.get(); }

private:
    std::int32_t active = 1;
    Parts::Text text;
    std::uint8_t alpha = 255;
    platform::clock::Millis caretTime = 0;
    Drawing::BoardHandle frameImage;
    Drawing::BoardHandle compositionImage;
    Drawing::BoardHandle caret;
    Utility::IMEController imeController;

    void SetValue(const std::string& value);
};

}  // namespace Control
