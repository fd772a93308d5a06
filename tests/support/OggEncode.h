// Builds small Ogg Vorbis files in memory for the sound tests.
#pragma once

#include <cstdint>
#include <vector>

namespace testsupport {

// Interleaved 16-bit frames of a sine tone.
std::vector<std::int16_t> Tone(int channels, int rate, int frames, double frequency, double amplitude);

// Encodes interleaved 16-bit PCM as one Ogg Vorbis stream.
std::vector<std::uint8_t> EncodeOgg(const std::vector<std::int16_t>& pcm, int channels, int rate,
                                    float quality = 0.0f);

// Rewrites the sample rate in the stream's identification header (and the page's checksum), so
// a test can make a stream with a rate the encoder would refuse.
void PatchOggRate(std::vector<std::uint8_t>& ogg, std::uint32_t rate);

}  // namespace testsupport
