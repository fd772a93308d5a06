// The setup launcher's dialog, headless: its layout from the pictures, what each button opens
// (through the opener's test handler), the keys it ignores, the pictures it shows while pressed
// and focused, and the font warning.
#include "launcher/SetupDialog.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "io/io_test_support.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/shell.h"
#include "support/gl_fixture.h"

extern char** environ;

namespace {

using Launcher::Button;
using Launcher::Face;
using Launcher::Rect;
using Launcher::Size;
namespace win = platform::window;
namespace key = platform::input::key;

void ExpectRect(const Rect& r, int x, int y, int w, int h, const char* what) {
    EXPECT_EQ(r.left, x) << what;
    EXPECT_EQ(r.top, y) << what;
    EXPECT_EQ(r.Width(), w) << what;
    EXPECT_EQ(r.Height(), h) << what;
}

TEST(LauncherLayout, TheClientAreaCoversTheKeyArtAndTheButtonRow) {
    struct Case {
        Size keyArt;
        std::array<Size, Launcher::kButtonCount> buttons;
        int width, height;
        std::array<int, Launcher::kButtonCount> xs;
    };
    const Case cases[] = {
        // The pictures' usual sizes: the row is exactly as wide as the key art.
        {Launcher::kKeyArtSize, Launcher::kButtonSizes, 497, 383, {0, 100, 200, 299, 398}},
        // Key art wider than the row: the row starts at the left, the rest stays empty.
        {{600, 300}, {{{100, 90}, {100, 90}, {100, 90}, {100, 90}, {100, 90}}}, 600, 390, {0, 100, 200, 300, 400}},
        // A row wider than the key art, of uneven heights: the tallest button sets the bottom.
        {{300, 200}, {{{80, 50}, {80, 60}, {80, 50}, {80, 50}, {80, 40}}}, 400, 260, {0, 80, 160, 240, 320}},
    };
    for (const Case& c : cases) {
        const Launcher::Layout layout = Launcher::LayOut(c.keyArt, c.buttons);
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(layout.height, c.height);
        ExpectRect(layout.keyArt, 0, 0, c.keyArt.width, c.keyArt.height, "key art");
        for (int i = 0; i < Launcher::kButtonCount; ++i)
            ExpectRect(layout.buttons[i], c.xs[i], c.keyArt.height, c.buttons[i].width, c.buttons[i].height, "button");
    }
    // A button holds the pixels on its left and top edges, not those on its right and bottom
    // ones (its neighbour's left edge): the usual third button, [200, 299) x [293, 383).
    const Launcher::Rect third = Launcher::LayOut(Launcher::kKeyArtSize, Launcher::kButtonSizes).buttons[2];
    struct Point {
        int x, y;
        bool inside;
    };
    for (const Point& p : {Point{200, 340, true}, Point{199, 340, false}, Point{298, 340, true}, Point{299, 340, false},
                           Point{250, 293, true}, Point{250, 292, false}, Point{250, 382, true}, Point{250, 383, false}})
        EXPECT_EQ(third.Contains(p.x, p.y), p.inside) << p.x << "," << p.y;
}

TEST(LauncherLayout, ThePackageLiesInTheProgramsFolder) {
    const std::pair<std::string, std::string> cases[] = {
        {"/opt/game/bin/HLCSetupLauncher", "/opt/game/bin/HLCSetup.msi"},
        {"/HLCSetupLauncher", "/HLCSetup.msi"},
        {"HLCSetupLauncher", "HLCSetup.msi"},
        {"/opt/ゲーム/bin/HLCSetupLauncher", "/opt/ゲーム/bin/HLCSetup.msi"},
        // The trail byte of "ソ" is a backslash, and no separator.
        {"C:\\games\\ソ", "C:\\games\\HLCSetup.msi"},
        {"C:\\games/ソフト\\HLCSetupLauncher", "C:\\games/ソフト\\HLCSetup.msi"},
    };
    for (const auto& [program, package] : cases) EXPECT_EQ(Launcher::PackagePath(program), package) << program;
}

// Solid pictures, each its own colour, so read-back tells which one a button shows.
constexpr std::uint32_t kKeyArtColour = 0x102030;
constexpr std::uint32_t UpColour(int i) { return 0x400000u + 0x100000u * static_cast<std::uint32_t>(i); }
constexpr std::uint32_t DownColour(int i) { return 0x004000u + 0x001000u * static_cast<std::uint32_t>(i); }
// Widths 60 in all, the key art's; the exit button is taller than the others.
constexpr Size kFixtureKeyArt{60, 40};
constexpr std::array<Size, Launcher::kButtonCount> kFixtureButtons{{{10, 12}, {14, 12}, {12, 12}, {12, 12}, {12, 16}}};

void WritePicture(const iotest::TempDir& dir, const std::string& name, Size size, std::uint32_t rgb) {
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(size.width) * size.height * 4);
    for (std::size_t i = 0; i < texels.size(); i += 4) {
        texels[i] = static_cast<std::uint8_t>(rgb);
        texels[i + 1] = static_cast<std::uint8_t>(rgb >> 8);
        texels[i + 2] = static_cast<std::uint8_t>(rgb >> 16);
        texels[i + 3] = 0xFF;
    }
    ASSERT_TRUE(platform::image::SavePng(dir.Engine() + "/" + name, texels.data(), size.width, size.height,
                                         size.width * 4));
}

class LauncherDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // The drawing tests' window stays open for the whole test program, so that the GL
        // driver is still loaded when the leak checker reads its allocations at exit.
        if (!gltest::SharedWindow()) GTEST_SKIP() << "no window: " << win::Window::LastError();
        platform::shell::SetOpenHandler([this](const std::string& target, bool isFile) {
            opened.emplace_back(target, isFile);
            return openerStarts;
        });
        WritePicture(pictures, Launcher::kKeyArtFile, kFixtureKeyArt, kKeyArtColour);
        for (int i = 0; i < Launcher::kButtonCount; ++i) {
            WritePicture(pictures, Launcher::kButtonFiles[i][0], kFixtureButtons[i], UpColour(i));
            WritePicture(pictures, Launcher::kButtonFiles[i][1], kFixtureButtons[i], DownColour(i));
        }
    }
    void TearDown() override {
        dialog.reset();
        platform::shell::SetOpenHandler(nullptr);
        // The dialog's window took the GL context; the drawing tests' shared window gets it back.
        if (win::Window* shared = gltest::SharedWindow()) shared->MakeContextCurrent();
    }

    // The dialog over the fixture pictures (unless options name others), with the face present
    // unless the test says otherwise, and no box shown.
    void Open(Launcher::Options options = {}) {
        if (options.programPath.empty()) options.programPath = "/opt/ゲーム/bin/HLCSetupLauncher";
        if (options.imageFolder.empty()) options.imageFolder = pictures.Engine() + "/";
        options.visible = false;
        if (!options.isFontInstalled) options.isFontInstalled = [](const std::string&) { return true; };
        if (!options.askYesNo)
            options.askYesNo = [this](const std::string& title, const std::string& text) {
                asked.emplace_back(title, text);
                return false;
            };
        if (!options.showAbout)
            options.showAbout = [this](const std::string& title, const std::string&) { abouts.push_back(title); };
        if (!options.showNotice)
            options.showNotice = [this](const std::string& title, const std::string& text) {
                notices.emplace_back(title, text);
            };
        std::string error;
        dialog = Launcher::SetupDialog::Create(options, &error);
        if (!dialog) GTEST_SKIP() << error;
    }

    void Send(win::EventType type, int x = 0, int y = 0, int button = win::kButtonLeft) {
        win::Event event;
        event.type = type;
        event.x = x;
        event.y = y;
        event.button = button;
        dialog->HandleEvent(event);
    }
    void Key(int code, bool down) {
        win::Event event;
        event.type = down ? win::EventType::KeyDown : win::EventType::KeyUp;
        event.key = code;
        dialog->HandleEvent(event);
    }
    void Tap(int code) {
        Key(code, true);
        Key(code, false);
    }
    std::pair<int, int> Centre(Button b) const {
        const Rect& r = dialog->GetLayout().buttons[static_cast<int>(b)];
        return {r.left + r.Width() / 2, r.top + r.Height() / 2};
    }
    void Click(Button b) {
        auto [x, y] = Centre(b);
        Send(win::EventType::MouseMove, x, y);
        Send(win::EventType::MouseButtonDown, x, y);
        Send(win::EventType::MouseButtonUp, x, y);
    }
    // 0xRRGGBB of the dialog's picture at the button's centre, drawn as it stands now.
    std::uint32_t PixelOf(Button b) {
        dialog->Draw();
        auto [x, y] = Centre(b);
        std::uint8_t bgra[4] = {};
        EXPECT_TRUE(dialog->GetDevice().ReadBackBuffer(x, y, 1, 1, bgra, 4));
        return std::uint32_t(bgra[2]) << 16 | std::uint32_t(bgra[1]) << 8 | bgra[0];
    }

    iotest::TempDir pictures;
    std::unique_ptr<Launcher::SetupDialog> dialog;
    std::vector<std::pair<std::string, bool>> opened;
    std::vector<std::pair<std::string, std::string>> asked;
    std::vector<std::string> abouts;
    std::vector<std::pair<std::string, std::string>> notices;
    bool openerStarts = true;  // what the stand-in opener answers
};

TEST_F(LauncherDialog, TheDemoPicturesMakeTheDialogAndItsWindow) {
    Launcher::Options options;
    options.programPath = std::string(HLC_GAME_DIR) + "/bin/HLCSetupLauncher";
    // No picture folder named: the Launcher folder beside the program, where the build puts them.
    options.visible = false;
    options.isFontInstalled = [](const std::string&) { return true; };
    std::string error;
    dialog = Launcher::SetupDialog::Create(options, &error);
    if (!dialog) GTEST_SKIP() << error;
    const Launcher::Layout& layout = dialog->GetLayout();
    const Launcher::Layout usual = Launcher::LayOut(Launcher::kKeyArtSize, Launcher::kButtonSizes);
    EXPECT_EQ(layout.width, 497);
    EXPECT_EQ(layout.height, 383);
    for (int i = 0; i < Launcher::kButtonCount; ++i) {
        const Rect& r = layout.buttons[i];
        ExpectRect(r, usual.buttons[i].left, usual.buttons[i].top, usual.buttons[i].Width(), usual.buttons[i].Height(),
                   "button");
    }
    int w = 0, h = 0;
    dialog->GetWindow().GetClientSize(w, h);
    EXPECT_EQ(w, 497);
    EXPECT_EQ(h, 383);
    // The demo's own pictures are drawn, not stand-in panels: the key art's blue and the install
    // button's green (demo/lists/launcher.txt), away from their grids and labels.
    dialog->Draw();
    for (auto [x, y, rgb] : {std::tuple{300, 250, 0x2C4A6Eu}, std::tuple{50, 338, 0x3A7D44u}}) {
        std::uint8_t bgra[4] = {};
        ASSERT_TRUE(dialog->GetDevice().ReadBackBuffer(x, y, 1, 1, bgra, 4));
        EXPECT_EQ(std::uint32_t(bgra[2]) << 16 | std::uint32_t(bgra[1]) << 8 | bgra[0], rgb) << x << "," << y;
    }
}

TEST_F(LauncherDialog, MissingPicturesKeepTheirUsualSizes) {
    iotest::TempDir empty;
    Launcher::Options options;
    options.imageFolder = empty.Engine() + "/";
    Open(options);
    if (!dialog) return;
    EXPECT_EQ(dialog->GetLayout().width, 497);
    EXPECT_EQ(dialog->GetLayout().height, 383);
    Click(Button::Web);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, Launcher::kPortalAddress);
}

TEST_F(LauncherDialog, EachButtonOpensItsTargetAndExitCloses) {
    Open();
    if (!dialog) return;
    const Launcher::Layout& layout = dialog->GetLayout();
    EXPECT_EQ(layout.width, 60);
    EXPECT_EQ(layout.height, 56);
    int w = 0, h = 0;
    dialog->GetWindow().GetClientSize(w, h);
    EXPECT_EQ(w, 60);
    EXPECT_EQ(h, 56);

    for (Button b : {Button::Install, Button::Uninstall, Button::Web, Button::Support}) Click(b);
    const std::string package = "/opt/ゲーム/bin/HLCSetup.msi";
    const std::vector<std::pair<std::string, bool>> expected = {
        {package, true}, {package, true}, {Launcher::kPortalAddress, false}, {Launcher::kSupportAddress, false}};
    EXPECT_EQ(opened, expected);
    for (const char* address : {Launcher::kPortalAddress, Launcher::kSupportAddress, Launcher::kFontPageAddress})
        EXPECT_EQ(std::string(address).rfind("https://", 0), 0u) << address;
    EXPECT_FALSE(dialog->IsClosed());
    Click(Button::Exit);
    EXPECT_TRUE(dialog->IsClosed());
    EXPECT_EQ(opened.size(), 4u);
}

// Where no opener could be started (a machine without xdg-utils), each try says so in a box; an
// opener that starts says nothing.
TEST_F(LauncherDialog, EveryLinkThatNoOpenerCouldTakeIsSaidInABox) {
    Launcher::Options options;
    options.isFontInstalled = [](const std::string&) { return false; };
    options.askYesNo = [](const std::string&, const std::string&) { return true; };
    Open(options);
    if (!dialog) return;
    dialog->CheckFont();
    for (Button b : {Button::Install, Button::Web, Button::Support}) Click(b);
    EXPECT_TRUE(notices.empty());
    openerStarts = false;
    dialog->CheckFont();
    for (Button b : {Button::Install, Button::Uninstall, Button::Web, Button::Support}) Click(b);
    EXPECT_EQ(opened.size(), 9u);
    ASSERT_EQ(notices.size(), 5u);
    for (const auto& [title, text] : notices) {
        EXPECT_EQ(title, Launcher::kTitle);
        EXPECT_EQ(text, Launcher::kNoOpener);
    }
    EXPECT_FALSE(dialog->IsClosed());
}

TEST_F(LauncherDialog, ACountsOnlyWhenPressedAndReleasedOverOneButton) {
    Open();
    if (!dialog) return;
    auto [ix, iy] = Centre(Button::Install);
    auto [wx, wy] = Centre(Button::Web);
    auto [sx, sy] = Centre(Button::Support);
    // Pressed, dragged off onto the key art, released there.
    Send(win::EventType::MouseButtonDown, ix, iy);
    Send(win::EventType::MouseMove, 5, 5);
    Send(win::EventType::MouseButtonUp, 5, 5);
    // Pressed on one button, released on another.
    Send(win::EventType::MouseButtonDown, wx, wy);
    Send(win::EventType::MouseMove, sx, sy);
    Send(win::EventType::MouseButtonUp, sx, sy);
    // Pressed on the key art, released on a button; the right button.
    Send(win::EventType::MouseButtonDown, 5, 5);
    Send(win::EventType::MouseButtonUp, wx, wy);
    Send(win::EventType::MouseButtonDown, wx, wy, win::kButtonRight);
    Send(win::EventType::MouseButtonUp, wx, wy, win::kButtonRight);
    // Dragged off and back on before the release still counts.
    Send(win::EventType::MouseButtonDown, ix, iy);
    Send(win::EventType::MouseMove, 5, 5);
    Send(win::EventType::MouseMove, ix, iy);
    Send(win::EventType::MouseButtonUp, ix, iy);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].second);
}

TEST_F(LauncherDialog, EnterAndEscapeDoNothing) {
    Open();
    if (!dialog) return;
    for (int code : {key::Return, key::NumpadEnter, key::Escape}) Tap(code);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(dialog->IsClosed());
    EXPECT_EQ(dialog->Focused(), Button::Install);
    // The close box does close.
    Send(win::EventType::CloseRequest);
    EXPECT_TRUE(dialog->IsClosed());
}

TEST_F(LauncherDialog, TheKeyboardMovesTheFocusAndSpacePresses) {
    Open();
    if (!dialog) return;
    EXPECT_EQ(dialog->Focused(), Button::Install);
    Tap(key::Space);
    Tap(key::Tab);
    Tap(key::Tab);
    EXPECT_EQ(dialog->Focused(), Button::Web);
    Tap(key::Space);
    Key(0x2A, true);  // left Shift
    Tap(key::Tab);
    Tap(key::Tab);
    Tap(key::Tab);
    Key(0x2A, false);
    EXPECT_EQ(dialog->Focused(), Button::Exit);  // back past Install to the last
    Tap(key::Tab);
    EXPECT_EQ(dialog->Focused(), Button::Install);
    const std::vector<std::pair<std::string, bool>> expected = {{"/opt/ゲーム/bin/HLCSetup.msi", true},
                                                                {Launcher::kPortalAddress, false}};
    EXPECT_EQ(opened, expected);
    Tap(key::F1);
    ASSERT_EQ(abouts.size(), 1u);
    EXPECT_EQ(abouts[0], Launcher::kAboutTitle);
}

TEST_F(LauncherDialog, PressedAndFocusedButtonsShowTheirPictures) {
    Open();
    if (!dialog) return;
    const int web = static_cast<int>(Button::Web);
    const int install = static_cast<int>(Button::Install);
    Send(win::EventType::Activated);
    // Install has the focus, and its focus picture is its up picture.
    EXPECT_EQ(PixelOf(Button::Install), UpColour(install));
    EXPECT_EQ(PixelOf(Button::Web), UpColour(web));
    // Held: down; dragged off while held: up; back on: down; released off it: nothing happens.
    auto [ix, iy] = Centre(Button::Install);
    Send(win::EventType::MouseButtonDown, ix, iy);
    EXPECT_EQ(PixelOf(Button::Install), DownColour(install));
    EXPECT_EQ(PixelOf(Button::Web), UpColour(web));
    Send(win::EventType::MouseMove, 5, 5);
    EXPECT_EQ(PixelOf(Button::Install), UpColour(install));
    Send(win::EventType::MouseMove, ix, iy);
    EXPECT_EQ(dialog->ShownFace(Button::Install), Face::Down);
    Send(win::EventType::MouseMove, 5, 5);
    Send(win::EventType::MouseButtonUp, 5, 5);
    EXPECT_TRUE(opened.empty());
    // A clicked button takes the focus; Web's focus picture is its down picture, shown while the
    // window is active.
    Click(Button::Web);
    EXPECT_EQ(PixelOf(Button::Web), DownColour(web));
    EXPECT_EQ(PixelOf(Button::Install), UpColour(install));
    Send(win::EventType::Deactivated);
    EXPECT_EQ(PixelOf(Button::Web), UpColour(web));
    // Space holds the focused button down until it comes up, and then it acts.
    Key(key::Space, true);
    EXPECT_EQ(PixelOf(Button::Web), DownColour(web));
    Key(key::Space, false);
    EXPECT_EQ(PixelOf(Button::Web), UpColour(web));
    const std::vector<std::pair<std::string, bool>> expected = {{Launcher::kPortalAddress, false},
                                                                {Launcher::kPortalAddress, false}};
    EXPECT_EQ(opened, expected);
    // The key art and the taller exit button are drawn where the layout puts them.
    EXPECT_EQ(PixelOf(Button::Exit), UpColour(static_cast<int>(Button::Exit)));
    std::uint8_t bgra[4] = {};
    ASSERT_TRUE(dialog->GetDevice().ReadBackBuffer(30, 20, 1, 1, bgra, 4));
    EXPECT_EQ(std::uint32_t(bgra[2]) << 16 | std::uint32_t(bgra[1]) << 8 | bgra[0], kKeyArtColour);
}

TEST_F(LauncherDialog, TheWarningShowsExactlyWhenTheFaceIsMissing) {
    struct Case {
        bool installed;
        bool answer;
        std::size_t asks;
        bool opensPage;
    } cases[] = {{true, true, 0, false}, {false, false, 1, false}, {false, true, 1, true}};
    for (const Case& c : cases) {
        std::vector<std::string> faces;
        Launcher::Options options;
        options.isFontInstalled = [&](const std::string& face) {
            faces.push_back(face);
            return c.installed;
        };
        options.askYesNo = [&](const std::string& title, const std::string& text) {
            asked.emplace_back(title, text);
            return c.answer;
        };
        asked.clear();
        opened.clear();
        Open(options);
        if (!dialog) return;
        // Nothing is checked before the dialog asks for it.
        EXPECT_TRUE(faces.empty());
        dialog->CheckFont();
        ASSERT_EQ(faces, std::vector<std::string>{"メイリオ"});
        ASSERT_EQ(asked.size(), c.asks);
        if (c.asks) {
            EXPECT_EQ(asked[0].first, Launcher::kTitle);
            EXPECT_EQ(asked[0].second, Launcher::kFontWarning);
        }
        using Opened = std::vector<std::pair<std::string, bool>>;
        const Opened page = {{Launcher::kFontPageAddress, false}};
        EXPECT_EQ(opened, c.opensPage ? page : Opened{}) << c.installed;
        EXPECT_FALSE(dialog->IsClosed());
        dialog.reset();
    }
}

TEST(LauncherProgram, WithoutADisplayItEndsAndSaysWhy) {
    // The built program beside the game's, started with no display and no driver named.
    const std::string program = std::string(HLC_GAME_DIR) + "/bin/HLCSetupLauncher";
    std::vector<std::string> entries;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "XDG_RUNTIME_DIR" || name == "SDL_VIDEODRIVER" ||
            name == "ASAN_OPTIONS")
            continue;
        entries.push_back(entry);
    }
    // A runtime folder of its own, so that no desktop session's default display is found there.
    iotest::TempDir runtime;
    entries.push_back("XDG_RUNTIME_DIR=" + runtime.Disk());
    // Display libraries that were tried and let go keep a few allocations to the end.
    entries.push_back("ASAN_OPTIONS=detect_leaks=0");
    std::vector<char*> envp;
    for (std::string& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);

    int errFds[2];
    ASSERT_EQ(pipe(errFds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, errFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, errFds[0]);
    posix_spawn_file_actions_addclose(&actions, errFds[1]);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(errFds[1]);
    ASSERT_EQ(rc, 0) << std::strerror(rc);
    std::string errors;
    char buffer[4096];
    for (ssize_t n; (n = read(errFds[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0) errors.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR) break;
    }
    close(errFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << errors;
    EXPECT_EQ(WEXITSTATUS(status), 1) << errors;
    EXPECT_NE(errors.find("HLCSetupLauncher: no window"), std::string::npos) << errors;
}

}  // namespace
