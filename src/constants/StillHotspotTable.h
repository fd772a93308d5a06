// The twenty full-screen character stills the player can touch: each still's image name and its
// hotspots, the rectangles of the 1024 x 576 picture that play a voice line when clicked.
//
// The image name is three things at once: the picture "Event\" + name + ".png" of the texture
// folder, the system int that remembers whether the story has shown the still (0 never, 1 shown
// in the story, 2 opened in the gallery's viewer), and the key by which the script's eventgraphic
// command names it. The event still screen, the gallery's viewer, the eventgraphic command and
// the system variables' registration all read this one table.
#pragma once

#include <string>

#include "platform/geometry.h"

namespace Constants {

struct StillHotspot {
    int x;
    int y;
    int width;
    int height;
    // The voice of the voice channel ("Voice\" + id + ".ogg"); null ends the still's hotspots.
    const char* voice;

    // [x, x + width) x [y, y + height).
    bool Contains(int px, int py) const { return platform::Rect{x, y, x + width, y + height}.Contains(px, py); }
};

struct StillRow {
    static constexpr int kSlots = 12;

    const char* image;
    StillHotspot hotspots[kSlots];

    // The hotspots in use: the slots before the first one without a voice.
    int HotspotCount() const;
    // The first hotspot, in table order, that holds the point; null when none does.
    const StillHotspot* HotspotAt(int px, int py) const;
};

class StillHotspotTable {
public:
    static constexpr int kCount = 20;

    // The row of an index; null outside 0..19.
    static const StillRow* Row(int index);
    // The index of the row whose image name is exactly the name (byte for byte); -1 when none.
    static int IndexOf(const std::string& image);
    // The row of that image name; null when none.
    static const StillRow* Find(const std::string& image);
};

}  // namespace Constants
