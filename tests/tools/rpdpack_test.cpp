#include "rpdpack/rpdpack.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(Rpdpack, WritesTheExactLayout) {
    std::vector<rpdpack::Entry> entries = {{"t/a", {1, 2}}};
    auto image = rpdpack::Build(entries);
    // index: count(4) + len(4) + "t/a"(3) + size, low, high (12) = 23 bytes, stored plain first.
    ASSERT_EQ(image.size(), 4u + 23 + 2);
    EXPECT_EQ(image[0], 23);
    EXPECT_EQ(image[4], 0xFE);  // count 1, inverted
    EXPECT_EQ(image[4 + 8], static_cast<std::uint8_t>(~'t'));
    EXPECT_EQ(image[27], 0xFE);  // entry data inverted
    EXPECT_EQ(image[28], 0xFD);
    auto back = rpdpack::Parse(image);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].name, "t/a");
    EXPECT_EQ(back[0].data, (std::vector<std::uint8_t>{1, 2}));
}

TEST(Rpdpack, RefusesWhatTheLayoutCannotHold) {
    EXPECT_THROW(rpdpack::Build({{"", {}}}), std::invalid_argument);
    EXPECT_THROW(rpdpack::Build({{std::string("a\0b", 3), {}}}), std::invalid_argument);
}
