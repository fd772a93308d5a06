// The program's millisecond clock: a 32-bit count that wraps, as the multimedia timer's does.
// Differences are taken with Elapsed so that a wrap past 2^32 is harmless. Tests install a
// ManualClock and drive time by hand; nothing waits on wall-clock time in a test.
#pragma once

#include <atomic>
#include <cstdint>

namespace platform::clock {

using Millis = std::uint32_t;

class Source {
public:
    virtual ~Source() = default;
    virtual Millis Now() = 0;
};

// Milliseconds from the installed source (the steady system clock by default).
Millis Now();

// later - earlier in wrap-around arithmetic, as a signed count.
inline std::int32_t Elapsed(Millis later, Millis earlier) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(later - earlier));
}

// Installs a source; nullptr returns to the system clock. Not owned.
void SetSource(Source* source);

// Atomic: worker threads (movie decoding) read the time that the test thread sets.
class ManualClock : public Source {
public:
    explicit ManualClock(Millis start = 0) : now_(start) {}
    Millis Now() override { return now_.load(std::memory_order_acquire); }
    void Set(Millis t) { now_.store(t, std::memory_order_release); }
    void Advance(Millis ms) { now_.fetch_add(ms, std::memory_order_acq_rel); }

private:
    std::atomic<Millis> now_;
};

// Installs a manual clock for the lifetime of the object.
class ScopedManualClock : public ManualClock {
public:
    explicit ScopedManualClock(Millis start = 0) : ManualClock(start) { SetSource(this); }
    ~ScopedManualClock() override { SetSource(nullptr); }
};

}  // namespace platform::clock
