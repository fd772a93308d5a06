/*
 * Checks bitwise inversion of memory blocks and of whole files. Since inverting twice restores the
 * input, the tests on real data run the operation a second time and compare with the start. File
 * cases work below a scratch folder through engine paths and read the result back from disk.
 */
#include "io/Invert.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <vector>

#include "io_test_support.h"

namespace {

TEST(InvertBytes, InvertsExactlyTheBlock) {
    // The lengths lie on and beside multiples of 8, 16, 32 and 64, and the start is shifted off
    // alignment, so wide steps and their leftover bytes are both exercised.
    for (std::size_t length : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 31u, 32u, 33u, 63u, 64u, 65u, 72u, 129u}) {
        for (std::size_t misalign : {0u, 1u, 3u}) {
            // Guard bytes on both sides must stay as they are.
            std::vector<std::uint8_t> buf(length + misalign + 16);
            // At least eight guard bytes stand before the block and eight behind it; neighbouring
            // bytes differ, so a misplaced one shows.
            std::iota(buf.begin(), buf.end(), std::uint8_t{7});
            const std::vector<std::uint8_t> before = buf;
            std::uint8_t* block = buf.data() + 8 + misalign;
            InvertBytes(block, length);
            for (std::size_t i = 0; i < buf.size(); ++i) {
                bool inside = i >= 8 + misalign && i < 8 + misalign + length;
                std::uint8_t want = inside ? static_cast<std::uint8_t>(255 - before[i]) : before[i];
                ASSERT_EQ(buf[i], want) << "length " << length << " misalign " << misalign << " byte " << i;
            }
            InvertBytes(block, length);
            EXPECT_EQ(buf, before);
        }
    }
}

TEST(InvertFile, InvertsInPlaceWithoutLeavingTemporaryFiles) {
    iotest::TempDir tmp;
    std::vector<std::uint8_t> data = {0x00, 0xFF, 0x12, 0x80, 'a', 'b', 'c', 'd', 'e'};
    std::string disk = tmp.Write("system.hlc", data);
    ASSERT_TRUE(InvertFile(tmp.Engine() + "\\system.hlc"));
    std::vector<std::uint8_t> inverted = data;
    for (auto& b : inverted) b = static_cast<std::uint8_t>(~b);
    EXPECT_EQ(iotest::ReadDisk(disk), inverted);
    ASSERT_TRUE(InvertFile(tmp.Engine() + "\\system.hlc"));
    EXPECT_EQ(iotest::ReadDisk(disk), data);

    std::size_t files = 0;
    // Counts what is left in the folder: the one file written above, and no helper beside it.
    for (auto& e : std::filesystem::directory_iterator(tmp.Disk())) files += e.is_regular_file();
    EXPECT_EQ(files, 1u);
}

TEST(InvertFile, EmptyAndMissingFiles) {
    iotest::TempDir tmp;
    std::string empty = tmp.Write("empty.hlc", {});
    EXPECT_TRUE(InvertFile(tmp.Engine() + "/empty.hlc"));
    EXPECT_TRUE(iotest::ReadDisk(empty).empty());
    EXPECT_FALSE(InvertFile(tmp.Engine() + "/missing.hlc"));
    EXPECT_FALSE(std::filesystem::exists(tmp.Disk() + "/missing.hlc"));
    EXPECT_FALSE(InvertFile(tmp.Engine()));  // a folder is not a file
}

}  // namespace
