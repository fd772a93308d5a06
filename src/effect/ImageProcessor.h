// Turns a picture into an embossed grey relief in a second texture: the backlog screen's
// background is the scenario screen's last picture passed through it.
//
// A run is three calls on a processor that lives on the caller's stack:
//     BeginProcess(source, target)   reads the source and takes the target's texels for writing
//     Emboss()                       writes the relief
//     EndProcess(source, target)     gives the target back (its new texels go up when next drawn)
// The source is only read: its texels and content version stay as they were. The relief covers
// the part both textures reach (the smaller width and the smaller height), so textures of
// different sizes never read or write outside either one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx.h"

namespace Effect {

class cImageProcessor {
public:
    cImageProcessor() = default;
    cImageProcessor(const cImageProcessor&) = delete;
    cImageProcessor& operator=(const cImageProcessor&) = delete;
    // A run still open is ended (the target is given back).
    virtual ~cImageProcessor();

    // 0 when both textures are there and non-empty and no run is open: the source is read, the
    // target held for writing, the processed flag cleared. Otherwise -1 and nothing is held.
    int BeginProcess(platform::gfx::Texture* source, platform::gfx::Texture* target);
    // -1 without an open run. Otherwise, for every texel (x, y) one inside the border of the
    // common area: each colour byte d = source(x, y) - source(x - 1, y - 1) + 128 clamped to
    // 0..255, grey = trunc(0.298912 red + 0.586611 green + 0.114478 blue) of those, and the target
    // gets grey in blue, green and red and half the source's alpha. The border rows and columns
    // keep what the target held; an area under 3 x 3 writes nothing. Sets the processed flag and
    // returns 0.
    int Emboss();
    // Gives the target back and forgets the source; the processed flag is cleared. 0.
    int EndProcess(platform::gfx::Texture* source, platform::gfx::Texture* target);

    bool IsRunning() const { return targetLock_ != nullptr; }

    std::int32_t processed = 0;

private:
    std::vector<std::uint8_t> sourceTexels_;
    int sourceWidth_ = 0;
    int sourceHeight_ = 0;
    int sourcePitch_ = 0;
    int targetWidth_ = 0;
    int targetHeight_ = 0;
    std::unique_ptr<platform::gfx::TexelLock> targetLock_;
};

}  // namespace Effect
