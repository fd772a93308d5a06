#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "io/io_test_support.h"

namespace {

namespace files = platform::files;
using iotest::Bytes;

TEST(Files, EnginePathsBecomeDiskPaths) {
    // "表" and "ソ" end in the byte 0x5C, which must not turn into a separator.
    EXPECT_EQ(files::ToDiskPath("a\\表\\ソ.txt"), "a/\xE8\xA1\xA8/\xE3\x82\xBD.txt");
    EXPECT_EQ(files::ToDiskPath("/home/u/game/Resource\\Movie\\op.dat"), "/home/u/game/Resource/Movie/op.dat");
    EXPECT_EQ(files::ToDiskPath("bad\x81"), std::nullopt);  // a lead byte with no trail byte
    EXPECT_EQ(files::FromDiskPath("a/\xE8\xA1\xA8"), "a/表");
    EXPECT_EQ(files::FromDiskPath("\xF0\x9F\x98\x80"), std::nullopt);
}

TEST(Files, WriteReadCopyDelete) {
    iotest::TempDir tmp;
    const std::string dir = tmp.Engine() + "\\表";
    ASSERT_TRUE(files::CreateDirectory(dir));
    EXPECT_TRUE(files::CreateDirectory(dir));  // already there
    EXPECT_TRUE(files::IsDirectory(dir));
    EXPECT_FALSE(files::CreateDirectory(tmp.Engine() + "\\missing\\deeper"));

    const std::string a = dir + "\\a.bin";
    auto data = Bytes(std::string("x\0y\xFFz", 5));
    ASSERT_TRUE(files::WriteFile(a, data.data(), data.size()));
    EXPECT_TRUE(files::Exists(a));
    EXPECT_FALSE(files::IsDirectory(a));
    EXPECT_EQ(files::FileSize(a), 5u);
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(files::ReadFile(a, back));
    EXPECT_EQ(back, data);

    // Replacing keeps no temporary file behind.
    ASSERT_TRUE(files::WriteFile(a, "new", 3));
    ASSERT_TRUE(files::ReadFile(a, back));
    EXPECT_EQ(back, Bytes("new"));
    std::size_t count = 0;
    for (auto& e : std::filesystem::directory_iterator(tmp.Disk() + "/\xE8\xA1\xA8")) count += e.exists();
    EXPECT_EQ(count, 1u);

    ASSERT_TRUE(files::CopyFile(a, dir + "\\b.bin"));
    ASSERT_TRUE(files::ReadFile(dir + "\\b.bin", back));
    EXPECT_EQ(back, Bytes("new"));
    EXPECT_TRUE(files::DeleteFile(a));
    EXPECT_FALSE(files::Exists(a));
    EXPECT_FALSE(files::DeleteFile(a));
    EXPECT_FALSE(files::ReadFile(a, back));
    EXPECT_EQ(back, Bytes("new"));  // a failed read leaves the output alone
    EXPECT_EQ(files::FileSize(a), std::nullopt);
    EXPECT_FALSE(files::WriteFile(tmp.Engine() + "\\missing\\c.bin", "c", 1));
}

TEST(Files, ListBySuffixIsSortedAndIgnoresCase) {
    iotest::TempDir tmp;
    for (const char* name : {"b.rpd", "A.RPD", "c.txt", "rpd", "\xE8\xA1\xA8.rpd", "\xF0\x9F\x98\x80.rpd"}) {
        tmp.Write(name, {});
    }
    std::filesystem::create_directory(tmp.Disk() + "/dir.rpd");
    EXPECT_EQ(files::ListBySuffix(tmp.Engine(), ".rpd"), (std::vector<std::string>{"A.RPD", "b.rpd", "表.rpd"}));
    EXPECT_TRUE(files::ListBySuffix(tmp.Engine() + "\\missing", ".rpd").empty());
}

TEST(Files, ProgramPathIsThisProgram) {
    std::string self = files::ProgramPath();
    ASSERT_FALSE(self.empty());
    EXPECT_EQ(self[0], '/');
    EXPECT_EQ(self.substr(self.rfind('/') + 1), "hlc_tests");
}

}  // namespace
