// The program's one pseudo-random generator: numbers 0..32767 from a linear congruential sequence,
// so a run is repeatable from its seed. Blinking and every other random choice of the screens draw
// from it; tests seed it to fix the sequence.
#pragma once

#include <cstdint>

namespace Utility {

class Random {
public:
    static constexpr int Max = 32767;

    // Next number of the shared sequence, 0..32767.
    static int Next();
    static void Seed(std::uint32_t seed);
};

}  // namespace Utility
