/*
 * Paints every picture on one canvas, copies it into the encoder's buffer, and passes on a sound
 * track computed beforehand for the same length of time.
 */
#include "demogen/movie.h"

#include "demogen/sound.h"
#include "encoders/movie.h"

#include <algorithm>

namespace demogen {

void WriteMovie(const std::string& path, const MovieParams& params, const std::function<void(int, Canvas&)>& draw) {
    encoders::MovieLayout layout;
    layout.container = encoders::MovieLayout::Container::Matroska;
    layout.video = encoders::MovieLayout::Video::Mpeg4;
    layout.audio = encoders::MovieLayout::Audio::Mp2;
    layout.width = params.width;
    layout.height = params.height;
    layout.frames = params.frames;
    layout.fps = params.fps;
    layout.keyInterval = params.fps;  // a key frame every second, so seeking and looping stay cheap
    layout.quantiser = 6;
    layout.rate = params.rate;
    layout.channels = params.channels;
    layout.bitExact = true;  // rebuilds are identical
    // One canvas serves the whole movie, so whatever draw leaves unpainted keeps its look from the
    // frame before.
    Canvas canvas(params.width, params.height, Rgba{});
    // The cast keeps the fraction: 45 frames at 30 a second last 1.5 seconds, where whole-number
    // division would give 1.
    const double seconds = static_cast<double>(params.frames) / params.fps;
    encoders::WriteMovie(
        path, layout,
        [&](int frame, std::vector<std::uint8_t>& rgba) {
            draw(frame, canvas);
            std::copy(canvas.Pixels().begin(), canvas.Pixels().end(), rgba.begin());
        },
        MovieTrack(seconds, params.rate, params.channels));
}

}  // namespace demogen
