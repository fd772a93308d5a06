// Base of the message windows. It holds one page of the story: the message letters, the voice
// that belongs to the page and the bookkeeping the page is logged and marked read with (scenario
// name and script line), and the window's state. The scenario screen owns one box of each kind and
// names one the active box, which the script commands fill and the conductor's states query.
//
// A text box is a screen object that is not put on a layer: its owner updates and draws it.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "parts/Object.h"
#include "parts/Text.h"

namespace Control {
class Button;
}
namespace Scenario {
class PlayFields;
}

namespace Parts {

class TextBox : public Object {
public:
    enum WindowState : std::int32_t { Shown = 0, ComingIn = 1, GoingOut = 2, Hidden = 3, Suspended = 4 };

    TextBox() = default;
    ~TextBox() override = default;

    // Empties the page: letters, voice name and voice-finished flag. Colour, scenario name,
    // script line and the window are untouched.
    virtual void ClearMessage();
    // The message windows log the finished page; nothing here.
    virtual void LogMessage() {}
    // The message windows start showing (1) or hiding (2) themselves; nothing here.
    virtual void SetWindowState(int state) { (void)state; }
    virtual void ShowNow() {}
    virtual void HideNow() {}

    // Every letter of the page shown at once.
    void RevealAll();
    // Every letter revealed and at full alpha.
    bool IsRevealComplete() const;
    int LetterCount() const { return static_cast<int>(message.letters.size()); }

    std::string fontKey;
    std::uint32_t color = 0xFFFFFF;
    std::int32_t rubyOpen = 0;
    std::string wordId;
    std::string scenarioName;
    std::int32_t scriptLine = 0;
    std::string voiceName;
    // Set from the sound timer thread when the page's voice ends.
    std::atomic<std::int32_t> voiceFinished{0};
    std::int32_t slideX = 0;
    std::int32_t slideY = 0;
    std::int32_t windowState = Shown;
    std::int32_t savedWindowState = Shown;
    std::int32_t slideStep = 0;
    // Play mode, state number and wait clock of the conductor that fills the box; not owned.
    Scenario::PlayFields* conductor = nullptr;
    Control::Button* skipButton = nullptr;
    Control::Button* autoButton = nullptr;
    Text message;
};

}  // namespace Parts
