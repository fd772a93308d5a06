/*
 * Pins the byte format the archive writes: little-endian numbers, and strings behind a prefix that
 * widens with the length. Values are written to one archive and read back from a second one built
 * on its bytes, while broken input has to throw.
 */
#include "platform/archive.h"

#include <gtest/gtest.h>

using platform::Archive;

TEST(Archive, LittleEndianValuesRoundTrip) {
    Archive out;
    out << std::int32_t(-2) << std::uint16_t(0x1234) << std::uint8_t(7) << true << 0.5;
    const auto& b = out.Bytes();
    ASSERT_EQ(b.size(), 4u + 2 + 1 + 1 + 8);
    // -2 is 0xFFFFFFFE, lowest byte first. The double starts at 8, after 4 + 2 + 1 + 1 bytes.
    EXPECT_EQ(b[0], 0xFE);
    EXPECT_EQ(b[3], 0xFF);
    EXPECT_EQ(b[4], 0x34);
    EXPECT_EQ(b[5], 0x12);
    EXPECT_EQ(b[8 + 6], 0xE0);  // 0.5 = 0x3FE0000000000000
    EXPECT_EQ(b[8 + 7], 0x3F);

    Archive in(out.Bytes());
    std::int32_t i;
    std::uint16_t u;
    std::uint8_t c;
    bool f;
    double d;
    in >> i >> u >> c >> f >> d;
    EXPECT_EQ(i, -2);
    EXPECT_EQ(u, 0x1234);
    EXPECT_EQ(c, 7);
    EXPECT_TRUE(f);
    EXPECT_EQ(d, 0.5);
    EXPECT_EQ(in.BytesLeft(), 0u);
    EXPECT_THROW(in >> i, platform::EndOfData);
}

TEST(Archive, StringLengthPrefixes) {
    struct Case {
        std::size_t length;
        std::vector<std::uint8_t> prefix;
    };
    // FF announces a 16-bit length and FF FF FF a 32-bit one: 70000 is 0x11170, stored as 70 11 01
    // 00. 0xFFFE needs the long form because FF FE FF marks a wide string.
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        Archive out;
        std::string s(c.length, 'x');
        out << s;
        ASSERT_EQ(out.Bytes().size(), c.prefix.size() + c.length) << c.length;
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), out.Bytes().begin())) << c.length;
        Archive in(out.Bytes());
        EXPECT_EQ(in.ReadString(), s);
    }
}

TEST(Archive, MalformedStringsAreRefused) {
    // A length past the data, a wide-string marker, and a prefix cut short.
    const std::vector<std::vector<std::uint8_t>> inputs = {
        {0x05, 'a', 'b'}, {0xFF, 0x00, 0x01}, {0xFF, 0xFE, 0xFF, 0x00}, {0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0x10},
    };
    for (const auto& bytes : inputs) {
        Archive in(bytes);
        EXPECT_ANY_THROW(in.ReadString());
    }
}

TEST(Archive, CodePage932TextIsStoredAsItsBytes) {
    Archive out;
    // Two characters of two bytes plus a one-byte prefix; as UTF-8 the total would be 7.
    out << std::string("名前");
    EXPECT_EQ(out.Bytes().size(), 5u);
    EXPECT_EQ(out.Bytes()[0], 4);
}
