#include "platform/shell.h"

#include <gtest/gtest.h>

#include "io/io_test_support.h"

namespace {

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
