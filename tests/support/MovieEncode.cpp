/*
 * Turns a test's few movie parameters into a full encoder layout, synthesises the sound up front
 * and passes a callback that paints a picture from its index. The container name decides both
 * codecs.
 */
#include "support/MovieEncode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "encoders/movie.h"

namespace testsupport {

bool EncodeMovie(const std::string& path, const MovieParams& params) {
    const bool mpeg = params.container == "mpeg";
    const bool mkv = params.container == "mkv";
    encoders::MovieLayout layout;
    // Any name other than mpeg or mkv, the empty string included, selects AVI.
    layout.container = mpeg ? encoders::MovieLayout::Container::MpegProgram
                     : mkv  ? encoders::MovieLayout::Container::Matroska
                            : encoders::MovieLayout::Container::Avi;
    layout.video = mpeg ? encoders::MovieLayout::Video::Mpeg1 : encoders::MovieLayout::Video::Mpeg4;
    layout.audio = !params.audio   ? encoders::MovieLayout::Audio::None
                 : mpeg || mkv     ? encoders::MovieLayout::Audio::Mp2
                                   : encoders::MovieLayout::Audio::Pcm16;
    layout.width = params.width;
    layout.height = params.height;
    layout.frames = params.frames;
    layout.fps = params.fps;
    layout.keyInterval = 5;
    layout.videoBitRate = 2000000;
    layout.rate = 44100;
    layout.channels = 2;
    layout.quiet = true;

    // A 440 Hz tone as long as the pictures.
    std::vector<std::int16_t> sound(static_cast<std::size_t>(params.frames) * 44100 / params.fps * 2);
    // k counts stereo pairs: 10 pictures at 25 fps give 35280 samples, so 17640 passes.
    for (std::size_t k = 0; k < sound.size() / 2; ++k) {
        sound[2 * k] = sound[2 * k + 1] = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440 * k / 44100.0));
    }
    // Writes into rgba without resizing it, so it must arrive holding width x height x 4 bytes.
    auto picture = [&](int index, std::vector<std::uint8_t>& rgba) {
        // Clamped to fit a byte: picture 12 gets 240, and 13 onwards all get 255, so green no
        // longer tells those apart.
        const auto green = static_cast<std::uint8_t>(std::min(20 * index, 255));
        for (int y = 0; y < params.height; ++y) {
            const bool top = y < params.height / 2;
            for (int x = 0; x < params.width; ++x) {
                std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * params.width + x) * 4];
                p[0] = top ? 220 : 0;
                p[1] = green;
                p[2] = top ? 0 : 220;
                p[3] = 255;
            }
        }
    };
    // Only runtime errors become false; other exceptions reach the caller.
    try {
        encoders::WriteMovie(path, layout, picture, sound);
    } catch (const std::runtime_error&) {
        return false;
    }
    return true;
}

}  // namespace testsupport
