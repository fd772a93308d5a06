/*
 * Turns the pointer's height into a whole step and the step back into a place for the thumb.
 * Update runs a small state machine: in Idle the pointer must be on the track or thumb, while in
 * Dragging only its height counts until the button is released. Both paths set the value through
 * SetValueFromY, and PlaceThumb then follows it. Top and bottom are screen coordinates kept apart
 * from the control's own position.
 */
#include "control/ScrollBar.h"

#include <algorithm>

#include "control/ControlInput.h"
#include "parts/BoardOps.h"
#include "parts/Boards.h"

namespace Control {

ScrollBar::~ScrollBar() { ScrollBar::Unload(); }

void ScrollBar::Load() { state = Idle; }

void ScrollBar::Unload() {
    if (state == Unloaded) return;
    thumb.reset();
    track.reset();
    state = Unloaded;
}

double ScrollBar::Pitch() const { return static_cast<double>(bottom - top) / (steps == 0 ? 1 : steps); }

void ScrollBar::SetValueFromY(int pointerY) {
    const int largest = std::max(steps, 0);
    if (pointerY < top) {
        value = 0;
        NotifyListeners(ValueChanged);
        return;
    }
    if (pointerY > bottom) {
        value = largest;
        NotifyListeners(ValueChanged);
        return;
    }
    // The added 0.5 rounds to the nearest step. With top 100, bottom 300 and 8 steps the pitch is
    // 25: y 160 gives 2.9, so step 2, and y 163 gives 3.02, so step 3.
    const double pitch = Pitch();
    // A track of no height has only the value 0; the value never leaves 0..steps.
    int next = pitch > 0.0 ? static_cast<int>((pointerY - top) / pitch + 0.5) : 0;
    next = std::clamp(next, 0, largest);
    if (next == value) return;
    value = next;
    NotifyListeners(ValueChanged);
}

void ScrollBar::Update() {
    if (!active) return;
    UpdateHover();
    namespace input = ControlInput;
    const bool held = input::IsLeftHeld();
    ControlInput::MouseState mouse = input::GetMouseState();
    const Point at = GetPosition();

    if (state == Idle) {
        // The pressable area takes its width from the track's board; the control's own width and
        // height only feed the hover flag.
        const int trackWidth = Boards::Width(track.get());
        const bool inTrack = platform::Rect{at.x, top, at.x + trackWidth, bottom}.Contains(mouse.x, mouse.y);
        if (inTrack) {
            input::SetCursorType(ControlInput::CursorHand);
            if (held) SetValueFromY(mouse.y);
        } else {
            input::SetCursorType(ControlInput::CursorArrow);
        }
        if (thumb) {
            // The thumb still stands where the last PlaceThumb put it, even if the press above has
            // just changed the value.
            const int tx = Boards::X(thumb.get()), ty = Boards::Y(thumb.get());
            const bool onThumb = platform::Rect{tx, ty, tx + thumbWidth, ty + thumbHeight}.Contains(mouse.x, mouse.y);
            if (onThumb && held) state = Dragging;
        }
    } else if (state == Dragging) {
        if (held) {
            input::SetCursorType(ControlInput::CursorHand);
            SetValueFromY(mouse.y);
        } else {
            input::SetCursorType(ControlInput::CursorArrow);
            state = Idle;
        }
    }
    PlaceThumb();
}

void ScrollBar::PlaceThumb() {
    if (!thumb) return;
    const Point at = GetPosition();
    const int tx = at.x + Boards::Width(track.get()) / 2 - Boards::Width(thumb.get()) / 2;
    // Half the thumb's height is taken off so that its centre, not its top edge, marks the step:
    // with top 100 and pitch 25, value 2 centres it at 150.
    const int ty = top + static_cast<int>(Pitch() * value) - Boards::Height(thumb.get()) / 2;
    Parts::BoardOps::SetPosition(thumb.get(), tx, ty);
}

void ScrollBar::Draw() {
    if (!track || !thumb || !active) return;
    const Point at = GetPosition();
    Parts::BoardOps::SetPosition(track.get(), at.x, at.y);
    Parts::BoardOps::DrawPlain(track.get());
    Parts::BoardOps::DrawPlain(thumb.get());
}

}  // namespace Control
