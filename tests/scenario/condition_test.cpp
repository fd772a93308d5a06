#include "scenario/Condition.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "variable/GoodFeelingManager.h"
#include "variable/StateFixture.h"

using Scenario::EvaluateCondition;
using Scenario::EvaluateTerm;
using Scenario::SplitCondition;

namespace {

class ConditionTest : public state_test::StoresTest {
protected:
    void SetUp() override {
        StoresTest::SetUp();
        vars->SetVariable("D日数", 2);
        vars->SetVariable("Dシナリオ01", 3);
        vars->Ints.AddInt("Dx", 1);
        // "ポ" is 0x83 0x7C: its trail byte is the "|" separator's.
        vars->Ints.AddInt("ポイント", 4);
        sys->SetSystemInt("Dイベグラ001", 1);
        // Affection as a loaded save holds it: a total of 15 over the counted days.
        for (int day = 0; day <= 8; ++day) vars->Ints.AddInt(Variable::GoodFeelingManager::VariableName(day, 0), 0);
        Variable::GoodFeelingManager::SetGoodFeeling(0, 0, 10);
        Variable::GoodFeelingManager::SetGoodFeeling(7, 0, 5);
        Variable::GoodFeelingManager::SetGoodFeeling(8, 0, 100);  // outside the total
    }
};

struct Case {
    const char* condition;
    int expected;
};

TEST_F(ConditionTest, Table) {
    const Case cases[] = {
        // Scenario and system integers, either side.
        {"Dシナリオ01==3", 1},
        {"  Dシナリオ01 > 2 ", 1},
        {"Dシナリオ01<3", 0},
        {"Dイベグラ001==1", 1},
        {"Dイベグラ001!=1", 0},
        {"D日数<Dシナリオ01", 1},
        {"Dシナリオ01<=D日数", 0},
        // Affection totals by name; a name with the suffix that is no character's totals 0.
        {"SMルペト好感度==15", 1},
        {"SMルペト好感度>=16", 0},
        {"SMオルグ好感度==0", 1},
        {"SMXX好感度==0", 1},
        {"15==SMルペト好感度", 0},  // the left number counts as 0
        // Unknown names: left counts as 0, right is read as written (0 without leading digits).
        {"未知==0", 1},
        {"未知<1", 1},
        {"Dシナリオ01>未知", 1},
        {"Dシナリオ01==3abc", 1},
        // A number on the left counts as 0.
        {"5>3", 0},
        {"3<5", 1},
        // The left name is replaced inside the right operand too: "1<11".
        {"Dx<Dx1", 1},
        // No precedence: (true or false) and false.
        {"Dシナリオ01==3|Dシナリオ01==0&Dシナリオ01==9", 0},
        {"Dシナリオ01==0&Dシナリオ01==9|Dシナリオ01==3", 1},
        {"Dシナリオ01==3 & Dイベグラ001==1", 1},
        {"Dシナリオ01==3 & Dイベグラ001==0", 0},
        // Runs of separators make no empty terms; the first separator joins.
        {"Dシナリオ01==3&&Dイベグラ001==1", 1},
        {"Dシナリオ01==3||&未知==5", 1},
        {"&Dシナリオ01==3|", 1},
        // A trail byte 0x7C is no separator.
        {"ポイント==4", 1},
        {"ポイント==4&Dシナリオ01==3", 1},
        {"ポイント==5|ポイント>3", 1},
    };
    for (const Case& c : cases) {
        int result = 7;
        EXPECT_TRUE(EvaluateCondition(c.condition, result)) << c.condition;
        EXPECT_EQ(result, c.expected) << c.condition;
    }
}

// Every operator with its right side below, equal to and above the variable's value (3), so a
// strict comparison written for an inclusive one (or the other way) fails a row.
TEST_F(ConditionTest, EveryOperatorAtItsBoundary) {
    struct Row {
        const char* op;
        int below, equal, above;  // the results against 2, 3 and 4
    };
    const Row rows[] = {
        {"==", 0, 1, 0}, {"!=", 1, 0, 1}, {"<=", 0, 1, 1}, {">=", 1, 1, 0}, {"<", 0, 0, 1}, {">", 1, 0, 0},
    };
    for (const Row& row : rows) {
        const std::pair<const char*, int> sides[] = {{"2", row.below}, {"3", row.equal}, {"4", row.above}};
        for (auto [right, expected] : sides) {
            const std::string condition = std::string("Dシナリオ01") + row.op + right;
            int result = 7;
            EXPECT_TRUE(EvaluateCondition(condition, result)) << condition;
            EXPECT_EQ(result, expected) << condition;
        }
    }
    // A variable on either side: the story day (2) against a copy of itself and its neighbours.
    vars->Ints.AddInt("D二", 2);
    vars->Ints.AddInt("D三", 3);
    const Case named[] = {
        {"D日数>=D二", 1}, {"D日数<=D二", 1}, {"D日数>=D三", 0}, {"D三<=D日数", 0}, {"D日数<D二", 0}, {"D日数>D二", 0},
    };
    for (const Case& c : named) {
        int result = 7;
        EXPECT_TRUE(EvaluateCondition(c.condition, result)) << c.condition;
        EXPECT_EQ(result, c.expected) << c.condition;
    }
}

TEST_F(ConditionTest, MalformedLeavesResult) {
    const char* cases[] = {
        "Dシナリオ01",                       // no operator
        "ab",                                // too short
        "1<2<3",                             // two operators
        "x==",                               // nothing after the operator
        "Dシナリオ01==3&Dシナリオ01",        // one bad term spoils the rest
        "Dシナリオ01==3& &Dシナリオ01==3",   // a blank term between separators
        "",
        "&|&",
    };
    for (const char* c : cases) {
        int result = 7;
        EXPECT_FALSE(EvaluateCondition(c, result)) << c;
        EXPECT_EQ(result, 7) << c;
    }
    EXPECT_THROW(EvaluateTerm("Dシナリオ01"), std::invalid_argument);
    EXPECT_THROW(EvaluateTerm("ab"), std::invalid_argument);
    EXPECT_EQ(EvaluateTerm("Dシナリオ01==3"), 1);
}

TEST(ConditionSplit, TermsAndConnectives) {
    auto terms = SplitCondition(" a==1 &b==2|| c==3 |");
    ASSERT_EQ(terms.size(), 3u);
    EXPECT_EQ(terms[0].text, "a==1");
    EXPECT_EQ(terms[0].connective, '&');
    EXPECT_EQ(terms[1].text, "b==2");
    EXPECT_EQ(terms[1].connective, '|');
    EXPECT_EQ(terms[2].text, "c==3");
    EXPECT_EQ(terms[2].connective, 0);

    terms = SplitCondition("ポイント|ソ表");
    ASSERT_EQ(terms.size(), 2u);
    EXPECT_EQ(terms[0].text, "ポイント");
    EXPECT_EQ(terms[1].text, "ソ表");
    EXPECT_TRUE(SplitCondition("&&||").empty());
}

// Without the variable stores every name is unknown and nothing crashes.
TEST(ConditionWithoutStores, NamesAreUnknown) {
    ASSERT_EQ(Variable::VariableManager::GetInstance(), nullptr);
    ASSERT_EQ(Variable::SystemVariableManager::GetInstance(), nullptr);
    const Case cases[] = {
        {"Dシナリオ01==0", 1},
        {"SMルペト好感度==0", 1},
        {"1<Dシナリオ01", 0},
    };
    for (const Case& c : cases) {
        int result = 7;
        EXPECT_TRUE(EvaluateCondition(c.condition, result)) << c.condition;
        EXPECT_EQ(result, c.expected) << c.condition;
    }
    int value = 5;
    EXPECT_FALSE(Scenario::LookUpOperand("Dシナリオ01", value));
    EXPECT_EQ(value, 5);
}

}  // namespace
