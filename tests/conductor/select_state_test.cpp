// The choice display frame by frame: the bell, the slide, the wait for a click, the fade-out with
// its sparkles and the resume at the chosen block, with the injected clock and input fed through
// the platform's event intake.
#include <gtest/gtest.h>

#include <algorithm>

#include "conductor/ChoiceFixture.h"
#include "io/FileManager.h"
#include "io/PackedFileManager.h"
#include "platform/image.h"
#include "conductor/SelectState.h"
#include "control/Button.h"
#include "parts/BoardImages.h"
#include "parts/Letter.h"
#include "parts/Text.h"
#include "support/edges.h"

namespace conductortest {
namespace {

using Scenario::SelectState;

// Each block label stands on its own line; the line after it is where the script goes on.
const char* const kScript =
    "はじめ<pb>\n"                    // 0
    "<block name=\"a\">\n"            // 1
    "エー<pb>\n"                      // 2
    "<block name=\"b\">\n"            // 3
    "ビー<pb>\n"                      // 4
    "<block name=\"c\">\n"            // 5
    "シー<pb>\n"                      // 6
    "<block name=\"d\">\n"            // 7
    "ディー<pb>\n";                   // 8
constexpr int kScriptLines = 9;

// The slots' resting places and hit rectangles.
struct SlotPlace {
    int textX, barX, capX;
    SelectState::Rect hit;
};
constexpr SlotPlace kPlaces[4] = {
    {360, 357, 803, {357, 163, 827, 205}},
    {340, 337, 783, {337, 211, 807, 253}},
    {320, 317, 763, {317, 258, 787, 300}},
    {300, 297, 743, {297, 306, 767, 348}},
};

class SelectStateTest : public ChoiceTest {
protected:
    void SetUp() override {
        ChoiceTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        screen.dialogue.SetModeButtons(&skip, &autoButton);
        screen.dialogue.SetJumpButtonForTest(&jump);
        screen.dialogue.SetSkinshipButtonForTest(&skinship);
        Scripts({{"s", kScript}});
    }
    void TearDown() override {
        conductor.reset();
        screen.dialogue.SetModeButtons(nullptr, nullptr);
        screen.dialogue.SetJumpButtonForTest(nullptr);
        screen.dialogue.SetSkinshipButtonForTest(nullptr);
        ChoiceTest::TearDown();
    }

    // The choices "choice 0", "choice 1", ... leading to the given blocks; the script started
    // and the choice state entered.
    void ShowChoices(const std::vector<std::string>& blocks) {
        screen.ClearCaseItems();
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            auto item = std::make_unique<Scenario::CaseItem>();
            item->value = "選択" + std::to_string(i);
            item->block = blocks[i];
            screen.AddCaseItem(std::move(item));
        }
        conductor->Start("s");
        EnterState(Scenario::StateSelect);
    }
    SelectState& State() { return *static_cast<SelectState*>(conductor->GetState(Scenario::StateSelect)); }
    // Frames until the phase is reached; the frames run.
    int FramesUntil(int phase, int limit = 400) {
        int frames = 0;
        while (State().GetPhase() != phase && frames < limit) {
            ScreenFrame();
            ++frames;
        }
        return frames;
    }
    void ClickAt(int x, int y) {
        PointAt(x, y);
        Click();
        ScreenFrame();
    }
    const std::vector<Parts::Object*>& ChoiceLayer() const { return objects->GetLayer(18); }
    static std::int32_t TextColour(const Parts::Text* text) {
        return text->letters.empty() ? 0 : Colour(text->letters.front()->board.get());
    }

    Control::Button skip, autoButton, jump, skinship;
};

TEST_F(SelectStateTest, TheBellRingsInTwentyStepsThenTheChoicesSlideInAndWait) {
    screen.dialogue.ForceWindowState(Parts::TextBox::Hidden);
    screen.SetActiveTextBoxKind(Scenario::ScenarioScreen::MonologueBox);
    ShowChoices({"a", "b"});
    SelectState& state = State();
    EXPECT_EQ(state.GetPhase(), SelectState::Bell);
    EXPECT_EQ(state.GetBellFrame(), 0);
    ASSERT_EQ(state.GetBellImages().size(), 20u);
    EXPECT_EQ(ChoiceLayer(), std::vector<Parts::Object*>{state.GetBellImages()[0].get()});
    EXPECT_TRUE(SoundPlaying("Ｓ_se_009"));
    // The play-mode buttons are off and the dialogue box comes in as the active box.
    EXPECT_EQ(skip.GetEnabled(), 0);
    EXPECT_EQ(autoButton.GetEnabled(), 0);
    EXPECT_EQ(jump.GetEnabled(), 0);
    EXPECT_EQ(variables->GetVariable("CWJumpButtonDisable"), 1);
    EXPECT_EQ(screen.GetActiveTextBoxKind(), Scenario::ScenarioScreen::DialogueBox);
    EXPECT_EQ(screen.dialogue.requests, std::vector<int>{Parts::TextBox::ComingIn});

    // Clicks on a choice's place during the bell and the slide are not taken.
    std::vector<platform::clock::Millis> changes;
    int frame = 0;
    int shown = 0;
    while (state.GetPhase() == SelectState::Bell && frame < 200) {
        PointAt(500, 184);
        Click();
        const platform::clock::Millis now = clock.Now();
        ScreenFrame();
        ++frame;
        if (state.GetBellFrame() != shown) {
            changes.push_back(now);
            shown = state.GetBellFrame();
        }
        if (state.GetPhase() == SelectState::Bell) {
            ASSERT_EQ(ChoiceLayer().size(), 1u);
            EXPECT_EQ(ChoiceLayer()[0], state.GetBellImages()[static_cast<std::size_t>(shown)].get());
        }
    }
    // Twenty changes of more than 50 ms: every fourth 16 ms frame after the first, which finds
    // no time passed. The last picture stays.
    ASSERT_EQ(changes.size(), 20u);
    EXPECT_EQ(frame, 81);
    for (std::size_t i = 1; i < changes.size(); ++i) EXPECT_EQ(changes[i] - changes[i - 1], 64u);
    EXPECT_EQ(state.GetBellFrame(), -1);
    EXPECT_EQ(std::count(ChoiceLayer().begin(), ChoiceLayer().end(), state.GetBellImages().back().get()), 1);
    ASSERT_EQ(state.GetTexts().size(), 2u);
    ASSERT_EQ(state.GetFrames().size(), 4u);
    EXPECT_EQ(state.GetFrames()[0]->GetX(), 357 + 500);
    EXPECT_EQ(state.GetTexts()[0]->GetAlpha(), 0);

    std::vector<int> alphas;
    while (state.GetPhase() == SelectState::SlideIn && alphas.size() < 100) {
        PointAt(500, 184);
        Click();
        ScreenFrame();
        alphas.push_back(state.GetAlpha());
        EXPECT_EQ(state.GetTexts()[1]->GetAlpha(), state.GetAlpha());
        EXPECT_EQ(state.GetFrames()[3]->GetAlpha(), state.GetAlpha());
    }
    ASSERT_EQ(alphas.size(), 21u);
    for (std::size_t i = 0; i < alphas.size(); ++i) EXPECT_EQ(alphas[i], 12 * static_cast<int>(i + 1));
    EXPECT_EQ(state.GetPhase(), SelectState::WaitClick);
    EXPECT_EQ(state.GetChosen(), 0);
    EXPECT_FALSE(SoundPlaying("Ｓ_se_010"));
    EXPECT_TRUE(effects->GetEffects().empty());

    // The truncated slide steps leave the choices 11 pixels right; the first waiting frame
    // repeats the last step and they rest 1 pixel left of their places.
    for (int slot = 0; slot < 2; ++slot) {
        EXPECT_EQ(state.GetTexts()[slot]->x, kPlaces[slot].textX + 11);
        EXPECT_EQ(state.GetFrames()[2 * slot]->GetX(), kPlaces[slot].barX + 11);
        EXPECT_EQ(state.GetFrames()[2 * slot + 1]->GetX(), kPlaces[slot].capX + 11);
    }
    for (int i = 0; i < 50; ++i) ScreenFrame();
    EXPECT_EQ(conductor->GetStateId(), Scenario::StateSelect);
    EXPECT_EQ(state.GetPhase(), SelectState::WaitClick);
    EXPECT_EQ(state.GetAlpha(), 252);
    for (int slot = 0; slot < 2; ++slot) {
        EXPECT_EQ(state.GetTexts()[slot]->x, kPlaces[slot].textX - 1);
        EXPECT_EQ(state.GetFrames()[2 * slot]->GetX(), kPlaces[slot].barX - 1);
        EXPECT_EQ(state.GetFrames()[2 * slot + 1]->GetX(), kPlaces[slot].capX - 1);
        EXPECT_EQ(state.GetFrames()[2 * slot]->GetY(), kPlaces[slot].hit.top);
    }
    // The hit rectangles are fixed screen areas: the slide never moved them.
    ASSERT_EQ(state.GetHitRects().size(), 2u);
    for (int slot = 0; slot < 2; ++slot) {
        EXPECT_EQ(state.GetHitRects()[slot].left, kPlaces[slot].hit.left);
        EXPECT_EQ(state.GetHitRects()[slot].right, kPlaces[slot].hit.right);
        EXPECT_EQ(state.GetHitRects()[slot].top, kPlaces[slot].hit.top);
        EXPECT_EQ(state.GetHitRects()[slot].bottom, kPlaces[slot].hit.bottom);
    }

    // At 16 ms frames any wait from 49 to 63 ms reads "every fourth frame": on a 1 ms clock the
    // bell moves on only once more than 50 ms have passed since its last step.
    ShowChoices({"a", "b"});
    ASSERT_EQ(state.GetPhase(), SelectState::Bell);
    const platform::clock::Millis entered = clock.Now();
    for (int step = 1; step <= 2; ++step) {
        const platform::clock::Millis last = entered + 51 * static_cast<platform::clock::Millis>(step - 1);
        clock.Set(last + 50);
        ScreenFrame();
        EXPECT_EQ(state.GetBellFrame(), step - 1) << step;
        clock.Set(last + 51);
        ScreenFrame();
        EXPECT_EQ(state.GetBellFrame(), step) << step;
    }
}

TEST_F(SelectStateTest, TheHoveredChoiceIsLitAndClicksBesideTheChoicesDoNothing) {
    ShowChoices({"a", "b", "c", "d"});
    FramesUntil(SelectState::WaitClick);
    SelectState& state = State();

    PointAt(600, 230);
    ScreenFrame();
    EXPECT_EQ(Cursor(), Input::MouseDecorater::Hand);
    for (int slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE(slot);
        const std::int32_t expected = static_cast<std::int32_t>(slot == 1 ? 0xFFFFFFFFu : 0xFFA0A0A0u);
        EXPECT_EQ(Colour(state.GetFrames()[2 * slot]->GetBoard()), expected);
        EXPECT_EQ(Colour(state.GetFrames()[2 * slot + 1]->GetBoard()), expected);
        EXPECT_EQ(TextColour(state.GetTexts()[slot].get()), expected);
    }

    // Each choice's edges: the pixel just inside lights it, the pixel just outside (right and
    // bottom are exclusive) lights nothing. Rectangles (left, top, right, bottom):
    // (357, 163, 827, 205), (337, 211, 807, 253), (317, 258, 787, 300), (297, 306, 767, 348).
    const int rects[4][4] = {{357, 163, 827, 205}, {337, 211, 807, 253}, {317, 258, 787, 300}, {297, 306, 767, 348}};
    auto lit = [&] {
        int hovered = -1;
        for (int slot = 0; slot < 4; ++slot)
            if (TextColour(state.GetTexts()[slot].get()) == static_cast<std::int32_t>(0xFFFFFFFFu)) hovered = slot;
        return hovered;
    };
    for (int slot = 0; slot < 4; ++slot) {
        const auto [left, top, right, bottom] = rects[slot];
        std::vector<testsupport::EdgeProbe> points = testsupport::EdgeProbes(left, top, right, bottom);
        points.insert(points.end(), {{right - 1, bottom - 1, true}, {left - 1, top - 1, false}});
        for (const auto& p : points) {
            SCOPED_TRACE(testing::Message() << "slot " << slot << " at " << p.x << "," << p.y);
            PointAt(p.x, p.y);
            ScreenFrame();
            EXPECT_EQ(lit(), p.inside ? slot : -1);
            EXPECT_EQ(Cursor(), p.inside ? Input::MouseDecorater::Hand : Input::MouseDecorater::Arrow);
        }
    }

    // Between two rectangles, just past a right edge, just past a bottom edge: nothing.
    for (auto [x, y] : {std::pair{600, 207}, std::pair{827, 184}, std::pair{400, 300}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        ClickAt(x, y);
        EXPECT_EQ(state.GetPhase(), SelectState::WaitClick);
        EXPECT_EQ(Cursor(), Input::MouseDecorater::Arrow);
        EXPECT_EQ(input->enabled, 1);
        for (int slot = 0; slot < 4; ++slot) {
            EXPECT_EQ(TextColour(state.GetTexts()[slot].get()), static_cast<std::int32_t>(0xFFA0A0A0u));
        }
    }
    EXPECT_FALSE(SoundPlaying("Ｓ_se_010"));

    // The top-left corner belongs to the rectangle.
    ClickAt(317, 258);
    EXPECT_EQ(state.GetPhase(), SelectState::FadeOut);
    EXPECT_EQ(state.GetChosen(), 2);
    EXPECT_EQ(TextColour(state.GetTexts()[2].get()), static_cast<std::int32_t>(0xFFFFFFFFu));
}

TEST_F(SelectStateTest, AClickFadesTheChoicesUnderSparklesAndResumesAtItsBlock) {
    struct Case {
        int slot;
        int jumpMode;
        int line;
    };
    // Six choices: only the first four show; an empty block name starts the script again; a
    // missing label goes on at the end of the script.
    const std::vector<std::string> blocks = {"b", "a", "", "nothere", "c", "d"};
    const Case cases[] = {{0, 1, 4}, {1, 0, 2}, {2, 1, 0}, {3, 1, kScriptLines}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        preference->JumpMode = c.jumpMode;
        ShowChoices(blocks);
        FramesUntil(SelectState::WaitClick);
        SelectState& state = State();
        ASSERT_EQ(state.GetTexts().size(), 4u);
        ASSERT_EQ(state.GetFrames().size(), 8u);
        ASSERT_EQ(state.GetHitRects().size(), 4u);

        const int x = kPlaces[c.slot].hit.left + 100;
        const int y = kPlaces[c.slot].hit.top + 10;
        ClickAt(x, y);
        EXPECT_EQ(state.GetPhase(), SelectState::FadeOut);
        EXPECT_EQ(state.GetChosen(), c.slot);
        EXPECT_EQ(state.GetAlpha(), 255);
        EXPECT_EQ(input->enabled, 0);  // nothing after the state sees the click
        EXPECT_TRUE(SoundPlaying("Ｓ_se_010"));
        Effect::GlitterFlower& sparkles = state.GetSparkles();
        EXPECT_TRUE(effects->IsListed(&sparkles));
        EXPECT_EQ(sparkles.GetState(), Effect::GlitterFlower::Emitting);
        EXPECT_EQ(sparkles.GetSheet(), 2);
        EXPECT_EQ(sparkles.GetOriginX(), static_cast<float>(x - 32));
        EXPECT_EQ(sparkles.GetOriginY(), static_cast<float>(y - 32));
        EXPECT_EQ(sparkles.GetMaximumPerFrame(), 15);
        EXPECT_EQ(sparkles.GetSpeed(), 3.0f);

        // The choices and the bell fade by 10 a frame; below 180 the sparkles stop.
        int frames = 0;
        bool stoppedEarly = false;
        while (conductor->GetStateId() == Scenario::StateSelect && frames < 400) {
            ScreenFrame();
            ++frames;
            if (conductor->GetStateId() != Scenario::StateSelect) break;
            const int alpha = state.GetAlpha();
            EXPECT_EQ(alpha, std::max(0, 255 - 10 * frames));
            EXPECT_EQ(state.GetTexts()[0]->GetAlpha(), alpha);
            if (alpha >= 180 && sparkles.GetState() != Effect::GlitterFlower::Emitting) stoppedEarly = true;
            if (alpha < 180 && alpha > 0) {
                EXPECT_NE(sparkles.GetState(), Effect::GlitterFlower::Emitting);
            }
        }
        EXPECT_FALSE(stoppedEarly);
        // The script goes on once the last sparkle has faded, well after the choices.
        EXPECT_GT(frames, 50);
        EXPECT_LT(frames, 400);

        EXPECT_EQ(conductor->GetStateId(), Scenario::StatePlaying);
        EXPECT_EQ(conductor->GetScenarioName(), "s");
        EXPECT_EQ(variables->CurrentLine, c.line);
        EXPECT_TRUE(screen.GetCaseItems().empty());
        EXPECT_TRUE(ChoiceLayer().empty());
        EXPECT_TRUE(state.GetTexts().empty());
        EXPECT_FALSE(effects->IsListed(&sparkles));
        EXPECT_EQ(skip.GetEnabled(), 1);
        EXPECT_EQ(autoButton.GetEnabled(), 1);
        EXPECT_EQ(jump.GetEnabled(), c.jumpMode);
        EXPECT_EQ(variables->GetVariable("CWJumpButtonDisable"), 0);
    }
}

TEST_F(SelectStateTest, AutoSkipAndJumpModesWaitForTheClickAsNormalModeDoes) {
    for (int mode : {Scenario::ModeAuto, Scenario::ModeSkipRead, Scenario::ModeSkipAll, Scenario::ModeJump}) {
        SCOPED_TRACE(mode);
        conductor->SetMode(mode);
        ShowChoices({"a", "b"});
        EXPECT_EQ(FramesUntil(SelectState::SlideIn), 81);
        EXPECT_EQ(FramesUntil(SelectState::WaitClick), 21);
        for (int i = 0; i < 200; ++i) ScreenFrame();
        EXPECT_EQ(conductor->GetStateId(), Scenario::StateSelect);
        EXPECT_EQ(State().GetPhase(), SelectState::WaitClick);
        ClickAt(500, 230);
        for (int i = 0; i < 400 && conductor->GetStateId() == Scenario::StateSelect; ++i) ScreenFrame();
        EXPECT_EQ(conductor->GetStateId(), Scenario::StatePlaying);
        EXPECT_EQ(variables->CurrentLine, 4);
        EXPECT_EQ(conductor->GetMode(), mode);
    }
}

TEST_F(SelectStateTest, LeavingOrDeletingMidwayLeavesNothingOnTheLayersOrWithTheEffects) {
    // Another screen: the state stays and shows nothing.
    SelectState& state = State();
    state.Enter(nullptr);
    EXPECT_TRUE(ChoiceLayer().empty());
    EXPECT_EQ(state.Update(nullptr), Scenario::StateSelect);

    ShowChoices({"a", "b"});
    FramesUntil(SelectState::WaitClick);
    state.Leave(&screen);
    EXPECT_TRUE(ChoiceLayer().empty());
    EXPECT_TRUE(state.GetFrames().empty());
    EXPECT_TRUE(state.GetBellImages().empty());
    EXPECT_TRUE(state.GetHitRects().empty());

    // The effect manager cleared while the choices fade: the burst is the state's, only
    // unlisted, and the state runs it out itself.
    ShowChoices({"a", "b"});
    FramesUntil(SelectState::WaitClick);
    ClickAt(500, 184);
    ASSERT_TRUE(effects->IsListed(&state.GetSparkles()));
    effects->ClearEffects();
    for (int i = 0; i < 400 && conductor->GetStateId() == Scenario::StateSelect; ++i) ScreenFrame();
    EXPECT_EQ(conductor->GetStateId(), Scenario::StatePlaying);
    EXPECT_EQ(variables->CurrentLine, 2);

    ShowChoices({"a", "b"});
    FramesUntil(SelectState::WaitClick);
    ClickAt(500, 184);
    ASSERT_TRUE(effects->IsListed(&state.GetSparkles()));
    conductor.reset();
    EXPECT_TRUE(effects->GetEffects().empty());
    EXPECT_TRUE(ChoiceLayer().empty());
    effects->UpdateEffects();
}

// The demo game holds every picture and sound the choice display and the touch scene use, at the
// sizes they are cut at.
TEST(DemoChoiceContent, TheBellTheSheetAndTheSoundsAreInTheDemoArchives) {
    ASSERT_TRUE(std::filesystem::exists(std::string(HLC_GAME_DIR) + "/Resource/texture.rpd"));
    IO::FileManager files(*platform::mbcs::FromUtf8(std::string(HLC_GAME_DIR) + "/bin/HLC"));
    IO::PackedFileManager archives;
    archives.Load(files.GetPath(IO::FolderKind::Resource));
    auto size = [&](const std::string& path) {
        std::vector<std::uint8_t> bytes;
        if (!Parts::Resources::ReadResource(path, bytes)) return std::pair{0, 0};
        const auto info = platform::image::GetInfo(bytes.data(), bytes.size());
        return info ? std::pair{info->width, info->height} : std::pair{-1, -1};
    };
    for (int i = 0; i < SelectState::kBellFrameCount; ++i) {
        EXPECT_EQ(size(SelectState::BellImagePath(i)), (std::pair{216, 456})) << i;
    }
    // The bars reach x 888, the lowest cap y 1008; the decline button's looks lie within.
    const auto [width, height] = size(SelectState::SheetPath());
    EXPECT_GE(width, 888);
    EXPECT_GE(height, 1008);
    for (const char* key : {"Ｓ_se_003", "Ｓ_se_009", "Ｓ_se_010", "Ｓ_se_014"}) {
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(archives.ReadFile(files.GetPath(IO::FolderKind::Sound) + "SE\\" + key + ".ogg", bytes)) << key;
    }
}

}  // namespace
}  // namespace conductortest
