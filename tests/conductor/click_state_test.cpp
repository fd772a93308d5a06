// The touch scene frame by frame: hotspots with their markers, the hand over a spot, the answer a
// click or the decline button records, and the sparkles that run out before the script goes on.
#include <gtest/gtest.h>

#include <string>

#include "conductor/ChoiceFixture.h"
#include "conductor/ClickState.h"
#include "control/Button.h"
#include "effect/ClickSystemEffect.h"
#include "support/edges.h"

namespace conductortest {
namespace {

using Scenario::ClickState;

class ClickStateTest : public ChoiceTest {
protected:
    void SetUp() override {
        ChoiceTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        screen.dialogue.SetJumpButtonForTest(&jump);
        Scripts({{"s", "あ<pb>\n"}});
    }
    void TearDown() override {
        conductor.reset();
        screen.dialogue.SetJumpButtonForTest(nullptr);
        ChoiceTest::TearDown();
    }

    ClickState& State() { return *static_cast<ClickState*>(conductor->GetState(Scenario::StateClick)); }
    // What the skinship command does: the row and the decline choice, then state 9.
    void StartTouch(int row, bool decline = true) {
        conductor->Start("s");
        State().SetTouchRow(row);
        State().SetDeclineAllowed(decline);
        EnterState(Scenario::StateClick);
    }
    Control::Button* Decline() const {
        return dynamic_cast<Control::Button*>(objects->FindObject(18, ClickState::kDeclineName));
    }
    // Frames while the state runs, at most limit; the frames run.
    int FramesWhileTouching(int limit = 400) {
        int frames = 0;
        while (conductor->GetStateId() == Scenario::StateClick && frames < limit) {
            ScreenFrame();
            ++frames;
        }
        return frames;
    }

    Control::Button jump;
};

TEST_F(ClickStateTest, ATouchOfTheSpotRecordsItAndTheSparklesRunOutBeforeTheScriptGoesOn) {
    preference->JumpMode = 1;
    jump.SetEnabled(0);
    variables->SetVariable("CWJumpButtonDisable", 1);
    StartTouch(3);
    ClickState& state = State();
    ASSERT_EQ(state.GetHotspots().size(), 1u);
    EXPECT_EQ(state.GetHotspots()[0].left, 632);
    EXPECT_EQ(state.GetHotspots()[0].top, 229);
    EXPECT_EQ(state.GetHotspots()[0].right, 726);
    EXPECT_EQ(state.GetHotspots()[0].bottom, 330);
    ASSERT_EQ(state.GetMarkers().size(), 1u);
    EXPECT_EQ(state.GetMarkers().front()->GetCentreX(), 679);
    EXPECT_EQ(state.GetMarkers().front()->GetCentreY(), 279);
    EXPECT_EQ(screen.dialogue.requests, std::vector<int>{Parts::TextBox::GoingOut});
    Control::Button* decline = Decline();
    ASSERT_NE(decline, nullptr);
    EXPECT_EQ(decline->GetCommandName(), "NoThankYou");
    EXPECT_EQ(decline->GetX(), 900);
    EXPECT_EQ(decline->GetY(), 50);
    EXPECT_EQ(decline->GetWidth(), 104);
    EXPECT_EQ(decline->GetHeight(), 68);
    EXPECT_NE(decline->GetNormalImage(), nullptr);
    EXPECT_NE(decline->GetHoverImage(), nullptr);
    EXPECT_NE(decline->GetPressedImage(), nullptr);
    EXPECT_EQ(decline->GetListeners(), std::vector<Control::QuarnControl::IControlListener*>{&state});

    for (int i = 0; i < 30; ++i) ScreenFrame();
    EXPECT_EQ(conductor->GetStateId(), Scenario::StateClick);

    PointAt(650, 250);
    Click();
    const platform::clock::Millis clicked = clock.Now();
    ScreenFrame();
    EXPECT_EQ(variables->GetVariable("Dスキンシップ04"), 1);
    EXPECT_TRUE(SoundPlaying("Ｓ_se_014"));
    EXPECT_EQ(state.GetMarkers().front()->GetMode(), Effect::ClickSystemEffect::Closing);
    Effect::GlitterFlower& sparkles = state.GetSparkles();
    EXPECT_EQ(sparkles.GetState(), Effect::GlitterFlower::Emitting);
    EXPECT_EQ(sparkles.GetSheet(), 1);
    EXPECT_EQ(sparkles.GetOriginX(), 650.0f - 32);
    EXPECT_EQ(sparkles.GetOriginY(), 250.0f - 32);
    EXPECT_EQ(sparkles.GetSpeed(), 3.0f);
    EXPECT_EQ(sparkles.GetMaximumPerFrame(), 15);

    // A second of emission, then the sparkles stop and the state waits for the last one: still
    // emitting at 999 ms, stopped in the update at 1000 ms.
    clock.Set(clicked + 999);
    ScreenFrame();
    EXPECT_EQ(sparkles.GetState(), Effect::GlitterFlower::Emitting);
    clock.Set(clicked + 1000);
    platform::clock::Millis stopped = 0;
    platform::clock::Millis resumed = 0;
    while (conductor->GetStateId() == Scenario::StateClick && clock.Now() - clicked < 5000) {
        const platform::clock::Millis now = clock.Now();
        ScreenFrame();
        if (!stopped && sparkles.GetState() != Effect::GlitterFlower::Emitting) stopped = now;
        if (stopped && conductor->GetStateId() == Scenario::StateClick) {
            EXPECT_FALSE(sparkles.GetSparkles().empty());
        }
        if (conductor->GetStateId() != Scenario::StateClick) resumed = now;
    }
    EXPECT_EQ(stopped - clicked, 1000u);
    EXPECT_GT(resumed - stopped, 500u);   // each sparkle fades over 51 frames
    EXPECT_EQ(conductor->GetStateId(), Scenario::StatePlaying);

    // Leaving takes the spots, the markers and the button away and gives the Jump button back.
    EXPECT_TRUE(state.GetHotspots().empty());
    EXPECT_TRUE(state.GetMarkers().empty());
    EXPECT_EQ(Decline(), nullptr);
    EXPECT_EQ(screen.dialogue.requests.back(), Parts::TextBox::ComingIn);
    EXPECT_EQ(jump.GetEnabled(), 1);
    EXPECT_EQ(variables->GetVariable("CWJumpButtonDisable"), 0);
}

TEST_F(ClickStateTest, DecliningRecordsNoughtAndGoesOnOnceTheButtonsFlashHasEnded) {
    preference->JumpMode = 0;
    jump.SetEnabled(1);
    variables->SetVariable("Dスキンシップ02", 7);
    StartTouch(1);
    PointAt(950, 80);
    Click();
    ScreenFrame();
    int frames = 1;
    while (variables->GetVariable("Dスキンシップ02") == 7 && frames < 100) {
        EXPECT_EQ(conductor->GetStateId(), Scenario::StateClick);
        ScreenFrame();
        ++frames;
    }
    // The button takes the release, starts its flash a frame later and confirms the click 15
    // updates after that; the conductor, updated after the screen's objects, goes on in that frame.
    EXPECT_EQ(frames, 17);
    EXPECT_EQ(variables->GetVariable("Dスキンシップ02"), 0);
    EXPECT_EQ(conductor->GetStateId(), Scenario::StatePlaying);
    EXPECT_TRUE(State().GetSparkles().GetSparkles().empty());
    EXPECT_FALSE(SoundPlaying("Ｓ_se_014"));
    EXPECT_EQ(Decline(), nullptr);
    EXPECT_EQ(jump.GetEnabled(), 0);
}

TEST_F(ClickStateTest, TheHandShowsOverASpotOnlyAndADeclineAfterATouchChangesNothing) {
    StartTouch(0);
    PointAt(338 + 10, 268 + 10);
    ScreenFrame();
    EXPECT_EQ(Cursor(), Input::MouseDecorater::Hand);
    // Right and bottom edges lie outside the spot.
    for (auto [x, y] : {std::pair{338 + 65, 280}, std::pair{350, 268 + 65}, std::pair{100, 500}}) {
        PointAt(x, y);
        ScreenFrame();
        EXPECT_EQ(Cursor(), Input::MouseDecorater::Arrow);
    }
    EXPECT_EQ(conductor->GetStateId(), Scenario::StateClick);

    PointAt(338, 268);
    Click();
    ScreenFrame();
    ASSERT_EQ(variables->GetVariable("Dスキンシップ01"), 1);
    PointAt(950, 80);
    Click();
    for (int i = 0; i < 30; ++i) ScreenFrame();
    EXPECT_EQ(variables->GetVariable("Dスキンシップ01"), 1);
    EXPECT_EQ(conductor->GetStateId(), Scenario::StateClick);  // the sparkles still run
    FramesWhileTouching();
    EXPECT_EQ(conductor->GetStateId(), Scenario::StatePlaying);
    EXPECT_EQ(variables->GetVariable("Dスキンシップ01"), 1);
}

TEST_F(ClickStateTest, EveryRowsSpotAnswersInItsOwnVariable) {
    // Each row's spot (x, y, width, height): the pixel just inside each edge shows the hand, the
    // pixel just outside (right and bottom are exclusive) the arrow; a click in its last pixel answers.
    const int spots[9][4] = {{338, 268, 65, 65}, {385, 254, 65, 65}, {574, 297, 65, 65},
                             {632, 229, 94, 101}, {331, 311, 79, 68}, {647, 345, 98, 98},
                             {618, 286, 80, 94},  {336, 262, 80, 80}, {297, 268, 80, 80}};
    ASSERT_EQ(ClickState::kRowCount, 9);
    for (int row = 0; row < ClickState::kRowCount; ++row) {
        SCOPED_TRACE(row);
        const auto [x, y, width, height] = spots[row];
        StartTouch(row, false);
        EXPECT_EQ(Decline(), nullptr);
        ASSERT_EQ(State().GetHotspots().size(), 1u);
        const std::vector<testsupport::EdgeProbe> points = testsupport::EdgeProbes(x, y, x + width, y + height);
        for (const auto& p : points) {
            PointAt(p.x, p.y);
            ScreenFrame();
            EXPECT_EQ(Cursor(), p.inside ? Input::MouseDecorater::Hand : Input::MouseDecorater::Arrow)
                << p.x << "," << p.y;
        }
        EXPECT_EQ(variables->GetVariable("Dスキンシップ0" + std::to_string(row + 1)), 0);
        PointAt(x + width - 1, y + height - 1);
        Click();
        ScreenFrame();
        FramesWhileTouching();
        EXPECT_EQ(conductor->GetStateId(), Scenario::StatePlaying);
        for (int other = 0; other < ClickState::kRowCount; ++other) {
            EXPECT_EQ(variables->GetVariable("Dスキンシップ0" + std::to_string(other + 1)), other <= row ? 1 : 0) << other;
        }
    }
}

TEST_F(ClickStateTest, AnotherScreenOrAnEndedConductorLeavesTheStateAlone) {
    ClickState& state = State();
    state.Enter(nullptr);
    EXPECT_TRUE(state.GetHotspots().empty());
    EXPECT_EQ(Decline(), nullptr);
    EXPECT_EQ(state.Update(nullptr), Scenario::StateClick);

    StartTouch(5);
    Control::Button* decline = Decline();
    ASSERT_NE(decline, nullptr);
    conductor.reset();
    // The button stays with its object manager and no longer names the state.
    ASSERT_EQ(Decline(), decline);
    EXPECT_TRUE(decline->GetListeners().empty());
}

}  // namespace
}  // namespace conductortest
