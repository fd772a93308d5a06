#include "platform/ime.h"

#include <SDL.h>

#include "platform/mbcs.h"

namespace platform::ime {

namespace {

struct State {
    bool open = false;
    bool composing = false;   // a composition is shown
    bool pendingEnd = false;  // the composition was emptied; a commit or a cancel follows
    std::string composition;
    std::vector<std::uint8_t> attributes;
    int cursor = 0;
    std::string result;
};

State& S() {
    static State state;
    return state;
}

// Scan codes carried in bits 16..23 of a typed character's lParam; the engine only tells typed
// characters (a scan code) from generated ones (none).
constexpr std::intptr_t kTypedScanCode = 0x39;

std::intptr_t CharLParam(int scanCode) { return 1 | (static_cast<std::intptr_t>(scanCode) << 16); }

// Length of the UTF-8 sequence that starts with `lead`; invalid leads count as one byte.
std::size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

std::vector<Message> Commit(std::string text) {
    State& s = S();
    std::vector<Message> out;
    if (!s.composing && !s.pendingEnd) out.push_back({kWmImeStartComposition, 0, 0});
    // Readers look at the state while the messages are delivered, after this returns: the one
    // composition message of a commit shows the committed text as the result.
    s.composition.clear();
    s.attributes.clear();
    s.cursor = 0;
    s.result = std::move(text);
    out.push_back({kWmImeComposition, 0, 0});
    out.push_back({kWmImeEndComposition, 0, 0});
    s.composing = false;
    s.pendingEnd = false;
    return out;
}

}  // namespace

void Open() {
    S().open = true;
    SDL_StartTextInput();
}

void Close() {
    S().open = false;
    SDL_StopTextInput();
}

bool IsOpen() { return S().open; }

void SetCandidateRect(int x, int y, int width, int height) {
    SDL_Rect rect{x, y, width, height};
    SDL_SetTextInputRect(&rect);
}

const std::string& CompositionString() { return S().composition; }
const std::vector<std::uint8_t>& CompositionAttributes() { return S().attributes; }
int CompositionCursor() { return S().cursor; }
const std::string& ResultString() { return S().result; }

std::vector<Message> Editing(std::string_view utf8, int start, int length) {
    State& s = S();
    std::string text;
    std::vector<std::uint8_t> attributes;
    int cursor = -1;
    int index = 0;  // characters of the editing text
    for (std::size_t i = 0; i < utf8.size(); ++index) {
        std::size_t n = std::min(Utf8Length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        if (index == start) cursor = static_cast<int>(text.size());
        std::string bytes = mbcs::FromUtf8Replacing(utf8.substr(i, n), "");
        bool target = length > 0 && index >= start && index < start + length;
        text += bytes;
        attributes.insert(attributes.end(), bytes.size(), target ? kAttrTargetConverted : kAttrInput);
        i += n;
    }
    if (cursor < 0) cursor = static_cast<int>(text.size());

    std::vector<Message> out;
    if (text.empty()) {
        if (s.composing) {
            s.composition.clear();
            s.attributes.clear();
            s.cursor = 0;
            s.pendingEnd = true;
        }
        return out;
    }
    if (!s.composing && !s.pendingEnd) {
        out.push_back({kWmImeStartComposition, 0, 0});
        s.result.clear();
    }
    s.composing = true;
    s.pendingEnd = false;
    s.composition = std::move(text);
    s.attributes = std::move(attributes);
    s.cursor = cursor;
    out.push_back({kWmImeComposition, 0, 0});
    return out;
}

std::vector<Message> TextInput(std::string_view utf8) {
    State& s = S();
    std::string text = mbcs::FromUtf8Replacing(utf8, "");
    if (!s.composing && !s.pendingEnd) {
        if (text.size() == 1 && static_cast<unsigned char>(text[0]) >= 0x20 &&
            static_cast<unsigned char>(text[0]) < 0x7F) {
            return {{kWmChar, static_cast<unsigned char>(text[0]), CharLParam(kTypedScanCode)}};
        }
        if (text.empty()) return {};
        return Commit(std::move(text));
    }
    if (text.empty()) {
        // Nothing CP932 can hold was committed: the composition ends empty.
        s.composition.clear();
        s.attributes.clear();
        s.cursor = 0;
        s.result.clear();
        s.composing = false;
        s.pendingEnd = false;
        return {{kWmImeComposition, 0, 0}, {kWmImeEndComposition, 0, 0}};
    }
    return Commit(std::move(text));
}

std::vector<Message> Flush() {
    State& s = S();
    if (!s.pendingEnd) return {};
    s.pendingEnd = false;
    s.composing = false;
    s.result.clear();
    return {{kWmImeComposition, 0, 0}, {kWmImeEndComposition, 0, 0}};
}

std::vector<Message> ControlKey(int character) {
    State& s = S();
    if (s.composing || s.pendingEnd) return {};
    int scan = 0;
    switch (character) {
        case 8: scan = 0x0E; break;
        case 9: scan = 0x0F; break;
        case 13: scan = 0x1C; break;
        case 27: scan = 0x01; break;
        default: return {};
    }
    return {{kWmChar, static_cast<std::uintptr_t>(character), CharLParam(scan)}};
}

void Reset() {
    bool open = S().open;
    S() = State();
    S().open = open;
}

}  // namespace platform::ime
