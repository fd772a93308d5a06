// Placeholder sounds: tones and a speech-like voice (encoded by encoders/ogg.h), and a decoder
// that checks what was written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace demogen {

struct SoundParams {
    double seconds = 1.0;
    int rate = 44100;
    int channels = 1;
    std::vector<double> tones{440.0};  // Hz; a tone plays them in turn, note by note
    double note = 0;                   // seconds per note; 0 shares the length between them
    double volume = 0.5;               // peak, 0..1
    bool voice = false;                // syllables of varying loudness with pauses between words
    std::uint32_t seed = 1;            // voice rhythm; the same seed gives the same sound
};

// Interleaved 16-bit samples.
std::vector<std::int16_t> Synthesize(const SoundParams& params);

// A beep of the given length every whole second, over a quiet hum: the movie's sound track.
std::vector<std::int16_t> MovieTrack(double seconds, int rate, int channels);

struct OggInfo {
    int rate = 0;
    int channels = 0;
    std::int64_t frames = 0;           // samples per channel
    std::vector<int> levels;           // peak level (0..32768) of each 50 ms window
};
// Decodes an Ogg Vorbis file; false when it cannot be decoded.
bool ReadOgg(const std::string& path, OggInfo& info);

}  // namespace demogen
