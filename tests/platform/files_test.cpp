#include "platform/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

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

    // Replacing keeps no temporary file behind, flushed or not.
    ASSERT_TRUE(files::WriteFile(a, "old", 3, files::Durability::ReplaceOnly));
    ASSERT_TRUE(files::ReadFile(a, back));
    EXPECT_EQ(back, Bytes("old"));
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

std::set<std::string> Names(const std::string& diskFolder) {
    std::set<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(diskFolder)) names.insert(e.path().filename().string());
    return names;
}

TEST(Files, WritingRemovesOnlyTheTemporariesKilledWritersLeft) {
    iotest::TempDir tmp;
    const std::string d = tmp.Disk();
    // A writer killed with -9 mid-write: its temporary file stays, its lock goes with it.
    pid_t pid = ::fork();
    if (pid == 0) {
        int fd = ::open((d + "/save.dat.tmp-Kill9x").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ::flock(fd, LOCK_EX);
        ::kill(::getpid(), SIGKILL);
    }
    ::waitpid(pid, nullptr, 0);
    tmp.Write("system.hlc.tmp-AbC123", Bytes("left by a crash"));
    // A writer still at work holds its lock: its file stays.
    tmp.Write("other.tmp-Live01", Bytes("in use"));
    int live = ::open((d + "/other.tmp-Live01").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    // Names of another pattern, and what is not a regular file, stay.
    for (const char* keep : {"notes.tmp-12345", "notes.tmp-1234567", "notes.tmp-12_456", ".tmp-ABCDEF", "a.tmp-ABCDEF.bak"})
        tmp.Write(keep, {});
    std::filesystem::create_directory(d + "/dir.tmp-ABCDEF");
    std::filesystem::create_symlink(d + "/other.tmp-Live01", d + "/link.tmp-ABCDEF");

    ASSERT_TRUE(files::WriteFile(tmp.Engine() + "\\save.dat", "s", 1));
    EXPECT_EQ(Names(d), (std::set<std::string>{"save.dat", "other.tmp-Live01", "notes.tmp-12345", "notes.tmp-1234567",
                                               "notes.tmp-12_456", ".tmp-ABCDEF", "a.tmp-ABCDEF.bak", "dir.tmp-ABCDEF",
                                               "link.tmp-ABCDEF"}));
    ::close(live);
}

TEST(Files, WrittenFilesTakeTheUmaskOrKeepTheirMode) {
    iotest::TempDir tmp;
    const std::string a = tmp.Engine() + "\\a.bin";
    auto modeOf = [&](const char* name) {
        struct stat st;
        return ::stat((tmp.Disk() + "/" + name).c_str(), &st) == 0 ? st.st_mode & 07777 : 01000000u;
    };
    mode_t old = ::umask(027);
    bool written = files::WriteFile(a, "1", 1);
    ::umask(old);
    ASSERT_TRUE(written);
    EXPECT_EQ(modeOf("a.bin"), 0640u);
    ASSERT_EQ(::chmod((tmp.Disk() + "/a.bin").c_str(), 0604), 0);  // the user's own choice
    ASSERT_TRUE(files::WriteFile(a, "2", 1));
    EXPECT_EQ(modeOf("a.bin"), 0604u);
    std::string why;
    EXPECT_FALSE(files::WriteDiskFile(tmp.Disk() + "/missing/b.bin", "b", 1, &why));
    EXPECT_NE(why.find("No such file or directory"), std::string::npos) << why;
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
