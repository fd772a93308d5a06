// Polygon regions for irregular hit areas: a closed polygon in screen pixels, filled with the
// alternate (even-odd) rule. A point on a left or top edge is inside, a point on a right or
// bottom edge is outside, so a rectangle's region holds exactly the pixels [left, right) x
// [top, bottom) and two polygons sharing an edge never both hold a point on it.
#pragma once

#include <vector>

#include "platform/geometry.h"

namespace platform {

class Region {
public:
    Region() = default;
    explicit Region(std::vector<Point> polygon) : polygon_(std::move(polygon)) {}

    // True when the pixel at (x, y) lies in the polygon. Fewer than three corners hold nothing.
    bool Contains(int x, int y) const;

    const std::vector<Point>& Polygon() const { return polygon_; }

private:
    std::vector<Point> polygon_;
};

}  // namespace platform
