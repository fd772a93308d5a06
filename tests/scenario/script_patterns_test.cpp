// The one-pass scanner against boost's reading of the same patterns: wherever the scanner
// answers, boost answers the same; the shapes scripts are written in never need boost.
#include "scenario/ScriptPatterns.h"

#include <gtest/gtest.h>

#include <string>

namespace SP = Scenario::ScriptPatterns;

namespace {

struct PatternCase {
    std::string text;
    bool scannerDecides;  // the written shapes
};

const PatternCase kTags[] = {
    {"<pb>", true},
    {"<pb>rest<x>", true},
    {"</ruby>", true},
    {"<wait time=\"1000\" key=\"true\">", true},
    {"<voice name=\"a>b\">", true},
    {"< pb>", true},
    {"<<pb>", true},
    {"<>", true},
    {"<>>", true},
    {"<>\"a\">", true},
    {"<x a=\"\">", true},
    {"<x a=\"b>", true},
    {"<x a=\"b\"", true},
    {"<\"\">", true},
    {"<\"a\">", true},
    {"<\">\">", true},
    {"x<pb>", true},
    {"<", true},
    {"<ab", true},
    {"<a\x81>", true},
    {std::string("<a\0b>", 5), true},
    {"<" + std::string(1023, 'a') + ">", false},
    {"<" + std::string(2000, 'a') + ">", false},
    {"<" + std::string(100, 'a') + ">" + std::string(2000, 'b'), true},
};

const PatternCase kAttributes[] = {
    {"name=\"a\"", true},
    {" name=\"street_01\" time=\"500\"", true},
    {"\ttime = \"500\"", true},
    {"a=\"x>y\"", true},
    {"a=\"\"b\"", false},          // the value takes the second quote
    {"=\"a\" b=\"c\"", false},     // the name holds "="
    {"a b=\"c\"", false},          // the name holds a blank
    {" =\"a\"", false},           // the name is the blank
    {"a\"b=\"c\"", false},
    {"a=b", false},
    {"a=\"b", false},
    {"", false},
    {" ", false},
    {"name", false},
    {"a=\"\x81\"", true},
    {std::string(200, ' ') + "=", false},   // boost gives up
    {"a=\"" + std::string(1100, 'v') + "\"", false},
};

}  // namespace

TEST(ScriptPatterns, TagScannerAgreesWithBoost) {
    for (const PatternCase& c : kTags) {
        std::size_t scanned = 0, matched = 0;
        const SP::Answer byScan = SP::TagByScan(c.text, scanned);
        const SP::Answer byRegex = SP::TagByRegex(c.text, matched);
        EXPECT_EQ(byScan != SP::Answer::Unknown, c.scannerDecides) << c.text.substr(0, 40);
        if (byScan == SP::Answer::Unknown) continue;
        ASSERT_EQ(byScan, byRegex) << c.text.substr(0, 40);
        if (byScan == SP::Answer::Match) {
            EXPECT_EQ(scanned, matched) << c.text;
        }
    }
    // Boost's own limit: a tag too long for its matcher is no tag.
    std::size_t length = 0;
    EXPECT_EQ(SP::Tag("<" + std::string(100000, 'a') + ">", length), SP::Answer::Unknown);
    EXPECT_EQ(SP::Tag("<" + std::string(2000, 'a') + ">", length), SP::Answer::Match);
    EXPECT_EQ(length, 2002u);
}

TEST(ScriptPatterns, AttributeScannerAgreesWithBoost) {
    for (const PatternCase& c : kAttributes) {
        SP::Attribute scanned, matched;
        const SP::Answer byScan = SP::AttributeByScan(c.text, scanned);
        const SP::Answer byRegex = SP::AttributeByRegex(c.text, matched);
        EXPECT_EQ(byScan != SP::Answer::Unknown, c.scannerDecides) << c.text.substr(0, 40);
        if (byScan == SP::Answer::Unknown) continue;
        ASSERT_EQ(byScan, byRegex) << c.text;
        if (byScan != SP::Answer::Match) continue;
        EXPECT_EQ(scanned.end, matched.end) << c.text;
        EXPECT_EQ(scanned.name, matched.name) << c.text;
        EXPECT_EQ(scanned.value, matched.value) << c.text;
    }
    // What boost reads where the scanner leaves it.
    SP::Attribute a;
    ASSERT_EQ(SP::FirstAttribute("=\"a\" b=\"c\"", a), SP::Answer::Match);
    EXPECT_EQ(a.name, "=\"a\" b");
    EXPECT_EQ(a.value, "c");
    ASSERT_EQ(SP::FirstAttribute("a=\"\"b\"", a), SP::Answer::Match);
    EXPECT_EQ(a.value, "\"b");
    EXPECT_EQ(SP::FirstAttribute(std::string(200, ' ') + "=", a), SP::Answer::Unknown);
    EXPECT_EQ(SP::FirstAttribute("a=b", a), SP::Answer::NoMatch);
}
