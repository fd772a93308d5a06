// The movie's frame writer: it owns the movie texture's contents. The decode thread hands it
// each frame when the frame falls due; under the owner's lock it copies the frame into the
// texture's texel buffer, which the drawing thread uploads before it next draws the texture.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/gfx.h"
#include "platform/movie.h"

namespace Movie {

class MovieWriter {
public:
    // lock: the owner's lock (null: no locking). player: whose end-of-stream state the writer
    // reports. Neither is owned.
    MovieWriter(std::recursive_mutex* lock, platform::gfx::Device* device, const platform::movie::Player* player);
    virtual ~MovieWriter();

    // The movie's frame size is known: only the first call does anything. Makes the texture of
    // that size on the device; false (no texture, so no frame is ever copied) when that fails.
    bool SetMediaType(int width, int height);
    // Copies one frame into the texture (decode thread). A frame whose size is not the
    // texture's is dropped.
    void DoRenderSample(const platform::movie::FrameView& frame);
    // The movie has been played to its end.
    bool IsEndOfStreamDelivered() const;
    // From now on frames are dropped instead of waiting for the owner's lock, so that closing
    // the movie never waits on an owner that holds its lock meanwhile.
    void BeginClose() { closing = true; }

    // Made once by SetMediaType and never released here: the owner wraps it in a texture board,
    // which takes it over.
    platform::gfx::Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // bytes per row of a 24-bit frame of this width, rounded up to 4
    std::atomic<std::uint64_t> framesWritten{0};
    std::atomic<std::uint64_t> framesDropped{0};

private:
    std::atomic<bool> closing{false};
    std::recursive_mutex* lock;
    platform::gfx::Device* device;
    const platform::movie::Player* player;
};

}  // namespace Movie
