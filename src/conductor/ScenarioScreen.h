// What the script engine uses of the screen that hosts it: the scenario screen's text boxes, its
// choices and its current transition. The scenario screen is one of these; the conductor, its
// states and the commands reach it only through this base, so the engine is tested with a small
// host of its own. A null screen is no scenario screen: states then stay, commands do nothing.
// Its state is its own: the screen that owns the boxes and the conductor sets them once, the
// commands and states change the active box, the choices, the transition and the notice through
// calls, and tests read it all through const queries.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effect/EffectScene.h"
#include "effect/ExchangeEffect.h"

namespace Parts {
class TextBox;
class DialogueTextBox;
}  // namespace Parts
namespace Effect {
class ExchangeEffect;
class GlitterFlower;
class QuarnEffect;
}  // namespace Effect

namespace Scenario {

class ScenarioConductor;

// One choice collected by the "case" command: its text and the block it leads to.
struct CaseItem {
    std::string value;
    std::string block;
};

// The effect manager knows the screen as an Effect::IScenarioScene: the scenario screen registers
// itself (SetScenarioScene) and answers GetEffectObjects with its object manager.
class ScenarioScreen : public Effect::IScenarioScene {
public:
    enum BoxKind : std::int32_t { NoBox = 0, DialogueBox = 1, MonologueBox = 2, PhoneBox = 3 };

    // Clears the effect manager's registration when it names this screen, and deletes the
    // notice's sparkles when the manager still lists them.
    virtual ~ScenarioScreen();

    // The box of the active kind; null for kind 0 or a box that does not exist.
    Parts::TextBox* GetActiveTextBox() const;
    // Which box is active (BoxKind); the text box commands, the voice and the select state
    // change it.
    std::int32_t GetActiveTextBoxKind() const { return activeTextBoxKind; }
    void SetActiveTextBoxKind(std::int32_t kind) { activeTextBoxKind = kind; }
    // The three boxes, owned by the screen that sets them (once they are built, and null before
    // it frees them); never null while a script runs.
    void SetTextBoxes(Parts::DialogueTextBox* dialogue, Parts::TextBox* monologue, Parts::TextBox* phone) {
        dialogueTextBox = dialogue;
        monologueTextBox = monologue;
        mobilePhoneTextBox = phone;
    }
    Parts::DialogueTextBox* GetDialogueTextBox() const { return dialogueTextBox; }
    Parts::TextBox* GetMonologueTextBox() const { return monologueTextBox; }
    Parts::TextBox* GetMobilePhoneTextBox() const { return mobilePhoneTextBox; }
    // The conductor, owned by the screen that sets it (null before it frees it).
    ScenarioConductor* GetConductor() const { return conductor; }
    void SetConductor(ScenarioConductor* running) { conductor = running; }

    // The choices the "case" command has collected, in their order.
    const std::vector<std::unique_ptr<CaseItem>>& GetCaseItems() const { return caseItems; }
    void AddCaseItem(std::unique_ptr<CaseItem> item) { caseItems.push_back(std::move(item)); }
    // Deletes every choice and empties the list.
    void ClearCaseItems() { caseItems.clear(); }

    // The running screen transition, or null.
    Effect::ExchangeEffect* GetTransition() const { return transition.get(); }
    // Loads the transition, starts its first half and holds it as the running one, owned by the
    // screen; a transition still running is ended first. Null does nothing.
    void StartTransition(std::unique_ptr<Effect::ExchangeEffect> started);
    // The running transition is unloaded and deleted; nothing when none runs.
    void EndTransition();

    // Whether the screen is the current scene (the sub-screens replace it while they run).
    virtual bool IsCurrentScene() const { return true; }
    // A jump ends: the scenario screen takes the cover away, plays the music again, ...
    virtual void EndJump() {}

    // The screen's objects, whose layers receive the kind-0 effects; none here (a host of the
    // engine's own), the scenario screen answers with its object manager.
    Parts::ObjectManager* GetEffectObjects() override { return nullptr; }
    // The effect manager deletes an effect: the notice's sparkles are forgotten with it.
    void OnEffectDeleting(Effect::QuarnEffect* effect) override;

    // The notice's sparkles. The burst never finishes by itself, so the screen takes it back
    // from the manager once it has stopped and its last sparkle has faded.
    // The notice's sparkles start over the Skinship button's centre (sheet 2, 8 a frame at speed
    // 3), listed with the effect manager; a burst still fading from the last notice emits again
    // rather than a second one. Nothing without an effect manager.
    void StartSkinshipGlitter(int centreX, int centreY);
    // No new sparkles; the ones in flight finish their course and the pointer stays.
    void StopSkinshipGlitter();
    // Once per frame (the conductor's update): a stopped burst that has gone idle is taken from
    // the manager, unloaded and deleted, and the pointer cleared.
    void CollectSkinshipGlitter();
    // At once: the burst leaves the manager's list and is deleted (when the manager still lists
    // it; otherwise it is only forgotten), and the pointer is cleared.
    void DeleteSkinshipGlitter();

    // The Skinship notice: 0 none, 1 shown, 2 the button fading in, 3 fading out. The screen fades
    // the button and stops the sparkles; the event-graphic commands start and end it.
    enum SkinshipNotice : std::int32_t { NoticeOff = 0, NoticeShown = 1, NoticeFadingIn = 2, NoticeFadingOut = 3 };
    std::int32_t GetSkinshipNoticeState() const { return skinshipNoticeState; }
    void SetSkinshipNoticeState(std::int32_t state) { skinshipNoticeState = state; }
    // The notice's sparkles from the notice's start until the burst has stopped and faded, or
    // null; owned by the effect manager, which clears the pointer when it deletes the burst
    // (while the screen is registered). Stop it with StopSkinshipGlitter, never by forgetting it.
    Effect::GlitterFlower* GetSkinshipGlitter() const { return skinshipGlitter; }

private:
    std::int32_t activeTextBoxKind = NoBox;
    Parts::DialogueTextBox* dialogueTextBox = nullptr;
    Parts::TextBox* monologueTextBox = nullptr;
    Parts::TextBox* mobilePhoneTextBox = nullptr;
    ScenarioConductor* conductor = nullptr;
    std::vector<std::unique_ptr<CaseItem>> caseItems;
    std::unique_ptr<Effect::ExchangeEffect> transition;
    std::int32_t skinshipNoticeState = NoticeOff;
    Effect::GlitterFlower* skinshipGlitter = nullptr;
};

}  // namespace Scenario
