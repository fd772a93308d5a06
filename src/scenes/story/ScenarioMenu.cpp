// The scenario screen's menu: what the message windows' buttons do, the skip, auto and jump play
// modes with the buttons' lights, and the right click that hides and shows the dialogue window.
#include <memory>
#include <string>

#include "audio/SoundManager.h"
#include "conductor/ScenarioConductor.h"
#include "control/Button.h"
#include "effect/EffectManager.h"
#include "parts/ColorBoard.h"
#include "parts/ObjectManager.h"
#include "platform/geometry.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenes/settings/ConfigScene.h"
#include "scenes/story/EventGraphicScene.h"
#include "scenes/backlog/HistoryScene.h"
#include "scenes/InputBridge.h"
#include "scenes/saveload/LoadScene.h"
#include "scenes/saveload/QuickLoadScene.h"
#include "scenes/savedata/SaveManager.h"
#include "scenes/saveload/SaveScene.h"
#include "scenes/story/ScenarioScene.h"
#include "scenes/SceneManager.h"
#include "scenes/extras/WordsScene.h"
#include "textbox/DialogueTextBox.h"
#include "variable/Preference.h"
#include "variable/VariableManager.h"

namespace Scenes {

using platform::kScreenSize;

namespace {

constexpr const char* kJumpDisableVariable = "CWJumpButtonDisable";

const Variable::Preference* Settings() { return Variable::Preference::GetInstance(); }

// The layers the jump's cover stands on: those of the screen in front.
Parts::ObjectManager& CoverLayers(Scene& scene) {
    Parts::ObjectManager* current = Parts::ObjectManager::GetCurrent();
    return current ? *current : scene.GetObjectManager();
}

void Light(Control::Button* button, bool lit) {
    if (button) button->SetSelected(lit ? 1 : 0);
}

// A screen in front of the scenario screen, which stays alive behind it and is current again
// when the screen goes back. The scene manager keeps the screen; it is given back to the caller.
template <class T>
T* OpenInFront(Scene& scenario, std::unique_ptr<T> made) {
    T* screen = scenario.GetSceneManager()->RegisterScene(std::move(made));
    screen->SetPrevScene(&scenario);
    Scene::CapturePrevScene(screen);
    scenario.GetSceneManager()->SwitchTo(&scenario, screen);
    return screen;
}

}  // namespace

void ScenarioScene::OnControlEvent(Control::QuarnControl* sender, int event) {
    // A transition or a jump owns the screen: no button acts.
    if (transition) return;
    if (conductor && (conductor->mode == Scenario::ModeJump || conductor->mode == Scenario::ModeJumpPending)) return;
    auto* button = dynamic_cast<Control::Button*>(sender);
    if (!button || event != 1) return;
    const std::string name = button->GetName();

    // The backlog, settings, glossary and event-still screens open from here once they exist;
    // "Save" takes the picture the save will show before its screen opens.
    if (name == "Save") {
        if (!GetSceneManager()) return;
        IO::SaveManager::CaptureThumbnail();
        OpenInFront(*this, std::make_unique<SaveScene>(GetSceneManager()));
    } else if (name == "Load") {
        if (!GetSceneManager()) return;
        OpenInFront(*this, std::make_unique<LoadScene>(GetSceneManager()));
    } else if (name == "QSave") {
        IO::SaveManager::SaveToSlot(IO::SaveManager::Progress().NextQuickSlot(), this);
    } else if (name == "QLoad") {
        if (!GetSceneManager()) return;
        OpenInFront(*this, std::make_unique<QuickLoadScene>(GetSceneManager()));
    } else if (name == "History") {
        if (!GetSceneManager()) return;
        auto* history = OpenInFront(*this, std::make_unique<HistoryScene>(GetSceneManager()));
        // Under everything the screen's Load adds: the picture the player just saw, embossed.
        HistoryScene::CreateEmbossedBackground(history);
    } else if (name == "Config") {
        if (!GetSceneManager()) return;
        OpenInFront(*this, std::make_unique<ConfigScene>(GetSceneManager()));
    } else if (name == "Skip") {
        if (!button->GetEnabled()) return;
        ToggleSkip();
        UpdateModeButtons();
    } else if (name == "Auto") {
        if (!button->GetEnabled() || !conductor) return;
        conductor->mode = conductor->mode == Scenario::ModeAuto ? Scenario::ModeNormal : Scenario::ModeAuto;
        UpdateModeButtons();
    } else if (name == "Close") {
        if (Parts::TextBox* box = GetActiveTextBox()) box->SetWindowState(Parts::TextBox::GoingOut);
    } else if (name == "Words") {
        if (!GetSceneManager()) return;
        OpenInFront(*this, std::make_unique<WordsScene>(GetSceneManager()));
    } else if (name == "Jump") {
        const Variable::Preference* settings = Settings();
        if (!button->GetEnabled() || !conductor || !settings || settings->JumpMode != 1) return;
        conductor->mode = Scenario::ModeJumpPending;
        StartJump();
    } else if (name == "Skinship") {
        if (!GetSceneManager()) return;
        // The still the script showed last; once the script has cleared it (-1) the button is
        // still clickable while it fades out, and the screen then shows nothing to touch.
        const Variable::VariableManager* variables = Variable::VariableManager::GetInstance();
        const int still = variables ? variables->GetVariable("CWLastEventGraphicID") : -1;
        OpenInFront(*this, std::make_unique<EventGraphicScene>(GetSceneManager(), still));
    }
}

void ScenarioScene::ToggleSkip() {
    if (!conductor) return;
    if (conductor->mode == Scenario::ModeSkipRead || conductor->mode == Scenario::ModeSkipAll) {
        conductor->mode = Scenario::ModeNormal;
        return;
    }
    const Variable::Preference* settings = Settings();
    const int setting = settings ? settings->SkipMode : 0;
    if (setting == 1) {
        conductor->mode = Scenario::ModeSkipAll;
    } else if (setting == 0) {
        // Read lines only: the line on screen must have been read before. No window, no line.
        const Parts::TextBox* box = GetActiveTextBox();
        const Scenario::AlreadyReadTextManager* read = Scenario::AlreadyReadTextManager::GetInstance();
        if (box && read && read->IsRead(box->GetScenarioName(), box->GetScriptLine()))
            conductor->mode = Scenario::ModeSkipRead;
    }
}

void ScenarioScene::UpdateModeButtons() {
    const Parts::TextBox* active = GetActiveTextBox();
    if (!active || !active->GetSkipButton() || !active->GetAutoButton() || !conductor) return;
    bool autoLit = false;
    bool skipLit = false;
    switch (conductor->mode) {
    case Scenario::ModeAuto:
        autoLit = true;
        break;
    case Scenario::ModeSkipRead:
    case Scenario::ModeSkipAll:
    case Scenario::ModeJump:
    case Scenario::ModeJumpPending:
        skipLit = true;
        break;
    default:
        break;
    }
    // The phone's buttons keep their look.
    for (Parts::TextBox* box : {static_cast<Parts::TextBox*>(dialogueTextBox), monologueTextBox}) {
        if (!box) continue;
        Light(box->GetAutoButton(), autoLit);
        Light(box->GetSkipButton(), skipLit);
    }
}

void ScenarioScene::StartJump() {
    auto cover = std::make_unique<Parts::ColorBoard>();
    cover->CreateBoard(kScreenSize.width);
    cover->SetName(Scenario::ScenarioConductor::kJumpBoardName);
    cover->SetBlack();
    cover->SetAlpha(0);
    cover->SetState(Parts::ColorBoard::FadingIn);
    CoverLayers(*this).AddObject(CoverLayer, std::move(cover));

    if (Audio::SoundManager* sound = Audio::SoundManager::GetInstance()) {
        sound->ClearChannel(Audio::SoundManager::Bgm);
        sound->ClearChannel(Audio::SoundManager::Se);
        sound->ClearChannel(Audio::SoundManager::Voice);
    }
    // The notice lets go of its sparkles before the effects that hold them are cleared.
    SetSkinshipNotice(NoticeFadingOut);
    if (Effect::EffectManager* effects = Effect::EffectManager::GetInstance()) effects->ClearEffects();
    if (activeTextBoxKind == DialogueBox && dialogueTextBox) dialogueTextBox->SetWindowState(Parts::TextBox::GoingOut);
}

void ScenarioScene::EndJump() {
    if (auto* cover = dynamic_cast<Parts::ColorBoard*>(
            CoverLayers(*this).FindObject(CoverLayer, Scenario::ScenarioConductor::kJumpBoardName)))
        cover->SetState(Parts::ColorBoard::FadingOut);
    if (Audio::SoundManager* sound = Audio::SoundManager::GetInstance()) sound->PlayChannel(Audio::SoundManager::Bgm);
    if (Effect::EffectManager* effects = Effect::EffectManager::GetInstance()) effects->SetPaused(false);
    if (activeTextBoxKind == DialogueBox && dialogueTextBox) dialogueTextBox->SetWindowState(Parts::TextBox::ComingIn);
    if (dialogueTextBox && dialogueTextBox->GetJumpButton()) dialogueTextBox->GetJumpButton()->SetEnabled(0);
    if (Variable::VariableManager* variables = Variable::VariableManager::GetInstance())
        variables->SetVariable(kJumpDisableVariable, 1);
    if (conductor) conductor->itemBlock = 0;
}

void ScenarioScene::ToggleWindowOnRightClick() {
    if (!InputBridge::Get().IsTriggered(InputBridge::ButtonRight)) return;
    if (activeTextBoxKind != DialogueBox || !dialogueTextBox) return;
    Parts::DialogueTextBox& box = *dialogueTextBox;
    if (box.GetWindowState() != Parts::TextBox::Shown && box.GetWindowState() != Parts::TextBox::ComingIn) {
        if (conductor && conductor->state == Scenario::StateClick) return;
        if (box.GetHiddenByCommand()) return;
        box.SetWindowState(Parts::TextBox::ComingIn);
    } else {
        box.SetWindowState(Parts::TextBox::GoingOut);
    }
}

}  // namespace Scenes
