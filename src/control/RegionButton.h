// A button whose hit area is a polygon (alternate fill) in screen coordinates instead of its
// rectangle; its position, size and offset still place its images.
#pragma once

#include <memory>
#include <vector>

#include "control/Button.h"
#include "platform/region.h"

namespace Control {

class RegionButton : public Button {
public:
    RegionButton() = default;
    ~RegionButton() override = default;

    // Attaches the polygon (replacing any earlier one).
    void SetRegion(std::vector<platform::Point> polygon);
    // In the region; false without one.
    bool HitTest(const Point& point) const override;

private:
    std::unique_ptr<platform::Region> region;
};

}  // namespace Control
