// The pixels that tell a hit rectangle's edges: for [left, right) x [top, bottom), the pixel just
// inside and just outside each edge, at the middle of the other axis. A rectangle one pixel too
// wide, too narrow or shifted answers one of them wrongly.
#pragma once

#include <vector>

namespace testsupport {

struct EdgeProbe {
    int x, y;
    bool inside;
};

inline std::vector<EdgeProbe> EdgeProbes(int left, int top, int right, int bottom) {
    const int midX = (left + right) / 2, midY = (top + bottom) / 2;
    return {
        {left, midY, true},  {left - 1, midY, false}, {right - 1, midY, true},  {right, midY, false},
        {midX, top, true},   {midX, top - 1, false},  {midX, bottom - 1, true}, {midX, bottom, false},
    };
}

}  // namespace testsupport
