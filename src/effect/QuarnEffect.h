// Base of every visual effect: a screen object that can tell when it has finished and on which
// layer it stands. Effects of kind 0 stand on a layer of the scenario screen and are updated and
// drawn there; effects of kind 1 are updated and drawn by the effect manager, which owns every
// effect even while it stands on a layer.
#pragma once

#include <cstdint>
#include <string>

#include "parts/Object.h"

namespace Effect {

class QuarnEffect : public Parts::Object {
public:
    virtual bool IsFinished() { return false; }
    virtual int GetLayer() { return 16; }
    bool IsEffect() const override { return true; }

    std::int32_t kind = 0;
    std::string position;
    std::string argument;
};

}  // namespace Effect
