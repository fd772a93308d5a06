#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "constants/SystemSounds.h"
#include "utility/ExpressionParser.h"
#include "utility/IncrementCalculator.h"
#include "utility/Singleton.h"

using Utility::ExpressionParser;
using Utility::IncrementCalculator;

TEST(IncrementCalculator, CurvesReachTheirDistance) {
    IncrementCalculator dec;
    dec.Initialize(IncrementCalculator::Decelerate, -100.0f, 60);
    EXPECT_FLOAT_EQ(dec.GetValue(15), -50.0f);
    EXPECT_FLOAT_EQ(dec.GetValue(60), -100.0f);
    EXPECT_EQ(dec.GetValue(0), 0.0f);
    EXPECT_EQ(dec.GetValue(-3), 0.0f);

    IncrementCalculator acc;
    acc.Initialize(IncrementCalculator::Accelerate, 80.0f, 20);
    EXPECT_FLOAT_EQ(acc.GetValue(10), 20.0f);
    EXPECT_FLOAT_EQ(acc.GetValue(20), 80.0f);
    EXPECT_GT(acc.GetValue(30), 80.0f);  // not clamped past the frame count

    IncrementCalculator zero;
    zero.Initialize(IncrementCalculator::Decelerate, 0.0f, 10);
    for (int step : {0, 1, 5, 10, 20}) EXPECT_EQ(zero.GetValue(step), 0.0f) << step;
}

TEST(ExpressionParser, EvaluatesComparisons) {
    struct Case {
        const char* text;
        bool result;
    };
    const Case cases[] = {
        {"10>=5", true}, {"3 < 5", true}, {"a<b", false}, {"5=>3", true}, {" <5", true},
        {"4==4", true},  {"4!=4", false}, {"-3<=-3", true}, {"7>8", false},
        // Values past 32 bits saturate rather than overflow.
        {"99999999999>2147483647", false}, {"-99999999999<-2147483647", true},
    };
    for (const Case& c : cases) EXPECT_EQ(ExpressionParser::Evaluate(c.text), c.result) << c.text;

    // Every operator against a right side below, equal to and above the left one, so a strict
    // comparison written for an inclusive one (or the other way) is told apart.
    struct Row {
        const char* op;
        bool below, equal, above;  // the results of 5 op 4, 5 op 5, 5 op 6
    };
    const Row rows[] = {
        {"==", false, true, false}, {"!=", true, false, true}, {"<=", false, true, true},
        {">=", true, true, false},  {"<", false, false, true}, {">", true, false, false},
    };
    for (const Row& row : rows) {
        const std::string op = row.op;
        EXPECT_EQ(ExpressionParser::Evaluate("5" + op + "4"), row.below) << op;
        EXPECT_EQ(ExpressionParser::Evaluate("5" + op + "5"), row.equal) << op;
        EXPECT_EQ(ExpressionParser::Evaluate("5" + op + "6"), row.above) << op;
        EXPECT_EQ(ExpressionParser::Evaluate("-1" + op + "-1"), row.equal) << op;
    }
}

TEST(ExpressionParser, SplitsAndRefusesMalformed) {
    std::string l, op, r;
    ExpressionParser::SplitExpression("5=>3", l, op, r);
    EXPECT_EQ(l, "5=");
    EXPECT_EQ(op, ">");
    EXPECT_EQ(r, "3");
    ExpressionParser::SplitExpression(" <5", l, op, r);
    EXPECT_EQ(l, "");
    EXPECT_EQ(r, "5");
    for (const char* bad : {"1<2<3", "x==", "==5", "a", "ab", "", "1<2>3"})
        EXPECT_THROW(ExpressionParser::Evaluate(bad), std::invalid_argument) << bad;
    EXPECT_FALSE(ExpressionParser::Compare("1", 6, "1"));
    EXPECT_FALSE(ExpressionParser::Compare("1", -1, "1"));
}

TEST(ExpressionParser, OperatorSearchSkipsTrailBytes) {
    // After the lead byte 0x81 the byte '<' is a trail byte, so it is no operator.
    std::string op;
    EXPECT_EQ(ExpressionParser::FindOperator("値\x81<3", op), -1);
    EXPECT_EQ(ExpressionParser::FindOperator("値<3", op), 2);
}

namespace {
struct Counter : Utility::Singleton<Counter> {};
}  // namespace

TEST(Singleton, PublishesAndClearsTheInstance) {
    EXPECT_EQ(Counter::GetInstance(), nullptr);
    auto* c = new Counter;
    EXPECT_EQ(Counter::GetInstance(), c);
    delete c;
    EXPECT_EQ(Counter::GetInstance(), nullptr);
}

TEST(Constants, CopiesCompareByValue) {
    std::string fromElsewhere = "Ｓ_se_003";
    EXPECT_EQ(Constants::SE_003, fromElsewhere);
    EXPECT_EQ(Constants::SE_003.size(), 9u);  // the full-width letter is two bytes
}
