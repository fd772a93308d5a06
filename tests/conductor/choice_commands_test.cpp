// The choice commands through a real conductor: choices collected by "case", "/select" handing
// over to the choice state only with choices, auto and skip stopped at "select", the item-block
// flag, and a jump that ends at "/selectitem" or at "select".
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "conductor/ChoiceFixture.h"
#include "conductor/ScenarioExecutor.h"
#include "control/Button.h"
#include "scenario/Element.h"

namespace conductortest {
namespace {

using Scenario::ScenarioScreen;

class ChoiceCommands : public ChoiceTest {
protected:
    void SetUp() override {
        ChoiceTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        screen.dialogue.ForceWindowState(Parts::TextBox::Shown);
        screen.activeTextBoxKind = ScenarioScreen::DialogueBox;
        screen.dialogue.SetModeButtons(&skip, &autoButton);
        screen.dialogue.SetJumpButtonForTest(&jump);
        jump.SetEnabled(1);
    }
    void TearDown() override {
        conductor.reset();
        screen.dialogue.SetModeButtons(nullptr, nullptr);
        screen.dialogue.SetJumpButtonForTest(nullptr);
        ChoiceTest::TearDown();
    }

    // Runs a script from its start in the given mode until the conductor waits.
    int Run(const std::string& script, int mode = Scenario::ModeNormal) {
        Scripts({{"s", script}});
        conductor->Start("s");
        conductor->mode = mode;
        for (int i = 0; i < 8 && conductor->state == Scenario::StatePlaying; ++i) Step();
        return conductor->state;
    }
    // One command on its own, as the executor calls it.
    int Exec(const std::string& keyword, const std::map<std::string, std::string>& attributes = {}) {
        Scenario::Element element(keyword);
        element.attributes = attributes;
        return conductor->GetExecutor().Find(keyword)->Execute(&screen, &element);
    }
    std::vector<std::pair<std::string, std::string>> Choices() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& item : screen.caseItems) out.emplace_back(item->value, item->block);
        return out;
    }

    Control::Button skip, autoButton, jump;
};

TEST_F(ChoiceCommands, CaseCollectsChoicesAndEndSelectHandsOverOnlyWithChoices) {
    // An earlier choice's options are dropped by "select"; a case without text or block adds none.
    screen.caseItems.push_back(std::make_unique<Scenario::CaseItem>(Scenario::CaseItem{"古い", "old"}));
    EXPECT_EQ(Run("あ\n<select>\n<case value=\"行く\" block=\"a\">\n<case value=\"\" block=\"x\">\n"
                  "<case value=\"待つ\">\n<case block=\"y\">\n<case value=\"帰る\" block=\"b\">\n</select>\n"
                  "い<pb>\n"),
              Scenario::StateSelect);
    const std::vector<std::pair<std::string, std::string>> expected = {{"行く", "a"}, {"帰る", "b"}};
    EXPECT_EQ(Choices(), expected);

    // No choices: the script simply runs on to the next page.
    screen.ClearCaseItems();
    screen.caseItems.push_back(std::make_unique<Scenario::CaseItem>(Scenario::CaseItem{"古い", "old"}));
    EXPECT_EQ(Run("<select>\n</select>\nい<pb>\n"), Scenario::StateTextWait);
    EXPECT_TRUE(screen.caseItems.empty());
    EXPECT_EQ(Exec("/select"), Scenario::StatePlaying);
}

TEST_F(ChoiceCommands, SelectStopsAutoAndSkipUnlessSetNotTo) {
    struct Case {
        int mode;
        int selectStop;
        int modeAfter;
        int lit;  // the Auto and Skip buttons' selected flag after "select"
    };
    const Case cases[] = {
        {Scenario::ModeAuto, 1, Scenario::ModeNormal, 0},   {Scenario::ModeSkipAll, 1, Scenario::ModeNormal, 0},
        {Scenario::ModeSkipRead, 1, Scenario::ModeNormal, 0}, {Scenario::ModeAuto, 0, Scenario::ModeAuto, 1},
        {Scenario::ModeSkipAll, 0, Scenario::ModeSkipAll, 1}, {Scenario::ModeJump, 0, Scenario::ModeNormal, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " SelectStop " << c.selectStop);
        preference->SelectStop = c.selectStop;
        conductor->mode = c.mode;
        autoButton.SetSelected(1);
        skip.SetSelected(1);
        screen.endJumps = 0;
        EXPECT_EQ(Exec("select"), Scenario::StatePlaying);
        EXPECT_EQ(conductor->mode, c.modeAfter);
        EXPECT_EQ(autoButton.GetSelected(), c.lit);
        EXPECT_EQ(skip.GetSelected(), c.lit);
        EXPECT_EQ(screen.endJumps, c.mode == Scenario::ModeJump ? 1 : 0);
    }
    // Without an active box no button changes, and the mode still stops.
    screen.activeTextBoxKind = ScenarioScreen::NoBox;
    preference->SelectStop = 1;
    conductor->mode = Scenario::ModeAuto;
    autoButton.SetSelected(1);
    Exec("select");
    EXPECT_EQ(conductor->mode, Scenario::ModeNormal);
    EXPECT_EQ(autoButton.GetSelected(), 1);
}

TEST_F(ChoiceCommands, ItemBlockOutsideAJump) {
    Exec("selectitem");
    EXPECT_EQ(conductor->itemBlock, 1);
    conductor->mode = Scenario::ModeAuto;
    Exec("/selectitem");
    EXPECT_EQ(conductor->itemBlock, 0);
    EXPECT_EQ(conductor->mode, Scenario::ModeAuto);  // only a jump ends here
    EXPECT_EQ(screen.endJumps, 0);
    // The Jump button stays disabled until the choice is taken.
    EXPECT_EQ(jump.GetEnabled(), 0);
    EXPECT_EQ(variables->GetVariable("CWJumpButtonDisable"), 1);
}

TEST_F(ChoiceCommands, JumpEndsAtSelectItemEnd) {
    // The pages before the block pass without waiting; the jump ends at "/selectitem" and the
    // next page waits again.
    EXPECT_EQ(Run("あ<pb>\nい<pb>\n<selectitem>\n</selectitem>\nう<pb>\n", Scenario::ModeJump),
              Scenario::StateTextWait);
    EXPECT_EQ(conductor->mode, Scenario::ModeNormal);
    EXPECT_EQ(screen.endJumps, 1);
    EXPECT_EQ(conductor->itemBlock, 0);
    EXPECT_EQ(jump.GetEnabled(), 0);
    EXPECT_EQ(variables->GetVariable("CWJumpButtonDisable"), 1);
}

TEST_F(ChoiceCommands, JumpEndsAtSelect) {
    // Even with choices set not to stop auto and skip, a jump stops at the choice.
    preference->SelectStop = 0;
    EXPECT_EQ(Run("あ<pb>\n<select>\n<case value=\"行く\" block=\"a\">\n</select>\n", Scenario::ModeJump),
              Scenario::StateSelect);
    EXPECT_EQ(conductor->mode, Scenario::ModeNormal);
    EXPECT_EQ(screen.endJumps, 1);
    EXPECT_EQ(screen.caseItems.size(), 1u);
}

}  // namespace
}  // namespace conductortest
