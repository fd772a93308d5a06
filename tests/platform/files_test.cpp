/*
 * Exercises the file layer on real files in temporary folders: path conversion, whole reads and
 * replacing writes, positioned reads, private modes, moves and listings. Engine paths use
 * backslashes and code page 932 text while disk paths use slashes and UTF-8, so many tests act
 * through one form and inspect through the other. Failures that are hard to arrange on disk are
 * injected through hooks. Folder listings and mode bits then show what a call left behind.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>

#include "io/io_test_support.h"
#include "platform/files_test_hooks.h"

namespace {

namespace files = platform::files;
using iotest::Bytes;

TEST(Files, EnginePathsBecomeDiskPaths) {
    // "表" and "ソ" end in the byte 0x5C, which must not turn into a separator.
    EXPECT_EQ(files::ToDiskPath("a\\表\\ソ.txt"), "a/\xE8\xA1\xA8/\xE3\x82\xBD.txt");
    EXPECT_EQ(files::ToDiskPath("/home/u/game/Resource\\Movie\\op.dat"), "/home/u/game/Resource/Movie/op.dat");
    EXPECT_EQ(files::ToDiskPath("bad\x81"), std::nullopt);  // a lead byte with no trail byte
    EXPECT_EQ(files::FromDiskPath("a/\xE8\xA1\xA8"), "a/表");
    // Valid UTF-8 for U+1F600, which code page 932 cannot express, so no engine path exists for
    // it.
    EXPECT_EQ(files::FromDiskPath("\xF0\x9F\x98\x80"), std::nullopt);
}

TEST(Files, WriteReadCopyDelete) {
    iotest::TempDir tmp;
    const std::string dir = tmp.Engine() + "\\表";
    ASSERT_TRUE(files::CreateDirectory(dir));
    EXPECT_TRUE(files::CreateDirectory(dir));  // already there
    EXPECT_TRUE(files::IsDirectory(dir));
    // Creates the last folder of a path and no parents.
    EXPECT_FALSE(files::CreateDirectory(tmp.Engine() + "\\missing\\deeper"));

    const std::string a = dir + "\\a.bin";
    // The explicit length keeps the NUL inside the data; a plain literal would end at it.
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

// Returns the bare names in a folder as a set, since the order of directory iteration is
// unspecified.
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
    // SIGKILL ends the child with the lock held, and the kernel drops the lock as it closes the
    // descriptor. The wait that follows makes sure this has happened before WriteFile looks at the
    // folder.
    if (pid == 0) {
        int fd = ::open((d + "/save.dat.tmp-Kill9x").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ::flock(fd, LOCK_EX);
        ::kill(::getpid(), SIGKILL);
    }
    ::waitpid(pid, nullptr, 0);
    // Belongs to a different target than the save.dat written below and goes all the same: the
    // cleanup covers the folder, not one name.
    tmp.Write("system.hlc.tmp-AbC123", Bytes("left by a crash"));
    // A writer still at work holds its lock: its file stays.
    tmp.Write("other.tmp-Live01", Bytes("in use"));
    // flock belongs to the open file, not the process, so this lock also conflicts with an attempt
    // made through another descriptor in this same test.
    int live = ::open((d + "/other.tmp-Live01").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    // Names of another pattern, and what is not a regular file, stay.
    for (const char* keep : {"notes.tmp-12345", "notes.tmp-1234567", "notes.tmp-12_456", ".tmp-ABCDEF", "a.tmp-ABCDEF.bak"})
        tmp.Write(keep, {});
    std::filesystem::create_directory(d + "/dir.tmp-ABCDEF");
    std::filesystem::create_symlink(d + "/other.tmp-Live01", d + "/link.tmp-ABCDEF");

    // The names kept above each miss the pattern in one way: five or seven characters after .tmp-,
    // an underscore among the six, nothing in front, or something behind. A temporary is a
    // non-empty name, .tmp- and exactly six letters or digits.
    ASSERT_TRUE(files::WriteFile(tmp.Engine() + "\\save.dat", "s", 1));
    EXPECT_EQ(Names(d), (std::set<std::string>{"save.dat", "other.tmp-Live01", "notes.tmp-12345", "notes.tmp-1234567",
                                               "notes.tmp-12_456", ".tmp-ABCDEF", "a.tmp-ABCDEF.bak", "dir.tmp-ABCDEF",
                                               "link.tmp-ABCDEF"}));
    ::close(live);
}

TEST(Files, WrittenFilesTakeTheUmaskOrKeepTheirMode) {
    iotest::TempDir tmp;
    const std::string a = tmp.Engine() + "\\a.bin";
    // Gives the permission bits, or 01000000 when stat fails. That value lies outside the 07777
    // mask, so a missing file cannot pass for one with some mode.
    auto modeOf = [&](const char* name) {
        struct stat st;
        return ::stat((tmp.Disk() + "/" + name).c_str(), &st) == 0 ? st.st_mode & 07777 : 01000000u;
    };
    // The umask is shared by the whole process, so it is put back before an assertion can leave
    // the test. With 027, a file that starts from 0666 ends up as 0640.
    mode_t old = ::umask(027);
    bool written = files::WriteFile(a, "1", 1);
    ::umask(old);
    ASSERT_TRUE(written);
    EXPECT_EQ(modeOf("a.bin"), 0640u);
    ASSERT_EQ(::chmod((tmp.Disk() + "/a.bin").c_str(), 0604), 0);  // the user's own choice
    // Writing goes through a temporary file that takes the old one's place, so the old mode has to
    // be carried over to it.
    ASSERT_TRUE(files::WriteFile(a, "2", 1));
    EXPECT_EQ(modeOf("a.bin"), 0604u);
    std::string why;
    // Takes a disk path instead of an engine path and puts the system's error text into why.
    EXPECT_FALSE(files::WriteDiskFile(tmp.Disk() + "/missing/b.bin", "b", 1, &why));
    EXPECT_NE(why.find("No such file or directory"), std::string::npos) << why;
}

// In tmp: "ten.bin" (ten bytes), "link" (a link to it), "fifo" (a FIFO with no writer: an open
// that waits would hang on it), "zero" (a link to a device) and "dir" (a folder).
void MakeFilesOfEveryKind(iotest::TempDir& tmp) {
    const std::string d = tmp.Disk();
    tmp.Write("ten.bin", Bytes("0123456789"));
    // A failed ASSERT returns from this helper alone, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_EQ(::mkfifo((d + "/fifo").c_str(), 0600), 0);
    // /dev/zero has no end: reading until the data runs out would go on until memory did.
    std::filesystem::create_symlink("/dev/zero", d + "/zero");
    std::filesystem::create_symlink(d + "/ten.bin", d + "/link");
    std::filesystem::create_directory(d + "/dir");
}

TEST(Files, OnlyRegularFilesWithinTheLimitAreRead) {
    iotest::TempDir tmp;
    ASSERT_NO_FATAL_FAILURE(MakeFilesOfEveryKind(tmp));
    struct Case {
        const char* name;
        std::uint64_t limit;
        const char* why;  // empty: read
    };
    // The limit is inclusive: ten bytes are read at a limit of 10 and refused at 9.
    const Case cases[] = {
        {"ten.bin", 10, ""},
        {"link", 10, ""},  // a link to a file reads as the file
        {"ten.bin", 9, "larger than 9 bytes"},
        {"fifo", files::DefaultReadLimit, "a FIFO"},
        {"zero", files::DefaultReadLimit, "a device"},
        {"dir", files::DefaultReadLimit, "a folder"},
        {"missing", files::DefaultReadLimit, "No such file"},
    };
    for (const Case& c : cases) {
        // Marks the output, so that a refused read which clears or partly fills it is noticed.
        std::vector<std::uint8_t> out = Bytes("kept");
        std::string why;
        const bool read = files::ReadFile(tmp.Engine() + "\\" + c.name, out, c.limit, &why);
        EXPECT_EQ(read, *c.why == '\0') << c.name << ": " << why;
        if (*c.why) {
            EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
            EXPECT_EQ(out, Bytes("kept")) << c.name;
        } else {
            EXPECT_EQ(out, Bytes("0123456789")) << c.name;
        }
    }
    // A huge file is refused by its size, before anything is read.
    std::filesystem::resize_file(tmp.Write("huge.bin", {}), files::DefaultReadLimit + 1);
    // resize_file sets a length without writing data, so on a file system with sparse files the
    // huge file takes next to no space.
    std::vector<std::uint8_t> out;
    std::string why;
    EXPECT_FALSE(files::ReadFile(tmp.Engine() + "\\huge.bin", out, files::DefaultReadLimit, &why));
    EXPECT_NE(why.find("larger than"), std::string::npos) << why;
}

// Descriptors this process has open on files below folder (or on /dev/zero): those of other
// threads do not count.
std::size_t OpenDescriptors(const std::string& folder) {
    // The links in /proc/self/fd hold resolved paths, so the folder must be canonical to match.
    // The closing slash keeps /tmp/ab from counting as below /tmp/a.
    const std::string below = std::filesystem::canonical(folder).string() + "/";
    std::size_t n = 0;
    for (auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
        // Another thread may close a descriptor between the listing and the reading of its link.
        // The error code form then skips that entry instead of throwing.
        std::error_code ec;
        const std::string target = std::filesystem::read_symlink(e.path(), ec).string();
        n += !ec && (target.rfind(below, 0) == 0 || target == "/dev/zero");
    }
    return n;
}

TEST(ReadOnlyFile, OpensOnlyRegularFilesAndNeverWaits) {
    iotest::TempDir tmp;
    const std::string d = tmp.Disk();
    ASSERT_NO_FATAL_FAILURE(MakeFilesOfEveryKind(tmp));
    // Taken before the first Open, so any difference at the end is a descriptor that was left
    // behind.
    const std::size_t before = OpenDescriptors(d);
    struct Case {
        const char* name;
        const char* why;  // empty: opens
    };
    const Case cases[] = {
        {"ten.bin", ""}, {"link", ""}, {"fifo", "not a regular file"}, {"zero", "not a regular file"},
        {"dir", "not a regular file"}, {"missing", "No such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        // An accepted file closes when f goes at the end of each pass, so it does not show in the
        // final count either.
        std::optional<files::ReadOnlyFile> f = files::ReadOnlyFile::Open(d + "/" + c.name, &why);
        ASSERT_EQ(f.has_value(), *c.why == '\0') << why;
        if (f) {
            EXPECT_EQ(f->Size(), 10u);
        } else {
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        }
    }
    EXPECT_EQ(OpenDescriptors(d), before);  // the refused ones were closed too
}

TEST(ReadOnlyFile, PositionedReadsStopAtTheEndAndTheDescriptorGoesWithTheFile) {
    iotest::TempDir tmp;
    const std::string path = tmp.Write("ten.bin", Bytes("0123456789"));
    const std::size_t before = OpenDescriptors(tmp.Disk());
    std::optional<files::ReadOnlyFile> f = files::ReadOnlyFile::Open(path);
    ASSERT_TRUE(f);
    char buf[8] = {};
    // The arguments are buffer, length and offset: four bytes from offset 6 are the last four.
    EXPECT_EQ(f->ReadAt(buf, 4, 6), 4u);
    EXPECT_EQ(std::string(buf, 4), "6789");
    EXPECT_EQ(f->ReadAt(buf, 8, 7), 3u);  // short at the end
    EXPECT_EQ(f->ReadAt(buf, 8, 10), 0u);
    // An offset far past the end gives 0, just as the end itself does.
    EXPECT_EQ(f->ReadAt(buf, 8, std::uint64_t{1} << 40), 0u);
    EXPECT_EQ(f->ReadAt(buf, 2, 0), 2u);  // no shared offset: the start reads as the start
    EXPECT_EQ(std::string(buf, 2), "01");
    std::filesystem::resize_file(path, 3);  // shrunk while open: the size stays the opened one
    EXPECT_EQ(f->Size(), 10u);
    // Size still says 10 but three bytes are left, so a caller has to go by the returned count.
    EXPECT_EQ(f->ReadAt(buf, 8, 0), 3u);

    // Moved, the descriptor goes with the new owner; assigned over, the old one is closed.
    files::ReadOnlyFile moved = std::move(*f);
    // Destroying the moved-from file must not close the descriptor that now belongs to moved; the
    // read after it would fail.
    f.reset();
    EXPECT_EQ(moved.ReadAt(buf, 2, 1), 2u);
    EXPECT_EQ(OpenDescriptors(tmp.Disk()), before + 1);
    // Two descriptors are open for a moment here. The assignment has to close the one moved held,
    // or the count would stay one too high.
    moved = std::move(*files::ReadOnlyFile::Open(path));
    EXPECT_EQ(OpenDescriptors(tmp.Disk()), before + 1);
    {
        // Takes the descriptor out of moved and closes it with the block, although moved itself
        // lives on.
        files::ReadOnlyFile gone = std::move(moved);
    }
    EXPECT_EQ(OpenDescriptors(tmp.Disk()), before);
}

TEST(ReadOnlyFile, OpeningAgainTellsAnotherFileUnderTheNameFromTheSameOne) {
    iotest::TempDir tmp;
    const std::string path = tmp.Write("a.rpd", Bytes("old"));
    // The file is closed again at the end of this statement; the identity is a value that outlives
    // it.
    const files::ReadOnlyFile::Identity first = files::ReadOnlyFile::Open(path)->GetIdentity();
    std::string why;
    // Starts as true, so the check below proves that a successful call sets it to false.
    bool replaced = true;
    std::optional<files::ReadOnlyFile> again = files::ReadOnlyFile::OpenAgain(path, first, &why, &replaced);
    ASSERT_TRUE(again);
    EXPECT_FALSE(replaced);
    EXPECT_EQ(again->GetIdentity(), first);

    // Same name, same size, another file: refused as replaced.
    std::filesystem::rename(tmp.Write("b.rpd", Bytes("new")), path);
    // Both files existed side by side before the rename, so the new one cannot have been given the
    // old one's inode number.
    EXPECT_FALSE(files::ReadOnlyFile::OpenAgain(path, first, &why, &replaced));
    EXPECT_TRUE(replaced);
    std::filesystem::remove(path);
    why.clear();
    EXPECT_FALSE(files::ReadOnlyFile::OpenAgain(path, first, &why, &replaced));
    // A missing file is not a replaced one: the flag is reset, and the cause is left to why.
    EXPECT_FALSE(replaced);
    EXPECT_NE(why.find("No such file"), std::string::npos) << why;
}

TEST(Files, InjectedFailuresStandForWhatRootCannotMake) {
    // The tests may run as root, who reads a mode-000 file and writes in a read-only folder.
    iotest::TempDir tmp;
    // Holds the injected failures for this test; the write failure set further down is not taken
    // back by hand.
    files::test::ScopedHooks hooks;
    tmp.Write("a.bin", Bytes("old"));
    // The hook is given the disk path, hence the slash, and returns the errno to fail with, or 0
    // to let the call go on.
    files::test::FailReads([](const std::string& path) { return path.ends_with("/a.bin") ? EACCES : 0; });
    std::vector<std::uint8_t> out;
    std::string why;
    EXPECT_FALSE(files::ReadFile(tmp.Engine() + "\\a.bin", out, files::DefaultReadLimit, &why));
    EXPECT_NE(why.find("Permission denied"), std::string::npos) << why;
    files::test::FailReads(nullptr);

    // The path handed over is the target's: a temporary's name would not end in /a.bin.
    files::test::FailWrites([](const std::string& path) { return path.ends_with("/a.bin") ? ENOSPC : 0; });
    EXPECT_FALSE(files::WriteDiskFile(tmp.Disk() + "/a.bin", "new", 3, &why));
    EXPECT_NE(why.find("No space left"), std::string::npos) << why;
    ASSERT_TRUE(files::ReadFile(tmp.Engine() + "\\a.bin", out));
    EXPECT_EQ(out, Bytes("old"));
    EXPECT_EQ(Names(tmp.Disk()), std::set<std::string>{"a.bin"});  // no temporary left
}

TEST(Files, SeveralFilesAreReplacedTogetherOrNotAtAll) {
    iotest::TempDir tmp;
    files::test::ScopedHooks hooks;
    const std::string e = tmp.Engine();
    tmp.Write("01.hlc", Bytes("old save"));
    tmp.Write("01.hlci", Bytes("old picture"));
    // A failed read gives an empty string, so a lost file shows up as a mismatch in the
    // comparison.
    auto read = [&](const char* name) {
        std::vector<std::uint8_t> out;
        files::ReadFile(e + "\\" + name, out);
        return std::string(out.begin(), out.end());
    };
    // Each entry is a path, its data and the byte count without the closing NUL.
    const std::vector<files::Content> pair = {{e + "\\01.hlc", "new save", 8}, {e + "\\01.hlci", "new picture", 11}};
    // The second one's write fails (a disk that fills up after the first): neither changes.
    files::test::FailWrites([](const std::string& path) { return path.ends_with(".hlci") ? ENOSPC : 0; });
    std::string why;
    // The first file must not be replaced until the data of the second has been written too. If
    // each were finished in turn, 01.hlc would already be new when 01.hlci fails.
    EXPECT_FALSE(files::WriteFiles(pair, files::Durability::Flushed, files::Access::OwnerOnly, &why));
    EXPECT_NE(why.find("01.hlci"), std::string::npos) << why;
    EXPECT_EQ(read("01.hlc"), "old save");
    EXPECT_EQ(read("01.hlci"), "old picture");
    EXPECT_EQ(Names(tmp.Disk()), (std::set<std::string>{"01.hlc", "01.hlci"}));
    files::test::FailWrites(nullptr);

    ASSERT_TRUE(files::WriteFiles(pair, files::Durability::Flushed, files::Access::OwnerOnly));
    EXPECT_EQ(read("01.hlc"), "new save");
    EXPECT_EQ(read("01.hlci"), "new picture");
    EXPECT_EQ(Names(tmp.Disk()), (std::set<std::string>{"01.hlc", "01.hlci"}));
}

TEST(Files, OwnerOnlyFilesAre0600WhateverTheUmaskOrTheOldMode) {
    iotest::TempDir tmp;
    auto modeOf = [&](const char* name) {
        struct stat st;
        return ::stat((tmp.Disk() + "/" + name).c_str(), &st) == 0 ? st.st_mode & 07777 : 01000000u;
    };
    // With a umask of 0 an ordinary new file could come out as 0666, so 0600 has to come from
    // OwnerOnly.
    mode_t old = ::umask(0);
    const bool fresh = files::WriteFile(tmp.Engine() + "\\new.bin", "1", 1, files::Durability::Flushed,
                                        files::Access::OwnerOnly);
    ::umask(old);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(modeOf("new.bin"), 0600u);
    tmp.Write("shared.bin", Bytes("x"));
    ASSERT_EQ(::chmod((tmp.Disk() + "/shared.bin").c_str(), 0666), 0);
    // Here the old mode is dropped, whereas a write with the default access keeps it.
    ASSERT_TRUE(files::WriteFile(tmp.Engine() + "\\shared.bin", "2", 1, files::Durability::ReplaceOnly,
                                 files::Access::OwnerOnly));
    EXPECT_EQ(modeOf("shared.bin"), 0600u);
}

TEST(Files, MovingToANewNameNeverReplaces) {
    iotest::TempDir tmp;
    const std::string e = tmp.Engine();
    tmp.Write("a", Bytes("a"));
    tmp.Write("b", Bytes("b"));
    ASSERT_EQ(::mkfifo((tmp.Disk() + "/fifo").c_str(), 0600), 0);
    EXPECT_FALSE(files::MoveToNewName(e + "\\a", e + "\\b"));
    EXPECT_EQ(Names(tmp.Disk()), (std::set<std::string>{"a", "b", "fifo"}));
    EXPECT_TRUE(files::MoveToNewName(e + "\\a", e + "\\c"));
    EXPECT_TRUE(files::MoveToNewName(e + "\\fifo", e + "\\fifo.moved"));  // a FIFO moves as itself
    EXPECT_EQ(Names(tmp.Disk()), (std::set<std::string>{"b", "c", "fifo.moved"}));
    struct stat st;
    // Looks at the type without opening the file, as opening a FIFO that has no writer would wait.
    ASSERT_EQ(::lstat((tmp.Disk() + "/fifo.moved").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(Files, AFolderIsMadePrivateOnlyWhenItIsThisUsersOwn) {
    iotest::TempDir tmp;
    files::test::ScopedHooks hooks;
    const std::string d = tmp.Disk();
    const std::string e = tmp.Engine();
    std::filesystem::create_directory(d + "/open");
    ASSERT_EQ(::chmod((d + "/open").c_str(), 0777), 0);
    std::filesystem::create_directory(d + "/theirs");
    ASSERT_EQ(::chmod((d + "/theirs").c_str(), 0777), 0);
    std::filesystem::create_directory_symlink(d + "/open", d + "/link");
    tmp.Write("file", {});
    auto modeOf = [&](const std::string& name) {
        struct stat st;
        return ::stat((d + "/" + name).c_str(), &st) == 0 ? st.st_mode & 07777 : 01000000u;
    };
    EXPECT_EQ(files::MakeFolderPrivate(e + "\\open"), files::Privacy::Private);
    EXPECT_EQ(modeOf("open"), 0700u);
    // The link leads to a folder this user owns and is refused even so: the last part of the path
    // is not followed.
    EXPECT_EQ(files::MakeFolderPrivate(e + "\\link"), files::Privacy::SymbolicLink);
    EXPECT_EQ(files::MakeFolderPrivate(e + "\\file"), files::Privacy::NotAFolder);
    EXPECT_EQ(files::MakeFolderPrivate(e + "\\missing"), files::Privacy::Missing);
    // Another user's folder (root may own every folder the test makes, so the test acts as
    // someone else) is left as it is.
    struct stat st;
    ASSERT_EQ(::stat((d + "/theirs").c_str(), &st), 0);
    // One above the owner's id is certain to be someone else, whichever user runs the test.
    files::test::ActAsUser(st.st_uid + 1);
    EXPECT_EQ(files::MakeFolderPrivate(e + "\\theirs"), files::Privacy::OtherUser);
    // The same refusal, reported as a plain bool.
    EXPECT_FALSE(files::MakePrivate(e + "\\theirs"));
    EXPECT_EQ(modeOf("theirs"), 0777u);
}

TEST(Files, ListBySuffixIsSortedAndIgnoresCase) {
    iotest::TempDir tmp;
    // The plain rpd lacks the dot of the suffix. The last name has no code page 932 form, so it
    // could not be handed back as an engine path and is left out.
    for (const char* name : {"b.rpd", "A.RPD", "c.txt", "rpd", "\xE8\xA1\xA8.rpd", "\xF0\x9F\x98\x80.rpd"}) {
        tmp.Write(name, {});
    }
    std::filesystem::create_directory(tmp.Disk() + "/dir.rpd");
    // The folder dir.rpd is left out as well. A missing folder gives an empty list, not an error.
    EXPECT_EQ(files::ListBySuffix(tmp.Engine(), ".rpd"), (std::vector<std::string>{"A.RPD", "b.rpd", "表.rpd"}));
    EXPECT_TRUE(files::ListBySuffix(tmp.Engine() + "\\missing", ".rpd").empty());
}

TEST(Files, ProgramPathIsThisProgram) {
    // The result is an absolute disk path, and its last part is the name of the test executable,
    // so renaming that program means changing this test.
    std::string self = files::ProgramPath();
    ASSERT_FALSE(self.empty());
    EXPECT_EQ(self[0], '/');
    EXPECT_EQ(self.substr(self.rfind('/') + 1), "hlc_tests");
}

}  // namespace
