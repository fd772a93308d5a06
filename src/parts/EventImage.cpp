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

// Event pictures and the gallery flag each of them unlocks; ended by a row of empty names.
const EventGraphicRow kEventGraphics[] = {
    {"pro02_1.png", "イベグラ１"}, {"pro02_2.png", "イベグラ１"}, {"pro03.png", "イベグラ２"},
    {"pro04_1.png", "イベグラ３"}, {"pro04_2.png", "イベグラ３"}, {"pro04_3.png", "イベグラ３"},
    {"pro05_1.png", "イベグラ４"}, {"pro05_2.png", "イベグラ４"}, {"pro06_1.png", "イベグラ５"},
    {"pro06_2.png", "イベグラ５"}, {"pro06_3.png", "イベグラ５"}, {"pro07_1.png", "イベグラ６"},
    {"pro07_2.png", "イベグラ６"}, {"pro08_1.png", "イベグラ７"}, {"pro08_2.png", "イベグラ７"},
    {"pro09_1.png", "イベグラ８"}, {"pro09_2.png", "イベグラ８"}, {"pro10_1.png", "イベグラ９"},
    {"pro10_2.png", "イベグラ９"}, {"pro11.png", "イベグラ１０"},  {"", ""},
};

constexpr int kStep = 16;

}  // namespace

EventImage::~EventImage() { BoardOps::Destroy(board); }

void EventImage::Unload() { BoardOps::Destroy(board); }

std::uint8_t EventImage::GetAlpha() const { return BoardOps::Alpha(board); }

void EventImage::SetAlpha(std::uint8_t alpha) { BoardOps::SetAlpha(board, alpha); }

void EventImage::Update() {
    if (board == nullptr) return;
    const int a = GetAlpha();
    if (state == FadingIn) {
        const int next = a > 255 - kStep - 1 ? 255 : a + kStep;
        SetAlpha(static_cast<std::uint8_t>(next));
        if (next == 255) state = Shown;
    } else if (state == FadingOut) {
        const int next = a <= kStep ? 0 : a - kStep;
        SetAlpha(static_cast<std::uint8_t>(next));
        if (next == 0) {
            state = Shown;
            ObjectManager::DeferDeleteFromUpdate(this);
        }
    }
}

void EventImage::Draw() {
    if (board == nullptr) return;
    BoardOps::DrawAt(board, 0, 0, nullptr);
}

std::string EventImage::SeenVariableOf(const std::string& fileName) {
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
