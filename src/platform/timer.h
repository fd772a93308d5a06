// A periodic callback on its own thread, as the multimedia timer gives one: the callback runs
// every period milliseconds until Stop, on a fixed schedule (a late tick does not push the ones
// after it). Stop waits for a running callback to end.
//
// Tests install a ScopedManualTimers: timers started while it lives get no thread, and the test
// fires their callbacks by hand with Tick().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

class PeriodicTimer {
public:
    PeriodicTimer();
    ~PeriodicTimer();
    PeriodicTimer(const PeriodicTimer&) = delete;
    PeriodicTimer& operator=(const PeriodicTimer&) = delete;

    // False when it is already running or the period is 0.
    bool Start(std::uint32_t periodMs, std::function<void()> callback);
    // Safe to call when stopped. Must not be called from the callback itself.
    void Stop();
    bool IsRunning() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

class ScopedManualTimers {
public:
    ScopedManualTimers();
    ~ScopedManualTimers();
    ScopedManualTimers(const ScopedManualTimers&) = delete;
    ScopedManualTimers& operator=(const ScopedManualTimers&) = delete;

    // Runs the callback of every running manual timer once, on the calling thread, in the order
    // they were started.
    void Tick();
    // Tick() n times.
    void Tick(int n);
    // Number of running manual timers.
    int Running() const;
};

}  // namespace platform
