/*
 * Tests the record of page-opening script lines that have been read: registering a script, marking
 * and asking, and the saved bytes. The fixture sets a fake reader, so registering by name takes
 * its lines from memory, while an overload is handed them directly. Marks and queries work on the
 * lines found at registration, and a mark on any other line is dropped. Loading replaces the
 * record, but bytes it rejects leave the old one in place.
 */
#include <gtest/gtest.h>

#include "scenario/AlreadyReadTextManager.h"
#include "variable/StateFixture.h"

using Scenario::AlreadyReadTextManager;
using state_test::Bytes;

namespace {

const std::vector<std::string> kScript = {
    "＠ユイ「おはよう」",                     // 0 speaker
    "<bg name=\"street\">",                   // 1
    "地の文",                                 // 2
    "＠オルグ",                               // 3 speaker
    "<monologue >",                           // 4 not the exact tag
    "<text><monologue></text>",               // 5 the tag anywhere in the line
    " ＠ベルナ",                              // 6 a space first: not recorded
    "＠",                                     // 7 speaker
    "<mobilephone title=\"件名\" from=\"x\">", // 8 phone tag with attributes
};

// Scripts the fake archive holds.
bool ReadScript(const std::string& scenario, std::vector<std::string>& lines) {
    if (scenario != "HLC_D_a") return false;
    lines = kScript;
    return true;
}

class AlreadyReadTest : public ::testing::Test {
protected:
    void SetUp() override { AlreadyReadTextManager::SetScriptReader(ReadScript); }
    // The reader is static state that outlives the fixture, so it is taken out again before
    // another test runs.
    void TearDown() override { AlreadyReadTextManager::SetScriptReader(nullptr); }
    AlreadyReadTextManager record;
};

}  // namespace

TEST_F(AlreadyReadTest, RegistersPageLinesOnce) {
    EXPECT_EQ(AlreadyReadTextManager::GetInstance(), &record);
    record.Register("HLC_D_a");
    ASSERT_EQ(record.Scenarios().count("HLC_D_a"), 1u);
    const auto& lines = record.Scenarios().at("HLC_D_a");
    EXPECT_EQ(lines, (AlreadyReadTextManager::Lines{{0, 0}, {3, 0}, {5, 0}, {7, 0}, {8, 0}}));

    record.MarkRead("HLC_D_a", 3);
    record.MarkRead("HLC_D_a", 4);  // opens no page: nothing
    record.MarkRead("other", 3);
    EXPECT_TRUE(record.IsRead("HLC_D_a", 3));
    EXPECT_FALSE(record.IsRead("HLC_D_a", 4));
    EXPECT_FALSE(record.IsRead("HLC_D_a", 0));
    EXPECT_FALSE(record.IsRead("other", 3));
    EXPECT_EQ(record.Scenarios().at("HLC_D_a").count(4), 0u);

    record.Register("HLC_D_a");  // opened again: the marks stay
    EXPECT_TRUE(record.IsRead("HLC_D_a", 3));

    record.Register("missing");  // not in the archives: stays absent, tried again later
    EXPECT_EQ(record.Scenarios().count("missing"), 0u);
    record.Register("empty", {});
    // A script that was read but opens no page has an entry without lines, unlike one that could
    // not be read.
    EXPECT_EQ(record.Scenarios().count("empty"), 1u);
    EXPECT_TRUE(record.Scenarios().at("empty").empty());
}

TEST_F(AlreadyReadTest, AscendingLayout) {
    EXPECT_EQ(state_test::Store(record), Bytes().U32(0).Get());
    record.Register("b", {"＠", "", "＠", "＠"});
    record.Register("a", {"", "＠"});
    record.MarkRead("b", 2);
    const std::vector<std::uint8_t> expected = Bytes()
                                                   .U32(2)
                                                   .Str("a").I32(1).I32(1).U8(0)
                                                   .Str("b").I32(3).I32(0).U8(0).I32(2).U8(1).I32(3).U8(0)
                                                   .Get();
    EXPECT_EQ(state_test::Store(record), expected);

    AlreadyReadTextManager::Record before = record.Scenarios();
    record.Clear();
    state_test::Load(record, expected);
    EXPECT_EQ(record.Scenarios(), before);

    state_test::Load(record, Bytes().U32(0).Get());
    EXPECT_TRUE(record.Scenarios().empty());
}

TEST_F(AlreadyReadTest, LoadKeepsFirstDuplicatesAndRejectsMalformed) {
    state_test::Load(record, Bytes()
                                 .U32(2)
                                 .Str("s").I32(2).I32(5).U8(1).I32(5).U8(0)
                                 .Str("s").I32(1).I32(9).U8(1)
                                 .Get());
    EXPECT_TRUE(record.IsRead("s", 5));
    EXPECT_EQ(record.Scenarios().at("s").count(9), 0u);

    const std::vector<std::uint8_t> valid = Bytes().U32(1).Str("t").I32(2).I32(1).U8(1).I32(4).U8(0).Get();
    state_test::ExpectEveryTruncationRejected(record, valid);
    // In turn: a script count and a line count far beyond the data, a negative line count, and
    // three lines announced with only two given.
    const std::vector<std::vector<std::uint8_t>> malformed = {
        Bytes().U32(0xFFFFFFFF).Get(),
        Bytes().U32(1).Str("t").I32(0x7FFFFFFF).Get(),
        Bytes().U32(1).Str("t").I32(-1).Get(),
        Bytes().U32(1).Str("t").I32(3).I32(1).U8(1).I32(4).U8(0).Get(),
    };
    for (const auto& bytes : malformed) {
        platform::Archive ar(bytes);
        EXPECT_ANY_THROW(record.Serialize(ar));
        EXPECT_TRUE(record.IsRead("s", 5));  // the live record is untouched
    }
}
