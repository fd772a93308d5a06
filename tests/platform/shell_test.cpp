/*
 * Checks which folders the shell layer picks from the environment and how it hands URLs and files
 * to the desktop's opener. The folder tests set variables through ScopedEnv and compare the
 * answers. The opener tests put a scripted xdg-open first on PATH, let the platform code start it,
 * and read back from a record file what it received. The last test puts a callback in the opener's
 * place.
 */
#include "platform/shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "io/io_test_support.h"

namespace {

// An absolute XDG_DATA_HOME that CP932 can hold wins, without its trailing slashes unless it is
// the root itself; otherwise the answer is .local/share under HOME. So "/data/u///" gives
// "/data/u", while "relative/data" is passed over for "/home/u/.local/share".
TEST(Shell, UserDataFolder) {
    const char* emoji = "/home/\xF0\x9F\x98\x80";  // a folder name CP932 cannot hold
    struct {
        const char* xdg;
        const char* home;
        std::string expected;
    } cases[] = {
        {"/data/u", "/home/u", "/data/u"},
        {"/data/u///", "/home/u", "/data/u"},
        {"/", "/home/u", "/"},
        {nullptr, "/home/u", "/home/u/.local/share"},
        {"", "/home/u/", "/home/u/.local/share"},
        {"relative/data", "/home/u", "/home/u/.local/share"},
        {emoji, "/home/u", "/home/u/.local/share"},
        // CP932 text on the way out: the folder name "ゲーム" as the engine holds it.
        {"/data/\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0", "/home/u", "/data/ゲーム"},
    };
    for (const auto& c : cases) {
        iotest::ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        iotest::ScopedEnv home("HOME", c.home);
        EXPECT_EQ(platform::shell::UserDataFolder(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

// A relative HOME counts as unusable. The result then depends on the machine's user database, so
// the test checks its form and not its value.
TEST(Shell, UserDataFolderWithoutAUsableHomeAsksTheUserDatabase) {
    iotest::ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    iotest::ScopedEnv home("HOME", "relative");
    std::string folder = platform::shell::UserDataFolder();
    // Whatever the database says, the answer is absolute or empty, never relative.
    if (!folder.empty()) {
        EXPECT_EQ(folder[0], '/');
        EXPECT_NE(folder.find("/.local/share"), std::string::npos);
    }
}

// The same rules for TMPDIR, but with the fixed fallback "/tmp".
TEST(Shell, TempFolder) {
    struct {
        const char* tmpdir;
        const char* expected;
    } cases[] = {
        {"/var/tmp", "/var/tmp"}, {"/var/tmp//", "/var/tmp"}, {"/", "/"},
        {nullptr, "/tmp"},        {"", "/tmp"},               {"tmp", "/tmp"},
        {"/tmp/\xF0\x9F\x98\x80", "/tmp"},
    };
    for (const auto& c : cases) {
        iotest::ScopedEnv env("TMPDIR", c.tmpdir);
        EXPECT_EQ(platform::shell::TempFolder(), c.expected) << (c.tmpdir ? c.tmpdir : "(unset)");
    }
}

}  // namespace

namespace {

// A stand-in opener on PATH that writes the one argument it was given into a file.
struct FakeOpener {
    // The order of these members matters: folder is made from dir, and the two paths from folder.
    iotest::TempDir dir;
    std::string folder = dir.Disk();
    std::string record = folder + "/argument";
    std::string marker = folder + "/pwned";
    FakeOpener() {
        // The script writes the argument count and the first argument, so a target split in two
        // would show as "2|". It writes to a .part file and renames it when complete, so Argument
        // cannot read half a record.
        const std::string body = "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + record + ".part' && mv '" + record +
                                 ".part' '" + record + "'\n";
        const std::string script = dir.Write("xdg-open", std::vector<std::uint8_t>(body.begin(), body.end()));
        chmod(script.c_str(), 0755);
    }
    // The opener runs detached: wait (bounded) for its record.
    std::string Argument() const {
        // At most 500 waits of 10 ms, about five seconds.
        for (int i = 0; i < 500; ++i) {
            if (FILE* f = std::fopen(record.c_str(), "r")) {
                char buffer[512] = {};
                const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
                std::fclose(f);
                // Removed so that the next call waits for a new run instead of reading this one's
                // record again.
                std::remove(record.c_str());
                return std::string(buffer, n);
            }
            usleep(10000);
        }
        return "(never ran)";
    }
};

}  // namespace

TEST(Shell, TheOpenerGetsTheTargetAsOneArgumentWithNoShellBetween) {
    FakeOpener opener;
    // The fake's folder comes first and so hides an installed xdg-open; the system folders stay
    // because the script needs mv.
    iotest::ScopedEnv path("PATH", (opener.folder + ":/usr/bin:/bin").c_str());
    // The space, $(...), backquotes and semicolon would each change the argument if a shell read
    // them, and the touch would create the marker file.
    const std::string url = "https://example.org/a b?q=$(touch " + opener.marker + ")&x=`id`;ls";
    ASSERT_TRUE(platform::shell::OpenUrl(url));
    EXPECT_EQ(opener.Argument(), "1|" + url);
    // Looked at after Argument has returned, when the opener has already run; a nonzero result
    // means the marker does not exist.
    EXPECT_NE(access(opener.marker.c_str(), F_OK), 0);

    // A file's engine path goes out as its UTF-8 disk path ("ゲーム" held as CP932 here).
    ASSERT_TRUE(platform::shell::OpenFile("/tmp/ゲーム/HLCSetup.msi"));
    EXPECT_EQ(opener.Argument(), "1|/tmp/\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0/HLCSetup.msi");

    // Nothing that the opener could take for an option, and nothing empty.
    EXPECT_FALSE(platform::shell::OpenUrl("--help"));
    EXPECT_FALSE(platform::shell::OpenFile(""));
}

TEST(Shell, AMissingOpenerIsFalseAndSaidOnStandardError) {
    iotest::TempDir empty;
    // With one empty folder as the whole PATH, no opener installed on the machine can be found.
    iotest::ScopedEnv path("PATH", empty.Disk().c_str());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(platform::shell::OpenUrl("https://example.org/"));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("no program could be started to open https://example.org/ (xdg-open"), std::string::npos)
        << said;
    EXPECT_EQ(said.back(), '\n');
}

TEST(Shell, AnOpenHandlerReplacesTheDesktopsOpener) {
    std::vector<std::pair<std::string, bool>> seen;
    // The handler's result becomes the caller's: true for the URL, false for the file.
    platform::shell::SetOpenHandler([&](const std::string& target, bool isFile) {
        seen.emplace_back(target, isFile);
        return !isFile;
    });
    EXPECT_TRUE(platform::shell::OpenUrl("https://example.org/"));
    EXPECT_FALSE(platform::shell::OpenFile("/x/HLCSetup.msi"));
    // The handler holds a reference to the local seen, so it must be taken out before the test
    // returns.
    platform::shell::SetOpenHandler(nullptr);
    const std::vector<std::pair<std::string, bool>> expected = {{"https://example.org/", false},
                                                                {"/x/HLCSetup.msi", true}};
    EXPECT_EQ(seen, expected);
}
