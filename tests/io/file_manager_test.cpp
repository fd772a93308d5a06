/*
 * Checks how the folder manager turns a program's path and the environment into engine paths, and
 * what it does to the disk on the way. Folders derived from the program are pure text work, so
 * those tests use made-up paths; the temporary and user folders follow TMPDIR and XDG_DATA_HOME,
 * which the tests override. Asking for the user folder also creates it and narrows its access, so
 * those tests work below a scratch folder and then inspect modes and times. Disk paths are UTF-8
 * and engine paths CP932.
 */
#include "io/FileManager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "io_test_support.h"
#include "platform/files.h"
#include "platform/files_test_hooks.h"

namespace {

using IO::FileManager;

// The kind is a plain number, cast to FolderKind at the call, so the table also fixes the numeric
// value of each kind it lists.
struct KindCase {
    const char* program;
    int kind;
    const char* expected;
};

TEST(FileManager, FoldersOfAProgramFile) {
    // The program name is cut off, then one more folder: /A/B/prog gives /A/B/ for kind 8 and /A/
    // for kind 0. The separators of the given path are kept, while subfolders are joined with
    // backslashes, which is why some results mix both.
    const KindCase cases[] = {
        {"/A/B/prog", 0, "/A/"},
        {"/A/B/prog", 1, "/A/Module\\"},
        {"/A/B/prog", 2, "/A/Resource\\"},
        {"/A/B/prog", 3, "/A/Resource\\Movie\\"},
        {"/A/B/prog", 4, "/A/Resource\\Object\\"},
        {"/A/B/prog", 5, "/A/Resource\\Scenario\\"},
        {"/A/B/prog", 6, "/A/Resource\\Sound\\"},
        {"/A/B/prog", 7, "/A/Resource\\Texture\\"},
        {"/A/B/prog", 8, "/A/B/"},
        {"C:\\A\\B\\prog.exe", 0, "C:\\A\\"},
        {"C:\\A\\B\\prog.exe", 2, "C:\\A\\Resource\\"},
        {"C:\\A\\B\\prog.exe", 3, "C:\\A\\Resource\\Movie\\"},
        {"C:\\A\\B\\prog.exe", 8, "C:\\A\\B\\"},
        // Separators doubled at the end of a folder are trimmed to one.
        {"/A//B//prog", 0, "/A/"},
        {"/A//B//prog", 8, "/A//B/"},
        // A program at the top: the root is the file system's root, which survives intact.
        {"/prog", 0, "/"},
        {"/prog", 2, "/Resource\\"},
        {"/prog", 8, "/"},
        {"/A/prog", 0, "/"},
        {"/A/prog", 8, "/A/"},
        // A root that begins with two backslashes keeps them.
        {"\\\\host\\share\\bin\\prog.exe", 0, "\\\\host\\share\\"},
        {"\\\\host\\share\\bin\\prog.exe", 7, "\\\\host\\share\\Resource\\Texture\\"},
        // Folder names whose second byte is 0x5C are not cut or trimmed there.
        {"/ゲーム/表/prog", 0, "/ゲーム/"},
        {"/ゲーム/表/prog", 8, "/ゲーム/表/"},
        {"/ソ/bin/prog", 2, "/ソ/Resource\\"},
        {"C:\\ソ\\表\\prog.exe", 0, "C:\\ソ\\"},
        {"C:\\ソ\\表\\prog.exe", 8, "C:\\ソ\\表\\"},
    };
    for (const KindCase& c : cases) {
        FileManager files(c.program);
        EXPECT_EQ(files.GetPath(static_cast<IO::FolderKind>(c.kind)), c.expected) << c.program << " kind " << c.kind;
    }
}

TEST(FileManager, KindZeroIsTheRoot) {
    FileManager files("/A/B/prog");
    EXPECT_EQ(files.GetRootPath(), "/A/");
    EXPECT_EQ(files.GetPath(IO::FolderKind::Root), files.GetRootPath());
    EXPECT_EQ(files.GetPath(IO::FolderKind::Program), files.GetModuleFolder());
}

TEST(FileManager, KindsOutsideTheTableThrow) {
    FileManager files("/A/B/prog");
    // -1 and 11 sit at the two edges, where a bound wrong by one would let a bad index into the
    // table.
    for (int kind : {-1, 11, -1000, 1000}) EXPECT_THROW(files.GetPath(static_cast<IO::FolderKind>(kind)), std::invalid_argument) << kind;
}

TEST(FileManager, IsTheSingleInstanceWhileItLives) {
    {
        // The inner block ends the object's life before the next check, which needs the instance
        // pointer cleared by destruction.
        FileManager files("/A/B/prog");
        EXPECT_EQ(FileManager::GetInstance(), &files);
    }
    EXPECT_EQ(FileManager::GetInstance(), nullptr);
}

TEST(FileManager, DefaultRootIsTheParentOfTheProgramsFolder) {
    FileManager files;
    std::string program = platform::files::ProgramPath();
    ASSERT_FALSE(program.empty());
    std::string folder = program.substr(0, program.rfind('/') + 1);
    EXPECT_EQ(files.GetModuleFolder(), folder);
    // Starting at size - 2 steps over the closing slash: in /a/b/ the search begins at b and finds
    // index 2, leaving /a/.
    std::string parent = folder.substr(0, folder.rfind('/', folder.size() - 2) + 1);
    EXPECT_EQ(files.GetRootPath(), parent);
}

TEST(FileManager, TempFolderEndsInExactlyOneSeparator) {
    FileManager files("/A/B/prog");
    struct {
        const char* tmpdir;
        const char* expected;
    } cases[] = {
        {"/x/y", "/x/y/"},
        {"/x/y/", "/x/y/"},
        {"/x/y///", "/x/y/"},
        {"/x/y\\", "/x/y\\"},
        {"/x/y\\\\", "/x/y\\"},
        {"/", "/"},
        {nullptr, "/tmp/"},
        {"relative/dir", "/tmp/"},
    };
    // One manager answers all the cases, so the variable has to be read again on each call and not
    // remembered. Unset and relative values both fall back to /tmp/.
    for (const auto& c : cases) {
        iotest::ScopedEnv env("TMPDIR", c.tmpdir);
        EXPECT_EQ(files.GetPath(IO::FolderKind::Temp), c.expected) << (c.tmpdir ? c.tmpdir : "(unset)");
        EXPECT_EQ(files.GetTempFolder(), c.expected);
    }
}

TEST(FileManager, UserFolderIsCreatedLevelByLevel) {
    iotest::TempDir tmp;
    // The data folder itself does not exist yet either, as on a fresh account.
    std::string data = tmp.Disk() + "/home/.local/share";
    iotest::ScopedEnv env("XDG_DATA_HOME", data.c_str());
    FileManager files("/A/B/prog");

    std::string expected = tmp.Engine() + "/home/.local/share\\Halvo\\HarborLanternCrew\\1.0\\Duskfair\\";
    EXPECT_EQ(files.GetPath(IO::FolderKind::User), expected);
    EXPECT_TRUE(std::filesystem::is_directory(data + "/Halvo/HarborLanternCrew/1.0/Duskfair"));

    // The second call finds every level and creates nothing.
    auto stamp = std::filesystem::last_write_time(data + "/Halvo/HarborLanternCrew/1.0");
    // This changes the time of Duskfair alone. The time of 1.0 moves when an entry directly in it
    // is made or removed, so comparing it shows whether Duskfair was created again.
    std::filesystem::create_directory(data + "/Halvo/HarborLanternCrew/1.0/Duskfair/SceneBack");
    EXPECT_EQ(files.GetUserFolder(), expected);
    EXPECT_EQ(std::filesystem::last_write_time(data + "/Halvo/HarborLanternCrew/1.0"), stamp);
    EXPECT_TRUE(std::filesystem::is_directory(data + "/Halvo/HarborLanternCrew/1.0/Duskfair/SceneBack"));
}

namespace {
// Permission bits including set-id and sticky, read with lstat so that a link reports itself and
// not its target. On failure the result has all bits set, which equals no possible mode.
unsigned ModeOf(const std::string& diskPath) {
    struct stat st {};
    if (::lstat(diskPath.c_str(), &st) != 0) return 0xFFFFFFFFu;
    return st.st_mode & 07777;
}
}  // namespace

TEST(FileManager, UserFolderLevelsArePrivate) {
    iotest::TempDir tmp;
    std::string data = tmp.Disk() + "/home/.local/share";
    iotest::ScopedEnv env("XDG_DATA_HOME", data.c_str());
    // Under 022 a folder made with the usual 0777 would end as 0755, so finding 0700 shows that
    // the mode is set on purpose. The mask belongs to the whole process and is put back at the
    // end.
    const mode_t oldMask = ::umask(022);
    FileManager::GetUserFolder();
    // Every level the program made, the data folder's own levels included, is its owner's alone.
    for (const char* level : {"/home", "/home/.local", "/home/.local/share", "/home/.local/share/Halvo",
                              "/home/.local/share/Halvo/HarborLanternCrew",
                              "/home/.local/share/Halvo/HarborLanternCrew/1.0",
                              "/home/.local/share/Halvo/HarborLanternCrew/1.0/Duskfair"}) {
        EXPECT_EQ(ModeOf(tmp.Disk() + level), 0700u) << level;
    }

    // An existing save folder open to others is closed; levels above it that the user opened
    // on purpose stay as they are.
    const std::string save = data + "/Halvo/HarborLanternCrew/1.0/Duskfair";
    ASSERT_EQ(::chmod(save.c_str(), 0755), 0);
    ASSERT_EQ(::chmod((data + "/Halvo").c_str(), 0755), 0);
    FileManager::GetUserFolder();
    EXPECT_EQ(ModeOf(save), 0700u);
    EXPECT_EQ(ModeOf(data + "/Halvo"), 0755u);
    ::umask(oldMask);
}

TEST(FileManager, MakePrivateLeavesLinksAndMissingFoldersAlone) {
    iotest::TempDir tmp;
    const std::string target = tmp.Disk() + "/target";
    ASSERT_EQ(::mkdir(target.c_str(), 0755), 0);
    const std::string link = tmp.Disk() + "/link";
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    // The mode of the target is checked as well as the result, since a chmod through the link
    // would change the target.
    EXPECT_FALSE(platform::files::MakePrivate(tmp.Engine() + "/link"));
    EXPECT_EQ(ModeOf(target), 0755u);
    EXPECT_FALSE(platform::files::MakePrivate(tmp.Engine() + "/missing"));
    EXPECT_TRUE(platform::files::MakePrivate(tmp.Engine() + "/target"));
    EXPECT_EQ(ModeOf(target), 0700u);
}

TEST(FileManager, UserFolderIgnoresTrailingSlashesOfTheDataFolder) {
    iotest::TempDir tmp;
    std::string data = tmp.Disk() + "//";
    iotest::ScopedEnv env("XDG_DATA_HOME", data.c_str());
    FileManager files("/A/B/prog");
    EXPECT_EQ(files.GetUserFolder(), tmp.Engine() + "\\Halvo\\HarborLanternCrew\\1.0\\Duskfair\\");
}

TEST(FileManager, AUserFolderThatIsNotThePlayersOwnIsRefusedWithItsCause) {
    iotest::TempDir tmp;
    platform::files::test::ScopedHooks hooks;
    const std::string data = tmp.Disk() + "/shared";
    iotest::ScopedEnv env("XDG_DATA_HOME", data.c_str());
    const std::string save = data + "/Halvo/HarborLanternCrew/1.0/Duskfair";
    // An empty text means the folder is usable, and the call has also created it, as the mode
    // check after it shows.
    EXPECT_EQ(FileManager::UserFolderProblem(), "");
    EXPECT_EQ(ModeOf(save), 0700u);

    // Another user's world-writable tree (the test acts as someone else: it may run as root,
    // who owns whatever it makes) is refused and left as it is.
    ASSERT_EQ(::chmod(save.c_str(), 0777), 0);
    struct stat st;
    ASSERT_EQ(::stat(save.c_str(), &st), 0);
    // One above the real owner's id is sure to differ from it, so the folder now counts as another
    // user's.
    platform::files::test::ActAsUser(st.st_uid + 1);
    const std::string theirs = FileManager::UserFolderProblem();
    EXPECT_NE(theirs.find(tmp.Engine() + "/shared/Halvo/HarborLanternCrew/1.0/Duskfair は"), std::string::npos)
        << theirs;
    EXPECT_NE(theirs.find("別のユーザー"), std::string::npos) << theirs;
    EXPECT_EQ(ModeOf(save), 0777u);
    platform::files::test::ActAsUser(std::nullopt);

    // A level that cannot be made names that level and the system's reason.
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    { std::ofstream(data + "/Halvo").put('x'); }
    // A regular file now holds the name Halvo, so making that level fails with EEXIST, whose
    // system text is "File exists".
    const std::string blocked = FileManager::UserFolderProblem();
    EXPECT_NE(blocked.find("/shared/Halvo を作れません（File exists）"), std::string::npos) << blocked;
}

}  // namespace
