#include "conductor/ScenarioScreen.h"

#include "effect/EffectManager.h"
#include "effect/ExchangeEffect.h"
#include "effect/GlitterFlower.h"
#include "textbox/DialogueTextBox.h"

namespace Scenario {

ScenarioScreen::~ScenarioScreen() {
    // The manager must not speak to a screen that is gone (the screen's own end clears the
    // registration first as a rule; this is the last word).
    Effect::EffectManager* effects = Effect::EffectManager::GetInstance();
    if (effects && effects->GetScenarioScene() == this) effects->SetScenarioScene(nullptr);
    DeleteSkinshipGlitter();
}

void ScenarioScreen::OnEffectDeleting(Effect::QuarnEffect* effect) {
    if (effect != nullptr && effect == skinshipGlitter) skinshipGlitter = nullptr;
}

void ScenarioScreen::StartSkinshipGlitter(int centreX, int centreY) {
    constexpr int kSheet = 2;
    constexpr int kPerFrame = 8;
    constexpr float kSpeed = 3.0f;
    Effect::EffectManager* effects = Effect::EffectManager::GetInstance();
    if (!effects) return;
    Effect::GlitterFlower* glitter = skinshipGlitter;
    if (glitter && !effects->IsListed(glitter)) glitter = nullptr;  // let go unseen: not followed
    if (!glitter) {
        glitter = static_cast<Effect::GlitterFlower*>(effects->AddEffect(std::make_unique<Effect::GlitterFlower>()));
        skinshipGlitter = glitter;
    }
    glitter->SetOrigin(kSheet, {centreX, centreY});
    glitter->SetMaximumPerFrame(kPerFrame);
    glitter->SetSpeed(kSpeed);
    glitter->SetState(Effect::GlitterFlower::Emitting);
}

void ScenarioScreen::StopSkinshipGlitter() {
    if (skinshipGlitter) skinshipGlitter->SetState(Effect::GlitterFlower::Stopping);
}

void ScenarioScreen::CollectSkinshipGlitter() {
    if (!skinshipGlitter) return;
    Effect::EffectManager* effects = Effect::EffectManager::GetInstance();
    // No longer listed: the manager let it go without telling this screen (it was not
    // registered); the pointer is not followed.
    if (!effects || !effects->IsListed(skinshipGlitter)) {
        skinshipGlitter = nullptr;
        return;
    }
    if (skinshipGlitter->GetState() == Effect::GlitterFlower::Idle && skinshipGlitter->GetSparkles().empty()) {
        DeleteSkinshipGlitter();
    }
}

void ScenarioScreen::DeleteSkinshipGlitter() {
    Effect::GlitterFlower* glitter = skinshipGlitter;
    skinshipGlitter = nullptr;
    if (!glitter) return;
    Effect::EffectManager* effects = Effect::EffectManager::GetInstance();
    // Not listed: the manager has gone (and deleted it) or never had it; nothing is ours.
    if (!effects || !effects->IsListed(glitter)) return;
    // Handed back to this screen and deleted here (a borrowed one only leaves the list).
    if (std::unique_ptr<Effect::QuarnEffect> taken = effects->TakeEffect(glitter)) taken->Unload();
}

void ScenarioScreen::StartTransition(std::unique_ptr<Effect::ExchangeEffect> started) {
    if (!started) return;
    EndTransition();
    started->Load();
    started->StartFirstHalf();
    transition = std::move(started);
}

void ScenarioScreen::EndTransition() {
    if (!transition) return;
    transition->Unload();
    transition.reset();
}

Parts::TextBox* ScenarioScreen::GetActiveTextBox() const {
    switch (activeTextBoxKind) {
        case DialogueBox:
            return dialogueTextBox;
        case MonologueBox:
            return monologueTextBox;
        case PhoneBox:
            return mobilePhoneTextBox;
        default:
            return nullptr;
    }
}

}  // namespace Scenario
