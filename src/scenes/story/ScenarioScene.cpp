#include "scenes/story/ScenarioScene.h"

#include <memory>
#include <utility>

#include "audio/SoundManager.h"
#include "conductor/ScenarioConductor.h"
#include "control/Button.h"
#include "effect/EffectManager.h"
#include "effect/ExchangeEffect.h"
#include "effect/GlitterFlower.h"
#include "parts/ObjectManager.h"
#include "scenes/InputBridge.h"
#include "scenes/SceneManager.h"
#include "scenes/story/StoryCommands.h"
#include "textbox/DialogueTextBox.h"
#include "textbox/MobilePhoneTextBox.h"
#include "textbox/MonologueTextBox.h"
#include "variable/AchievementManager.h"
#include "variable/Preference.h"
#include "variable/VariableManager.h"

namespace Scenes {

namespace {

constexpr const char* kJumpDisableVariable = "CWJumpButtonDisable";
constexpr const char* kLastEventGraphicVariable = "CWLastEventGraphicID";
constexpr const char* kIfResultVariable = "CWIfResult";

int JumpSetting() {
    const Variable::Preference* preference = Variable::Preference::GetInstance();
    return preference ? preference->JumpMode : 1;
}

int GameVariable(const char* name) {
    const Variable::VariableManager* variables = Variable::VariableManager::GetInstance();
    return variables ? variables->GetVariable(name) : 0;
}

}  // namespace

ScenarioScene::ScenarioScene(SceneManager* manager) : Scene(manager) {
    // Kind-0 effects stand on this screen's layers.
    if (Effect::EffectManager* effects = Effect::EffectManager::GetInstance()) effects->SetScenarioScene(this);
}

ScenarioScene::~ScenarioScene() {
    DeleteSkinshipGlitter();
    ClearCaseItems();
    ReleaseOwned();
    tipsBox.Unload();
    if (Effect::EffectManager* effects = Effect::EffectManager::GetInstance()) {
        if (effects->GetScenarioScene() == this) effects->SetScenarioScene(nullptr);
    }
}

void ScenarioScene::Load() {
    if (Audio::SoundManager* sound = Audio::SoundManager::GetInstance()) sound->FadeOutChannel(Audio::SoundManager::Bgm, 100);
    if (Variable::AchievementManager* banners = Variable::AchievementManager::GetInstance()) banners->ClearBanners();
    // A second Load starts from nothing again.
    DeleteSkinshipGlitter();
    ReleaseOwned();

    ownConductor_ = std::make_unique<Scenario::ScenarioConductor>();
    conductor = ownConductor_.get();
    conductor->SetScreen(this);
    // The commands that open the story's own screens (save prompt, calendar, map, movie, ending)
    // and the story's end stand above the conductor; without them the script runs past them.
    InstallStoryCommands(conductor->GetExecutor());

    auto dialogue = std::make_unique<Parts::DialogueTextBox>();
    dialogue->SetFontKey(DialogueFont);
    dialogue->SetNameFontKey(SpeakerFont);
    dialogue->Build(this, 0);
    dialogue->SetTipsBox(&tipsBox);
    dialogue->SetConductor(conductor);
    dialogueTextBox = dialogue.get();
    ownBoxes_[0] = std::move(dialogue);
    activeTextBoxKind = NoBox;

    auto monologue = std::make_unique<Parts::MonologueTextBox>();
    monologue->SetFontKey(MonologueFont);
    monologue->Build(this, 0);
    monologue->SetTipsBox(&tipsBox);
    monologue->SetConductor(conductor);
    monologueTextBox = monologue.get();
    ownBoxes_[1] = std::move(monologue);

    auto phone = std::make_unique<Parts::MobilePhoneTextBox>();
    phone->SetFontKey(PhoneFont);
    phone->Build(this, 0);
    phone->SetTipsBox(&tipsBox);
    phone->SetConductor(conductor);
    mobilePhoneTextBox = phone.get();
    ownBoxes_[2] = std::move(phone);

    tipsBox.Load();
    if (Control::Button* jump = FindJumpButton()) jump->SetEnabled(JumpSetting());
    loaded_ = true;
}

void ScenarioScene::Unload() {
    if (Audio::SoundManager* sound = Audio::SoundManager::GetInstance()) {
        sound->FadeOutChannel(Audio::SoundManager::Voice, 10);
        sound->FadeOutChannel(Audio::SoundManager::Se, 10);
    }
    // The sparkles belong to the effect manager, which may clear them any time after this.
    DeleteSkinshipGlitter();
    ClearCaseItems();
    ReleaseOwned();
    tipsBox.Unload();
    // Effects only leave the layers; the effect manager still owns them.
    GetObjectManager().ClearAllLayers();
    loaded_ = false;
}

void ScenarioScene::ReleaseOwned() {
    // The conductor first: its worker and its states may still reach the windows, and it
    // detaches the windows from itself as it goes.
    ownConductor_.reset();
    conductor = nullptr;
    dialogueTextBox = nullptr;
    monologueTextBox = nullptr;
    mobilePhoneTextBox = nullptr;
    for (std::unique_ptr<Parts::TextBox>& box : ownBoxes_) {
        if (!box) continue;
        box->Unload();
        box.reset();
    }
    if (transition) {
        transition->Unload();
        transition.reset();
    }
}

void ScenarioScene::UnlightModeButtons(Parts::TextBox* box) {
    if (!box) return;
    if (box->GetSkipButton()) box->GetSkipButton()->SetSelected(0);
    if (box->GetAutoButton()) box->GetAutoButton()->SetSelected(0);
}

void ScenarioScene::HoldWindowForTransition(Parts::TextBox* box) {
    if (!box) return;
    if (transition) {
        box->SuspendWindow();
    } else {
        box->ResumeWindow();
    }
}

int ScenarioScene::Update() {
    InputBridge& input = InputBridge::Get();
    Parts::TextBox* box = GetActiveTextBox();

    // 1. A click during auto or skip play stops it and is used up. The choice, scene-wait and
    //    click states take clicks of their own.
    if (conductor && conductor->state != Scenario::StateSelect && conductor->state != Scenario::StateSceneWait &&
        conductor->state != Scenario::StateClick) {
        switch (conductor->mode) {
        case Scenario::ModeNormal:
        case Scenario::ModeJump:
        case Scenario::ModeJumpPending:
            UnlightModeButtons(box);
            break;
        case Scenario::ModeAuto:
        case Scenario::ModeSkipRead:
        case Scenario::ModeSkipAll:
            if (input.IsTriggered(InputBridge::ButtonLeft) || input.IsTriggered(InputBridge::ButtonRight)) {
                conductor->mode = Scenario::ModeNormal;
                UnlightModeButtons(box);
                input.Disable();
            }
            break;
        default:
            break;
        }
    }

    // 2. The outgoing picture fades.
    FadePrevScene(this);

    // 3. While a transition runs the window neither slides nor takes clicks.
    HoldWindowForTransition(box);

    // 4. and 5. The layers, the popup, the active window.
    GetObjectManager().UpdateAll();
    tipsBox.Update();
    if (box) box->Update();

    // 6. The script.
    if (conductor) conductor->Update();

    // 7. The transition, freed once it has finished.
    if (transition) {
        transition->Update();
        if (transition && transition->IsFinished()) {
            transition->Unload();
            transition.reset();
        }
    }

    // 8. Hiding and showing the window, except during a jump.
    if (!conductor || (conductor->mode != Scenario::ModeJump && conductor->mode != Scenario::ModeJumpPending))
        ToggleWindowOnRightClick();

    // 9. The Skinship button fading in or out.
    StepSkinshipNotice();

    // 10. Unlock banners.
    if (Variable::AchievementManager* banners = Variable::AchievementManager::GetInstance()) banners->UpdateBanners();
    return 1;
}

void ScenarioScene::StepSkinshipNotice() {
    if (activeTextBoxKind != DialogueBox) return;
    Control::Button* button = FindSkinshipButton();
    if (!button) return;
    if (skinshipNoticeState == NoticeFadingIn) {
        const int alpha = button->GetAlpha() + NoticeFadeStep;
        if (alpha >= 255) {
            button->SetAlpha(255);
            StopSkinshipGlitter();
            skinshipNoticeState = NoticeShown;
        } else {
            button->SetAlpha(static_cast<std::uint8_t>(alpha));
        }
    } else if (skinshipNoticeState == NoticeFadingOut) {
        const int alpha = button->GetAlpha();
        if (alpha <= NoticeFadeStep) {
            button->SetAlpha(0);
            skinshipNoticeState = NoticeOff;
            button->SetActive(0);
            StopSkinshipGlitter();
        } else {
            button->SetAlpha(static_cast<std::uint8_t>(alpha - NoticeFadeStep));
        }
    }
}

void ScenarioScene::Draw() {
    Parts::ObjectManager& objects = GetObjectManager();
    objects.DrawAll();
    if (Parts::TextBox* box = GetActiveTextBox()) box->Draw();
    if (conductor) conductor->Draw();
    tipsBox.Draw();
    // Layer 19 again: the outgoing picture and the jump's cover hide the window and the popup.
    objects.DrawTopLayer();
    if (conductor) {
        if (conductor->mode == Scenario::ModeAuto)
            conductor->GetAutoIcon().Draw();
        else if (conductor->mode >= Scenario::ModeSkipRead && conductor->mode <= Scenario::ModeJumpPending)
            conductor->GetSkipIcon().Draw();
    }
    if (Variable::AchievementManager* banners = Variable::AchievementManager::GetInstance()) banners->DrawBanners();
}

void ScenarioScene::Leave() {
    if (Effect::EffectManager* effects = Effect::EffectManager::GetInstance()) effects->SetPaused(true);
    if (Audio::SoundManager* sound = Audio::SoundManager::GetInstance()) sound->PauseChannel(Audio::SoundManager::Voice);
}

void ScenarioScene::Enter() {
    // A new screen is entered before its Load: everything below waits for what Load makes.
    if (Audio::SoundManager* sound = Audio::SoundManager::GetInstance()) sound->PlayChannel(Audio::SoundManager::Voice);
    if (Effect::EffectManager* effects = Effect::EffectManager::GetInstance()) effects->SetPaused(false);
    if (Control::Button* jump = FindJumpButton())
        jump->SetEnabled(GameVariable(kJumpDisableVariable) == 1 ? 0 : JumpSetting());
    if (FindSkinshipButton())
        SetSkinshipNotice(GameVariable(kLastEventGraphicVariable) == -1 ? NoticeFadingOut : NoticeFadingIn);
    if (conductor) conductor->ifResult = GameVariable(kIfResultVariable);
}

bool ScenarioScene::IsCurrentScene() const {
    const SceneManager* manager = GetSceneManager();
    return manager && manager->GetCurrentScene() == this;
}

void ScenarioScene::SetSkinshipNotice(int state) {
    if (state == skinshipNoticeState) return;
    if (state == NoticeFadingOut) {
        skinshipNoticeState = NoticeFadingOut;
        StopSkinshipGlitter();
        return;
    }
    if (!dialogueTextBox) return;
    skinshipNoticeState = state;
    if (state != NoticeFadingIn) return;
    Control::Button* button = FindSkinshipButton();
    if (!button) return;
    StartSkinshipGlitter(button->GetX() + button->GetWidth() / 2, button->GetY() + button->GetHeight() / 2);
    button->SetActive(1);
    button->SetAlpha(0);
}

Control::Button* ScenarioScene::FindJumpButton() const {
    return dialogueTextBox ? dialogueTextBox->GetJumpButton() : nullptr;
}

Control::Button* ScenarioScene::FindSkinshipButton() const {
    return dialogueTextBox ? dialogueTextBox->GetSkinshipButton() : nullptr;
}

}  // namespace Scenes
