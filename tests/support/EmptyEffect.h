// An effect that does nothing and never finishes, for tests that need an effect of their own and
// override only what they watch.
#pragma once

#include "effect/QuarnEffect.h"

namespace testsupport {

class EmptyEffect : public Effect::QuarnEffect {
public:
    void Load() override {}
    void Unload() override {}
    void Update() override {}
    void Draw() override {}
    bool IsFinished() override { return false; }
};

}  // namespace testsupport
