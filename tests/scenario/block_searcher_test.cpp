/*
 * Tests the forward search for a tag in a script, by tag name and, for blocks, by label. The
 * fixture packs the script into an archive, and a table of searches runs against it. A match hands
 * back the line after it, and a search that reaches the end hands back the number of lines. Where
 * no script can be read, the caller's line stays as it was.
 */
#include "scenario/BlockSearcher.h"

#include <gtest/gtest.h>

#include "scenario/ScriptArchive.h"

namespace {

const script_test::Script kScript = {"HLC_search", {
    "<block name=\"start\">",                 // 0
    "地の文 // <block name=\"hidden\"><else>", // 1 commented out
    "<if condition=\"a==1\">",                // 2
    "<else>",                                 // 3
    "<block name=\"two\"><block name=\"三\">",  // 4
    "<else></if>",                            // 5
    "</if>",                                  // 6
}};
// A match on the last line, 6, also gives 7, so only the return value tells it from a search that
// found nothing.
constexpr int kLines = 7;

class BlockSearcherTest : public ::testing::Test {
protected:
    // The archive has to live as long as the searches: without a loaded one the same script is not
    // found, as the last test shows.
    script_test::ScriptArchive archive{{kScript}};
    Scenario::BlockSearcher searcher;
};

struct Case {
    const char* block;
    const char* element;
    int start;
    bool found;
    int line;
};

TEST_F(BlockSearcherTest, Table) {
    const Case cases[] = {
        {"start", "block", 0, true, 1},
        {"三", "block", 0, true, 5},    // the second label of a line
        {"two", "block", 5, false, kLines},
        {"hidden", "block", 0, false, kLines},  // inside a comment
        {"missing", "block", 0, false, kLines},
        {"", "else", 0, true, 4},
        {"", "else", 3, true, 4},  // the start line itself is searched
        {"", "else", 4, true, 6},
        {"", "/if", 0, true, 6},   // nesting is not considered
        {"", "/if", 6, true, kLines},
        {"", "/if", kLines, false, kLines},
        {"", "/if", 100, false, kLines},  // every line is still read
        {"", "if", 0, true, 3},
    };
    for (const Case& c : cases) {
        // No row expects -5, so a search that fails to write the line shows up.
        int line = -5;
        EXPECT_EQ(searcher.Search("HLC_search", c.block, c.element, c.start, line), c.found)
            << c.element << " " << c.block << " from " << c.start;
        EXPECT_EQ(line, c.line) << c.element << " " << c.block << " from " << c.start;
    }
}

TEST_F(BlockSearcherTest, NoScriptLeavesLine) {
    int line = 42;
    EXPECT_FALSE(searcher.Search("HLC_none", "start", "block", 0, line));
    EXPECT_EQ(line, 42);
    EXPECT_FALSE(searcher.Search("", "start", "block", 0, line));
    EXPECT_EQ(line, 42);
}

TEST(BlockSearcherNoArchives, NotFound) {
    int line = 3;
    EXPECT_FALSE(Scenario::BlockSearcher().Search("HLC_search", "", "else", 0, line));
    EXPECT_EQ(line, 3);
}

}  // namespace
