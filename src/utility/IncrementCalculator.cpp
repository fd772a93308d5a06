/*
 * Initialize folds distance and frame count into one factor, which GetValue turns into an offset
 * that equals the distance at the last frame.
 */
#include "utility/IncrementCalculator.h"

#include <cmath>

namespace Utility {

void IncrementCalculator::Initialize(int type, float distance, int frames) {
    negative_ = distance < 0 ? 1 : 0;
    magnitude_ = std::fabs(distance);
    frames_ = frames < 1 ? 1 : frames;
    type_ = type;
    float f = static_cast<float>(frames_);
    if (type_ == Accelerate) {
        // With distance 100 over 10 frames k is 1, so step 5 gives 25 and step 10 gives 100.
        k_ = magnitude_ / (f * f);
    } else {
        // A zero distance would make k infinite; the curve then stays at 0.
        k_ = magnitude_ > 0.0f ? f / (magnitude_ * magnitude_) : 0.0f;
    }
}

float IncrementCalculator::GetValue(int step) const {
    if (step <= 0) return 0.0f;
    float s = static_cast<float>(step);
    float v;
    if (type_ == Accelerate) {
        // The curve uses the magnitude only, as squaring would lose the sign; it is restored on
        // return.
        v = k_ * s * s;
    } else {
        v = k_ > 0.0f ? std::sqrt(s / k_) : 0.0f;
    }
    return negative_ ? -v : v;
}

}  // namespace Utility
