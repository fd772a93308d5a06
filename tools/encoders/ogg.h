// Ogg Vorbis encoding for the demo generator and the sound tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace encoders {

// Encodes interleaved 16-bit PCM as one Ogg Vorbis stream. `serial` is the stream's serial
// number: a fixed one gives the same bytes for the same samples. Throws std::runtime_error when
// the encoder refuses the channel count or rate.
std::vector<std::uint8_t> EncodeOgg(const std::vector<std::int16_t>& pcm, int channels, int rate,
                                    float quality = 0.0f, std::uint32_t serial = 1234);

// EncodeOgg written to a disk file; throws std::runtime_error when it cannot be written.
void WriteOgg(const std::string& path, const std::vector<std::int16_t>& pcm, int channels, int rate,
              float quality, std::uint32_t serial);

// Rewrites the sample rate in the stream's identification header (and the page's checksum), so
// a test can make a stream with a rate the encoder would refuse.
void PatchOggRate(std::vector<std::uint8_t>& ogg, std::uint32_t rate);

}  // namespace encoders
