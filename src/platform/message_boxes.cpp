/*
 * Shows a Yes/No question and a one-button notice through SDL, after turning their CP932 texts
 * into UTF-8. AskYesNo fills SDL's full box description to set its own labels, keys and icon,
 * while ShowNotice needs only the simple call. Both return false when SDL cannot show the box.
 */
#include "platform/message_boxes.h"

#include <SDL.h>

#include <optional>
#include <string>

#include "platform/mbcs.h"
#include "platform/window.h"

namespace platform::window {

namespace {

// Text that does not convert becomes empty, so the box still appears, without that text.
std::string Utf8(std::string_view cp932) {
    std::optional<std::string> utf8 = mbcs::ToUtf8(cp932);
    return utf8 ? *utf8 : std::string();
}

SDL_Window* ParentOf(const Window* parent) {
    return parent != nullptr ? static_cast<SDL_Window*>(parent->NativeHandle()) : nullptr;
}

Uint32 IconFlag(BoxIcon icon) {
    return icon == BoxIcon::Warning ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
}

}  // namespace

bool AskYesNo(const Window* parent, std::string_view title, std::string_view text, BoxIcon icon) {
    // Kept in named strings because data holds bare pointers into them until SDL_ShowMessageBox
    // returns.
    const std::string utf8Title = Utf8(title);
    const std::string utf8Text = Utf8(text);
    // The labels are CP932 literals like every narrow string here; SDL wants UTF-8. Yes stands
    // first, as in the desktop's own question boxes.
    const std::string yes = Utf8("はい");
    const std::string no = Utf8("いいえ");
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, yes.c_str()},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, no.c_str()},
    };
    SDL_MessageBoxData data{};
    data.flags = IconFlag(icon);
    data.window = ParentOf(parent);
    data.title = utf8Title.c_str();
    data.message = utf8Text.c_str();
    data.numbuttons = 2;
    data.buttons = buttons;
    // Only button id 1, Yes, counts as consent; SDL reports -1 when the box is closed without a
    // button.
    int chosen = -1;
    if (SDL_ShowMessageBox(&data, &chosen) != 0) return false;
    return chosen == 1;
}

bool ShowNotice(const Window* parent, std::string_view title, std::string_view text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, Utf8(title).c_str(), Utf8(text).c_str(),
                                    ParentOf(parent)) == 0;
}

}  // namespace platform::window
