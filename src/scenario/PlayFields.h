// What the text boxes and the screens share with the scenario conductor: the play mode, the
// number of the running state and the wait clock. The conductor is one of these; the text boxes
// hold a pointer to it under this name, so they need nothing else of the script engine. The
// fields are read and written through the calls below: a wait starts and ends as one step.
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

    // The play mode (PlayMode).
    std::int32_t GetMode() const { return mode; }
    void SetMode(std::int32_t value) { mode = value; }
    // The number of the running state (StateId). Named apart from the conductor's GetState,
    // which gives the state object of a number.
    std::int32_t GetStateId() const { return state; }
    void SetStateId(std::int32_t value) { state = value; }
    // When the current wait began (program clock, ms); 0 = none. The value stands alone (nothing
    // else is handed over with it), so relaxed order is enough on either thread.
    platform::clock::Millis GetWaitStart() const { return waitStart.load(std::memory_order_relaxed); }
    void SetWaitStart(platform::clock::Millis start) { waitStart.store(start, std::memory_order_relaxed); }
    // The wait command's time in ms; 0 = none.
    platform::clock::Millis GetWaitDuration() const { return waitDuration; }
    // A wait begins now: its time (0: none) and its start.
    void StartWait(platform::clock::Millis duration) {
        waitDuration = duration;
        SetWaitStart(platform::clock::Now());
    }
    // The wait is over: no time, no start.
    void EndWait() {
        waitDuration = 0;
        SetWaitStart(0);
    }
    // 1: the next page begins; the playing state clears the text box before it runs elements.
    std::int32_t GetPagePending() const { return pagePending; }
    void SetPagePending(std::int32_t value) { pagePending = value; }
    // 1 between "selectitem" and "/selectitem".
    std::int32_t GetItemBlock() const { return itemBlock; }
    void SetItemBlock(std::int32_t value) { itemBlock = value; }
    // Outcome of the last condition.
    std::int32_t GetIfResult() const { return ifResult; }
    void SetIfResult(std::int32_t value) { ifResult = value; }

private:
    std::int32_t mode = ModeNormal;
    std::int32_t state = StateStopped;
    // Written by the wait and page-break commands on the main thread and by a text box when its
    // voice ends, on the sound timer thread: hence atomic.
    std::atomic<platform::clock::Millis> waitStart{0};
    platform::clock::Millis waitDuration = 0;
    std::int32_t pagePending = 0;
    std::int32_t itemBlock = 0;
    std::int32_t ifResult = 0;
};

}  // namespace Scenario
