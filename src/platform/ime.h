// The input method: text composed through the system's input method (SDL2 text input) and the
// window messages that carry it to the engine. The window's event handling feeds the two SDL text
// events in (Editing, TextInput, and Flush once its queue is drained); the module keeps the
// composition the engine reads back (code page 932, characters CP932 cannot hold dropped) and
// returns the messages to deliver to the main frame's listeners, in order:
//   - a composition change: WM_IME_COMPOSITION;
//   - a commit: WM_IME_COMPOSITION with the composition empty and the committed text as the
//     result, then WM_IME_ENDCOMPOSITION;
//   - a composition emptied without a commit (cancelled): WM_IME_COMPOSITION with both strings
//     empty, then WM_IME_ENDCOMPOSITION;
//   - a printable character typed with no composition: WM_CHAR with the byte and a scan code in
//     bits 16..23 of lParam; text that is more than one single-byte character arrives as a commit.
// Each call returns messages that all see one state: the state the call leaves, which readers
// query while the messages are delivered. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ime {

inline constexpr unsigned kWmChar = 258;               // 0x0102
inline constexpr unsigned kWmImeStartComposition = 269;  // 0x010D
inline constexpr unsigned kWmImeEndComposition = 270;    // 0x010E
inline constexpr unsigned kWmImeComposition = 271;       // 0x010F

// Attribute bytes of the composition, one per text byte.
inline constexpr std::uint8_t kAttrInput = 0;             // being typed
inline constexpr std::uint8_t kAttrTargetConverted = 1;   // the clause being converted
inline constexpr std::uint8_t kAttrConverted = 2;
inline constexpr std::uint8_t kAttrTargetNotConverted = 3;

struct Message {
    unsigned message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

// The input context: Open switches text input on (the input method may compose), Close off.
void Open();
void Close();
bool IsOpen();

// Where the candidate window goes: a rectangle in window pixels (the composition's place).
void SetCandidateRect(int x, int y, int width, int height);

// What the input method holds now. The composition is empty when nothing is being composed;
// the result is the text committed last (kept until the next composition starts).
const std::string& CompositionString();
const std::vector<std::uint8_t>& CompositionAttributes();
int CompositionCursor();  // byte offset of the cursor in the composition
const std::string& ResultString();

// Event feed. `start` and `length` are the editing event's cursor and selection, in characters;
// the selected characters form the target clause.
std::vector<Message> Editing(std::string_view utf8, int start, int length);
std::vector<Message> TextInput(std::string_view utf8);
// Ends a composition that was emptied without a commit; call when the event queue is drained
// (a commit usually follows the emptying editing event at once).
std::vector<Message> Flush();
// WM_CHAR for the keys that make a control character (backspace 8, tab 9, enter 13, escape 27);
// nothing while a composition is open, as those keys then belong to the input method.
std::vector<Message> ControlKey(int character);

// Forgets every composition state (tests, and the window's loss of focus).
void Reset();

}  // namespace platform::ime
