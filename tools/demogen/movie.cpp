#include "demogen/movie.h"

#include "demogen/sound.h"
#include "encoders/movie.h"

#include <algorithm>

namespace demogen {

void WriteMovie(const std::string& path, const MovieParams& params, const std::function<void(int, Canvas&)>& draw) {
    encoders::MovieSpec spec;
    spec.container = encoders::MovieSpec::Container::Matroska;
    spec.video = encoders::MovieSpec::Video::Mpeg4;
    spec.audio = encoders::MovieSpec::Audio::Mp2;
    spec.width = params.width;
    spec.height = params.height;
    spec.frames = params.frames;
    spec.fps = params.fps;
    spec.keyInterval = params.fps;  // a key frame every second, so seeking and looping stay cheap
    spec.quantiser = 6;
    spec.rate = params.rate;
    spec.channels = params.channels;
    spec.bitExact = true;  // rebuilds are identical
    Canvas canvas(params.width, params.height, Rgba{});
    const double seconds = static_cast<double>(params.frames) / params.fps;
    encoders::WriteMovie(
        path, spec,
        [&](int frame, std::vector<std::uint8_t>& rgba) {
            draw(frame, canvas);
            std::copy(canvas.Pixels().begin(), canvas.Pixels().end(), rgba.begin());
        },
        MovieTrack(seconds, params.rate, params.channels));
}

}  // namespace demogen
