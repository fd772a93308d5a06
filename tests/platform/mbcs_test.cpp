#include "platform/mbcs.h"

#include <gtest/gtest.h>

using namespace platform::mbcs;

TEST(Mbcs, TrailBytesAreNeverTreatedAsBackslashOrLetters) {
    // "表" is 0x95 0x5C and "ソ" is 0x83 0x5C: their trail byte is a backslash.
    std::string s = "A\\表\\ソB";
    EXPECT_EQ(BackslashToSlash(s), "A/表/ソB");
    // "ア" is 0x83 0x41: its trail byte is 'A'.
    EXPECT_EQ(ToLowerAscii("ABアC"), "abアc");
    EXPECT_EQ(FindLastChar("a\\表", '\\'), 1u);
    EXPECT_EQ(FindChar("表x", '\\'), std::string::npos);
    EXPECT_EQ(Find("アA", "A"), 2u);
    EXPECT_EQ(CharCount("表a"), 2u);
}

TEST(Mbcs, LoneLeadByteAtEndIsOneCharacter) {
    std::string s = "a\x83";
    EXPECT_EQ(CharLength(s, 1), 1u);
    EXPECT_EQ(CharCount(s), 2u);
    EXPECT_EQ(BackslashToSlash(s), s);
}

TEST(Mbcs, ConvertsAndReportsUnmappable) {
    EXPECT_EQ(ToUtf8("メイリオ22").value(), "\xE3\x83\xA1\xE3\x82\xA4\xE3\x83\xAA\xE3\x82\xAA" "22");
    EXPECT_EQ(FromUtf8("\xE3\x83\xA1").value(), "メ");
    EXPECT_EQ(ToUtf32("aメ").value(), std::u32string(U"a\u30E1"));
    EXPECT_FALSE(FromUtf8("\xF0\x9F\x98\x80").has_value());  // an emoji has no CP932 form
    EXPECT_FALSE(ToUtf8("\x83").has_value());                  // a lone lead byte
    EXPECT_EQ(FromUtf8Replacing("a\xF0\x9F\x98\x80" "b", ""), "ab");
    EXPECT_EQ(FromUtf8Replacing("a\xF0\x9F\x98\x80" "b", "?"), "a?b");
}
