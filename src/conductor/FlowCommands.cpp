/*
 * Carries out the commands that move the script elsewhere, start the touch scene, and start or
 * clear effects. All but the clearing command get their conductor from Runs, where null means that
 * the command is passed over. An effect name is looked up first among the transitions, which the
 * screen owns and which make the script wait, and then among the classes that the effect manager
 * creates while the script goes on. The return value is the conductor state to go to next.
 */
#include "conductor/FlowCommands.h"

#include <string>

#include "audio/SoundManager.h"
#include "conductor/ClickState.h"
#include "conductor/RunTest.h"
#include "conductor/ScenarioConductor.h"
#include "conductor/ScenarioScreen.h"
#include "constants/SystemSounds.h"
#include "control/Button.h"
#include "effect/EffectManager.h"
#include "effect/ExchangeEffect.h"
#include "scenario/BlockSearcher.h"
#include "scenario/Element.h"
#include "scenario/PlayFields.h"
#include "textbox/TextBox.h"
#include "variable/Preference.h"

namespace Scenario {

namespace {

// The conductor when the screen is the scenario screen and the command's run test passes.
ScenarioConductor* Runs(ScenarioScreen* screen, const Element* element, RunTest test) {
    // Callers need a single null test, since it covers missing arguments as well as a failed run
    // test.
    if (!screen || !screen->conductor || !element) return nullptr;
    ScenarioConductor* c = screen->conductor;
    return Passes(test, c->mode, c->itemBlock, *element) ? c : nullptr;
}

bool Skipping(int mode) { return mode == ModeSkipRead || mode == ModeSkipAll; }

}  // namespace

int JumpStrategy::Execute(ScenarioScreen* screen, Element* element) {
    ScenarioConductor* conductor = Runs(screen, element, RunTest::None);
    if (!conductor) return StatePlaying;
    std::string file = element->GetAttribute("file");
    if (file.empty()) file = conductor->GetScenarioName();
    int line = 0;
    const std::string block = element->GetAttribute("block");
    if (!block.empty()) BlockSearcher().Search(file, block, "block", 0, line);
    // The run queue is refilled from the new place; the executor goes on with it. A script that
    // cannot be opened leaves the conductor stopped, and the state it is in says so.
    conductor->Resume(file, line);
    return conductor->state == StateStopped ? StateStopped : StatePlaying;
}

// The command's name attribute must equal a row's variable name exactly; "Dスキンシップ03" gives row 2.
// No match gives -1.
int SkinshipStrategy::TouchRowOf(const std::string& name) {
    for (int row = 0; row < ClickState::kRowCount; ++row) {
        if (name == ClickState::kTouchTable[row].variable) return row;
    }
    return -1;
}

int SkinshipStrategy::Execute(ScenarioScreen* screen, Element* element) {
    ScenarioConductor* conductor = Runs(screen, element, RunTest::NotJumpOutsideItem);
    if (!conductor) return StatePlaying;
    const int row = TouchRowOf(element->GetAttribute("name"));
    // An unknown name must not reach ClickState: it would enter with no spots, and with the
    // decline button off nothing could answer the scene.
    if (row < 0) return StatePlaying;
    auto* click = dynamic_cast<ClickState*>(conductor->GetState(StateClick));
    if (!click) return StatePlaying;
    click->SetTouchRow(row);
    // Anything but the exact word "off" leaves the button showing.
    click->SetDeclineAllowed(element->GetAttribute("nothankyou") != "off");
    if (auto* sounds = Audio::SoundManager::GetInstance()) {
        sounds->LoadSound(Audio::SoundManager::Se, Constants::SE_013, Constants::SE_013);
        sounds->PlaySound(Audio::SoundManager::Se, Constants::SE_013);
    }
    const auto* preference = Variable::Preference::GetInstance();
    // Only the value 1 stops auto and skip here; without a preference object the mode is left
    // alone.
    if (preference && preference->SelectStop == 1) {
        conductor->mode = ModeNormal;
        if (Parts::TextBox* box = screen->GetActiveTextBox()) {
            if (box->GetAutoButton()) box->GetAutoButton()->SetSelected(0);
            if (box->GetSkipButton()) box->GetSkipButton()->SetSelected(0);
        }
    }
    return StateClick;
}

// The order carries meaning. Entries alternate between start and end, and RunTransition casts the
// index divided by 2 to ExchangeEffect::Kind, so the pairs must follow that enum. Moving or
// inserting a single entry would turn starts into ends and shift the kinds.
const char* const EffectStrategy::kTransitions[kTransitionCount] = {
    "場面転換開始",       "場面転換終了",       "ゆっくり暗転",       "ゆっくり暗転終了", "フェード開始左から",
    "フェード終了左から", "フェードアウト開始", "フェードアウト終了", "フェードイン開始", "フェードイン終了",
};

// Both keywords also stand in kEffects as ordinary effects; this list only lets Execute drop them
// while skipping.
const char* const EffectStrategy::kShakeKeywords[2] = {"画面振動", "キャラ振動"};

// Reached only after kTransitions, so a keyword listed in both tables would always run as a
// transition.
const EffectStrategy::EffectRow EffectStrategy::kEffects[kEffectCount] = {
    {"画面フラッシュ", "WhiteFlashEffect"},
    {"カメラフラッシュ", "CameraFlashEffect"},
    {"ペンライト", ""},
    {"キラーン", ""},
    {"画面振動", "AllShakeEffect"},
    {"キャラ振動", "ShakeEffect"},
    {"バラ", "RoseEffect"},
    {"後光", "GokouEffect"},
    {"プリクラキラキラ", ""},
    {"オーラ", "OuraEffect"},
    {"霊", ""},
    {"紙ふぶき", "PaperEffect"},
    {"黒い霧", "FogEffect"},
    {"カラス集合", "CrowEffect"},
    {"カラス散開", "CrowFlyEffect"},
    {"血痕", "BloodEffect"},
    {"背景ぼかし", "GaussEffect"},
    {"背景フェード", "BackgroundFadeEffect"},
    {"好感度上昇", "LoveUpEffect"},
    {"ハート型のアザ", "HeartEffect"},
    {"テレビ画面", "TVEffect"},
    {"集中線", "CenterLineEffect"},
    {"赤く点滅", "RedBlinkEffect"},
    {"回想", "MemoryEffect"},
    // The effect manager has no class of this name (nor of "Paper2Effect"): these keywords
    // show nothing.
    {"ウイルス", "VirusEffect"},
    {"ウイルス回想", "VirusMemoryEffect"},
    {"ウイルス噴射", "VirusFlyEffect"},
    {"紙ふぶき２", "Paper2Effect"},
    {"トヴァン死亡", "TovanDeadEffect"},
    {"攻撃ヒット殴る", "AttackEffect"},
    {"攻撃ヒット斬る", "CutEffect"},
    {"疾走", "RunEffect"},
    {"砂煙", "SandFogEffect"},
    {"ファリエ歌", "RoseBlackEffect"},
    {"画面色フラッシュ", "ColorFlashEffect"},
    {"背景涙", "BgTearDropEffect"},
    {"ベルナ爆発", "BernaBombEffect"},
};

// Answers kTransitionCount for a name that is no transition. Execute tests for that value, and
// RunTransition rejects it as out of range.
int EffectStrategy::TransitionIndex(const std::string& name) {
    for (int t = 0; t < kTransitionCount; ++t) {
        if (name == kTransitions[t]) return t;
    }
    return kTransitionCount;
}

// An unknown keyword gives an empty string, on which Execute creates nothing.
std::string EffectStrategy::EffectClassOf(const std::string& keyword) {
    for (const EffectRow& row : kEffects) {
        if (keyword == row.keyword) return row.className;
    }
    return std::string();
}

// True tells Execute to wait in StateEffectWait; false lets the script go on. A refused start or
// end must therefore give false, or the script would wait for a transition that is not under way.
bool EffectStrategy::RunTransition(ScenarioScreen* screen, int t, const std::string& argument) {
    if (!screen || t < 0 || t >= kTransitionCount) return false;
    // Index 6 gives kind 3 and a start; index 7 gives kind 3 and an end.
    const auto kind = static_cast<Effect::ExchangeEffect::Kind>(t / 2);
    const bool start = t % 2 == 0;
    if (!start) {
        Effect::ExchangeEffect* current = screen->transition.get();
        // An end command acts only on a running transition of its own kind and leaves another kind
        // running.
        if (!current || current->GetKind() != kind) return false;
        return current->RequestEnd();
    }
    // One transition at a time.
    if (screen->transition) return false;
    std::unique_ptr<Effect::ExchangeEffect> transition = Effect::ExchangeEffect::Make(kind, argument);
    if (!transition) return false;
    transition->Load();
    transition->StartFirstHalf();
    // From here on the screen owns the transition, and further starts are refused until this
    // pointer is empty again.
    screen->transition = std::move(transition);
    if (kind == Effect::ExchangeEffect::ScreenExchange) {
        if (auto* sounds = Audio::SoundManager::GetInstance()) {
            // A sound still playing from an earlier exchange is stopped before it is loaded and
            // played again.
            sounds->StopSound(Audio::SoundManager::Se, Constants::SE_019);
            sounds->LoadSound(Audio::SoundManager::Se, Constants::SE_019, Constants::SE_019);
            sounds->PlaySound(Audio::SoundManager::Se, Constants::SE_019);
        }
    }
    return true;
}

int EffectStrategy::Execute(ScenarioScreen* screen, Element* element) {
    ScenarioConductor* conductor = Runs(screen, element, RunTest::Presentation);
    if (!conductor) return StatePlaying;
    const std::string name = element->GetAttribute("name");
    if (name.empty()) return StatePlaying;
    // A shake would only hold up lines that are being skipped.
    if (Skipping(conductor->mode) && (name == kShakeKeywords[0] || name == kShakeKeywords[1])) return StatePlaying;
    const std::string argument = element->GetAttribute("argument");
    const int t = TransitionIndex(name);
    // A transition name is settled here even when it is refused; it does not fall through to the
    // effect classes.
    if (t != kTransitionCount) return RunTransition(screen, t, argument) ? StateEffectWait : StatePlaying;
    const std::string cls = EffectClassOf(name);
    if (cls.empty()) return StatePlaying;
    if (auto* effects = Effect::EffectManager::GetInstance())
        effects->CreateEffect(cls, element->GetAttribute("position"), argument);
    return StatePlaying;
}

// Makes no run test, so the current mode, a jump included, does not hold it back. It does not
// itself touch screen->transition.
int EffectClearStrategy::Execute(ScenarioScreen* screen, Element*) {
    if (!screen) return StatePlaying;
    // The notice's sparkles go first, so the screen keeps no pointer to them.
    screen->DeleteSkinshipGlitter();
    if (auto* effects = Effect::EffectManager::GetInstance()) effects->ClearEffects();
    return StatePlaying;
}

}  // namespace Scenario
