// Base of the screen transitions: a screen object that covers the change of picture in one or
// two halves.
#pragma once

#include <cstdint>

#include "parts/Object.h"

namespace Effect {

class ExchangeEffect : public Parts::Object {
public:
    enum State : std::int32_t { Running = 0, Settled = 1, SecondHalf = 2 };

    // 0 running, 1 settled (the half that was started has finished), 2 second half running.
    std::int32_t state = Running;
    virtual bool IsFinished() { return false; }
};

}  // namespace Effect
