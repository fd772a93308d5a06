// Base of the screen transitions: a screen object that covers the change of picture in one or
// two halves. The scenario screen holds the running one and deletes it once it is finished.
//
// The script starts a transition by its kind and later tells it to end; what "end" means is the
// transition's own (uncover the new picture, fade the black away, or just stop), so the command
// knows only this base. The transition classes register one maker for every kind.
#pragma once

#include <cstdint>
#include <string>

#include "parts/Object.h"

namespace Effect {

class ExchangeEffect : public Parts::Object {
public:
    enum State : std::int32_t { Running = 0, Settled = 1, SecondHalf = 2 };

    // The transitions the script names, in the order of its keyword pairs.
    enum Kind : std::int32_t {
        ScreenExchange = 0,  // the mask covers the screen, then uncovers the new picture
        FadeOut = 1,         // the picture darkens slowly, then the black fades away
        LeftFadeOut = 2,     // a wipe to black from the left, then a wipe back
        ColorFadeOut = 3,    // the picture fades to a colour; ending shows the picture at once
        ColorFadeIn = 4,     // a board of a colour fades away
        KindCount = 5,
        NoKind = -1,
    };

    // 0 running, 1 settled (the half that was started has finished), 2 second half running.
    std::int32_t state = Running;
    virtual bool IsFinished() { return false; }

    // Which transition this is; NoKind for one the script cannot name.
    virtual Kind GetKind() const { return NoKind; }
    // After Load: starts the first half (the mask transition takes its mask here; the others
    // start running from Load).
    virtual void StartFirstHalf() {}
    // The script's end keyword for this kind: the second half starts, or the transition is
    // marked finished. Returns what the script then waits for: true when it waits until the
    // transition settles (or is gone), false when it goes on at once.
    virtual bool RequestEnd() { return false; }

    // A new transition of the kind (colour: the script's argument, hexadecimal RRGGBB, for the
    // colour fades), not loaded; null while that kind is not built.
    using Maker = ExchangeEffect* (*)(const std::string& colour);
    static ExchangeEffect* Make(Kind kind, const std::string& colour);
    // Installs the maker of a kind; null takes it away. Returns the one it replaced.
    static Maker SetMaker(Kind kind, Maker maker);
};

}  // namespace Effect
