// Placeholder movies: MPEG-4 Visual video and MP2 sound in a Matroska container, written with
// encoders/movie.h. The game's player probes the content, so the file keeps the game's ".dat".
#pragma once

#include "demogen/canvas.h"

#include <functional>
#include <string>

namespace demogen {

struct MovieParams {
    int width = 320;
    int height = 180;
    int frames = 30;
    int fps = 30;
    int rate = 44100;
    int channels = 2;
};

// draw(frame, canvas) paints each frame; the sound track is MovieTrack(). Throws
// std::runtime_error. The output is bit-exact: the same params gives the same bytes.
void WriteMovie(const std::string& path, const MovieParams& params, const std::function<void(int, Canvas&)>& draw);

}  // namespace demogen
