// Base of the screen transitions: a screen object that the scenario screen holds (one at a time)
// and deletes once it reports that it is finished. A transition covers the picture in a first
// half and, where it has one, uncovers the new picture in a second half that the script asks for.
#pragma once

#include <cstdint>

#include "parts/Object.h"

namespace Effect {

class ExchangeEffect : public Parts::Object {
public:
    enum State : std::int32_t {
        Running = 0,
        // The half that was started has finished.
        Settled = 1,
        // The second half is running (transitions that have one).
        SecondHalf = 2,
    };

    // True when the holder may delete the transition.
    virtual bool IsFinished() { return false; }

    std::int32_t state = Running;
};

}  // namespace Effect
