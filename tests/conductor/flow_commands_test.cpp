// The flow commands on the conductor fixture: jumps within and between scripts, the touch scene's
// set-up, the named effects made through a catalogue of the test's own, the transitions through
// makers of the test's own, and the clearing of every effect.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/EmptyEffect.h"
#include "audio/SoundFixture.h"
#include "audio/SoundManager.h"
#include "conductor/ClickState.h"
#include "conductor/ConductorFixture.h"
#include "conductor/FlowCommands.h"
#include "conductor/ScenarioExecutor.h"
#include "constants/SystemSounds.h"
#include "control/Button.h"
#include "effect/EffectCatalogue.h"
#include "effect/EffectManager.h"
#include "effect/GlitterFlower.h"
#include "effect/ExchangeEffect.h"
#include "effect/QuarnEffect.h"
#include "platform/mbcs.h"
#include "rpdpack/rpdpack.h"
#include "scenario/Element.h"

namespace conductortest {
namespace {

using Audio::SoundManager;
using Effect::ExchangeEffect;
using Scenario::EffectStrategy;

// Counts the elements of a keyword that reach the executor.
class CountingProbe : public Scenario::IElementStrategy {
public:
    explicit CountingProbe(int* count) : count_(count) {}
    int Execute(Scenario::ScenarioScreen*, Scenario::Element*) override {
        ++*count_;
        return Scenario::StatePlaying;
    }

private:
    int* count_;
};

// Effects made by name; N tells the classes apart.
template <int N>
class ProbeEffect : public testsupport::EmptyEffect {};

// A transition of the test: what the command asked of it.
struct TransitionLog {
    int made = 0;
    int loaded = 0;
    int firstHalves = 0;
    int ends = 0;
    std::string colour;
    bool endWaits = true;
};
TransitionLog g_log;

template <ExchangeEffect::Kind K>
class FakeTransition : public ExchangeEffect {
public:
    Kind GetKind() const override { return K; }
    void Load() override { ++g_log.loaded; }
    void StartFirstHalf() override { ++g_log.firstHalves; }
    bool RequestEnd() override {
        ++g_log.ends;
        return g_log.endWaits;
    }
    // The half that was started has finished.
    void Settle() { state = Settled; }
};

template <ExchangeEffect::Kind K>
std::unique_ptr<ExchangeEffect> MakeFake(const std::string& colour) {
    ++g_log.made;
    g_log.colour = colour;
    return std::make_unique<FakeTransition<K>>();
}

class FlowCommands : public ConductorTest {
protected:
    void SetUp() override {
        ConductorTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::vector<rpdpack::Entry> sounds;
        for (const std::string& key : {Constants::SE_013, Constants::SE_019})
            sounds.push_back({"sound/se/" + platform::mbcs::ToLowerAscii(key) + ".ogg", soundtest::CachedOgg(1, 8000, 400)});
        SoundArchive(sounds);
        effects = std::make_unique<Effect::EffectManager>();
        g_log = TransitionLog{};
        for (int k = 0; k < ExchangeEffect::KindCount; ++k)
            savedMakers[k] = ExchangeEffect::SetMaker(static_cast<ExchangeEffect::Kind>(k), nullptr);
    }
    void TearDown() override {
        screen.transition.reset();
        for (int k = 0; k < ExchangeEffect::KindCount; ++k)
            ExchangeEffect::SetMaker(static_cast<ExchangeEffect::Kind>(k), savedMakers[k]);
        effects.reset();
        if (soundManager) soundManager->ClearAll();
        ConductorTest::TearDown();
    }

    int Exec(const std::string& keyword, const std::map<std::string, std::string>& attributes = {}) {
        Scenario::Element element(keyword);
        element.attributes = attributes;
        return conductor->GetExecutor().Find(keyword)->Execute(&screen, &element);
    }
    Scenario::ClickState& Touch() {
        return *dynamic_cast<Scenario::ClickState*>(conductor->GetState(Scenario::StateClick));
    }

    std::unique_ptr<Effect::EffectManager> effects;
    ExchangeEffect::Maker savedMakers[ExchangeEffect::KindCount] = {};
};

// Line numbers are 0-based; the label's line is skipped, the one after it runs.
constexpr const char* kJumpScript =
    "<jump block=\"b\">\n"  // 0
    "skipped<pb>\n"         // 1
    "<block name=\"b\">\n"  // 2
    "after<pb>\n";          // 3

TEST_F(FlowCommands, JumpWithOnlyABlockResumesAfterTheLabelOfTheSameScript) {
    Scripts({{"s", kJumpScript}});
    conductor->Start("s");
    StepWhile(Scenario::StatePlaying, 20);
    EXPECT_EQ(conductor->state, Scenario::StateTextWait);
    EXPECT_EQ(variables->CurrentScenario, "s");
    EXPECT_EQ(variables->CurrentLine, 3);
    EXPECT_EQ(screen.dialogue.LetterCount(), 5);  // "after", not "skipped"
}

TEST_F(FlowCommands, JumpWithOnlyAFileStartsThatScriptAtItsFirstLine) {
    Scripts({{"s", "<jump file=\"t\">\nnever<pb>\n"}, {"t", "ab<pb>\ncd<pb>\n"}});
    conductor->Start("s");
    StepWhile(Scenario::StatePlaying, 20);
    EXPECT_EQ(conductor->state, Scenario::StateTextWait);
    EXPECT_EQ(conductor->GetScenarioName(), "t");
    EXPECT_EQ(variables->CurrentLine, 0);
    EXPECT_EQ(screen.dialogue.LetterCount(), 2);
}

TEST_F(FlowCommands, JumpInJumpModeStillJumps) {
    // Jump mode shows no pages: the script runs through to its end, but from the label on.
    int ends = 0;
    conductor->GetExecutor().SetCommand("scenarioEnd", std::make_unique<CountingProbe>(&ends));
    Scripts({{"s", kJumpScript}});
    conductor->Start("s");
    conductor->mode = Scenario::ModeJump;
    for (int i = 0; i < 10 && ends == 0; ++i) Step();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(conductor->mode, Scenario::ModeJump);
    EXPECT_EQ(screen.dialogue.LetterCount(), 0);
}

TEST_F(FlowCommands, JumpToAMissingLabelEndsTheScriptAndToAMissingFileStops) {
    int ends = 0;
    conductor->GetExecutor().SetCommand("scenarioEnd", std::make_unique<CountingProbe>(&ends));
    Scripts({{"s", "<jump block=\"nowhere\">\nskipped<pb>\nmore<pb>\n"}, {"u", "<jump file=\"missing\">\nx<pb>\n"}});
    conductor->Start("s");
    Step();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(screen.dialogue.LetterCount(), 0);

    conductor->Start("u");
    Step();
    EXPECT_EQ(conductor->state, Scenario::StateStopped);
    EXPECT_TRUE(conductor->GetRunQueue().IsEmpty());
    Step();
    EXPECT_EQ(conductor->state, Scenario::StateStopped);
    EXPECT_EQ(screen.dialogue.LetterCount(), 0);
}

TEST_F(FlowCommands, AScriptThatLoopsWithoutAWaitHandsTheFrameBackAndGoesOnInTheNext) {
    int runs = 0;
    conductor->GetExecutor().SetCommand("clearse", std::make_unique<CountingProbe>(&runs));
    Scripts({{"s", "<block name=\"loop\">\n<clearse>\n<jump block=\"loop\">\n"}});
    conductor->Start("s");
    int before = 0;
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        Step();  // returns: the frame is the window's again
        EXPECT_EQ(conductor->state, Scenario::StatePlaying);
        // Two elements a turn (the command and the jump), at most a frame's share of them.
        EXPECT_GT(runs, before);
        EXPECT_LE(runs - before, Scenario::ScenarioExecutor::kElementsPerFrame / 2 + 1);
        before = runs;
    }
    conductor->Stop();
    EXPECT_EQ(conductor->state, Scenario::StateStopped);
}

TEST_F(FlowCommands, ABlockLongerThanAFramesShareRunsWholeOverTwoFrames) {
    // Six lines of 400 letters, then the page's last letter and its wait: 2407 letters (each line
    // ends with a line feed) before the wait, more than a frame's share.
    std::string script;
    for (int i = 0; i < 6; ++i) script += std::string(400, 'a') + "\n";
    script += "b<pb>\nnext<pb>\n";
    int letters = 0;
    conductor->GetExecutor().SetCommand("letter", std::make_unique<CountingProbe>(&letters));
    Scripts({{"s", script}});
    conductor->Start("s");
    Step();
    EXPECT_EQ(letters, Scenario::ScenarioExecutor::kElementsPerFrame);
    EXPECT_EQ(conductor->state, Scenario::StatePlaying);
    Step();
    // The rest of the block, up to the page's wait (the last line's feed follows its "pb").
    EXPECT_EQ(letters, 6 * 401 + 1);
    EXPECT_EQ(conductor->state, Scenario::StateTextWait);
}

TEST_F(FlowCommands, SkinshipSetsUpTheTouchSceneOfItsRow) {
    Scripts({{"s", "a<pb>\n"}});
    conductor->Start("s");
    struct Case {
        const char* what;
        int mode;
        int itemBlock;
        std::map<std::string, std::string> attributes;
        int result;
        int row;
        int decline;
    };
    const Case cases[] = {
        {"first row", 0, 0, {{"name", "Dスキンシップ01"}}, 9, 0, 1},
        {"last row, no decline", 0, 0, {{"name", "Dスキンシップ09"}, {"nothankyou", "off"}}, 9, 8, 0},
        {"decline unless exactly off", 1, 0, {{"name", "Dスキンシップ03"}, {"nothankyou", "OFF"}}, 9, 2, 1},
        {"skip mode still touches", 2, 0, {{"name", "Dスキンシップ04"}}, 9, 3, 1},
        {"unknown name", 0, 0, {{"name", "Dスキンシップ10"}}, 1, -1, -1},
        {"no name", 0, 0, {}, 1, -1, -1},
        {"jump mode", 4, 0, {{"name", "Dスキンシップ01"}}, 1, -1, -1},
        {"inside a choice-item block", 0, 1, {{"name", "Dスキンシップ01"}}, 1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Touch().SetTouchRow(-1);
        Touch().SetDeclineAllowed(-1);
        soundManager->ClearChannel(SoundManager::Se);
        conductor->mode = c.mode;
        conductor->itemBlock = c.itemBlock;
        EXPECT_EQ(Exec("skinship", c.attributes), c.result);
        EXPECT_EQ(Touch().GetTouchRow(), c.row);
        EXPECT_EQ(Touch().GetDeclineAllowed(), c.decline);
        EXPECT_EQ(Playing(SoundManager::Se, Constants::SE_013), c.result == 9);
    }
}

TEST_F(FlowCommands, SkinshipEndsAutoAndSkipOnlyWhenChoicesStopThem) {
    Scripts({{"s", "a<pb>\n"}});
    conductor->Start("s");
    Control::Button autoButton, skipButton;
    screen.dialogue.SetModeButtons(&skipButton, &autoButton);
    for (int selectStop : {0, 1}) {
        SCOPED_TRACE(selectStop);
        preference->SelectStop = selectStop;
        conductor->mode = Scenario::ModeAuto;
        autoButton.SetSelected(1);
        skipButton.SetSelected(1);
        EXPECT_EQ(Exec("skinship", {{"name", "Dスキンシップ02"}}), Scenario::StateClick);
        EXPECT_EQ(conductor->mode, selectStop ? Scenario::ModeNormal : Scenario::ModeAuto);
        EXPECT_EQ(autoButton.GetSelected(), selectStop ? 0 : 1);
        EXPECT_EQ(skipButton.GetSelected(), selectStop ? 0 : 1);
    }
    // Without the buttons only the mode changes.
    screen.dialogue.SetModeButtons(nullptr, nullptr);
    conductor->mode = Scenario::ModeSkipAll;
    EXPECT_EQ(Exec("skinship", {{"name", "Dスキンシップ02"}}), Scenario::StateClick);
    EXPECT_EQ(conductor->mode, Scenario::ModeNormal);
}

TEST_F(FlowCommands, SkinshipInAScriptEntersTheClickState) {
    Scripts({{"s", "<skinship name=\"Dスキンシップ05\" nothankyou=\"off\">\nafter<pb>\n"}});
    conductor->Start("s");
    Step();
    EXPECT_EQ(conductor->state, Scenario::StateClick);
    EXPECT_EQ(Touch().GetTouchRow(), 4);
    EXPECT_FALSE(Touch().GetHotspots().empty());
    EXPECT_EQ(objects->FindObject(Scenario::ClickState::kLayer, Scenario::ClickState::kDeclineName), nullptr);
    EXPECT_EQ(screen.dialogue.LetterCount(), 0);
}

Effect::EffectCatalogue ProbeCatalogue() {
    Effect::EffectCatalogue c;
    c.classes = {
        {"AllShakeEffect", false, &Effect::MakeEffect<ProbeEffect<1>>, &Effect::IsEffectOf<ProbeEffect<1>>},
        {"ShakeEffect", false, &Effect::MakeEffect<ProbeEffect<2>>, &Effect::IsEffectOf<ProbeEffect<2>>},
        {"WhiteFlashEffect", false, &Effect::MakeEffect<ProbeEffect<3>>, &Effect::IsEffectOf<ProbeEffect<3>>},
        // A keyword without a class must never ask for this one.
        {"", false, &Effect::MakeEffect<ProbeEffect<4>>, &Effect::IsEffectOf<ProbeEffect<4>>},
    };
    return c;
}

TEST_F(FlowCommands, EffectKeywordsMakeTheirClassUnderThePlayModes) {
    Effect::EffectCatalogue catalogue = ProbeCatalogue();
    Effect::ScopedCatalogue installed(catalogue);
    struct Case {
        const char* keyword;
        int mode;
        int itemBlock;
        int made;  // the ProbeEffect made, 0 none
    };
    const Case cases[] = {
        {"画面振動", 0, 0, 1},        {"キャラ振動", 1, 0, 2},        {"画面振動", 2, 0, 0},
        {"キャラ振動", 3, 0, 0},      {"画面振動", 4, 1, 1},          {"画面振動", 4, 0, 0},
        {"画面振動", 0, 1, 0},        {"画面フラッシュ", 2, 0, 3},    {"ペンライト", 0, 0, 0},
        {"キラーン", 0, 0, 0},        {"プリクラキラキラ", 0, 0, 0},  {"霊", 0, 0, 0},
        {"画面振動 ", 0, 0, 0},       {"バラ", 0, 0, 0},  // a class the catalogue cannot make
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + " mode " + std::to_string(c.mode) + " block " + std::to_string(c.itemBlock));
        conductor->mode = c.mode;
        conductor->itemBlock = c.itemBlock;
        EXPECT_EQ(Exec("effect", {{"name", c.keyword}, {"position", "エフェクト２"}, {"argument", "赤,3"}}),
                  Scenario::StatePlaying);
        if (c.made == 0) {
            EXPECT_TRUE(effects->GetEffects().empty());
            continue;
        }
        ASSERT_EQ(effects->GetEffects().size(), 1u);
        Effect::QuarnEffect* made = effects->GetEffects().front();
        EXPECT_EQ(made->GetPosition(), "エフェクト２");
        EXPECT_EQ(made->GetArgument(), "赤,3");
        const bool rightClass = c.made == 1   ? dynamic_cast<ProbeEffect<1>*>(made) != nullptr
                                : c.made == 2 ? dynamic_cast<ProbeEffect<2>*>(made) != nullptr
                                              : dynamic_cast<ProbeEffect<3>*>(made) != nullptr;
        EXPECT_TRUE(rightClass);
        effects->ClearEffects();
    }
}

TEST_F(FlowCommands, TheVirusKeywordsNameClassesTheGameDoesNotHave) {
    EXPECT_EQ(EffectStrategy::EffectClassOf("ウイルス"), "VirusEffect");
    EXPECT_EQ(EffectStrategy::EffectClassOf("紙ふぶき２"), "Paper2Effect");
    EXPECT_EQ(EffectStrategy::EffectClassOf("ペンライト"), "");
    EXPECT_EQ(EffectStrategy::EffectClassOf("no such keyword"), "");
    EXPECT_EQ(Effect::EffectCatalogue::Game().Find("VirusEffect"), nullptr);
    EXPECT_EQ(Effect::EffectCatalogue::Game().Find("Paper2Effect"), nullptr);
    EXPECT_EQ(Exec("effect", {{"name", "ウイルス"}}), Scenario::StatePlaying);
    EXPECT_EQ(Exec("effect", {{"name", "紙ふぶき２"}}), Scenario::StatePlaying);
    EXPECT_TRUE(effects->GetEffects().empty());
    // Every class the table names, but for those two, is one the game knows.
    for (const auto& row : EffectStrategy::kEffects) {
        const std::string cls = row.className;
        if (cls.empty() || cls == "VirusEffect" || cls == "Paper2Effect") continue;
        EXPECT_NE(Effect::EffectCatalogue::Game().Find(cls), nullptr) << cls;
    }
}

TEST_F(FlowCommands, TransitionKeywordsAreTheFivePairsInKindOrder) {
    EXPECT_EQ(EffectStrategy::TransitionIndex("場面転換開始"), 0);
    EXPECT_EQ(EffectStrategy::TransitionIndex("ゆっくり暗転終了"), 3);
    EXPECT_EQ(EffectStrategy::TransitionIndex("フェードイン終了"), 9);
    EXPECT_EQ(EffectStrategy::TransitionIndex("画面振動"), 10);
    EXPECT_EQ(EffectStrategy::TransitionIndex(""), 10);
    // No transition keyword is also an effect keyword.
    for (const char* t : EffectStrategy::kTransitions) EXPECT_EQ(EffectStrategy::EffectClassOf(t), "") << t;
}

TEST_F(FlowCommands, ATransitionStartsOnceAndOnlyItsOwnEndKeywordEndsIt) {
    // No maker yet: nothing runs and the script goes on.
    EXPECT_EQ(Exec("effect", {{"name", "場面転換開始"}}), Scenario::StatePlaying);
    EXPECT_EQ(screen.transition, nullptr);
    EXPECT_FALSE(Loaded(SoundManager::Se, Constants::SE_019));

    ExchangeEffect::SetMaker(ExchangeEffect::ScreenExchange, &MakeFake<ExchangeEffect::ScreenExchange>);
    ExchangeEffect::SetMaker(ExchangeEffect::FadeOut, &MakeFake<ExchangeEffect::FadeOut>);
    // An end with nothing running.
    EXPECT_EQ(Exec("effect", {{"name", "場面転換終了"}}), Scenario::StatePlaying);
    EXPECT_EQ(g_log.ends, 0);

    EXPECT_EQ(Exec("effect", {{"name", "場面転換開始"}}), Scenario::StateEffectWait);
    ASSERT_NE(screen.transition, nullptr);
    EXPECT_EQ(screen.transition->GetKind(), ExchangeEffect::ScreenExchange);
    EXPECT_EQ(g_log.made, 1);
    EXPECT_EQ(g_log.loaded, 1);
    EXPECT_EQ(g_log.firstHalves, 1);
    EXPECT_TRUE(Playing(SoundManager::Se, Constants::SE_019));
    ExchangeEffect* first = screen.transition.get();

    // A second start, of the same kind or another, makes nothing and plays nothing.
    soundManager->UnloadSound(SoundManager::Se, Constants::SE_019);
    EXPECT_EQ(Exec("effect", {{"name", "場面転換開始"}}), Scenario::StatePlaying);
    EXPECT_EQ(Exec("effect", {{"name", "ゆっくり暗転"}}), Scenario::StatePlaying);
    EXPECT_EQ(screen.transition.get(), first);
    EXPECT_EQ(g_log.made, 1);
    EXPECT_FALSE(Loaded(SoundManager::Se, Constants::SE_019));

    // The end keyword of another kind is ignored.
    EXPECT_EQ(Exec("effect", {{"name", "ゆっくり暗転終了"}}), Scenario::StatePlaying);
    EXPECT_EQ(Exec("effect", {{"name", "フェードイン終了"}}), Scenario::StatePlaying);
    EXPECT_EQ(g_log.ends, 0);

    // Its own end: the transition answers whether the script waits.
    EXPECT_EQ(Exec("effect", {{"name", "場面転換終了"}}), Scenario::StateEffectWait);
    g_log.endWaits = false;
    EXPECT_EQ(Exec("effect", {{"name", "場面転換終了"}}), Scenario::StatePlaying);
    EXPECT_EQ(g_log.ends, 2);
    EXPECT_EQ(screen.transition.get(), first);  // the screen deletes it once it is finished

    // Outside the presentation gate nothing happens.
    conductor->mode = Scenario::ModeJump;
    EXPECT_EQ(Exec("effect", {{"name", "場面転換終了"}}), Scenario::StatePlaying);
    EXPECT_EQ(g_log.ends, 2);
}

TEST_F(FlowCommands, AColourFadeTakesItsColourAndItsEndLetsTheScriptGoOn) {
    ExchangeEffect::SetMaker(ExchangeEffect::ColorFadeOut, &MakeFake<ExchangeEffect::ColorFadeOut>);
    Scripts({{"s", "<effect name=\"フェードアウト開始\" argument=\"000000\">\na<pb>\n"
                   "<effect name=\"フェードアウト終了\">\nb<pb>\n"}});
    conductor->Start("s");
    Step();
    EXPECT_EQ(conductor->state, Scenario::StateEffectWait);
    ASSERT_NE(screen.transition, nullptr);
    EXPECT_EQ(g_log.colour, "000000");
    EXPECT_FALSE(Loaded(SoundManager::Se, Constants::SE_019));  // only the mask transition sounds
    Step();
    EXPECT_EQ(conductor->state, Scenario::StateEffectWait);  // until it is dark
    static_cast<FakeTransition<ExchangeEffect::ColorFadeOut>*>(screen.transition.get())->Settle();
    StepWhile(Scenario::StateEffectWait, 5);
    StepWhile(Scenario::StatePlaying, 20);
    EXPECT_EQ(conductor->state, Scenario::StateTextWait);

    // A colour fade's end marks it finished and does not wait.
    g_log.endWaits = false;
    EXPECT_EQ(Exec("effect", {{"name", "フェードアウト終了"}}), Scenario::StatePlaying);
    EXPECT_EQ(g_log.ends, 1);
}

TEST_F(FlowCommands, EffectClearRemovesEveryEffect) {
    Effect::EffectCatalogue catalogue = ProbeCatalogue();
    Effect::ScopedCatalogue installed(catalogue);
    Exec("effect", {{"name", "画面振動"}});
    Exec("effect", {{"name", "キャラ振動"}});
    ASSERT_EQ(effects->GetEffects().size(), 2u);
    // In every mode.
    // The notice's sparkles go with them, and the screen forgets them (this host is not
    // registered with the manager, so nobody else would tell it).
    screen.skinshipGlitter = effects->AddEffect(std::make_unique<Effect::GlitterFlower>());
    conductor->mode = Scenario::ModeJump;
    EXPECT_EQ(Exec("effectclear"), Scenario::StatePlaying);
    EXPECT_TRUE(effects->GetEffects().empty());
    EXPECT_EQ(screen.skinshipGlitter, nullptr);
}

}  // namespace
}  // namespace conductortest
