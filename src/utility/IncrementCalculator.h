// Offset of an eased movement after n frames: accelerating (quadratic) or decelerating (square
// root). Movers embed one and add the offset to a resting position every frame.
#pragma once

namespace Utility {

class IncrementCalculator {
public:
    enum Type { Accelerate = 1, Decelerate = 2 };

    virtual ~IncrementCalculator() = default;

    void Initialize(int type, float distance, int frames);
    // The offset after step frames; 0 for step <= 0. Steps past the frame count are not clamped.
    float GetValue(int step) const;

private:
    int type_ = Accelerate;
    int negative_ = 0;
    float magnitude_ = 0.0f;
    int frames_ = 1;
    float k_ = 0.0f;
};

}  // namespace Utility
