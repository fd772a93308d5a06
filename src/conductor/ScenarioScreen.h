// What the script engine uses of the screen that hosts it: the scenario screen's text boxes, its
// choices and its current transition. The scenario screen is one of these; the conductor, its
// states and the commands reach it only through this base, so the engine is tested with a small
// host of its own. A null screen is no scenario screen: states then stay, commands do nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Parts {
class TextBox;
class DialogueTextBox;
}  // namespace Parts
namespace Effect {
class ExchangeEffect;
class GlitterFlower;
}  // namespace Effect

namespace Scenario {

class ScenarioConductor;

// One choice collected by the "case" command: its text and the block it leads to.
struct CaseItem {
    std::string value;
    std::string block;
};

class ScenarioScreen {
public:
    enum BoxKind : std::int32_t { NoBox = 0, DialogueBox = 1, MonologueBox = 2, PhoneBox = 3 };

    virtual ~ScenarioScreen() = default;

    // The box of the active kind; null for kind 0 or a box that does not exist.
    Parts::TextBox* GetActiveTextBox() const;
    // Deletes every choice and empties the list.
    void ClearCaseItems() { caseItems.clear(); }

    // Whether the screen is the current scene (the sub-screens replace it while they run).
    virtual bool IsCurrentScene() const { return true; }
    // A jump ends: the scenario screen takes the cover away, plays the music again, ...
    virtual void EndJump() {}

    std::int32_t activeTextBoxKind = NoBox;
    // Owned by the screen; never null while a script runs.
    Parts::DialogueTextBox* dialogueTextBox = nullptr;
    Parts::TextBox* monologueTextBox = nullptr;
    Parts::TextBox* mobilePhoneTextBox = nullptr;
    // Owned by the screen.
    ScenarioConductor* conductor = nullptr;
    std::vector<std::unique_ptr<CaseItem>> caseItems;
    // The running screen transition, or null; owned by the screen.
    Effect::ExchangeEffect* transition = nullptr;
    // The Skinship notice: 0 none, 1 shown, 2 the button fading in, 3 fading out. The screen fades
    // the button and stops the sparkles; the event-graphic commands start and end it.
    enum SkinshipNotice : std::int32_t { NoticeOff = 0, NoticeShown = 1, NoticeFadingIn = 2, NoticeFadingOut = 3 };
    std::int32_t skinshipNoticeState = NoticeOff;
    // The notice's sparkles while they emit, or null; owned by the effect manager.
    Effect::GlitterFlower* skinshipGlitter = nullptr;
    // 1 when the screen replays a scenario from the extras menu.
    std::int32_t extrasReplay = 0;
};

}  // namespace Scenario
