/*
 * Copies decoded frames into a texture that another thread draws. SetMediaType makes the texture
 * once, then DoRenderSample runs for each frame, taking the owner's lock when there is one. A
 * frame that does not fit, or that still waits for the lock once closing is set, is counted as
 * dropped.
 */
#include "movie/MovieWriter.h"

#include <cstring>
#include <thread>

namespace Movie {

MovieWriter::MovieWriter(std::recursive_mutex* lock_, platform::gfx::Device* device_,
                         const platform::movie::Player* player_)
    : lock(lock_), device(device_), player(player_) {}

MovieWriter::~MovieWriter() = default;

bool MovieWriter::SetMediaType(int w, int h) {
    if (texture) return true;
    if (width != 0) return false;  // tried once already
    width = w;
    height = h;
    // Rounds up to a multiple of 4: a width of 5 gives 15 bytes, stored as 16.
    stride = (w * 3 + 3) & ~3;
    if (!device || w <= 0 || h <= 0) return false;
    texture = device->CreateTexture(w, h).release();
    return texture != nullptr;
}

void MovieWriter::DoRenderSample(const platform::movie::FrameView& frame) {
    std::unique_lock<std::recursive_mutex> guard;
    if (lock) {
        // Polls instead of blocking, so that a waiting frame can notice closing.
        guard = std::unique_lock<std::recursive_mutex>(*lock, std::try_to_lock);
        while (!guard.owns_lock()) {
            if (closing) {
                ++framesDropped;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            guard.try_lock();
        }
    }
    if (!texture || !frame.bgra || frame.width != texture->Width() || frame.height != texture->Height() ||
        frame.stride < frame.width * 4) {
        ++framesDropped;
        return;
    }
    platform::gfx::TexelLock held(*texture);
    if (!held.Texels()) {
        ++framesDropped;
        return;
    }
    const std::size_t row = static_cast<std::size_t>(frame.width) * 4;
    for (int y = 0; y < frame.height; ++y) {
        // Rows are copied one by one because the texture's pitch and the frame's stride may
        // differ.
        std::uint8_t* dst = held.Texels() + static_cast<std::size_t>(y) * held.Pitch();
        std::memcpy(dst, frame.bgra + static_cast<std::size_t>(y) * frame.stride, row);
        for (std::size_t a = 3; a < row; a += 4) dst[a] = 255;  // movie pictures are opaque
    }
    ++framesWritten;
}

bool MovieWriter::IsEndOfStreamDelivered() const { return player && player->EndOfStream(); }

}  // namespace Movie
