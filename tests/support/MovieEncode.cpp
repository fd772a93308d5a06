#include "support/MovieEncode.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <vector>

namespace testsupport {

namespace {

struct Output {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* vs = nullptr;
    AVStream* as = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;

    ~Output() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (format) {
            if (format->pb) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    bool Write(AVCodecContext* ctx, AVStream* st, AVFrame* f) {
        if (avcodec_send_frame(ctx, f) < 0) return false;
        for (;;) {
            int rc = avcodec_receive_packet(ctx, packet);
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
            if (rc < 0) return false;
            av_packet_rescale_ts(packet, ctx->time_base, st->time_base);
            packet->stream_index = st->index;
            if (av_interleaved_write_frame(format, packet) < 0) return false;
        }
    }
};

}  // namespace

bool EncodeMovie(const std::string& path, const MovieParams& params) {
    av_log_set_level(AV_LOG_QUIET);
    Output o;
    const bool mpeg = params.container == "mpeg";
    if (avformat_alloc_output_context2(&o.format, nullptr, mpeg ? "mpeg" : "avi", path.c_str()) < 0) return false;

    const AVCodec* vc = avcodec_find_encoder(mpeg ? AV_CODEC_ID_MPEG1VIDEO : AV_CODEC_ID_MPEG4);
    if (!vc) return false;
    o.vs = avformat_new_stream(o.format, nullptr);
    o.video = avcodec_alloc_context3(vc);
    o.video->width = params.width;
    o.video->height = params.height;
    o.video->time_base = AVRational{1, params.fps};
    o.video->framerate = AVRational{params.fps, 1};
    o.video->pix_fmt = AV_PIX_FMT_YUV420P;
    o.video->gop_size = 5;
    o.video->max_b_frames = 0;
    o.video->bit_rate = 2000000;
    if (o.format->oformat->flags & AVFMT_GLOBALHEADER) o.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(o.video, vc, nullptr) < 0) return false;
    avcodec_parameters_from_context(o.vs->codecpar, o.video);
    o.vs->time_base = o.video->time_base;

    if (params.audio) {
        const AVCodec* ac = avcodec_find_encoder(mpeg ? AV_CODEC_ID_MP2 : AV_CODEC_ID_PCM_S16LE);
        if (!ac) return false;
        o.as = avformat_new_stream(o.format, nullptr);
        o.audio = avcodec_alloc_context3(ac);
        o.audio->sample_rate = 44100;
        o.audio->sample_fmt = AV_SAMPLE_FMT_S16;
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        av_channel_layout_copy(&o.audio->ch_layout, &stereo);
        o.audio->bit_rate = 128000;
        o.audio->time_base = AVRational{1, 44100};
        if (avcodec_open2(o.audio, ac, nullptr) < 0) return false;
        avcodec_parameters_from_context(o.as->codecpar, o.audio);
        o.as->time_base = o.audio->time_base;
    }

    if (avio_open(&o.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;
    if (avformat_write_header(o.format, nullptr) < 0) return false;

    o.frame = av_frame_alloc();
    o.packet = av_packet_alloc();
    // Pictures are drawn in RGB and converted.
    SwsContext* sws = sws_getContext(params.width, params.height, AV_PIX_FMT_RGB24, params.width, params.height,
                                     AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    // Padded: the converter's vector code reads a little past the last row.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(params.width) * params.height * 3 + 64);
    std::int64_t audioPts = 0;
    const int audioFrameSize = o.audio && o.audio->frame_size > 0 ? o.audio->frame_size : 1024;
    bool ok = true;
    for (int i = 0; i < params.frames && ok; ++i) {
        for (int y = 0; y < params.height; ++y) {
            for (int x = 0; x < params.width; ++x) {
                std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * params.width + x) * 3];
                bool top = y < params.height / 2;
                p[0] = top ? 220 : 0;
                p[1] = static_cast<std::uint8_t>(std::min(20 * i, 255));
                p[2] = top ? 0 : 220;
            }
        }
        av_frame_unref(o.frame);
        o.frame->format = AV_PIX_FMT_YUV420P;
        o.frame->width = params.width;
        o.frame->height = params.height;
        av_frame_get_buffer(o.frame, 0);
        const std::uint8_t* src[1] = {rgb.data()};
        int srcStride[1] = {params.width * 3};
        sws_scale(sws, src, srcStride, 0, params.height, o.frame->data, o.frame->linesize);
        o.frame->pts = i;
        ok = o.Write(o.video, o.vs, o.frame);

        // Sound up to the end of this frame.
        while (ok && o.audio && audioPts < static_cast<std::int64_t>(i + 1) * 44100 / params.fps) {
            av_frame_unref(o.frame);
            o.frame->format = AV_SAMPLE_FMT_S16;
            o.frame->nb_samples = audioFrameSize;
            o.frame->sample_rate = 44100;
            av_channel_layout_copy(&o.frame->ch_layout, &o.audio->ch_layout);
            av_frame_get_buffer(o.frame, 0);
            auto* s = reinterpret_cast<std::int16_t*>(o.frame->data[0]);
            for (int k = 0; k < audioFrameSize; ++k) {
                auto v = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440 * (audioPts + k) / 44100.0));
                s[2 * k] = s[2 * k + 1] = v;
            }
            o.frame->pts = audioPts;
            audioPts += audioFrameSize;
            ok = o.Write(o.audio, o.as, o.frame);
        }
    }
    sws_freeContext(sws);
    if (!ok) return false;
    o.Write(o.video, o.vs, nullptr);
    if (o.audio) o.Write(o.audio, o.as, nullptr);
    return av_write_trailer(o.format) == 0;
}

}  // namespace testsupport
