// Movie files written with FFmpeg's libraries, for the demo generator's placeholder movies and
// the movie tests' fixtures, and a reader that decodes one as a player would, to check it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace encoders {

struct MovieLayout {
    enum class Container { Matroska, MpegProgram, Avi };
    enum class Video { Mpeg1, Mpeg4 };
    enum class Audio { None, Mp2, Pcm16 };

    Container container = Container::Matroska;
    Video video = Video::Mpeg4;
    Audio audio = Audio::Mp2;
    int width = 64;
    int height = 48;
    int frames = 10;
    int fps = 25;
    int keyInterval = 0;   // frames between key frames; 0 gives one a second
    int videoBitRate = 0;  // bits a second; 0 encodes at a constant quantiser
    int quantiser = 6;     // with videoBitRate 0
    int rate = 44100;
    int channels = 2;
    int audioBitRate = 64000;  // per channel, for MP2
    // No random identifiers, dates or thread-dependent choices: the same input gives the same
    // bytes on every machine.
    bool bitExact = false;
    bool quiet = false;  // silences FFmpeg's log
};

// Paints frame `index` into RGBA pixels, width x height, top row first.
using PictureFn = std::function<void(int index, std::vector<std::uint8_t>& rgba)>;

// Writes the movie: every frame painted by `picture`; `sound` (interleaved 16-bit samples at the
// layout's rate and channels) is the sound track, padded with silence to the encoder's last whole
// frame, and ignored without an audio stream. Packets are interleaved by time. Throws
// std::runtime_error with the reason when the file cannot be written.
void WriteMovie(const std::string& path, const MovieLayout& layout, const PictureFn& picture,
                const std::vector<std::int16_t>& sound);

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

}  // namespace encoders
