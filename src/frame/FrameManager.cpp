#include "frame/FrameManager.h"

#include <cmath>

namespace Frame {

namespace clk = platform::clock;

namespace {

// The due time advanced by `steps` intervals, truncated to a whole millisecond. Because the due
// time is already whole, truncating the sum equals adding the truncated advance, which keeps the
// arithmetic exact across a wrap of the 32-bit counter.
clk::Millis Advance(clk::Millis last, float interval, int steps) {
    long double advance = std::trunc(static_cast<long double>(steps) * interval);
    return static_cast<clk::Millis>(last + static_cast<clk::Millis>(advance));
}

}  // namespace

void FrameManager::StartTimer(int rate) {
    // The system timer already has millisecond resolution here; nothing to raise.
    count_ = 0;
    interval_ = static_cast<float>(1000.0 / rate);
    fpsStart_ = clk::Now();
    start_ = clk::Now();
    last_ = clk::Now();
}

bool FrameManager::IsUpdateDue() {
    clk::Millis now = clk::Now();
    float elapsed = static_cast<float>(static_cast<clk::Millis>(now - last_));
    if (elapsed < interval_) return false;
    last_ = Advance(last_, interval_, elapsed >= 2.0f * interval_ ? 2 : 1);
    return true;
}

bool FrameManager::IsDrawDue() {
    clk::Millis now = clk::Now();
    float elapsed = static_cast<float>(static_cast<clk::Millis>(now - last_));
    if (elapsed < interval_) {
        ++count_;
        return true;
    }
    return false;
}

void FrameManager::CountFps() {
    clk::Millis now = clk::Now();
    if (static_cast<clk::Millis>(now - fpsStart_) >= 1000) {
        // The count is kept for diagnostics only; nothing shows it.
        lastFps_ = count_;
        fpsStart_ = now;
        count_ = 0;
    }
}

clk::Millis FrameManager::DueThreshold() const {
    double need = std::ceil(static_cast<double>(interval_));
    if (static_cast<float>(need) < interval_) need += 1.0;
    return static_cast<clk::Millis>(need);
}

clk::Millis FrameManager::MillisUntilDue() const {
    if (!(interval_ < 4294967296.0f)) return 0xFFFFFFFFu;  // never due (a rate of 0)
    clk::Millis elapsed = static_cast<clk::Millis>(clk::Now() - last_);
    const clk::Millis threshold = DueThreshold();
    return elapsed >= threshold ? 0 : threshold - elapsed;
}

void FrameManager::SkipMissedTicks() {
    if (!(interval_ < 4294967296.0f)) return;
    const clk::Millis threshold = DueThreshold();
    const clk::Millis now = clk::Now();
    // At its due time a tick has waited exactly the threshold, less than two intervals: one step.
    for (;;) {
        const auto elapsed = static_cast<clk::Millis>(now - last_);
        if (elapsed <= threshold || elapsed >= 0x80000000u) return;
        const clk::Millis next = Advance(last_, interval_, 1);
        if (next == last_) return;  // an interval under a millisecond never advances
        last_ = next;
    }
}

}  // namespace Frame
