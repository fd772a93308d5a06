/*
 * Turns one texture into a grey relief in another by weighing the difference between each texel
 * and its upper-left neighbour. BeginProcess copies the source texels and locks the target, Emboss
 * computes from that copy into the locked texels, and EndProcess drops both. The held lock itself
 * marks a run as open, so a second BeginProcess is refused until EndProcess has run. Emboss reads
 * nothing back from the target, so calling it twice in one run gives the same picture.
 */
#include "effect/ImageProcessor.h"

#include <algorithm>

namespace Effect {

cImageProcessor::~cImageProcessor() { EndProcess(nullptr, nullptr); }

int cImageProcessor::BeginProcess(platform::gfx::Texture* source, platform::gfx::Texture* target) {
    if (IsRunning() || !source || !target || source == target) return -1;
    if (source->Width() <= 0 || source->Height() <= 0 || target->Width() <= 0 || target->Height() <= 0) return -1;
    // The source is read through a copy, never through a write lock: taking it for writing would
    // mark it changed (and send it up again) though not one texel of it moves.
    sourceTexels_ = source->ReadTexels();
    sourceWidth_ = source->Width();
    sourceHeight_ = source->Height();
    sourcePitch_ = source->Pitch();
    // Emboss indexes by pitch and height without further checks, so a copy shorter than their
    // product is refused here, before the target is locked.
    if (sourceTexels_.size() < static_cast<std::size_t>(sourcePitch_) * static_cast<std::size_t>(sourceHeight_)) {
        sourceTexels_.clear();
        return -1;
    }
    targetLock_ = std::make_unique<platform::gfx::TexelLock>(*target);
    if (!targetLock_->Texels()) {
        targetLock_.reset();
        sourceTexels_.clear();
        return -1;
    }
    targetWidth_ = target->Width();
    targetHeight_ = target->Height();
    processed = 0;
    return 0;
}

int cImageProcessor::Emboss() {
    if (!targetLock_ || sourceTexels_.empty()) return -1;
    const int width = std::min(sourceWidth_, targetWidth_);
    const int height = std::min(sourceHeight_, targetHeight_);
    const std::uint8_t* in = sourceTexels_.data();
    std::uint8_t* out = targetLock_->Texels();
    const std::size_t inPitch = static_cast<std::size_t>(sourcePitch_);
    const std::size_t outPitch = static_cast<std::size_t>(targetLock_->Pitch());
    // Starting at 1 keeps the row above and the column x - 1 inside the copy.
    for (int y = 1; y < height - 1; ++y) {
        const std::uint8_t* row = in + static_cast<std::size_t>(y) * inPitch;
        const std::uint8_t* above = row - inPitch;
        std::uint8_t* target = out + static_cast<std::size_t>(y) * outPitch;
        for (int x = 1; x < width - 1; ++x) {
            const std::uint8_t* here = row + static_cast<std::size_t>(x) * 4;
            const std::uint8_t* upperLeft = above + static_cast<std::size_t>(x - 1) * 4;
            int d[3];
            // Equal neighbours give 128, 200 against 50 gives 278 and so 255, and 10 against 200
            // gives -62 and so 0.
            for (int c = 0; c < 3; ++c) d[c] = std::clamp(here[c] - upperLeft[c] + 128, 0, 255);
            // Bytes are blue, green, red.
            const int grey = static_cast<int>(0.298912 * d[2] + 0.586611 * d[1] + 0.114478 * d[0]);
            std::uint8_t* texel = target + static_cast<std::size_t>(x) * 4;
            // The three weights add up to 1.000001, so even 255 in each colour truncates to 255
            // and fits the byte.
            texel[0] = texel[1] = texel[2] = static_cast<std::uint8_t>(grey);
            texel[3] = static_cast<std::uint8_t>(here[3] >> 1);
        }
    }
    processed = 1;
    return 0;
}

int cImageProcessor::EndProcess(platform::gfx::Texture* source, platform::gfx::Texture* target) {
    (void)source;
    (void)target;
    // Resetting an empty lock does nothing, so ending without an open run is harmless.
    targetLock_.reset();
    sourceTexels_.clear();
    sourceTexels_.shrink_to_fit();
    sourceWidth_ = sourceHeight_ = sourcePitch_ = 0;
    targetWidth_ = targetHeight_ = 0;
    processed = 0;
    return 0;
}

}  // namespace Effect
