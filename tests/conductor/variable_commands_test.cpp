// The commands that steer by variables, through a real conductor: "if", "else" and "/if" on
// small scripts whose marks record which lines ran, and "value" on the game-state stores.
#include <gtest/gtest.h>

#include <climits>

#include "conductor/ConductorFixture.h"
#include "conductor/ScenarioExecutor.h"
#include "conductor/VariableCommands.h"
#include "scenario/Element.h"
#include "variable/AchievementManager.h"
#include "variable/GoodFeelingManager.h"
#include "variable/SubScenarioTable.h"

namespace conductortest {
namespace {

// <mark id="x">: appends "x" and the if result, and "CWIfResult", as "x:1/1".
class MarkProbe : public Scenario::IElementStrategy {
public:
    explicit MarkProbe(std::string& out) : out_(out) {}
    int Execute(Scenario::ScenarioScreen* s, Scenario::Element* e) override {
        // The space goes between marks only, so an expected string such as "a:1/1 c:0/1" has none
        // at either end.
        if (!out_.empty()) out_ += ' ';
        // The result is read from both places because they can differ: an else that ends a true
        // branch leaves 0 in the conductor and 1 in the variable, which shows as "0/1".
        out_ += e->GetAttribute("id") + ":" + std::to_string(s->GetConductor()->GetIfResult()) + "/" +
                std::to_string(Variable::VariableManager::GetInstance()->GetVariable("CWIfResult"));
        return Scenario::StatePlaying;
    }

private:
    // Refers to the fixture's string, so the probe can be owned by the executor while the test
    // reads what it wrote.
    std::string& out_;
};

class VariableCommands : public ConductorTest {
protected:
    // Runs a script to its end and returns the marks it passed.
    std::string Run(const std::string& script) {
        // One fixture runs every row of the table, so the marks of the row before must go first.
        marks.clear();
        Scripts({{"s", script}});
        // The probe has to be registered before Start, or the script's marks would have no command
        // to run.
        conductor->GetExecutor().SetCommand("mark", std::make_unique<MarkProbe>(marks));
        conductor->Start("s");
        // Four steps are enough for these short scripts. The check below proves it: a parser still
        // loaded means the script had not run out, and the message then shows which script it was.
        for (int i = 0; i < 4; ++i) Step();
        EXPECT_FALSE(conductor->GetParser().IsLoaded()) << script;
        return marks;
    }

    std::string marks;
};

TEST_F(VariableCommands, IfElseAndEndIf) {
    variables->SetVariable("Dシナリオ01", 1);
    struct Case {
        const char* what;
        const char* script;
        const char* marks;
    };
    // In the second row 1==1 sets both results to 1, giving "a:1/1"; the else then jumps past /if
    // and clears only the conductor's result, giving "c:0/1". In the malformed row the second
    // condition has no comparison, so the 1 from the first one stands and the else still jumps.
    const Case cases[] = {
        {"false: after else",
         "<if condition=\"Dシナリオ01==0\">\n<mark id=\"a\">\n<else>\n<mark id=\"b\">\n</if>\n<mark id=\"c\">\n",
         "b:0/0 c:0/0"},
        {"true: else jumps past /if",
         "<if condition=\"Dシナリオ01==1\">\n<mark id=\"a\">\n<else>\n<mark id=\"b\">\n</if>\n<mark id=\"c\">\n",
         "a:1/1 c:0/1"},
        {"false, else after /if: after /if, and that else is passed over",
         "<if condition=\"Dシナリオ01==0\">\n<mark id=\"a\">\n</if>\n<mark id=\"b\">\n<else>\n<mark id=\"c\">\n",
         "b:0/0 c:0/0"},
        {"false, neither else nor /if: the body runs",
         "<if condition=\"Dシナリオ01==0\">\n<mark id=\"a\">\n<mark id=\"b\">\n", "a:0/0 b:0/0"},
        {"false, else without /if", "<if condition=\"Dシナリオ01==0\">\n<mark id=\"a\">\n<else>\n<mark id=\"b\">\n",
         "b:0/0"},
        {"the rest of the /if line is skipped",
         "<if condition=\"Dシナリオ01==0\"><mark id=\"a\"></if><mark id=\"b\">\n<mark id=\"c\">\n", "c:0/0"},
        {"else with if result 0 is passed over", "<else>\n<mark id=\"a\">\n</if>\n<mark id=\"b\">\n", "a:0/0 b:0/0"},
        {"no nesting: the first /if closes",
         "<if condition=\"Dシナリオ01==0\">\n<mark id=\"a\">\n<if condition=\"Dシナリオ01==1\">\n<mark id=\"b\">\n</if>\n"
         "<mark id=\"c\">\n</if>\n<mark id=\"d\">\n",
         "c:0/0 d:0/0"},
        {"/if clears the result", "<if condition=\"Dシナリオ01==1\">\n<mark id=\"a\">\n</if>\n<mark id=\"b\">\n",
         "a:1/1 b:0/0"},
        {"true branch, else with no /if after it: the lines after else run",
         "<if condition=\"Dシナリオ01==1\">\n<else>\n<mark id=\"a\">\n", "a:1/1"},
        {"a malformed condition keeps the result and runs the body",
         "<if condition=\"Dシナリオ01==1\">\n<if condition=\"Dシナリオ01\">\n<mark id=\"a\">\n<else>\n<mark id=\"b\">\n"
         "</if>\n<mark id=\"c\">\n",
         "a:1/1 c:0/1"},
        {"an empty condition does nothing",
         "<if condition=\"Dシナリオ01==1\">\n<if>\n<mark id=\"a\">\n", "a:1/1"},
        {"value then if in one script",
         "<value name=\"Dシナリオ01\" value=\"+2\">\n<if condition=\"Dシナリオ01==3\">\n<mark id=\"a\">\n</if>\n", "a:1/1"},
    };
    for (const Case& c : cases) {
        // Rows change both values: the last one adds 2 to reach the 3 it tests for, and a true
        // condition can leave "CWIfResult" at 1. Each row therefore starts again from 1 and 0.
        variables->SetVariable("Dシナリオ01", 1);
        variables->SetVariable("CWIfResult", 0);
        EXPECT_EQ(Run(c.script), c.marks) << c.what;
    }
}

// Calls each command directly with a null screen. Each must still return the playing state and
// leave the if result, the variable and the run queue as they were.
TEST_F(VariableCommands, WithoutTheScenarioScreenNothingHappens) {
    // The queue holds an else and an /if, so a command that jumped in spite of the null screen
    // would take elements out of it and change the text compared at the end.
    Scripts({{"s", "<if condition=\"D日数==1\">\n<else>\n</if>\n"}});
    conductor->Start("s");
    // Starts at 1 because else and /if clear the result; from 0 a wrong clear would not show.
    conductor->SetIfResult(1);
    variables->SetVariable("Dシナリオ01", 4);
    Scenario::Element value("value");
    value.AddAttribute("name", "Dシナリオ01");
    value.AddAttribute("value", "+1");
    Scenario::Element condition("if");
    condition.AddAttribute("condition", "D日数==1");
    Scenario::Element bare("else");
    Scenario::IfStrategy ifCommand;
    Scenario::ElseStrategy elseCommand;
    Scenario::EndIfStrategy endIfCommand;
    Scenario::ValueStrategy valueCommand;
    EXPECT_EQ(ifCommand.Execute(nullptr, &condition), Scenario::StatePlaying);
    EXPECT_EQ(elseCommand.Execute(nullptr, &bare), Scenario::StatePlaying);
    EXPECT_EQ(endIfCommand.Execute(nullptr, &bare), Scenario::StatePlaying);
    EXPECT_EQ(valueCommand.Execute(nullptr, &value), Scenario::StatePlaying);
    EXPECT_EQ(conductor->GetIfResult(), 1);
    EXPECT_EQ(variables->GetVariable("Dシナリオ01"), 4);
    // The three script elements are still queued, followed by the scenarioEnd that the script text
    // itself does not contain.
    EXPECT_EQ(RunQueueText(), "if else /if scenarioEnd");
}

// Runs the value command on a hand-made element, with no script. Every call made through Value
// also checks that the script would simply go on, even when the name or the number is unusable.
class ValueCommand : public ConductorTest {
protected:
    void Value(const std::string& name, const std::string& value) {
        Scenario::Element element("value");
        element.AddAttribute("name", name);
        element.AddAttribute("value", value);
        EXPECT_EQ(command.Execute(&screen, &element), Scenario::StatePlaying);
    }
    // The first catalogue flag of a kind.
    static std::string Flag(int kind) {
        for (const Variable::SubScenario& row : Variable::SubScenarioTable())
            if (row.kind == kind) return row.flag;
        // Reached when no row of the table has that kind.
        return {};
    }
    Scenario::ValueStrategy command;
};

TEST_F(ValueCommand, Table) {
    // The same name in both stores lets one row show which is written: the scenario one goes from
    // 1 to 4, and the system one is checked after the loop to be still 1.
    variables->Ints.AddInt("D両方", 1);
    systemVariables->Ints.AddInt("D両方", 1);
    variables->Ints.AddInt("D大", 0);
    struct Case {
        const char* what;
        bool system;
        std::string name;
        int before;
        const char* value;
        int after;
    };
    // A leading sign adds or subtracts, and a sign further in drops what stands before it: "3-1"
    // on 10 gives 9. Assigning 1 to a catalogue flag above 1 leaves 2, so 5 becomes 2, while 0 is
    // stored as it is. Numbers too large are read as INT_MAX, so adding one to -1 gives INT_MAX -
    // 1.
    const Case cases[] = {
        {"system add", true, "Dイベグラ002", 2, "+5", 7},
        {"system assign", true, "Dイベグラ002", 2, "9", 9},
        {"subtract", false, "Dシナリオ01", 10, "-3", 7},
        {"only the text after the sign counts", false, "Dシナリオ01", 10, "3-1", 9},
        {"assign", false, "Dシナリオ01", 10, "05", 5},
        {"not a number", false, "Dシナリオ01", 10, "+x", 10},
        {"a sign alone", false, "Dシナリオ01", 10, "-", 10},
        {"both signs", false, "Dシナリオ01", 10, "+-1", 10},
        {"space before the digits", false, "Dシナリオ01", 10, "+ 1", 10},
        {"no value", false, "Dシナリオ01", 10, "", 10},
        {"scenario store first", false, "D両方", 1, "4", 4},
        {"keep two: a sub-scenario flag", true, Flag(1), 2, "1", 2},
        {"keep two: a recollection flag above 2", true, Flag(0), 5, "1", 2},
        {"keep two: only a value of 1", true, Flag(0), 2, "0", 0},
        {"a flag at 1 stays 1", true, Flag(0), 1, "1", 1},
        {"saturates up", false, "D大", INT_MAX - 1, "+5", INT_MAX},
        {"saturates down", false, "D大", INT_MIN + 1, "-5", INT_MIN},
        {"a number too large to read", false, "D大", 0, "99999999999", INT_MAX},
        {"adding a number too large", false, "D大", -1, "+99999999999", INT_MAX - 1},
    };
    for (const Case& c : cases) {
        // The row's system field picks the store for the starting value here and for the result
        // below, so rows that share a name do not depend on each other.
        if (c.system) systemVariables->SetSystemInt(c.name, c.before);
        else variables->SetVariable(c.name, c.before);
        Value(c.name, c.value);
        EXPECT_EQ(c.system ? systemVariables->GetSystemInt(c.name) : variables->GetVariable(c.name), c.after) << c.what;
    }
    EXPECT_EQ(systemVariables->GetSystemInt("D両方"), 1);
}

TEST_F(ValueCommand, NeverCreatesOrTouchesStrings) {
    Value("未知", "5");
    EXPECT_FALSE(variables->Ints.Exists("未知"));
    EXPECT_FALSE(systemVariables->Ints.Exists("未知"));
    variables->SetString("名前", "ユイ");
    // Assigning and adding are both tried, since neither may change the string nor create an
    // integer of the same name.
    Value("名前", "5");
    Value("名前", "+5");
    EXPECT_EQ(variables->GetString("名前"), "ユイ");
    EXPECT_FALSE(variables->Ints.Exists("名前"));
    systemVariables->Strings.AddString("S文字", "x");
    Value("S文字", "5");
    EXPECT_EQ(systemVariables->Strings.Exists("S文字"), true);
    EXPECT_FALSE(systemVariables->Ints.Exists("S文字"));
    // An empty name has no variable to compare; the check inside Value that the command returns
    // normally is the whole test.
    Value("", "5");
}

TEST_F(ValueCommand, AffectionAddsTheSignedNumberOfTheWholeText) {
    // Three variables are made for the same day so that the last line can show that a neighbour of
    // the changed one stayed at 0.
    for (int c = 0; c < 3; ++c) variables->Ints.AddInt(Variable::GoodFeelingManager::VariableName(2, c), 0);
    variables->SetVariable("D日数", 2);
    const std::string name = Variable::GoodFeelingManager::VariableName(2, 1);
    struct Case {
        const char* value;
        int after;
    };
    // The rows build on each other, as nothing is reset between them: 0+5=5, 5-2=3, 3+3=6, 6+0=6,
    // 6+4=10, 10+0=10. Unlike with plain variables, "3-1" counts as 3, leading spaces are
    // accepted, and an unsigned number is added, not assigned.
    const Case cases[] = {{"+5", 5}, {"-2", 3}, {"3-1", 6}, {"x", 6}, {"  4", 10}, {"-", 10}};
    for (const Case& c : cases) {
        Value("SMオルグ好感度", c.value);
        EXPECT_EQ(variables->GetVariable(name), c.after) << c.value;
    }
    Value("SMXX好感度", "5");  // no character's: nothing, and nothing created
    EXPECT_FALSE(variables->Ints.Exists("SMXX好感度"));
    EXPECT_EQ(variables->GetVariable(Variable::GoodFeelingManager::VariableName(2, 0)), 0);
}

TEST_F(ValueCommand, UnlockingASubScenarioQueuesItsBanner) {
    // The command is not handed this object, yet its queue fills, so it has to be alive before the
    // first Value call.
    Variable::AchievementManager achievements;
    const std::string sub = Flag(1);
    Value(sub, "0");  // 0 to 0
    // Goes from 0 to 1 like the sub-scenario flag below, but a flag of this kind queues no banner.
    Value(Flag(0), "1");  // a recollection
    EXPECT_TRUE(achievements.Queue().empty());
    Value(sub, "1");
    EXPECT_EQ(achievements.Queue().size(), 1u);
    EXPECT_EQ(systemVariables->GetSystemInt(sub), 1);
    // The banner belongs to the step from 0 to 1; a later rise still changes the flag but leaves
    // the queue at one entry.
    Value(sub, "+1");  // 1 to 2: already unlocked
    EXPECT_EQ(achievements.Queue().size(), 1u);
    EXPECT_EQ(systemVariables->GetSystemInt(sub), 2);
}

}  // namespace
}  // namespace conductortest
