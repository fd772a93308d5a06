// The pointer over a control, frame by frame, and the edges a control reports from it. Every
// control with a hover look keeps one of three states (its own field, numbered alike):
//   0 outside, 1 over it, 2 over it with a click this frame (pressed).
// The click is confirmed on the frame after the press, whatever the pointer does then, so a press
// that ends outside still clicks; a press straight from the hover state counts as leaving it.
#pragma once

namespace Control {

struct HoverTracker {
    static constexpr int Outside = 0;
    static constexpr int Over = 1;
    static constexpr int Pressed = 2;

    struct Edges {
        bool pressed = false;   // now pressed, not before
        bool released = false;  // pressed before, not now: the click is confirmed
        bool left = false;      // over before, not now
        bool entered = false;   // over now, not before
    };

    // This frame's state from the pointer's place and this frame's click.
    static constexpr int StateOf(bool inside, bool clicked) { return !inside ? Outside : clicked ? Pressed : Over; }

    // The edges between two frames' states. Any other state before (a control not yet updated, a
    // flash that has just ended) counts as outside.
    static constexpr Edges Step(int previous, int current) {
        Edges e;
        e.pressed = previous != Pressed && current == Pressed;
        e.released = previous == Pressed && current != Pressed;
        e.left = previous == Over && current != Over;
        e.entered = previous != Over && current == Over;
        return e;
    }
};

}  // namespace Control
