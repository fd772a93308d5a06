/*
 * Turns interleaved 16-bit PCM into a complete Ogg Vorbis stream in memory, and can change the
 * sample rate of a finished one. Samples pass as floats through the Vorbis analysis state, whose
 * blocks become packets; the Ogg stream state gathers these into pages, which Append copies to the
 * result. The three header packets must go in before any sound, and the end must be signalled
 * before the last flush.
 */
#include "encoders/ogg.h"

#include "encoders/file.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace encoders {

namespace {
void Append(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}
}  // namespace

std::vector<std::uint8_t> EncodeOgg(const std::vector<std::int16_t>& pcm, int channels, int rate, float quality,
                                    std::uint32_t serial) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        throw std::runtime_error("the Vorbis encoder refuses " + std::to_string(channels) + " channels at " +
                                 std::to_string(rate) + " Hz");
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // The library takes a signed int, so the top bit is dropped: 0x80000001 gives serial 1.
    ogg_stream_init(&os, static_cast<int>(serial & 0x7FFFFFFF));

    std::vector<std::uint8_t> out;
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // The flush closes a header page that is not yet full, since Vorbis audio must begin on a
    // fresh page.
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) Append(out, page);

    // An incomplete last frame is dropped: 7 samples in stereo make 3 frames.
    const std::size_t frames = pcm.size() / static_cast<std::size_t>(channels);
    const std::size_t chunk = 4096;
    std::size_t done = 0;
    // Runs after each vorbis_analysis_wrote to take out the blocks that are ready. Packets too few
    // for a page wait in the stream state for later ones or the final flush.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) Append(out, page);
            }
        }
    };
    while (done < frames) {
        std::size_t n = std::min(chunk, frames - done);
        float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i) {
            for (int c = 0; c < channels; ++c) {
                buffer[c][i] = pcm[(done + i) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] / 32768.0f;
            }
        }
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        done += n;
        drain();
    }
    // A count of zero marks the end of the input, so this drain also yields the last samples and
    // the packet flagged as end of stream.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &page) != 0) Append(out, page);

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

void WriteOgg(const std::string& path, const std::vector<std::int16_t>& pcm, int channels, int rate,
              float quality, std::uint32_t serial) {
    WriteFile(path, EncodeOgg(pcm, channels, rate, quality, serial));
}

void PatchOggRate(std::vector<std::uint8_t>& ogg, std::uint32_t rate) {
    // First page: 27-byte header, segment table, then the identification packet:
    // 0x01 "vorbis", version (4), channels (1), rate (4, little-endian).
    if (ogg.size() < 27) throw std::runtime_error("not an Ogg page");
    std::size_t segments = ogg[26];
    std::size_t headerLen = 27 + segments;
    std::size_t bodyLen = 0;
    for (std::size_t i = 0; i < segments; ++i) bodyLen += ogg[27 + i];
    // With one segment the packet starts at byte 28 and its rate at byte 40.
    std::size_t at = headerLen + 12;
    if (ogg.size() < headerLen + bodyLen || bodyLen < 16) throw std::runtime_error("short first page");
    for (int i = 0; i < 4; ++i) ogg[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(rate >> (8 * i));
    // The page points into ogg itself, so the new checksum lands in place; with the old one,
    // readers would reject the page.
    ogg_page page;
    page.header = ogg.data();
    page.header_len = static_cast<long>(headerLen);
    page.body = ogg.data() + headerLen;
    page.body_len = static_cast<long>(bodyLen);
    ogg_page_checksum_set(&page);
}

}  // namespace encoders
