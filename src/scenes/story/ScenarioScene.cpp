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
    Scenario::ScenarioConductor* playing = ownConductor_.get();
    SetConductor(playing);
    playing->SetScreen(this);
    // The commands that open the story's own screens (save prompt, calendar, map, movie, ending)
    // and the story's end stand above the conductor; without them the script runs past them.
    InstallStoryCommands(playing->GetExecutor());

    auto dialogue = std::make_unique<Parts::DialogueTextBox>();
    dialogue->SetFontKey(DialogueFont);
    dialogue->SetNameFontKey(SpeakerFont);
    dialogue->Build(this, 0);
    dialogue->SetTipsBox(&tipsBox);
    dialogue->SetConductor(playing);
    Parts::DialogueTextBox* dialogueBox = dialogue.get();
    ownBoxes_[0] = std::move(dialogue);
    SetActiveTextBoxKind(NoBox);

    auto monologue = std::make_unique<Parts::MonologueTextBox>();
    monologue->SetFontKey(MonologueFont);
    monologue->Build(this, 0);
    monologue->SetTipsBox(&tipsBox);
    monologue->SetConductor(playing);
    ownBoxes_[1] = std::move(monologue);

    auto phone = std::make_unique<Parts::MobilePhoneTextBox>();
    phone->SetFontKey(PhoneFont);
    phone->Build(this, 0);
    phone->SetTipsBox(&tipsBox);
    phone->SetConductor(playing);
    ownBoxes_[2] = std::move(phone);
    SetTextBoxes(dialogueBox, ownBoxes_[1].get(), ownBoxes_[2].get());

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
    SetConductor(nullptr);
    SetTextBoxes(nullptr, nullptr, nullptr);
    for (std::unique_ptr<Parts::TextBox>& box : ownBoxes_) {
        if (!box) continue;
        box->Unload();
        box.reset();
    }
    EndTransition();
}

void ScenarioScene::UnlightModeButtons(Parts::TextBox* box) {
    if (!box) return;
    if (box->GetSkipButton()) box->GetSkipButton()->SetSelected(0);
    if (box->GetAutoButton()) box->GetAutoButton()->SetSelected(0);
}

void ScenarioScene::HoldWindowForTransition(Parts::TextBox* box) {
    if (!box) return;
    if (GetTransition()) {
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
    if (Scenario::ScenarioConductor* playing = GetConductor();
        playing && playing->GetStateId() != Scenario::StateSelect && playing->GetStateId() != Scenario::StateSceneWait &&
        playing->GetStateId() != Scenario::StateClick) {
        switch (playing->GetMode()) {
        case Scenario::ModeNormal:
        case Scenario::ModeJump:
        case Scenario::ModeJumpPending:
            UnlightModeButtons(box);
            break;
        case Scenario::ModeAuto:
        case Scenario::ModeSkipRead:
        case Scenario::ModeSkipAll:
            if (input.IsTriggered(InputBridge::ButtonLeft) || input.IsTriggered(InputBridge::ButtonRight)) {
                playing->SetMode(Scenario::ModeNormal);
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
    if (Scenario::ScenarioConductor* playing = GetConductor()) playing->Update();

    // 7. The transition, freed once it has finished.
    if (Effect::ExchangeEffect* running = GetTransition()) {
        running->Update();
        if (GetTransition() && GetTransition()->IsFinished()) EndTransition();
    }

    // 8. Hiding and showing the window, except during a jump.
    const Scenario::ScenarioConductor* playing = GetConductor();
    if (!playing || (playing->GetMode() != Scenario::ModeJump && playing->GetMode() != Scenario::ModeJumpPending))
        ToggleWindowOnRightClick();

    // 9. The Skinship button fading in or out.
    StepSkinshipNotice();

    // 10. Unlock banners.
    if (Variable::AchievementManager* banners = Variable::AchievementManager::GetInstance()) banners->UpdateBanners();
    return 1;
}

void ScenarioScene::StepSkinshipNotice() {
    if (GetActiveTextBoxKind() != DialogueBox) return;
    Control::Button* button = FindSkinshipButton();
    if (!button) return;
    if (GetSkinshipNoticeState() == NoticeFadingIn) {
        const int alpha = button->GetAlpha() + NoticeFadeStep;
        if (alpha >= 255) {
            button->SetAlpha(255);
            StopSkinshipGlitter();
            SetSkinshipNoticeState(NoticeShown);
        } else {
            button->SetAlpha(static_cast<std::uint8_t>(alpha));
        }
    } else if (GetSkinshipNoticeState() == NoticeFadingOut) {
        const int alpha = button->GetAlpha();
        if (alpha <= NoticeFadeStep) {
            button->SetAlpha(0);
            SetSkinshipNoticeState(NoticeOff);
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
    Scenario::ScenarioConductor* playing = GetConductor();
    if (playing) playing->Draw();
    tipsBox.Draw();
    // Layer 19 again: the outgoing picture and the jump's cover hide the window and the popup.
    objects.DrawTopLayer();
    if (playing) {
        if (playing->GetMode() == Scenario::ModeAuto)
            playing->GetAutoIcon().Draw();
        else if (playing->GetMode() >= Scenario::ModeSkipRead && playing->GetMode() <= Scenario::ModeJumpPending)
            playing->GetSkipIcon().Draw();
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
    if (Scenario::ScenarioConductor* playing = GetConductor()) playing->SetIfResult(GameVariable(kIfResultVariable));
}

bool ScenarioScene::IsCurrentScene() const {
    const SceneManager* manager = GetSceneManager();
    return manager && manager->GetCurrentScene() == this;
}

void ScenarioScene::SetSkinshipNotice(int state) {
    if (state == GetSkinshipNoticeState()) return;
    if (state == NoticeFadingOut) {
        SetSkinshipNoticeState(NoticeFadingOut);
        StopSkinshipGlitter();
        return;
    }
    if (!GetDialogueTextBox()) return;
    SetSkinshipNoticeState(state);
    if (state != NoticeFadingIn) return;
    Control::Button* button = FindSkinshipButton();
    if (!button) return;
    StartSkinshipGlitter(button->GetX() + button->GetWidth() / 2, button->GetY() + button->GetHeight() / 2);
    button->SetActive(1);
    button->SetAlpha(0);
}

Control::Button* ScenarioScene::FindJumpButton() const {
    return GetDialogueTextBox() ? GetDialogueTextBox()->GetJumpButton() : nullptr;
}

Control::Button* ScenarioScene::FindSkinshipButton() const {
    return GetDialogueTextBox() ? GetDialogueTextBox()->GetSkinshipButton() : nullptr;
}

}  // namespace Scenes
