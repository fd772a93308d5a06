/*
 * Tests points against an owned polygon, so nothing hits the button until SetRegion has supplied
 * one.
 */
#include "control/RegionButton.h"

namespace Control {

void RegionButton::SetRegion(std::vector<platform::Point> polygon) {
    region = std::make_unique<platform::Region>(std::move(polygon));
}

bool RegionButton::HitTest(const Point& point) const { return region && region->Contains(point.x, point.y); }

}  // namespace Control
