/*
 * Runs callbacks periodically, either from one worker thread per started timer or, while g_manual
 * is set, by hand from Tick. Start picks the mode and Stop undoes whichever was picked. The worker
 * shares ownership of the State with its timer, and the State's lock guards the fields both sides
 * use. Code that needs both locks takes g_manualLock first, then the State's, so the two cannot
 * deadlock. Callbacks run with neither lock held.
 */
#include "platform/timer.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

struct PeriodicTimer::State {
    std::mutex lock;
    std::condition_variable wake;
    std::function<void()> callback;
    std::uint32_t period = 0;
    bool running = false;
    bool stopping = false;
    bool manual = false;
    std::thread thread;
};

namespace {

std::mutex g_manualLock;
ScopedManualTimers* g_manual = nullptr;
std::vector<std::shared_ptr<PeriodicTimer::State>> g_manualTimers;

void Run(const std::shared_ptr<PeriodicTimer::State>& s) {
    auto due = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> lk(s->lock);
    for (;;) {
        due += std::chrono::milliseconds(s->period);
        // Returns the predicate's value: true ends the thread, false means the due time came.
        // Spurious wake-ups keep waiting.
        if (s->wake.wait_until(lk, due, [&] { return s->stopping; })) return;
        // When the callback overran by more than a period, skip the ticks it missed.
        auto now = std::chrono::steady_clock::now();
        // With period 10 and a tick due at 110: at 117 due stays 110 and the next tick is at 120;
        // at 125 due becomes 125 and the next is at 135.
        if (now - due > std::chrono::milliseconds(s->period)) due = now;
        lk.unlock();
        s->callback();
        lk.lock();
        if (s->stopping) return;
    }
}

}  // namespace

PeriodicTimer::PeriodicTimer() : state_(std::make_shared<State>()) {}

PeriodicTimer::~PeriodicTimer() { Stop(); }

bool PeriodicTimer::Start(std::uint32_t periodMs, std::function<void()> callback) {
    if (periodMs == 0 || !callback) return false;
    std::lock_guard<std::mutex> mg(g_manualLock);
    std::lock_guard<std::mutex> g(state_->lock);
    if (state_->running) return false;
    state_->callback = std::move(callback);
    state_->period = periodMs;
    state_->running = true;
    state_->stopping = false;
    state_->manual = g_manual != nullptr;
    if (state_->manual) {
        g_manualTimers.push_back(state_);
    } else {
        auto s = state_;
        state_->thread = std::thread([s] { Run(s); });
    }
    return true;
}

void PeriodicTimer::Stop() {
    std::thread worker;
    {
        std::lock_guard<std::mutex> mg(g_manualLock);
        std::lock_guard<std::mutex> g(state_->lock);
        if (!state_->running) return;
        state_->running = false;
        state_->stopping = true;
        if (state_->manual) {
            g_manualTimers.erase(std::remove(g_manualTimers.begin(), g_manualTimers.end(), state_),
                                 g_manualTimers.end());
        }
        // Moved out so that the join happens without locks: Run must retake the State's lock after
        // a callback before it can end. A manual timer leaves this thread not joinable.
        worker = std::move(state_->thread);
    }
    state_->wake.notify_all();
    if (worker.joinable()) worker.join();
}

bool PeriodicTimer::IsRunning() const {
    std::lock_guard<std::mutex> g(state_->lock);
    return state_->running;
}

ScopedManualTimers::ScopedManualTimers() {
    std::lock_guard<std::mutex> g(g_manualLock);
    g_manual = this;
}

ScopedManualTimers::~ScopedManualTimers() {
    std::lock_guard<std::mutex> g(g_manualLock);
    if (g_manual == this) g_manual = nullptr;
    // Timers still running stay registered as manual: they simply never fire again.
    for (auto& s : g_manualTimers) {
        std::lock_guard<std::mutex> sg(s->lock);
        // A later Stop on such a timer then returns early, and Start can be used again.
        s->running = false;
    }
    g_manualTimers.clear();
}

void ScopedManualTimers::Tick() {
    std::vector<std::shared_ptr<PeriodicTimer::State>> timers;
    {
        std::lock_guard<std::mutex> g(g_manualLock);
        // Iterating over a copy lets callbacks start or stop other timers; one started during this
        // pass first fires at the next Tick.
        timers = g_manualTimers;
    }
    for (auto& s : timers) {
        std::function<void()> cb;
        {
            std::lock_guard<std::mutex> g(s->lock);
            // An earlier callback in this pass may have stopped it.
            if (!s->running) continue;
            cb = s->callback;
        }
        cb();
    }
}

void ScopedManualTimers::Tick(int n) {
    for (int i = 0; i < n; ++i) Tick();
}

int ScopedManualTimers::Running() const {
    std::lock_guard<std::mutex> g(g_manualLock);
    return static_cast<int>(g_manualTimers.size());
}

}  // namespace platform
