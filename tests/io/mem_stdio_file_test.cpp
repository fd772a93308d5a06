/*
 * Checks line reading from text entries held in a resource archive. The fixture packs each table
 * row as an entry named by its index and loads the archive; a file object then opens entries by
 * path, reaching the archive manager through its single instance rather than a passed reference,
 * and hands out lines until ReadString returns false.
 */
#include "io/MemStdioFile.h"

#include <gtest/gtest.h>

#include "io/PackedFileManager.h"
#include "io_test_support.h"
#include "rpdpack/rpdpack.h"

namespace {

using IO::MemStdioFile;

struct LineCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

// A single byte left after the last line break is not delivered, so the row ending in b gives just
// a, while the one ending in bc gives both lines. A zero byte hides the rest of its own line, and
// reading resumes at the next.
const LineCase kCases[] = {
    {"crlf", "a\r\nb\r\n", {"a", "b"}},
    {"last line of two bytes", "a\nbc", {"a", "bc"}},
    {"last line of one byte", "a\nb", {"a"}},
    {"empty", "", {}},
    {"one byte", "a", {}},
    {"two bytes", "ab", {"ab"}},
    {"blank lines", "\n\nx\n", {"", "", "x"}},
    {"lone carriage returns stay inside", "a\rb\r\r\n", {"a\rb"}},
    {"zero byte ends the text", std::string("ab\0cd\nef\n", 9), {"ab", "ef"}},
    {"double-byte text", "表示\r\nソ\n", {"表示", "ソ"}},
};

class MemStdioFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<rpdpack::Entry> entries;
        for (std::size_t i = 0; i < std::size(kCases); ++i) {
            entries.push_back({"scenario/" + std::to_string(i) + ".quarn", iotest::Bytes(kCases[i].text)});
        }
        tmp.Write("scenario.rpd", rpdpack::Build(entries));
        archives.Load(tmp.Engine() + "\\");
    }

    // Declared first so that it outlives the archives; the folder is removed after they are
    // destroyed.
    iotest::TempDir tmp;
    IO::PackedFileManager archives;
};

TEST_F(MemStdioFileTest, ReadsLines) {
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        MemStdioFile file;
        ASSERT_TRUE(file.Open("Scenario\\" + std::to_string(i) + ".quarn")) << kCases[i].name;
        EXPECT_EQ(file.GetState(), 0);
        std::vector<std::string> lines;
        std::string line;
        while (file.ReadString(line)) lines.push_back(line);
        EXPECT_EQ(lines, kCases[i].lines) << kCases[i].name;
        // ReadLine gives an empty text both at the end and for a blank line; the result of
        // ReadString tells them apart.
        EXPECT_EQ(file.ReadLine(), "") << kCases[i].name;
        file.Close();
        EXPECT_EQ(file.GetState(), -1);
    }
}

TEST_F(MemStdioFileTest, OpenCloseAndReopen) {
    MemStdioFile file;
    std::string line = "kept";
    EXPECT_FALSE(file.ReadString(line));
    EXPECT_EQ(line, "kept");
    EXPECT_FALSE(file.Open("scenario\\missing.quarn"));
    EXPECT_EQ(file.GetState(), -1);

    ASSERT_TRUE(file.Open("scenario\\0.quarn"));
    EXPECT_EQ(file.ReadLine(), "a");
    // Opening again while loaded starts over on the new entry.
    ASSERT_TRUE(file.Open("scenario\\6.quarn"));
    // Entry 6 is the row with two blank lines before x.
    EXPECT_EQ(file.ReadLine(), "");
    EXPECT_EQ(file.ReadLine(), "");
    EXPECT_EQ(file.ReadLine(), "x");
    file.Close();
    file.Close();
    EXPECT_FALSE(file.ReadString(line));
    // Left loaded: the destructor frees the block.
    EXPECT_TRUE(file.Open("scenario\\1.quarn"));
}

TEST(MemStdioFile, NothingOpensWithoutTheArchiveManager) {
    ASSERT_EQ(IO::PackedFileManager::GetInstance(), nullptr);
    MemStdioFile file;
    EXPECT_FALSE(file.Open("scenario\\0.quarn"));
}

}  // namespace
