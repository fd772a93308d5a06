// The window messages the main frame hands to its listeners and handles itself. The numbers are
// the classic message numbers the listeners register for; the platform's window events are
// turned into them by the main frame.
#pragma once

#include <cstdint>

namespace App {

using MessageId = unsigned;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;

inline constexpr MessageId WM_CLOSE = 0x0010;
inline constexpr MessageId WM_ACTIVATEAPP = 0x001C;  // wParam: 1 activated, 0 deactivated
inline constexpr MessageId WM_CHAR = 0x0102;         // wParam: the byte; lParam bits 16..23: scan code
inline constexpr MessageId WM_IME_STARTCOMPOSITION = 0x010D;
inline constexpr MessageId WM_IME_ENDCOMPOSITION = 0x010E;
inline constexpr MessageId WM_IME_COMPOSITION = 0x010F;

struct Message {
    MessageId message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
};

}  // namespace App
