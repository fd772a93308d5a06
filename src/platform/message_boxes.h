// Message boxes that ask: a question with Yes and No buttons, and a notice with one OK button,
// over a window of the program. Texts are CP932. Main thread only; each call blocks until the
// box is closed.
#pragma once

#include <string_view>

namespace platform::window {

class Window;

enum class BoxIcon { Information, Warning };

// Yes is the default button (Enter); Escape and the close box answer No. True only for Yes;
// false as well when no box could be shown. parent may be null.
bool AskYesNo(const Window* parent, std::string_view title, std::string_view text, BoxIcon icon);

// A notice with one OK button; false when no box could be shown. Unlike ShowMessageBox (the
// start-up failures), nothing goes to standard error.
bool ShowNotice(const Window* parent, std::string_view title, std::string_view text);

}  // namespace platform::window
