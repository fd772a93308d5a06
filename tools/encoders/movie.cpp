/*
 * Writes a movie from pictures and samples, and reads one back to measure it, both through FFmpeg.
 * WriteMovie opens the encoders, writes the header, then feeds video and sound in order of time,
 * flushes both encoders and closes with the trailer. ReadMovie decodes the first usable video and
 * audio streams to the end, counting frames and samples and keeping the first picture. FFmpeg
 * objects sit in owning pointers, so an exception on the way still releases them.
 */
#include "encoders/movie.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace encoders {

namespace {

std::string AvError(int err) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(err, buf, sizeof buf);
    return buf;
}

struct CodecFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
// The file is closed before the context that points to it is freed. pb is still null when a
// failure comes before avio_open.
struct OutputFree {
    void operator()(AVFormatContext* oc) const {
        if (oc->pb) avio_closep(&oc->pb);
        avformat_free_context(oc);
    }
};
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;

// Carries the path for error messages and the output context for the muxing calls. It does not own
// the context; ocGuard in WriteMovie does.
struct Writer {
    std::string path;
    AVFormatContext* oc = nullptr;

    // An err of 0 means there is no FFmpeg code to explain, and only the text is reported.
    [[noreturn]] void Fail(const std::string& what, int err) const {
        throw std::runtime_error(path + ": " + what + (err ? ": " + AvError(err) : std::string()));
    }

    // One frame in may give no packet, one or several, so the encoder is emptied after each send.
    // EAGAIN means it wants more input, EOF that it is drained. A null frame starts the draining.
    void Encode(AVCodecContext* ctx, AVStream* st, AVFrame* frame, AVPacket* pkt) const {
        int err = avcodec_send_frame(ctx, frame);
        if (err < 0) Fail("encoding", err);
        for (;;) {
            err = avcodec_receive_packet(ctx, pkt);
            if (err == AVERROR(EAGAIN) || err == AVERROR_EOF) return;
            if (err < 0) Fail("encoding", err);
            // The muxer may choose its own time unit when the header is written, so times are
            // converted for each packet: 15 in units of 1/30 s becomes 500 in units of 1/1000 s.
            av_packet_rescale_ts(pkt, ctx->time_base, st->time_base);
            pkt->stream_index = st->index;
            // This call takes over the packet's data and leaves pkt blank, ready for the next
            // receive without an unref.
            err = av_interleaved_write_frame(oc, pkt);
            if (err < 0) Fail("writing", err);
        }
    }

    // Opens the encoder and gives the stream its parameters.
    AVStream* Open(AVCodecContext* ctx, const AVCodec* codec) const {
        // Such containers keep the codec's headers in their own header. The flag works only if it
        // is set before the encoder is opened.
        if (oc->oformat->flags & AVFMT_GLOBALHEADER) ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        const int err = avcodec_open2(ctx, codec, nullptr);
        if (err < 0) Fail(std::string("opening the encoder ") + codec->name, err);
        AVStream* st = avformat_new_stream(oc, nullptr);
        if (!st) Fail("out of memory", 0);
        // Copied after opening, because the encoder fills in its header data and final settings
        // there.
        avcodec_parameters_from_context(st->codecpar, ctx);
        st->time_base = ctx->time_base;
        return st;
    }
};

const char* MuxerName(MovieLayout::Container container) {
    switch (container) {
    case MovieLayout::Container::MpegProgram: return "mpeg";
    case MovieLayout::Container::Avi: return "avi";
    case MovieLayout::Container::Matroska: break;
    }
    return "matroska";
}

const AVCodec* Encoder(Writer& w, AVCodecID id) {
    const AVCodec* codec = avcodec_find_encoder(id);
    if (!codec) w.Fail(std::string("FFmpeg lacks the encoder ") + avcodec_get_name(id), 0);
    return codec;
}

}  // namespace

void WriteMovie(const std::string& path, const MovieLayout& layout, const PictureFn& picture,
                const std::vector<std::int16_t>& sound) {
    // The log level belongs to the whole process and stays quiet after this function returns.
    if (layout.quiet) av_log_set_level(AV_LOG_QUIET);
    Writer w{path};
    if (avformat_alloc_output_context2(&w.oc, nullptr, MuxerName(layout.container), path.c_str()) < 0 || !w.oc)
        w.Fail(std::string("no muxer ") + MuxerName(layout.container), 0);
    // From here on an exception also closes the file and frees the context with its streams.
    std::unique_ptr<AVFormatContext, OutputFree> ocGuard(w.oc);
    const int exact = layout.bitExact ? AV_CODEC_FLAG_BITEXACT : 0;
    // The encoders and the muxer have separate flags, and both are needed for repeatable bytes.
    if (layout.bitExact) w.oc->flags |= AVFMT_FLAG_BITEXACT;

    const AVCodec* vcodec = Encoder(w, layout.video == MovieLayout::Video::Mpeg1 ? AV_CODEC_ID_MPEG1VIDEO : AV_CODEC_ID_MPEG4);
    CodecPtr vc(avcodec_alloc_context3(vcodec));
    if (!vc) w.Fail("out of memory", 0);
    vc->width = layout.width;
    vc->height = layout.height;
    // One tick is one frame, so a picture's time stamp is simply its number.
    vc->time_base = AVRational{1, layout.fps};
    vc->framerate = AVRational{layout.fps, 1};
    vc->pix_fmt = AV_PIX_FMT_YUV420P;
    vc->gop_size = layout.keyInterval > 0 ? layout.keyInterval : layout.fps;
    // Without B-frames the packets leave the encoder in display order.
    vc->max_b_frames = 0;
    vc->flags |= exact;
    // A bit rate fixes the size and lets quality vary; otherwise the quantiser is held constant.
    // FFmpeg counts quality in lambda units, 118 to a quantiser step, so 6 becomes 708.
    if (layout.videoBitRate > 0) {
        vc->bit_rate = layout.videoBitRate;
    } else {
        vc->flags |= AV_CODEC_FLAG_QSCALE;
        vc->global_quality = FF_QP2LAMBDA * layout.quantiser;
    }
    if (layout.bitExact) vc->thread_count = 1;  // one thread keeps the bitstream the same everywhere
    AVStream* vs = w.Open(vc.get(), vcodec);

    CodecPtr ac;
    AVStream* as = nullptr;
    if (layout.audio != MovieLayout::Audio::None) {
        const AVCodec* acodec = Encoder(w, layout.audio == MovieLayout::Audio::Mp2 ? AV_CODEC_ID_MP2 : AV_CODEC_ID_PCM_S16LE);
        ac.reset(avcodec_alloc_context3(acodec));
        if (!ac) w.Fail("out of memory", 0);
        ac->sample_fmt = AV_SAMPLE_FMT_S16;
        ac->sample_rate = layout.rate;
        av_channel_layout_default(&ac->ch_layout, layout.channels);
        // The layout's audio bit rate is per channel.
        ac->bit_rate = static_cast<std::int64_t>(layout.audioBitRate) * layout.channels;
        // One tick is one sample, which lets the sound's time stamps count samples per channel.
        ac->time_base = AVRational{1, layout.rate};
        ac->flags |= exact;
        if (layout.bitExact) ac->thread_count = 1;
        as = w.Open(ac.get(), acodec);
    }

    int err = avio_open(&w.oc->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (err < 0) w.Fail("cannot create the file", err);
    // The streams must exist by now, since the header describes them; packets may follow only
    // after it.
    err = avformat_write_header(w.oc, nullptr);
    if (err < 0) w.Fail("writing the header", err);

    // The size stays the same and only the pixel format changes. The accurate and bit-exact flags
    // keep the result from depending on the processor's fast paths.
    SwsContext* sws = sws_getContext(layout.width, layout.height, AV_PIX_FMT_RGBA, layout.width, layout.height,
                                     AV_PIX_FMT_YUV420P, SWS_BILINEAR | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr,
                                     nullptr, nullptr);
    if (!sws) w.Fail("no colour converter", 0);
    std::unique_ptr<SwsContext, void (*)(SwsContext*)> swsGuard(sws, sws_freeContext);

    FramePtr vf(av_frame_alloc()), af(av_frame_alloc());
    PacketPtr pkt(av_packet_alloc());
    if (!vf || !af || !pkt) w.Fail("out of memory", 0);
    vf->format = vc->pix_fmt;
    vf->width = layout.width;
    vf->height = layout.height;
    // The buffer is sized from the format, width and height, which must therefore be set first.
    if ((err = av_frame_get_buffer(vf.get(), 0)) < 0) w.Fail("frame buffer", err);
    std::int64_t soundFrames = 0;
    if (ac) {
        af->format = ac->sample_fmt;
        // PCM encoders take any length: 1024 samples a frame keeps the packets small.
        af->nb_samples = ac->frame_size > 0 ? ac->frame_size : 1024;
        af->sample_rate = ac->sample_rate;
        av_channel_layout_copy(&af->ch_layout, &ac->ch_layout);
        if ((err = av_frame_get_buffer(af.get(), 0)) < 0) w.Fail("frame buffer", err);
        // Counts samples per channel; an incomplete last group is dropped, so 5 values in stereo
        // make 2.
        soundFrames = static_cast<std::int64_t>(sound.size() / static_cast<std::size_t>(layout.channels));
    }

    // Padded: the colour converter's vector code may read a little past the last row.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(layout.width) * layout.height * 4 + 64, 0);
    std::int64_t v = 0, a = 0;
    while (v < layout.frames || a < soundFrames) {
        // The stream that is behind goes next, video first on a tie. At 30 fps with 1152-sample
        // sound frames at 44100 Hz: picture 0, sound at 0 and 26 ms, then picture 1 at 33 ms.
        // Without sound soundFrames is 0, so the middle test is true and ac, which is null, is not
        // touched.
        const bool video = v < layout.frames && (a >= soundFrames || av_compare_ts(v, vc->time_base, a, ac->time_base) <= 0);
        if (video) {
            // The encoder may still hold the last picture's buffer; this gives the frame a fresh
            // one in that case, so the earlier picture is not overwritten.
            if ((err = av_frame_make_writable(vf.get())) < 0) w.Fail("frame buffer", err);
            // The buffer is not cleared between calls, so the callback sees its previous contents.
            picture(static_cast<int>(v), rgba);
            const std::uint8_t* src[1] = {rgba.data()};
            int stride[1] = {layout.width * 4};
            sws_scale(sws, src, stride, 0, layout.height, vf->data, vf->linesize);
            vf->pts = v++;
            w.Encode(vc.get(), vs, vf.get(), pkt.get());
        } else {
            if ((err = av_frame_make_writable(af.get())) < 0) w.Fail("frame buffer", err);
            // The encoder takes whole frames only; the last one is padded with silence.
            const std::int64_t n = std::min<std::int64_t>(af->nb_samples, soundFrames - a);
            auto* dst = reinterpret_cast<std::int16_t*>(af->data[0]);
            std::memset(dst, 0, static_cast<std::size_t>(af->nb_samples) * layout.channels * 2);
            // With 2000 samples per channel and frames of 1152, the second frame gets 848 samples
            // and 304 of silence. The factor 2 is the bytes in a sample.
            std::memcpy(dst, &sound[static_cast<std::size_t>(a) * layout.channels],
                        static_cast<std::size_t>(n) * layout.channels * 2);
            af->pts = a;
            // Advances by the full frame, padding included, so it may end beyond soundFrames,
            // which ends the sound.
            a += af->nb_samples;
            w.Encode(ac.get(), as, af.get(), pkt.get());
        }
    }
    // Null frames push out what the encoders still hold; this must happen before the trailer,
    // after which no packet can be written.
    w.Encode(vc.get(), vs, nullptr, pkt.get());
    if (ac) w.Encode(ac.get(), as, nullptr, pkt.get());
    if ((err = av_write_trailer(w.oc)) < 0) w.Fail("writing the trailer", err);
}

namespace {

struct InputClose {
    void operator()(AVFormatContext* ic) const { avformat_close_input(&ic); }
};

// Stores the picture as tightly packed RGBA rows at its own size. Without a converter for its
// format, firstFrame is left as it was.
void KeepFrame(const AVFrame& frame, MovieInfo& info) {
    SwsContext* sws = sws_getContext(frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), frame.width,
                                     frame.height, AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
    if (!sws) return;
    info.firstFrame.assign(static_cast<std::size_t>(frame.width) * frame.height * 4, 0);
    std::uint8_t* dst[1] = {info.firstFrame.data()};
    int stride[1] = {frame.width * 4};
    sws_scale(sws, frame.data, frame.linesize, 0, frame.height, dst, stride);
    sws_freeContext(sws);
}

}  // namespace

// Expects a fresh info: the counters are added to, and a codec name already set would make its
// stream be passed over. On failure why holds the reason, and info may be partly filled.
bool ReadMovie(const std::string& path, MovieInfo& info, std::string& why) {
    AVFormatContext* raw = nullptr;
    int err = avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
    if (err < 0) {
        why = "cannot open: " + AvError(err);
        return false;
    }
    std::unique_ptr<AVFormatContext, InputClose> ic(raw);
    if ((err = avformat_find_stream_info(ic.get(), nullptr)) < 0) {
        why = "no stream information: " + AvError(err);
        return false;
    }
    info.format = ic->iformat->name;
    // One slot per stream, so a packet's stream index finds its decoder directly; ignored streams
    // keep a null slot.
    std::vector<CodecPtr> decoders(ic->nb_streams);
    for (unsigned i = 0; i < ic->nb_streams; ++i) {
        const AVCodecParameters* par = ic->streams[i]->codecpar;
        const AVCodec* codec = avcodec_find_decoder(par->codec_id);
        // A stream without a decoder is passed over, which leaves the place open for a later one
        // of the same kind.
        if (!codec) continue;
        if (par->codec_type == AVMEDIA_TYPE_VIDEO && info.videoCodec.empty()) {
            info.videoCodec = codec->name;
            info.width = par->width;
            info.height = par->height;
            info.fps = av_q2d(av_guess_frame_rate(ic.get(), ic->streams[i], nullptr));
        } else if (par->codec_type == AVMEDIA_TYPE_AUDIO && info.audioCodec.empty()) {
            info.audioCodec = codec->name;
            info.rate = par->sample_rate;
            info.channels = par->ch_layout.nb_channels;
        } else {
            continue;
        }
        decoders[i].reset(avcodec_alloc_context3(codec));
        if (!decoders[i] || avcodec_parameters_to_context(decoders[i].get(), par) < 0 ||
            avcodec_open2(decoders[i].get(), codec, nullptr) < 0) {
            why = std::string("cannot open the decoder ") + codec->name;
            return false;
        }
    }
    PacketPtr pkt(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    // Takes out the frames that are ready; a nonzero result, whether for more input, the end or an
    // error, stops it.
    auto drain = [&](AVCodecContext* dec) {
        while (avcodec_receive_frame(dec, frame.get()) == 0) {
            if (dec->codec_type == AVMEDIA_TYPE_VIDEO) {
                // The count before the increment is 0 only for the first picture, the one that is
                // kept.
                if (info.frames++ == 0) KeepFrame(*frame, info);
            } else {
                info.audioSamples += frame->nb_samples;
            }
            av_frame_unref(frame.get());
        }
    };
    while ((err = av_read_frame(ic.get(), pkt.get())) >= 0) {
        AVCodecContext* dec = decoders[pkt->stream_index].get();
        // A packet the decoder refuses is skipped, so damage shows as lower counts and not as a
        // false result.
        if (dec && avcodec_send_packet(dec, pkt.get()) >= 0) drain(dec);
        av_packet_unref(pkt.get());
    }
    for (auto& dec : decoders) {
        if (!dec) continue;
        // The null packet makes the decoder release frames it was holding back, which would
        // otherwise be missing from the counts.
        avcodec_send_packet(dec.get(), nullptr);
        drain(dec.get());
    }
    return true;
}

}  // namespace encoders
