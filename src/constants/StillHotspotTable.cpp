/*
 * Holds the fixed table of touchable stills and answers lookups in it by index, image name or
 * point. A name goes through IndexOf to a row, and a point is then tested against that row's
 * hotspots. The results are pointers into constant static data, so callers never free them and
 * they stay valid for the whole run.
 */
#include "constants/StillHotspotTable.h"

namespace Constants {

namespace {

// Slots after a still's last hotspot stay zero, with no voice.
constexpr StillRow kRows[StillHotspotTable::kCount] = {
    {"pro02", {{650, 200, 100, 100, "ZAL_CG_0010"}, {200, 100, 200, 200, "ZAL_CG_0020"}}},
    {"pro02b", {{150, 370, 400, 200, "ZAL_BG_0030"}, {420, 150, 350, 200, "ZAL_SYS_0021"}}},
    {"pro03",
     {{80, 250, 300, 200, "VKO_CG_0010"},
      {550, 120, 100, 200, "VKO_CG_0020"},
      {20, 20, 150, 150, "VKO_BG_0030"},
      {800, 320, 150, 150, "VKO_SYS_0021"}}},
    {"pro04", {{270, 180, 200, 250, "MRN_BG_0030"}}},
    {"pro04b", {{320, 180, 400, 300, "MRN_SYS_0021"}}},
    {"pro04c", {{440, 400, 400, 150, "MRN_CG_0010"}, {710, 180, 150, 130, "MRN_CG_0020"}}},
    {"pro05", {{780, 400, 100, 100, "KES_CG_0010"}, {400, 100, 250, 280, "KES_BG_0030"}}},
    {"pro05b", {{620, 260, 150, 150, "KES_SYS_0021"}, {400, 100, 250, 280, "KES_CG_0020"}}},
    {"pro06", {{590, 130, 220, 220, "FAR_CG_0010"}}},
    {"pro06b", {{480, 160, 180, 180, "FAR_BG_0030"}}},
    {"pro06c", {{480, 160, 180, 180, "FAR_SYS_0021"}, {20, 100, 380, 140, "FAR_CG_0020"}}},
    {"pro07", {{500, 80, 150, 180, "DUR_CG_0020"}, {100, 240, 300, 300, "DUR_BG_0030"}}},
    {"pro07b", {{480, 450, 160, 100, "DUR_SYS_0021"}, {120, 50, 120, 130, "DUR_CG_0010"}}},
    {"pro08", {{100, 380, 520, 180, "RUP_CG_0020"}, {340, 50, 200, 180, "RUP_BG_0030"}}},
    {"pro08b", {{100, 380, 520, 180, "RUP_CG_0010"}, {340, 50, 200, 180, "RUP_SYS_0021"}}},
    {"pro09", {{660, 150, 180, 220, "ORG_SYS_0021"}, {200, 100, 300, 320, "ORG_BG_0030"}}},
    {"pro09b", {{380, 260, 100, 180, "ORG_CG_0020"}, {280, 40, 220, 100, "ORG_CG_0010"}}},
    {"pro10", {{400, 20, 220, 180, "BNA_BG_0030"}, {400, 300, 220, 180, "BNA_SYS_0021"}}},
    {"pro10b", {{840, 20, 120, 240, "BNA_CG_0010"}, {400, 20, 220, 180, "BNA_CG_0020"}}},
    {"pro11",
     {{0, 200, 100, 80, "ZAL_CG_0030"},
      {180, 280, 70, 100, "VKO_CG_0030"},
      {30, 410, 70, 80, "MRN_CG_0030"},
      {510, 180, 70, 80, "KES_CG_0030"},
      {280, 360, 70, 80, "FAR_CG_0030"},
      {760, 200, 80, 70, "DUR_CG_0030"},
      {670, 240, 80, 60, "RUP_CG_0030"},
      {740, 330, 80, 90, "ORG_CG_0030"},
      {940, 150, 60, 70, "BNA_CG_0030"}}},
};

}  // namespace

// A row may fill all kSlots slots and then has no null voice to stop at, so the bound is tested
// before the slot is read. "pro02" gives 2 and "pro11" gives 9.
int StillRow::HotspotCount() const {
    int count = 0;
    while (count < kSlots && hotspots[count].voice != nullptr) ++count;
    return count;
}

// Where rectangles overlap, the earlier one wins, so the order within a row matters. In "pro02"
// the point (250, 150) misses the first rectangle, which starts at x 650, and falls in the second,
// x 200 to 399 and y 100 to 299, giving "ZAL_CG_0020".
const StillHotspot* StillRow::HotspotAt(int px, int py) const {
    const int count = HotspotCount();
    for (int i = 0; i < count; ++i)
        if (hotspots[i].Contains(px, py)) return &hotspots[i];
    return nullptr;
}

const StillRow* StillHotspotTable::Row(int index) {
    return index >= 0 && index < kCount ? &kRows[index] : nullptr;
}

int StillHotspotTable::IndexOf(const std::string& image) {
    // Each of the kCount rows needs an image name: a row left out of the table would still compile
    // but hold a null name, and comparing a std::string with null is undefined.
    for (int i = 0; i < kCount; ++i)
        if (image == kRows[i].image) return i;
    return -1;
}

// An unknown name becomes index -1, which Row turns into null; "pro03" becomes index 2.
const StillRow* StillHotspotTable::Find(const std::string& image) { return Row(IndexOf(image)); }

}  // namespace Constants
