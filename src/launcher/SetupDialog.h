// The setup launcher's one dialog: the key art with a row of five picture buttons under it
// (install, uninstall, the maker's web page, the support page, exit). Install and uninstall both
// open the installer package beside the launcher (the package offers both); the two page buttons
// open fixed addresses in the browser; exit closes the dialog. At start the dialog warns when the
// game's preferred font face is missing and offers to open that face's download page.
//
// The dialog reads only its own pictures and writes nothing: no file or setting of the game, and
// it never starts the game. Linux windows have no system menu, so the version notice that menu
// would hold opens with F1.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/geometry.h"
#include "platform/gfx.h"
#include "platform/window.h"

namespace Launcher {

// The installer package, looked for in the launcher's own folder.
inline constexpr const char* kPackageName = "HLCSetup.msi";
// The pages the buttons and the font warning open. They are fixed here, so nothing on disk can
// point the launcher anywhere else.
inline constexpr const char* kPortalAddress = "https://www.halvo.example/";
inline constexpr const char* kSupportAddress = "https://www.halvo.example/dl/faq";
inline constexpr const char* kFontPageAddress = "https://www.halvo.example/dl/meiryo";

// The window's caption, also the caption of the font warning.
inline constexpr const char* kTitle = "Harbor Lantern Crew セットアップ";
inline constexpr const char* kFontWarning =
    "「メイリオフォント」がないため\n文字が簡易表示となります。\n"
    "ゲームは問題なく遊べますが正しい見栄えにするために\n「メイリオ」のインストールサイトを開きますか？";
// Said in a box when no program could be started to open a page or the package.
inline constexpr const char* kNoOpener =
    "ページまたはファイルを開くプログラムを起動できませんでした。\n"
    "xdg-utils パッケージ (xdg-open) をインストールしてください。";
inline constexpr const char* kAboutTitle = "バージョン情報 HLCSetupLauncher";
inline constexpr const char* kAboutText = "HLCSetupLauncher バージョン 1.0\nHarbor Lantern Crew のセットアップ";

// The buttons, left to right.
enum class Button { Install, Uninstall, Web, Support, Exit };
inline constexpr int kButtonCount = 5;

// The two pictures of a button: released and held down.
enum class Face { Up, Down };

using platform::Rect;
using platform::Size;

// In client pixels.
struct Layout {
    int width = 0;  // the client area
    int height = 0;
    Rect keyArt;
    std::array<Rect, kButtonCount> buttons;
};

// The key art at the top left, the buttons under it in a row from its left edge, each the size of
// its picture and touching the one before; the client area covers exactly the key art and the row.
// Nothing but the pictures' sizes decides it (never where the window stands on the screen).
Layout LayOut(Size keyArt, const std::array<Size, kButtonCount>& buttons);

// The sizes the pictures are drawn for, which a picture that cannot be read keeps.
inline constexpr Size kKeyArtSize{497, 293};
inline constexpr std::array<Size, kButtonCount> kButtonSizes{{{100, 90}, {100, 90}, {99, 90}, {99, 90}, {99, 90}}};

// The folder of a program file (an engine path): everything up to its last separator ("/" or
// "\\", lead-byte aware), the separator included; empty for a bare name.
std::string FolderOf(const std::string& programPath);
// The installer package beside the program file.
std::string PackagePath(const std::string& programPath);

// The pictures' file names in the picture folder: the key art, then each button's up and down
// pictures in the order of Button.
inline constexpr const char* kKeyArtFile = "key_art.png";
inline constexpr std::array<std::array<const char*, 2>, kButtonCount> kButtonFiles{{
    {"install_up.png", "install_down.png"},
    {"uninstall_up.png", "uninstall_down.png"},
    {"web_up.png", "web_down.png"},
    {"support_up.png", "support_down.png"},
    {"exit_up.png", "exit_down.png"},
}};
// The picture folder, below the launcher's own folder.
inline constexpr const char* kImageFolder = "Launcher";

struct Options {
    // The launcher's program file (an engine path); empty: the running program's.
    std::string programPath;
    // Where the pictures are (an engine path, ending in a separator); empty: kImageFolder in the
    // program's folder.
    std::string imageFolder;
    bool visible = true;
    // The font-presence check (CP932 face name); unset: the settings record's check.
    std::function<bool(const std::string& face)> isFontInstalled;
    // A warning with Yes and No (CP932 texts), true for Yes; unset: the desktop's message box.
    std::function<bool(const std::string& title, const std::string& text)> askYesNo;
    // The version notice; unset: the desktop's message box.
    std::function<void(const std::string& title, const std::string& text)> showAbout;
    // The notice that nothing could open a page or the package; unset: the desktop's message box.
    std::function<void(const std::string& title, const std::string& text)> showNotice;
};

class SetupDialog {
public:
    // Reads the pictures, lays the dialog out and opens its window with a drawing device. A
    // picture that cannot be read is said on stderr and drawn as a plain panel of its usual size.
    // Null when no window or device can be made; error (when given) says why.
    static std::unique_ptr<SetupDialog> Create(const Options& options, std::string* error = nullptr);
    // Only Create can make one: the key is its own.
    class Key {
        friend class SetupDialog;
        Key() = default;
    };
    explicit SetupDialog(Key) {}
    ~SetupDialog();
    SetupDialog(const SetupDialog&) = delete;
    SetupDialog& operator=(const SetupDialog&) = delete;

    // The font check: when the preferred face is missing, the warning asks whether to open the
    // face's download page, and Yes opens it. Runs at every start, once the dialog is laid out.
    void CheckFont();

    // One event of the dialog's window. A button acts when the left mouse button is pressed and
    // released over it, or when Space is pressed and released while it has the focus; Tab and
    // Shift+Tab move the focus. Enter and Escape do nothing; F1 shows the version notice; the
    // close box closes.
    void HandleEvent(const platform::window::Event& event);
    // Every event waiting in the window's queue.
    void ProcessPendingEvents();
    // Draws the key art and the buttons as they are now, and shows the picture.
    void Draw();
    // The first picture, the font check, then events until the dialog closes. Returns the
    // program's exit status (0).
    int Run();

    bool IsClosed() const { return closed_; }
    const Layout& GetLayout() const { return layout_; }
    // The picture a button shows now: Down while it is held (the pointer pressed on it and still
    // over it, or Space on the focused button), and for the focused button while the window is
    // active its focus picture (the up picture for Install, the down picture for the others).
    Face ShownFace(Button button) const;
    Button Focused() const { return focus_; }
    platform::window::Window& GetWindow() const { return *window_; }
    platform::gfx::Device& GetDevice() const { return *device_; }

private:
    void Activate(Button button);
    // Says in a box that no opener could be started, when it could not.
    void Opened(bool started);
    std::optional<Button> ButtonAt(int x, int y) const;
    void MoveFocus(int step);
    void CancelPresses();

    Options options_;
    std::string packagePath_;
    Layout layout_;
    std::unique_ptr<platform::window::Window> window_;
    std::unique_ptr<platform::gfx::Device> device_;
    std::unique_ptr<platform::gfx::Texture> keyArt_;
    std::array<std::array<std::unique_ptr<platform::gfx::Texture>, 2>, kButtonCount> faces_;

    Button focus_ = Button::Install;
    bool active_ = false;
    bool shift_ = false;
    // The button the left mouse button went down on, and whether the pointer is still over it.
    std::optional<Button> mousePressed_;
    bool pointerOver_ = false;
    // Space went down on the focused button and has not come up.
    bool keyPressed_ = false;
    bool closed_ = false;
};

// The program: the dialog over the running program's folder. Returns the exit status (1 when no
// window could be opened, with the reason on stderr).
int RunSetupLauncher();

}  // namespace Launcher
