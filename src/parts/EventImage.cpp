/*
 * Fades a full-screen picture by changing the alpha of its board and queues the image for deletion
 * when it has faded out. Separately from any instance, a fixed table links picture files to
 * gallery flags, and MarkSeen sets the flag found there.
 */
#include "parts/EventImage.h"

#include "parts/BoardOps.h"
#include "parts/ObjectManager.h"
#include "variable/SystemVariableManager.h"

namespace Parts {

namespace {

struct EventGraphicRow {
    const char* file;
    const char* variable;
};

// Event pictures and the gallery flag each of them unlocks, by the names the system variables
// register at start-up; ended by a row of empty names.
const EventGraphicRow kEventGraphics[] = {
    {"pro02_1.png", "Dイベグラ001"}, {"pro02_2.png", "Dイベグラ001"}, {"pro03.png", "Dイベグラ002"},
    {"pro04_1.png", "Dイベグラ003"}, {"pro04_2.png", "Dイベグラ003"}, {"pro04_3.png", "Dイベグラ003"},
    {"pro05_1.png", "Dイベグラ004"}, {"pro05_2.png", "Dイベグラ004"}, {"pro06_1.png", "Dイベグラ005"},
    {"pro06_2.png", "Dイベグラ005"}, {"pro06_3.png", "Dイベグラ005"}, {"pro07_1.png", "Dイベグラ006"},
    {"pro07_2.png", "Dイベグラ006"}, {"pro08_1.png", "Dイベグラ007"}, {"pro08_2.png", "Dイベグラ007"},
    {"pro09_1.png", "Dイベグラ008"}, {"pro09_2.png", "Dイベグラ008"}, {"pro10_1.png", "Dイベグラ009"},
    {"pro10_2.png", "Dイベグラ009"}, {"pro11.png", "Dイベグラ010"},  {"", ""},
};

constexpr int kStep = 16;

}  // namespace

// The handle gives the board back.
EventImage::~EventImage() = default;

void EventImage::Unload() { board.reset(); }

std::uint8_t EventImage::GetAlpha() const { return BoardOps::Alpha(board.get()); }

void EventImage::SetAlpha(std::uint8_t alpha) { BoardOps::SetAlpha(board.get(), alpha); }

void EventImage::Update() {
    if (!board) return;
    const int a = GetAlpha();
    if (state == FadingIn) {
        // From 0, fifteen updates reach 240 and the sixteenth is capped at 255; 238 gives 254 and
        // needs one more.
        const int next = a > 255 - kStep - 1 ? 255 : a + kStep;
        SetAlpha(static_cast<std::uint8_t>(next));
        if (next == 255) state = Shown;
    } else if (state == FadingOut) {
        const int next = a <= kStep ? 0 : a - kStep;
        SetAlpha(static_cast<std::uint8_t>(next));
        if (next == 0) {
            // With the state no longer FadingOut, another update does not queue the image again.
            state = Shown;
            ObjectManager::DeferDeleteFromUpdate(this);
        }
    }
}

void EventImage::Draw() {
    if (!board) return;
    BoardOps::DrawAt(board.get(), 0, 0, nullptr);
}

std::string EventImage::SeenVariableOf(const std::string& fileName) {
    // The empty row ends the search before any comparison, so an empty file name finds no flag.
    // Several pictures may share one: pro02_1.png and pro02_2.png give the same.
    for (const EventGraphicRow* row = kEventGraphics; row->file[0] != '\0'; ++row) {
        if (fileName == row->file) return row->variable;
    }
    return "";
}

void EventImage::MarkSeen(const std::string& fileName) {
    const std::string variable = SeenVariableOf(fileName);
    if (variable.empty()) return;
    if (auto* system = Variable::SystemVariableManager::GetInstance()) system->Ints.SetInt(variable, 1);
}

}  // namespace Parts
