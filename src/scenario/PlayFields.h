// What the text boxes and the screens share with the scenario conductor: the play mode, the
// number of the running state and the wait clock. The conductor is one of these; the text boxes
// hold a pointer to it under this name, so they need nothing else of the script engine.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/clock.h"

namespace Scenario {

// Play modes.
enum PlayMode : std::int32_t {
    ModeNormal = 0,
    ModeAuto = 1,
    ModeSkipRead = 2,
    ModeSkipAll = 3,
    ModeJump = 4,
    ModeJumpPending = 5,
};

// Conductor state numbers; also the results of the commands (1: go on with the next element).
enum StateId : std::int32_t {
    StateStopped = 0,
    StatePlaying = 1,
    StateKeyWait = 2,
    StateTimeWait = 3,
    StateSelect = 4,
    StateTextWait = 5,
    StateTextBoxWait = 6,
    StateEffectWait = 7,
    StateSceneWait = 8,
    StateClick = 9,
};

class PlayFields {
public:
    virtual ~PlayFields() = default;

    std::int32_t mode = ModeNormal;
    std::int32_t state = StateStopped;
    // When the current wait began (program clock, ms); 0 = none. Written by the wait and
    // page-break commands on the main thread and by a text box when its voice ends, on the sound
    // timer thread: hence atomic.
    std::atomic<platform::clock::Millis> waitStart{0};
    // The wait command's time in ms; 0 = none.
    platform::clock::Millis waitDuration = 0;
    // 1: the next page begins; the playing state clears the text box before it runs elements.
    std::int32_t pagePending = 0;
    // 1 between "selectitem" and "/selectitem".
    std::int32_t itemBlock = 0;
    // Outcome of the last condition.
    std::int32_t ifResult = 0;
};

}  // namespace Scenario
