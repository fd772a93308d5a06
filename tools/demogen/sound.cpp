/*
 * Computes sounds as floating-point signals and turns them into interleaved 16-bit samples, with
 * the same signal in each channel. Synthesize makes either a voice, whose syllables are planned
 * first by VoiceRhythm, or a row of notes; MovieTrack makes a beep over a hum. ReadOgg goes the
 * other way and reduces a decoded file to its length and a list of peak levels.
 */
#include "demogen/sound.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace demogen {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Clamping comes first, so a sum that is too loud flattens instead of wrapping round. The scale is
// symmetric: -1 becomes -32767.
std::int16_t ToSample(double v) {
    v = std::clamp(v, -1.0, 1.0);
    return static_cast<std::int16_t>(std::lround(v * 32767));
}

// A small deterministic generator, so a voice sounds the same on every build.
struct Lcg {
    std::uint32_t state;
    double Next() {  // 0..1
        // The state wraps modulo 2^32. The upper 24 bits are divided by 2^24, so the result can be
        // 0 but stays below 1.
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0;
    }
    double Between(double a, double b) { return a + (b - a) * Next(); }
};

// Start and length are in seconds; peak scales the loudness and pitch multiplies the base
// frequency.
struct Syllable {
    double start, length, peak, pitch;
};

// Leaves silence at both ends, 0.08 s or a tenth of a short sound: 2 s is filled from 0.08 to
// 1.92, 0.5 s from 0.05 to 0.45. Seed 0 gives the same rhythm as seed 1.
std::vector<Syllable> VoiceRhythm(const SoundParams& params) {
    Lcg rng{params.seed ? params.seed : 1};
    std::vector<Syllable> out;
    double t = std::min(0.08, params.seconds / 10);
    double end = params.seconds - std::min(0.08, params.seconds / 10);
    while (t < end) {
        int count = 2 + static_cast<int>(rng.Next() * 4);  // a word of 2 to 5 syllables
        for (int i = 0; i < count && t < end; ++i) {
            double len = std::min(rng.Between(0.09, 0.22), end - t);
            // The braces evaluate left to right, so loudness is drawn before pitch; another order
            // of draws would change the voice a seed gives.
            out.push_back({t, len, rng.Between(0.3, 1.0), rng.Between(0.88, 1.15)});
            t += len;
        }
        t += rng.Between(0.08, 0.2);  // the pause between words
    }
    return out;
}

}  // namespace

std::vector<std::int16_t> Synthesize(const SoundParams& params) {
    const std::size_t frames = static_cast<std::size_t>(std::llround(params.seconds * params.rate));
    std::vector<std::int16_t> out(frames * params.channels);
    std::vector<double> mono(frames, 0.0);
    if (params.voice) {
        const double f0 = params.tones.empty() ? 220.0 : params.tones[0];
        for (const Syllable& s : VoiceRhythm(params)) {
            std::size_t a = static_cast<std::size_t>(s.start * params.rate);
            std::size_t b = std::min(frames, static_cast<std::size_t>((s.start + s.length) * params.rate));
            double phase = 0;
            for (std::size_t i = a; i < b; ++i) {
                double u = static_cast<double>(i - a) / std::max<std::size_t>(1, b - a);  // 0..1 across it
                double env = std::sin(u * kTwoPi / 2);
                // Squaring the half sine makes the syllable rise from and return to silence
                // smoothly, without a click at its edges.
                env *= env;
                double f = f0 * s.pitch * (1.0 + 0.06 * (0.5 - u));  // falling a little, as speech does
                // The phase is summed step by step because the frequency changes; computing it as
                // frequency times time would bend the pitch wrongly.
                phase += kTwoPi * f / params.rate;
                double v = std::sin(phase) + 0.6 * std::sin(2 * phase) + 0.35 * std::sin(3 * phase) + 0.2 * std::sin(4 * phase);
                // 2.15 is 1 + 0.6 + 0.35 + 0.2, the most the four sines can add up to, so the
                // volume stays an upper limit.
                mono[i] = params.volume * s.peak * env * v / 2.15;
            }
        }
    } else if (!params.tones.empty()) {
        const std::size_t n = params.tones.size();
        const double noteLen = params.note > 0 ? params.note : params.seconds / n;
        // The quarter-note cap keeps the two ramps from overlapping in very short notes.
        const double attack = std::min(0.005, noteLen / 4), release = std::min(0.03, noteLen / 4);
        for (std::size_t i = 0; i < frames; ++i) {
            double t = static_cast<double>(i) / params.rate;
            double k = std::floor(t / noteLen);
            double local = t - k * noteLen;
            // The tones repeat when the notes outnumber them: two tones at 0.25 s a note over one
            // second play as 0, 1, 0, 1.
            double f = params.tones[static_cast<std::size_t>(k) % n];
            double env = std::min({1.0, local / attack, (noteLen - local) / release});
            mono[i] = params.volume * std::max(0.0, env) * std::sin(kTwoPi * f * local);
        }
    }
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < params.channels; ++c) out[i * params.channels + c] = ToSample(mono[i]);
    return out;
}

std::vector<std::int16_t> MovieTrack(double seconds, int rate, int channels) {
    const std::size_t frames = static_cast<std::size_t>(std::llround(seconds * rate));
    std::vector<std::int16_t> out(frames * channels);
    for (std::size_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / rate;
        double inSecond = t - std::floor(t);
        double v = 0.08 * std::sin(kTwoPi * 220 * t);
        // The beep lasts 0.1 s and fades over its last 0.01 s. With the hum the peak stays within
        // 0.48, clear of the clamp.
        if (inSecond < 0.1) v += 0.4 * std::sin(kTwoPi * 880 * inSecond) * std::min(1.0, (0.1 - inSecond) / 0.01);
        for (int c = 0; c < channels; ++c) out[i * channels + c] = ToSample(v);
    }
    return out;
}

bool ReadOgg(const std::string& path, OggInfo& info) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return false;
    vorbis_info* vi = ov_info(&vf, -1);
    info.rate = static_cast<int>(vi->rate);
    info.channels = vi->channels;
    info.frames = 0;
    info.levels.clear();
    // Window k holds the frames whose time lies in [50k, 50k + 50) ms.
    std::int64_t window = 0;
    bool any = false;
    int peak = 0;
    std::int16_t s[4096];
    int section = 0;
    bool ok = true;
    for (;;) {
        long n = ov_read(&vf, reinterpret_cast<char*>(s), sizeof s, 0, 2, 1, &section);
        if (n == 0) break;
        // A negative count is a decoding error; the levels gathered so far stay in info although
        // the result is false.
        if (n < 0) {
            ok = false;
            break;
        }
        long count = n / 2;
        for (long i = 0; i < count; i += info.channels) {
            // Twenty windows make a second: at 44100 Hz frame 2204 is still in window 0 and frame
            // 2205 opens window 1.
            std::int64_t k = info.frames * 20 / info.rate;
            if (k != window) {
                info.levels.push_back(peak);
                window = k;
                peak = 0;
            }
            for (int c = 0; c < info.channels && i + c < count; ++c) peak = std::max(peak, std::abs(static_cast<int>(s[i + c])));
            ++info.frames;
            any = true;
        }
    }
    // The last window is stored here, full or not; a stream without samples leaves the list empty.
    if (any) info.levels.push_back(peak);
    ov_clear(&vf);
    return ok;
}

}  // namespace demogen
