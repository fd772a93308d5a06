// Placeholder movies: MPEG-4 Visual video and MP2 sound in a Matroska container, written with
// FFmpeg's libraries. The game's player probes the content, so the file keeps the game's ".dat".
#pragma once

#include "demogen/canvas.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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

struct MovieInfo {
    std::string format;
    std::string videoCodec;
    int width = 0, height = 0;
    int frames = 0;  // decoded
    double fps = 0;
    std::string audioCodec;
    int rate = 0, channels = 0;
    std::int64_t audioSamples = 0;  // decoded, per channel
    std::vector<std::uint8_t> firstFrame;  // RGBA, width x height, top row first
};
// Probes and decodes the whole file as a player would; false (with why) when it cannot.
bool ReadMovie(const std::string& path, MovieInfo& info, std::string& why);

}  // namespace demogen
