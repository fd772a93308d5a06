/*
 * Shows a picture dialog with a row of buttons and carries out what the player picks. Create loads
 * the pictures, derives the layout from their sizes, and then makes the window, the device and the
 * textures in that order. Run draws, checks for the font, and loops: HandleEvent turns input into
 * focus and press state, and Draw renders the dialog from that state. A button acts on release,
 * not on press, and both mouse and Space end in Activate. Setting closed_ is what ends the loop.
 */
#include "launcher/SetupDialog.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/files.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/mbcs.h"
#include "platform/message_boxes.h"
#include "platform/shell.h"
#include "variable/Preference.h"

namespace Launcher {

namespace {

namespace gfx = platform::gfx;
namespace win = platform::window;
namespace key = platform::input::key;

constexpr int kLeftShift = 0x2A;
constexpr int kRightShift = 0x36;

// The dialog's face colour, under anything the pictures leave uncovered.
constexpr std::uint32_t kBackground = 0xF0F0F0;
// Panels that stand in for pictures that cannot be read.
constexpr std::uint32_t kMissingKeyArt = 0xFF404850;
constexpr std::uint32_t kMissingUp = 0xFFC8C8C8;
constexpr std::uint32_t kMissingDown = 0xFF909090;

// The picture each button shows while it has the focus.
constexpr std::array<Face, kButtonCount> kFocusFaces{Face::Up, Face::Down, Face::Down, Face::Down, Face::Down};

std::string Readable(const std::string& cp932) {
    std::optional<std::string> utf8 = platform::mbcs::ToUtf8(cp932);
    // Bytes that do not convert are passed on as they are, so the message still names the path in
    // some form.
    return utf8 ? *utf8 : cp932;
}

// A picture read from the folder, or a plain panel of its usual size when it cannot be read.
platform::image::Image ReadPicture(const std::string& path, Size fallback, std::uint32_t fallbackColour) {
    std::optional<platform::image::Image> image = platform::image::DecodeFile(path);
    // A decoded picture without area counts as unreadable, since the layout and the textures are
    // sized from it.
    if (image && image->width > 0 && image->height > 0) return std::move(*image);
    std::fprintf(stderr, "HLCSetupLauncher: cannot read %s; drawing a plain panel in its place\n",
                 Readable(path).c_str());
    platform::image::Image panel;
    panel.width = fallback.width;
    panel.height = fallback.height;
    // The cast comes first so that the whole product is computed in std::size_t; each texel takes
    // 4 bytes.
    panel.texels.resize(static_cast<std::size_t>(panel.width) * panel.height * 4);
    for (std::size_t i = 0; i < panel.texels.size(); i += 4) {
        // The lowest byte of the colour goes first: 0xFF404850 is stored as 50 48 40 FF.
        panel.texels[i] = static_cast<std::uint8_t>(fallbackColour);
        panel.texels[i + 1] = static_cast<std::uint8_t>(fallbackColour >> 8);
        panel.texels[i + 2] = static_cast<std::uint8_t>(fallbackColour >> 16);
        panel.texels[i + 3] = static_cast<std::uint8_t>(fallbackColour >> 24);
    }
    return panel;
}

std::unique_ptr<gfx::Texture> MakeTexture(gfx::Device& device, const platform::image::Image& image) {
    std::unique_ptr<gfx::Texture> texture = device.CreateTexture(image.width, image.height);
    // A null result does not stop the dialog; Draw leaves out whatever has no texture.
    if (!texture) return nullptr;
    gfx::TexelLock lock(*texture);
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    // Copied row by row because the texture's pitch may be larger than the picture's tightly
    // packed row.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(lock.Texels() + static_cast<std::size_t>(y) * lock.Pitch(), image.texels.data() + y * row, row);
    return texture;
}

// A quad showing the whole texture at rect, one texel to a pixel.
gfx::Quad PictureQuad(gfx::Texture* texture, const Rect& rect) {
    // Both edges shift by the same half pixel, so the size is kept: left 100 with width 50 runs
    // from 99.5 to 149.5.
    const float left = static_cast<float>(rect.left) - 0.5f;
    const float top = static_cast<float>(rect.top) - 0.5f;
    const float right = left + static_cast<float>(rect.Width());
    const float bottom = top + static_cast<float>(rect.Height());
    gfx::Quad quad;
    // Right edge first, then left, each from top to bottom; the last two numbers are the texture
    // coordinates of the same corner, so a reordering must move them together.
    quad.vertices[0] = gfx::Vertex{right, top, 0.0f, 0xFFFFFFFF, 1.0f, 0.0f};
    quad.vertices[1] = gfx::Vertex{right, bottom, 0.0f, 0xFFFFFFFF, 1.0f, 1.0f};
    quad.vertices[2] = gfx::Vertex{left, top, 0.0f, 0xFFFFFFFF, 0.0f, 0.0f};
    quad.vertices[3] = gfx::Vertex{left, bottom, 0.0f, 0xFFFFFFFF, 0.0f, 1.0f};
    quad.texture = texture;
    return quad;
}

}  // namespace

// Puts the key art at the top left and the buttons edge to edge below it, starting at x 0. With
// key art of 400 by 300 and buttons 40 high whose widths add up to 450, the dialog becomes 450 by
// 340.
Layout LayOut(Size keyArt, const std::array<Size, kButtonCount>& buttons) {
    Layout layout;
    layout.keyArt = Rect{0, 0, keyArt.width, keyArt.height};
    int x = 0;
    int bottom = keyArt.height;
    for (int i = 0; i < kButtonCount; ++i) {
        layout.buttons[i] = Rect{x, keyArt.height, x + buttons[i].width, keyArt.height + buttons[i].height};
        x += buttons[i].width;
        // Buttons may differ in height; the tallest decides where the dialog ends.
        bottom = std::max(bottom, keyArt.height + buttons[i].height);
    }
    layout.width = std::max(keyArt.width, x);
    layout.height = bottom;
    return layout;
}

// Keeps the separator at the end, so a file name can be appended directly. Without any separator
// the result is empty and the appended name is relative to the current folder.
std::string FolderOf(const std::string& programPath) {
    const std::size_t slash = programPath.rfind('/');  // never a trail byte
    // Needs the character-aware search, unlike the slash above, because a backslash value can be
    // the second half of a CP932 character.
    const std::size_t backslash = platform::mbcs::FindLastChar(programPath, '\\');
    std::size_t cut = std::string::npos;
    if (slash != std::string::npos) cut = slash;
    // The later separator wins: in "a/b\c.exe" the slash is at 1 and the backslash at 3, so the
    // folder is "a/b\".
    if (backslash != std::string::npos && (cut == std::string::npos || backslash > cut)) cut = backslash;
    return cut == std::string::npos ? std::string() : programPath.substr(0, cut + 1);
}

std::string PackagePath(const std::string& programPath) { return FolderOf(programPath) + kPackageName; }

// Returns null only when the window or the device cannot be made, with the reason in error if the
// caller gave one. Missing pictures or textures do not fail it.
std::unique_ptr<SetupDialog> SetupDialog::Create(const Options& options, std::string* error) {
    auto dialog = std::make_unique<SetupDialog>(Key{});
    dialog->options_ = options;
    Options& own = dialog->options_;
    // Defaults fill only what the caller left empty. The program path must come first, as the
    // image folder and the package path are derived from it.
    if (own.programPath.empty()) own.programPath = platform::files::ProgramPath();
    if (own.imageFolder.empty()) own.imageFolder = FolderOf(own.programPath) + kImageFolder + "/";
    // Filled in here so that CheckFont can call it without a test; the other hooks may stay empty
    // and are tested where they are used.
    if (!own.isFontInstalled) own.isFontInstalled = Variable::IsFontInstalled;
    dialog->packagePath_ = PackagePath(own.programPath);

    // The pictures first: their sizes lay the dialog out, and the window is made at that size.
    const platform::image::Image keyArt = ReadPicture(own.imageFolder + kKeyArtFile, kKeyArtSize, kMissingKeyArt);
    // The second index is 0 for the up picture and 1 for the down one; Draw picks textures by the
    // same numbers.
    std::array<std::array<platform::image::Image, 2>, kButtonCount> faces;
    std::array<Size, kButtonCount> sizes;
    for (int i = 0; i < kButtonCount; ++i) {
        faces[i][0] = ReadPicture(own.imageFolder + kButtonFiles[i][0], kButtonSizes[i], kMissingUp);
        faces[i][1] = ReadPicture(own.imageFolder + kButtonFiles[i][1], kButtonSizes[i], kMissingDown);
        // The button takes its up picture's size, as a picture button sizes itself to its face.
        sizes[i] = Size{faces[i][0].width, faces[i][0].height};
    }
    dialog->layout_ = LayOut(Size{keyArt.width, keyArt.height}, sizes);

    win::WindowOptions windowOptions;
    windowOptions.title = kTitle;
    windowOptions.clientWidth = dialog->layout_.width;
    windowOptions.clientHeight = dialog->layout_.height;
    windowOptions.visible = own.visible;
    dialog->window_ = win::Window::Create(windowOptions);
    if (!dialog->window_) {
        if (error) *error = "no window: " + win::Window::LastError();
        // The half-built dialog is destroyed here; its destructor copes, since resetting an empty
        // pointer does nothing.
        return nullptr;
    }
    gfx::PresentParameters params;
    // The same size as the window's client area, which PictureQuad relies on for one texel to a
    // pixel.
    params.backBufferWidth = dialog->layout_.width;
    params.backBufferHeight = dialog->layout_.height;
    dialog->device_ = gfx::Device::Create(*dialog->window_, params);
    if (!dialog->device_) {
        if (error) *error = "no drawing device (OpenGL 3.3)";
        return nullptr;
    }
    dialog->keyArt_ = MakeTexture(*dialog->device_, keyArt);
    for (int i = 0; i < kButtonCount; ++i)
        for (int f = 0; f < 2; ++f) dialog->faces_[i][f] = MakeTexture(*dialog->device_, faces[i][f]);
    // The starting state is asked of the window once; afterwards only Activated and Deactivated
    // events change it.
    dialog->active_ = dialog->window_->HasFocus();
    return dialog;
}

SetupDialog::~SetupDialog() {
    // Textures go before their device, the device before its window.
    keyArt_.reset();
    for (auto& pair : faces_)
        for (auto& face : pair) face.reset();
    device_.reset();
    window_.reset();
}

// Does nothing when the preferred font is installed. The answer is taken from the askYesNo hook if
// there is one, otherwise from a message box that belongs to the dialog's window.
void SetupDialog::CheckFont() {
    if (options_.isFontInstalled(Variable::Preference::PREFERRED_FACE)) return;
    const bool yes = options_.askYesNo
                         ? options_.askYesNo(kTitle, kFontWarning)
                         : win::AskYesNo(window_.get(), kTitle, kFontWarning, win::BoxIcon::Warning);
    if (yes) Opened(platform::shell::OpenUrl(kFontPageAddress));
}

void SetupDialog::Opened(bool started) {
    // Nothing could be started at all (no desktop opener): the player is told how to get one. What
    // the opener does afterwards is its own to say.
    if (started) return;
    if (options_.showNotice) options_.showNotice(kTitle, kNoOpener);
    else win::ShowNotice(window_.get(), kTitle, kNoOpener);
}

std::optional<Button> SetupDialog::ButtonAt(int x, int y) const {
    for (int i = 0; i < kButtonCount; ++i)
        if (layout_.buttons[i].Contains(x, y)) return static_cast<Button>(i);
    // Reached over the key art and over any area the row of buttons leaves free.
    return std::nullopt;
}

Face SetupDialog::ShownFace(Button button) const {
    // A press outranks the focus picture. When the pointer is dragged off a pressed button, the
    // test fails and the next one decides; as the press gave the button the focus, it then shows
    // its focus picture while the window is active.
    if ((mousePressed_ == button && pointerOver_) || (keyPressed_ && focus_ == button)) return Face::Down;
    if (active_ && focus_ == button) return kFocusFaces[static_cast<int>(button)];
    return Face::Up;
}

void SetupDialog::MoveFocus(int step) {
    // Adding the count keeps the left side of the remainder from going negative, which C++ would
    // carry into the result. With five buttons, a step of -1 from 0 gives (0 - 1 + 5) % 5 = 4.
    const int next = (static_cast<int>(focus_) + step + kButtonCount) % kButtonCount;
    focus_ = static_cast<Button>(next);
}

// Forgets a mouse or Space press without carrying it out; the focus stays where it is.
void SetupDialog::CancelPresses() {
    mousePressed_.reset();
    pointerOver_ = false;
    keyPressed_ = false;
}

void SetupDialog::Activate(Button button) {
    switch (button) {
        case Button::Install:
        case Button::Uninstall:
            // Both buttons open the same package file; what happens next is decided by the program
            // that handles it.
            Opened(platform::shell::OpenFile(packagePath_));
            break;
        case Button::Web:
            Opened(platform::shell::OpenUrl(kPortalAddress));
            break;
        case Button::Support:
            Opened(platform::shell::OpenUrl(kSupportAddress));
            break;
        case Button::Exit:
            // Only marks the dialog as closed: the loops in Run and ProcessPendingEvents see the
            // flag and stop.
            closed_ = true;
            break;
    }
}

void SetupDialog::HandleEvent(const win::Event& event) {
    switch (event.type) {
        case win::EventType::CloseRequest:
            closed_ = true;
            break;
        case win::EventType::Activated:
            active_ = true;
            break;
        case win::EventType::Deactivated:
            active_ = false;
            // The release of Shift may go to another window once this one is inactive; a flag left
            // set would make Tab run backwards on return.
            shift_ = false;
            CancelPresses();
            break;
        case win::EventType::Exposed:
            device_->InvalidateWindow();
            break;
        case win::EventType::MouseButtonDown:
            if (event.button != win::kButtonLeft) break;
            // A press starts afresh, also when the release of the last one never came (let go
            // outside the window).
            CancelPresses();
            if (std::optional<Button> hit = ButtonAt(event.x, event.y)) {
                mousePressed_ = hit;
                pointerOver_ = true;
                focus_ = *hit;  // a clicked button takes the focus
            }
            break;
        case win::EventType::MouseMove:
            // Tracks only the button that was pressed: moving off lifts the press and moving back
            // restores it, while other buttons do not react.
            if (mousePressed_) pointerOver_ = layout_.buttons[static_cast<int>(*mousePressed_)].Contains(event.x, event.y);
            break;
        case win::EventType::MouseButtonUp:
            if (event.button != win::kButtonLeft || !mousePressed_) break;
            {
                // Copied out because CancelPresses empties mousePressed_ before the button is
                // used.
                const Button pressed = *mousePressed_;
                // Judged by the place of the release itself, so the result does not depend on a
                // last move event having arrived.
                const bool over = layout_.buttons[static_cast<int>(pressed)].Contains(event.x, event.y);
                // The press is cleared before Activate, which may put up a notice; the button is
                // then no longer held down in the dialog's state.
                CancelPresses();
                if (over) Activate(pressed);
            }
            break;
        case win::EventType::KeyDown:
            switch (event.key) {
                case key::Return:
                case key::NumpadEnter:
                case key::Escape:
                    // Neither closes the dialog: a stray Enter or Escape must not end it.
                    break;
                case kLeftShift:
                case kRightShift:
                    shift_ = true;
                    break;
                case key::Tab:
                    if (mousePressed_) break;
                    // Drops a Space still held, or its release would activate the button the focus
                    // moves to.
                    keyPressed_ = false;
                    MoveFocus(shift_ ? -1 : 1);
                    break;
                case key::Space:
                    // Repeats are ignored, because after Tab has dropped a held Space they would
                    // arm the newly focused button. A mouse press in progress also keeps Space
                    // out.
                    if (!event.repeat && !mousePressed_) keyPressed_ = true;
                    break;
                case key::F1:
                    if (event.repeat) break;
                    if (options_.showAbout) options_.showAbout(kAboutTitle, kAboutText);
                    else win::ShowNotice(window_.get(), kAboutTitle, kAboutText);
                    break;
                default:
                    break;
            }
            break;
        case win::EventType::KeyUp:
            if (event.key == kLeftShift || event.key == kRightShift) shift_ = false;
            // Needs the press to have been seen here: a Space pressed elsewhere, or cancelled by
            // Tab, a click or loss of focus, does nothing when released.
            if (event.key == key::Space && keyPressed_) {
                keyPressed_ = false;
                Activate(focus_);
            }
            break;
        default:
            break;
    }
}

// Empties the queue without waiting, so a burst of events such as mouse moves costs one redraw in
// Run instead of one for each.
void SetupDialog::ProcessPendingEvents() {
    win::Event event;
    while (!closed_ && window_->PollEvent(event)) HandleEvent(event);
}

void SetupDialog::Draw() {
    const int width = layout_.width;
    const int height = layout_.height;
    device_->Clear(kBackground);
    if (!device_->BeginScene()) return;
    device_->SetViewport(gfx::Viewport{0, 0, width, height, 0.0f, 1.0f});
    // Bottom is the height and top is 0, so y grows downwards and one unit is one pixel, matching
    // the layout's rectangles and the mouse positions tested against them.
    device_->SetProjection(gfx::MatrixOrthoOffCenterLH(0.0f, static_cast<float>(width), static_cast<float>(height),
                                                       0.0f, 0.0f, 1000.0f));
    device_->SetView(gfx::MatrixIdentity());
    if (keyArt_) device_->DrawQuad(PictureQuad(keyArt_.get(), layout_.keyArt));
    for (int i = 0; i < kButtonCount; ++i) {
        gfx::Texture* face = faces_[i][ShownFace(static_cast<Button>(i)) == Face::Down ? 1 : 0].get();
        if (face == nullptr) continue;
        // A down picture of another size than the up one is drawn at its own size from the
        // button's corner; the button's rectangle stays the up picture's.
        Rect rect = layout_.buttons[i];
        rect.right = rect.left + face->Width();
        rect.bottom = rect.top + face->Height();
        device_->DrawQuad(PictureQuad(face, rect));
    }
    device_->EndScene();
    device_->Present();
}

int SetupDialog::Run() {
    // Drawn once before the font check, so the dialog already has its picture when the question
    // appears over it.
    Draw();
    CheckFont();
    while (!closed_) {
        win::Event event;
        // Nothing changes on its own: the dialog sleeps until an event comes.
        if (window_->WaitEvent(event, 1000)) {
            HandleEvent(event);
            ProcessPendingEvents();
        }
        // Also runs when the wait ended without an event. An event may have closed the dialog, and
        // then no further frame is drawn.
        if (!closed_) Draw();
    }
    return 0;
}

// Returns 1 when the dialog could not be made, after printing the reason, and otherwise the 0 that
// Run gives.
int RunSetupLauncher() {
    std::string error;
    std::unique_ptr<SetupDialog> dialog = SetupDialog::Create(Options{}, &error);
    if (!dialog) {
        std::fprintf(stderr, "HLCSetupLauncher: %s\n", error.c_str());
        return 1;
    }
    return dialog->Run();
}

}  // namespace Launcher
