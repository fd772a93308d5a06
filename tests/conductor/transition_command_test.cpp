// The script's effect command with the engine's own transitions installed: a colour fade started
// and ended by its keywords, with the scenario screen's part (update the transition once a frame
// after the conductor, delete it once finished) played by the test.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "conductor/ConductorFixture.h"
#include "conductor/ScenarioExecutor.h"
#include "effect/ExchangeEffect.h"
#include "effect/ScreenTransitions.h"
#include "scenario/Element.h"

namespace conductortest {
namespace {

using Effect::ExchangeEffect;

class TransitionCommand : public ConductorTest {
protected:
    void SetUp() override {
        ConductorTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (int k = 0; k < ExchangeEffect::KindCount; ++k) saved[k] = ExchangeEffect::SetMaker(Kind(k), nullptr);
        Effect::InstallTransitionMakers();
    }
    void TearDown() override {
        DeleteTransition();
        for (int k = 0; k < ExchangeEffect::KindCount; ++k) ExchangeEffect::SetMaker(Kind(k), saved[k]);
        ConductorTest::TearDown();
    }
    static ExchangeEffect::Kind Kind(int k) { return static_cast<ExchangeEffect::Kind>(k); }

    void DeleteTransition() {
        screen.EndTransition();
    }
    // One frame of the scenario screen: the conductor, then its transition.
    void ScreenFrame() {
        Frame([&] {
            conductor->Update();
            if (!screen.GetTransition()) return;
            screen.GetTransition()->Update();
            if (screen.GetTransition()->IsFinished()) DeleteTransition();
        });
    }
    int Exec(const std::string& keyword, const std::map<std::string, std::string>& attributes) {
        Scenario::Element element(keyword);
        element.attributes = attributes;
        return conductor->GetExecutor().Find(keyword)->Execute(&screen, &element);
    }
    void DrawTopLayer(std::uint32_t under) {
        BeginFrame(under);
        objects->DrawAll();
        EndFrame();
    }

    ExchangeEffect::Maker saved[ExchangeEffect::KindCount] = {};
};

TEST_F(TransitionCommand, AColourFadeOutCoversInTwentySixFramesAndItsEndShowsThePictureAtOnce) {
    Scripts({{"s", "<effect name=\"フェードアウト開始\" argument=\"ff0000\">\na<pb>\n"}});
    conductor->Start("s");
    ScreenFrame();
    EXPECT_EQ(conductor->GetStateId(), Scenario::StateEffectWait);
    ASSERT_NE(screen.GetTransition(), nullptr);
    EXPECT_EQ(screen.GetTransition()->GetKind(), ExchangeEffect::ColorFadeOut);
    EXPECT_EQ(objects->CountOnLayer(ExchangeEffect::TopLayer), 2u);  // the capture and the colour

    // The script waits while the colour comes in: 26 updates in all.
    int waited = 1;
    while (conductor->GetStateId() == Scenario::StateEffectWait && waited < 100) {
        ScreenFrame();
        ++waited;
    }
    EXPECT_EQ(waited, 27);  // the frame after it settled, the script goes on
    ASSERT_NE(screen.GetTransition(), nullptr);
    EXPECT_EQ(screen.GetTransition()->GetState(), ExchangeEffect::Settled);
    StepWhile(Scenario::StatePlaying, 20);
    EXPECT_EQ(conductor->GetStateId(), Scenario::StateTextWait);
    DrawTopLayer(0x00FF00);
    EXPECT_TRUE(PixelIs(512, 288, 0xFF0000));

    // A start while it runs is refused; the end keyword goes on at once.
    EXPECT_EQ(Exec("effect", {{"name", "フェードイン開始"}, {"argument", "ffffff"}}), Scenario::StatePlaying);
    EXPECT_EQ(screen.GetTransition()->GetKind(), ExchangeEffect::ColorFadeOut);
    EXPECT_EQ(Exec("effect", {{"name", "フェードアウト終了"}}), Scenario::StatePlaying);
    ASSERT_NE(screen.GetTransition(), nullptr);
    EXPECT_TRUE(screen.GetTransition()->IsFinished());
    ScreenFrame();
    EXPECT_EQ(screen.GetTransition(), nullptr);
    EXPECT_EQ(objects->CountOnLayer(ExchangeEffect::TopLayer), 0u);
    DrawTopLayer(0x00FF00);
    EXPECT_TRUE(PixelIs(512, 288, 0x00FF00));  // the live picture again
}

TEST_F(TransitionCommand, TheSlowFadeOutsEndWaitsForTheBlackToFadeAway) {
    EXPECT_EQ(Exec("effect", {{"name", "ゆっくり暗転"}}), Scenario::StateEffectWait);
    ASSERT_NE(screen.GetTransition(), nullptr);
    // Too early: the end keyword does nothing, though the script is told to wait.
    EXPECT_EQ(Exec("effect", {{"name", "ゆっくり暗転終了"}}), Scenario::StateEffectWait);
    for (int i = 0; i < 52; ++i) screen.GetTransition()->Update();
    EXPECT_EQ(screen.GetTransition()->GetState(), ExchangeEffect::Settled);
    EXPECT_EQ(Exec("effect", {{"name", "ゆっくり暗転終了"}}), Scenario::StateEffectWait);
    int frames = 0;
    while (screen.GetTransition() && frames < 100) {
        ScreenFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 52);
}

}  // namespace
}  // namespace conductortest
