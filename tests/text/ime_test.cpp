#include "platform/ime.h"

#include <gtest/gtest.h>

using namespace platform::ime;

namespace {

std::vector<unsigned> Kinds(const std::vector<Message>& ms) {
    std::vector<unsigned> out;
    for (const Message& m : ms) out.push_back(m.message);
    return out;
}

class Ime : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
};

// UTF-8 of かんじ and 漢字.
const char* const kKanji = "\xE6\xBC\xA2\xE5\xAD\x97";
const char* const kKanaKanji = "\xE3\x81\x8B\xE3\x82\x93\xE3\x81\x98";

}  // namespace

TEST_F(Ime, CompositionIsKeptInCodePage932WithItsTargetClause) {
    // "かん" + "じ" with the second clause (one character from index 2) selected.
    auto ms = Editing(kKanaKanji, 2, 1);
    EXPECT_EQ(Kinds(ms), (std::vector<unsigned>{kWmImeStartComposition, kWmImeComposition}));
    EXPECT_EQ(CompositionString(), "かんじ");
    EXPECT_EQ(CompositionCursor(), 4);
    EXPECT_EQ(CompositionAttributes(), (std::vector<std::uint8_t>{0, 0, 0, 0, 1, 1}));
    // A further change is one composition message.
    EXPECT_EQ(Kinds(Editing(kKanji, 0, 0)), (std::vector<unsigned>{kWmImeComposition}));
    EXPECT_EQ(CompositionAttributes(), (std::vector<std::uint8_t>(4, 0)));
}

TEST_F(Ime, CommitShowsTheResultThenEnds) {
    Editing(kKanaKanji, 0, 3);
    // The input method empties its composition, then commits.
    EXPECT_TRUE(Editing("", 0, 0).empty());
    std::vector<std::string> compositions, results;
    auto ms = TextInput(kKanji);
    EXPECT_EQ(Kinds(ms), (std::vector<unsigned>{kWmImeComposition, kWmImeEndComposition}));
    EXPECT_EQ(CompositionString(), "");
    EXPECT_EQ(ResultString(), "漢字");
    EXPECT_TRUE(Flush().empty());
    // Committing with no composition shown (a direct full-width character) is a commit too.
    EXPECT_EQ(Kinds(TextInput("\xEF\xBC\xA1")),
              (std::vector<unsigned>{kWmImeStartComposition, kWmImeComposition, kWmImeEndComposition}));
    EXPECT_EQ(ResultString(), "Ａ");
}

TEST_F(Ime, EmptiedCompositionWithoutCommitEndsEmptyOnFlush) {
    Editing(kKanaKanji, 0, 0);
    Editing("", 0, 0);
    auto ms = Flush();
    EXPECT_EQ(Kinds(ms), (std::vector<unsigned>{kWmImeComposition, kWmImeEndComposition}));
    EXPECT_EQ(CompositionString(), "");
    EXPECT_EQ(ResultString(), "");
    EXPECT_TRUE(Flush().empty());
}

TEST_F(Ime, CharactersWithoutACodePage932FormAreDropped) {
    // "か" + an emoji + "な": the emoji goes, the clause indices still follow the characters.
    Editing("\xE3\x81\x8B\xF0\x9F\x98\x80\xE3\x81\xAA", 2, 1);
    EXPECT_EQ(CompositionString(), "かな");
    EXPECT_EQ(CompositionAttributes(), (std::vector<std::uint8_t>{0, 0, 1, 1}));
    EXPECT_EQ(ResultString(), "");
    TextInput("\xF0\x9F\x98\x80");  // a commit of nothing CP932 holds ends the composition empty
    EXPECT_EQ(ResultString(), "");
    EXPECT_TRUE(TextInput("\xF0\x9F\x98\x80").empty());
}

TEST_F(Ime, TypedCharactersAreCharMessagesWithAScanCode) {
    auto ms = TextInput("a");
    ASSERT_EQ(ms.size(), 1u);
    EXPECT_EQ(ms[0].message, kWmChar);
    EXPECT_EQ(ms[0].wParam, 'a');
    EXPECT_NE((ms[0].lParam >> 16) & 0xFF, 0);
    auto bs = ControlKey(8);
    ASSERT_EQ(bs.size(), 1u);
    EXPECT_EQ(bs[0].wParam, 8u);
    EXPECT_NE((bs[0].lParam >> 16) & 0xFF, 0);
    EXPECT_TRUE(ControlKey('x').empty());
    // While composing the keys belong to the input method.
    Editing(kKanaKanji, 0, 0);
    EXPECT_TRUE(ControlKey(8).empty());
}
