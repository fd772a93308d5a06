// A fixed-rate ticker counting whole milliseconds of the program clock. The game runs two: the
// input ticker (300 a second, a poll every 3 ms) and the frame ticker (60 a second, a frame every
// 16 ms). The arithmetic is deliberately that of a truncating millisecond counter: a tick needs a
// full interval of elapsed time, but the due time advances by the truncated interval, so a frame
// ticker fires every 16 ms without drift, first 17 ms after it was started.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace Frame {

class FrameManager {
public:
    FrameManager() = default;
    virtual ~FrameManager() = default;

    // Starts (or restarts) the ticker at `rate` ticks a second from the current time.
    void StartTimer(int rate);

    // True once at least one interval has passed since the due time; the due time then advances
    // by two intervals when two or more have passed (catching up after a stall), else by one.
    bool IsUpdateDue();

    // Counts the frame when it finished within its interval. The result is informative only.
    bool IsDrawDue();

    // Closes the one-second frame-count window once it has run its course.
    void CountFps();

    // Milliseconds from now until IsUpdateDue would answer true (0 when it is due already). The
    // idle pump sleeps this long instead of spinning.
    platform::clock::Millis MillisUntilDue() const;

    // Passes over the ticks that fell due before now and were left untaken (their work was
    // known to change nothing), advancing the due time as IsUpdateDue would have when called at
    // each of their due times. A tick due exactly now is left to IsUpdateDue.
    void SkipMissedTicks();

    platform::clock::Millis GetStart() const { return start_; }
    platform::clock::Millis GetLast() const { return last_; }
    std::int32_t GetCount() const { return count_; }
    platform::clock::Millis GetFpsStart() const { return fpsStart_; }
    float GetInterval() const { return interval_; }
    // The frame count of the last completed one-second window (diagnostics only; never shown).
    std::int32_t GetLastFps() const { return lastFps_; }

private:
    // The smallest whole elapsed time that the tick test accepts.
    platform::clock::Millis DueThreshold() const;

    platform::clock::Millis start_ = 0;
    platform::clock::Millis last_ = 0;
    std::int32_t count_ = 0;
    platform::clock::Millis fpsStart_ = 0;
    float interval_ = 16.67f;
    std::int32_t lastFps_ = 0;
};

}  // namespace Frame
