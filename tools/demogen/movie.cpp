#include "demogen/movie.h"

#include "demogen/sound.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace demogen {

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
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;

struct OutputFree {
    void operator()(AVFormatContext* oc) const {
        if (oc->pb) avio_closep(&oc->pb);
        avformat_free_context(oc);
    }
};

struct Writer {
    std::string path;
    AVFormatContext* oc = nullptr;

    [[noreturn]] void Fail(const std::string& what, int err) const {
        throw std::runtime_error("" + path + ": " + what + (err ? ": " + AvError(err) : std::string()));
    }

    void Encode(AVCodecContext* ctx, AVStream* st, AVFrame* frame, AVPacket* pkt) const {
        int err = avcodec_send_frame(ctx, frame);
        if (err < 0) Fail("encoding", err);
        for (;;) {
            err = avcodec_receive_packet(ctx, pkt);
            if (err == AVERROR(EAGAIN) || err == AVERROR_EOF) return;
            if (err < 0) Fail("encoding", err);
            av_packet_rescale_ts(pkt, ctx->time_base, st->time_base);
            pkt->stream_index = st->index;
            err = av_interleaved_write_frame(oc, pkt);
            if (err < 0) Fail("writing", err);
        }
    }
};

}  // namespace

void WriteMovie(const std::string& path, const MovieParams& params, const std::function<void(int, Canvas&)>& draw) {
    Writer w{path};
    if (avformat_alloc_output_context2(&w.oc, nullptr, "matroska", path.c_str()) < 0 || !w.oc) w.Fail("no Matroska muxer", 0);
    std::unique_ptr<AVFormatContext, OutputFree> ocGuard(w.oc);
    w.oc->flags |= AVFMT_FLAG_BITEXACT;  // no random identifiers or dates: rebuilds are identical

    const AVCodec* vcodec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    const AVCodec* acodec = avcodec_find_encoder(AV_CODEC_ID_MP2);
    if (!vcodec || !acodec) w.Fail("FFmpeg lacks the MPEG-4 or MP2 encoder", 0);

    AVStream* vs = avformat_new_stream(w.oc, nullptr);
    CodecPtr vc(avcodec_alloc_context3(vcodec));
    if (!vs || !vc) w.Fail("out of memory", 0);
    vc->width = params.width;
    vc->height = params.height;
    vc->time_base = AVRational{1, params.fps};
    vc->framerate = AVRational{params.fps, 1};
    vc->pix_fmt = AV_PIX_FMT_YUV420P;
    vc->gop_size = params.fps;  // a key frame every second, so seeking and looping stay cheap
    vc->max_b_frames = 0;
    vc->flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_BITEXACT;
    vc->global_quality = FF_QP2LAMBDA * 6;
    vc->thread_count = 1;  // one thread keeps the bitstream the same on every machine
    if (w.oc->oformat->flags & AVFMT_GLOBALHEADER) vc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int err = avcodec_open2(vc.get(), vcodec, nullptr);
    if (err < 0) w.Fail("opening the MPEG-4 encoder", err);
    avcodec_parameters_from_context(vs->codecpar, vc.get());
    vs->time_base = vc->time_base;

    AVStream* as = avformat_new_stream(w.oc, nullptr);
    CodecPtr ac(avcodec_alloc_context3(acodec));
    if (!as || !ac) w.Fail("out of memory", 0);
    ac->sample_fmt = AV_SAMPLE_FMT_S16;
    ac->sample_rate = params.rate;
    av_channel_layout_default(&ac->ch_layout, params.channels);
    ac->bit_rate = 64000 * params.channels;
    ac->time_base = AVRational{1, params.rate};
    ac->flags |= AV_CODEC_FLAG_BITEXACT;
    ac->thread_count = 1;
    if (w.oc->oformat->flags & AVFMT_GLOBALHEADER) ac->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    err = avcodec_open2(ac.get(), acodec, nullptr);
    if (err < 0) w.Fail("opening the MP2 encoder", err);
    avcodec_parameters_from_context(as->codecpar, ac.get());
    as->time_base = ac->time_base;

    err = avio_open(&w.oc->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (err < 0) w.Fail("cannot create the file", err);
    err = avformat_write_header(w.oc, nullptr);
    if (err < 0) w.Fail("writing the header", err);

    SwsContext* sws = sws_getContext(params.width, params.height, AV_PIX_FMT_RGBA, params.width, params.height,
                                     AV_PIX_FMT_YUV420P, SWS_BILINEAR | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr,
                                     nullptr, nullptr);
    if (!sws) w.Fail("no colour converter", 0);
    std::unique_ptr<SwsContext, void (*)(SwsContext*)> swsGuard(sws, sws_freeContext);

    FramePtr vf(av_frame_alloc()), af(av_frame_alloc());
    PacketPtr pkt(av_packet_alloc());
    if (!vf || !af || !pkt) w.Fail("out of memory", 0);
    vf->format = vc->pix_fmt;
    vf->width = params.width;
    vf->height = params.height;
    if ((err = av_frame_get_buffer(vf.get(), 0)) < 0) w.Fail("frame buffer", err);
    af->format = ac->sample_fmt;
    af->nb_samples = ac->frame_size;
    af->sample_rate = ac->sample_rate;
    av_channel_layout_copy(&af->ch_layout, &ac->ch_layout);
    if ((err = av_frame_get_buffer(af.get(), 0)) < 0) w.Fail("frame buffer", err);

    const double seconds = static_cast<double>(params.frames) / params.fps;
    const std::vector<std::int16_t> track = MovieTrack(seconds, params.rate, params.channels);
    const std::int64_t trackFrames = static_cast<std::int64_t>(track.size() / params.channels);

    Canvas canvas(params.width, params.height, Rgba{});
    std::int64_t v = 0, a = 0;
    while (v < params.frames || a < trackFrames) {
        bool video = v < params.frames &&
                     (a >= trackFrames || av_compare_ts(v, vc->time_base, a, ac->time_base) <= 0);
        if (video) {
            if ((err = av_frame_make_writable(vf.get())) < 0) w.Fail("frame buffer", err);
            draw(static_cast<int>(v), canvas);
            const std::uint8_t* src[1] = {canvas.Pixels().data()};
            int stride[1] = {params.width * 4};
            sws_scale(sws, src, stride, 0, params.height, vf->data, vf->linesize);
            vf->pts = v++;
            w.Encode(vc.get(), vs, vf.get(), pkt.get());
        } else {
            if ((err = av_frame_make_writable(af.get())) < 0) w.Fail("frame buffer", err);
            // The encoder takes whole frames only; the last one is padded with silence.
            std::int64_t n = std::min<std::int64_t>(af->nb_samples, trackFrames - a);
            auto* dst = reinterpret_cast<std::int16_t*>(af->data[0]);
            std::memset(dst, 0, static_cast<std::size_t>(af->nb_samples) * params.channels * 2);
            std::memcpy(dst, &track[static_cast<std::size_t>(a) * params.channels],
                        static_cast<std::size_t>(n) * params.channels * 2);
            af->pts = a;
            a += af->nb_samples;
            w.Encode(ac.get(), as, af.get(), pkt.get());
        }
    }
    w.Encode(vc.get(), vs, nullptr, pkt.get());
    w.Encode(ac.get(), as, nullptr, pkt.get());
    if ((err = av_write_trailer(w.oc)) < 0) w.Fail("writing the trailer", err);
}

namespace {

struct InputClose {
    void operator()(AVFormatContext* ic) const { avformat_close_input(&ic); }
};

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
    std::vector<CodecPtr> decoders(ic->nb_streams);
    for (unsigned i = 0; i < ic->nb_streams; ++i) {
        const AVCodecParameters* par = ic->streams[i]->codecpar;
        const AVCodec* codec = avcodec_find_decoder(par->codec_id);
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
    auto drain = [&](AVCodecContext* dec) {
        while (avcodec_receive_frame(dec, frame.get()) == 0) {
            if (dec->codec_type == AVMEDIA_TYPE_VIDEO) {
                if (info.frames++ == 0) KeepFrame(*frame, info);
            } else {
                info.audioSamples += frame->nb_samples;
            }
            av_frame_unref(frame.get());
        }
    };
    while ((err = av_read_frame(ic.get(), pkt.get())) >= 0) {
        AVCodecContext* dec = decoders[pkt->stream_index].get();
        if (dec && avcodec_send_packet(dec, pkt.get()) >= 0) drain(dec);
        av_packet_unref(pkt.get());
    }
    for (auto& dec : decoders) {
        if (!dec) continue;
        avcodec_send_packet(dec.get(), nullptr);
        drain(dec.get());
    }
    return true;
}

}  // namespace demogen
