#include "platform/region.h"

#include <cstdint>

namespace platform {

bool Region::Contains(int x, int y) const {
    const std::size_t n = polygon_.size();
    if (n < 3) return false;
    // Count the edges crossed by the ray from (x, y) to the right. An edge counts when it spans
    // y half-open (its lower end included, its upper end excluded) and crosses the ray strictly
    // right of x; this puts left and top edges inside and right and bottom edges outside.
    // The crossing is compared exactly in integers.
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Point& a = polygon_[i];
        const Point& b = polygon_[j];
        if ((a.y > y) == (b.y > y)) continue;
        // x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y), multiplied out by (b.y - a.y).
        std::int64_t dy = std::int64_t(b.y) - a.y;
        std::int64_t lhs = (std::int64_t(x) - a.x) * dy;
        std::int64_t rhs = (std::int64_t(y) - a.y) * (std::int64_t(b.x) - a.x);
        if (dy > 0 ? lhs < rhs : lhs > rhs) inside = !inside;
    }
    return inside;
}

}  // namespace platform
