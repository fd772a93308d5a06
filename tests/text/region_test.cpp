#include "platform/region.h"

#include <gtest/gtest.h>

using platform::Region;

TEST(Region, RectangleHoldsLeftAndTopEdgesButNotRightAndBottom) {
    Region r({{10, 20}, {30, 20}, {30, 40}, {10, 40}});
    struct Case { int x, y; bool inside; };
    const Case cases[] = {
        {10, 20, true},  {29, 39, true},  {20, 30, true}, {30, 30, false}, {20, 40, false},
        {9, 30, false},  {20, 19, false}, {30, 40, false}, {10, 39, true}, {29, 20, true},
    };
    for (const Case& c : cases) EXPECT_EQ(r.Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
    // Clockwise or counter-clockwise makes no difference.
    Region reversed({{10, 40}, {30, 40}, {30, 20}, {10, 20}});
    for (const Case& c : cases) EXPECT_EQ(reversed.Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST(Region, SlantedEdgesAndConcaveShapes) {
    Region triangle({{0, 0}, {100, 0}, {0, 100}});
    EXPECT_TRUE(triangle.Contains(49, 50));
    EXPECT_FALSE(triangle.Contains(50, 50));  // on the hypotenuse, a right edge
    EXPECT_FALSE(triangle.Contains(60, 60));
    // An L shape: the notch at the top right is outside.
    Region ell({{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}, {0, 20}});
    EXPECT_TRUE(ell.Contains(5, 5));
    EXPECT_FALSE(ell.Contains(15, 5));
    EXPECT_TRUE(ell.Contains(15, 15));
}

TEST(Region, AlternateFillLeavesOverlapsOut) {
    // A five-pointed star drawn in one stroke: its centre is crossed twice, so it is outside.
    Region star({{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}});
    EXPECT_FALSE(star.Contains(50, 50));
    EXPECT_TRUE(star.Contains(50, 10));  // the top point
    EXPECT_FALSE(Region({{0, 0}, {10, 10}}).Contains(5, 5));
    EXPECT_FALSE(Region().Contains(0, 0));
}

TEST(Region, NeighboursSharingAnEdgeNeverBothHoldAPoint) {
    Region left({{0, 0}, {50, 0}, {40, 100}, {0, 100}});
    Region right({{50, 0}, {100, 0}, {100, 100}, {40, 100}});
    for (int y = 0; y < 100; ++y)
        for (int x = 30; x < 60; ++x) EXPECT_NE(left.Contains(x, y), right.Contains(x, y)) << x << "," << y;
}
