// The demo story played through the conductor on the demo game's own archives, the way a player
// goes: every page read and clicked on, each choice taken by a click on it, the touch scene
// declined, waits left to run out on the injected clock. Both ways of the first choice reach the
// end of the last scene. The commands that open screens of their own stand above the conductor
// and do nothing on this host.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "conductor/ChoiceFixture.h"
#include "conductor/ClickState.h"
#include "conductor/IElementStrategy.h"
#include "conductor/ScenarioConductor.h"
#include "conductor/ScenarioExecutor.h"
#include "conductor/SelectState.h"
#include "control/Button.h"
#include "effect/ExchangeEffect.h"
#include "io/FileManager.h"
#include "io/PackedFileManager.h"
#include "parts/Text.h"
#include "platform/mbcs.h"
#include "scenes/opening/NameEntryScene.h"

namespace conductortest {
namespace {

using Scenario::ScenarioScreen;
using Scenario::SelectState;

class DemoStory : public ChoiceTest {
protected:
    void SetUp() override {
        ChoiceTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        screen.dialogue.SetModeButtons(&skip, &autoButton);
        screen.dialogue.SetJumpButtonForTest(&jump);
        screen.dialogue.SetSkinshipButtonForTest(&skinship);
        files = std::make_unique<IO::FileManager>(*platform::mbcs::FromUtf8(std::string(HLC_GAME_DIR) + "/bin/HLC"));
        archives->Load(files->GetPath(IO::FolderKind::Resource));
        variables->SetString("名前", "花子");
        // The transitions draw on the screen above the conductor: here they have no makers, even
        // when a game started earlier in this process installed the real ones.
        for (int k = 0; k < Effect::ExchangeEffect::KindCount; ++k) {
            savedMakers[k] = Effect::ExchangeEffect::SetMaker(static_cast<Effect::ExchangeEffect::Kind>(k), nullptr);
        }
    }
    void TearDown() override {
        for (int k = 0; k < Effect::ExchangeEffect::KindCount; ++k) {
            Effect::ExchangeEffect::SetMaker(static_cast<Effect::ExchangeEffect::Kind>(k), savedMakers[k]);
        }
        conductor.reset();
        screen.dialogue.SetModeButtons(nullptr, nullptr);
        screen.dialogue.SetJumpButtonForTest(nullptr);
        screen.dialogue.SetSkinshipButtonForTest(nullptr);
        ChoiceTest::TearDown();
    }

    // The story's last command: on the scenario screen it goes back to the title; here it stops
    // the conductor and is counted.
    struct EndCommand : Scenario::IElementStrategy {
        explicit EndCommand(int& count) : ends(count) {}
        int Execute(Scenario::ScenarioScreen* host, Scenario::Element*) override {
            ++ends;
            host->GetConductor()->Stop();
            return Scenario::StateStopped;
        }
        int& ends;
    };

    // Plays from the first script, taking the choice of the given slot each time; the scripts
    // the conductor ran, in order.
    std::vector<std::string> Play(int slot) {
        std::vector<std::string> scripts;
        conductor->GetExecutor().SetCommand("scenarioEnd", std::make_unique<EndCommand>(ends));
        conductor->Start(Scenes::NameEntryScene::FirstScript);
        // Choices and the decline button take one click and flash before the script goes on.
        bool clicked = false;
        for (int frame = 0; frame < 20000 && conductor->GetStateId() != Scenario::StateStopped; ++frame) {
            if (scripts.empty() || scripts.back() != conductor->GetScenarioName())
                scripts.push_back(conductor->GetScenarioName());
            switch (conductor->GetStateId()) {
                case Scenario::StateTextBoxWait:
                    clicked = false;
                    for (auto* box : std::initializer_list<Parts::TextBox*>{&screen.dialogue, &screen.monologue,
                                                                             &screen.phone}) {
                        if (box->GetWindowState() == Parts::TextBox::ComingIn) box->ForceWindowState(Parts::TextBox::Shown);
                        if (box->GetWindowState() == Parts::TextBox::GoingOut) box->ForceWindowState(Parts::TextBox::Hidden);
                    }
                    break;
                case Scenario::StateTextWait:
                    clicked = false;
                    if (Parts::TextBox* box = screen.GetActiveTextBox()) {
                        box->RevealAll();
                        pages.push_back(box->GetMessage().text);
                    }
                    Click();
                    break;
                case Scenario::StateSelect: {
                    auto* state = static_cast<SelectState*>(conductor->GetState(Scenario::StateSelect));
                    if (state->GetPhase() == SelectState::WaitClick && !clicked) {
                        clicked = true;
                        const Parts::Text* text = state->GetTexts().at(static_cast<std::size_t>(slot)).get();
                        PointAt(text->x + 20, text->y + 10);
                        Click();
                    }
                    break;
                }
                case Scenario::StateClick:
                    // The decline button, top right.
                    if (!clicked) {
                        clicked = true;
                        PointAt(950, 80);
                        Click();
                    }
                    break;
                default:
                    clicked = false;
                    break;
            }
            ScreenFrame();
        }
        return scripts;
    }

    std::vector<std::string> pages;
    int ends = 0;
    Effect::ExchangeEffect::Maker savedMakers[Effect::ExchangeEffect::KindCount] = {};
    Control::Button skip, autoButton, jump, skinship;
};

TEST_F(DemoStory, BothWaysOfTheFirstChoiceReachTheEnd) {
    // The letters' way sets the flag the market's condition reads: the other way goes first,
    // while nothing has set it.
    for (int slot : {1, 0}) {
        SCOPED_TRACE(slot);
        pages.clear();
        const std::vector<std::string> scripts = Play(slot);
        ASSERT_EQ(conductor->GetStateId(), Scenario::StateStopped);
        EXPECT_EQ(ends, slot == 1 ? 1 : 2);
        EXPECT_EQ(scripts, (std::vector<std::string>{"QuarnStart", "story_market", "story_festival", "story_night"}));
        // The name entered speaks in the first scene, and the last page is the evening's.
        ASSERT_GE(pages.size(), 10u);
        EXPECT_NE(pages[1].find("今日から"), std::string::npos);
        EXPECT_NE(pages.back().find("また明日も"), std::string::npos);
        auto shown = [&](const char* words) {
            for (const std::string& page : pages)
                if (page.find(words) != std::string::npos) return true;
            return false;
        };
        EXPECT_EQ(shown("覚えてくれた"), slot == 0);
        EXPECT_EQ(shown("けっこう遠かった"), slot == 1);
        // The second choice takes the same slot: going along, or resting.
        EXPECT_EQ(shown("やった"), slot == 0);
        EXPECT_EQ(shown("そっか"), slot == 1);
        // Seeing the story through unlocks the first sub-scenario.
        EXPECT_EQ(systemVariables->GetSystemInt("SMサブシナリオA01"), 1);
        // The evening's background and Rupeto stand on the stage at the end.
        ASSERT_EQ(objects->GetLayer(0).size(), 1u);
        EXPECT_EQ(objects->GetLayer(0).front()->GetName(), "bg_story_night.png");
        ASSERT_EQ(objects->GetLayer(9).size(), 1u);
        EXPECT_EQ(objects->GetLayer(9).front()->GetName(), "ch01_00");
        systemVariables->SetSystemInt("SMサブシナリオA01", 0);
    }
}

}  // namespace
}  // namespace conductortest
