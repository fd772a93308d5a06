// Interface placeholder: the SDL implementation follows.
#include "platform/window.h"

namespace platform::window {

struct Window::Impl {};

Window::Window() : impl_(std::make_unique<Impl>()) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::Create(const WindowOptions&) { return nullptr; }
Window* Window::Main() { return nullptr; }
bool Window::PollEvent(Event&) { return false; }
bool Window::WaitEvent(Event&, int) { return false; }
void Window::PushEvent(const Event&) {}
void Window::PostCloseRequest() {}
void Window::Show() {}
void Window::Hide() {}
bool Window::IsVisible() const { return false; }
bool Window::HasFocus() const { return false; }
void Window::GetClientSize(int& width, int& height) const { width = height = 0; }
void Window::SetClientSize(int, int) {}
void Window::GetPosition(int& x, int& y) const { x = y = 0; }
void Window::GetDrawableSize(int& width, int& height) const { width = height = 0; }
void Window::SetLogicalSize(int, int) {}
void Window::GetPictureRect(int& x, int& y, int& width, int& height) const { x = y = width = height = 0; }
bool Window::GetPointerPosition(int& x, int& y) const {
    x = y = 0;
    return false;
}
void Window::SetPointerOverride(std::optional<std::pair<int, int>>) {}
std::vector<DisplayMode> Window::GetDisplayModes() const { return {}; }
DisplayMode Window::GetDesktopMode() const { return {}; }
bool Window::EnterFullScreen(int, int) { return false; }
void Window::LeaveFullScreen() {}
bool Window::IsFullScreen() const { return false; }
void Window::SwapBuffers() {}
void Window::SetDisplayModesOverride(std::optional<std::vector<DisplayMode>>) {}
void Window::SetRefuseFullScreen(bool) {}
void* Window::NativeHandle() const { return nullptr; }
const std::string& Window::LastError() {
    static const std::string none;
    return none;
}

void SetCursor(Cursor) {}
int ShowCursor(bool show) { return show ? 0 : -1; }
bool ShowMessageBox(std::string_view, std::string_view) { return false; }

}  // namespace platform::window
