// Which commands act in which play mode, inside and outside choice-item blocks.
#include <gtest/gtest.h>

#include <string>

#include "conductor/RunTest.h"
#include "scenario/Element.h"

namespace {

// One row per command group: the modes 0 to 4 outside a choice-item block, then inside one
// ("1" acts).
struct Row {
    const char* keyword;
    const char* outside;
    const char* inside;
};

const Row kRows[] = {
    // the presentation gate: only inside choice blocks while jumping
    {"set", "11110", "00001"},   {"voice", "11110", "00001"},  {"facechange", "11110", "00001"},
    {"effect", "11110", "00001"},
    {"se", "11000", "00001"},
    {"letter", "11110", "11110"}, {"name", "11110", "11110"},
    {"pb", "11110", "11110"},    {"ruby", "11110", "11110"},   {"allclear", "11110", "11110"},
    {"wait", "11110", "00000"},  {"color", "11110", "00000"},  {"skinship", "11110", "00000"},
    {"place", "11000", "00000"},
    {"map", "11000", "11000"},
    {"select", "11111", "11111"}, {"/selectitem", "11111", "11111"}, {"if", "11111", "11111"},
    {"calendar", "11111", "11111"}, {"block", "11111", "11111"},
};

TEST(RunTest, EachCommandActsInTheModesItsGroupAllows) {
    Scenario::Element withValue("x");
    withValue.AddAttribute("value", "a");
    for (const Row& row : kRows) {
        for (int itemBlock : {0, 1}) {
            const std::string expected = itemBlock ? row.inside : row.outside;
            std::string got;
            for (int mode = 0; mode <= 4; ++mode)
                got += Scenario::Passes(Scenario::RunTestOf(row.keyword), mode, itemBlock, withValue) ? '1' : '0';
            EXPECT_EQ(got, expected) << row.keyword << " item block " << itemBlock;
        }
    }
}

TEST(RunTest, LettersAndNamesWithoutAttributesDoNothing) {
    const Scenario::Element bare("letter");
    EXPECT_FALSE(Scenario::Passes(Scenario::RunTestOf("letter"), 0, 0, bare));
    EXPECT_FALSE(Scenario::Passes(Scenario::RunTestOf("name"), 0, 0, bare));
    EXPECT_TRUE(Scenario::Passes(Scenario::RunTestOf("pb"), 0, 0, bare));
}

}  // namespace
