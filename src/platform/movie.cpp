#include "platform/movie.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <dlfcn.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace platform::movie {

namespace {

// FFmpeg is loaded while a movie is open, not linked: with its codec libraries it is some 130
// shared objects, which would cost every start of the program tens of milliseconds of linking
// and keep some 20 MB resident on screens that show no movie. Preload starts the loading at
// start-up on a thread of its own, beside the window's; the first movie takes it over, and the
// libraries go again when the last open movie closes (those of them that cannot be unloaded
// stay, as they would have).
#define HLC_FFMPEG_FUNCTIONS(X) \
    X(avutil, av_dict_free) \
    X(avutil, av_dict_set) \
    X(avutil, av_frame_alloc) \
    X(avutil, av_frame_free) \
    X(avutil, av_frame_unref) \
    X(avutil, av_log_set_level) \
    X(swresample, swr_alloc_set_opts2) \
    X(swresample, swr_convert) \
    X(swresample, swr_free) \
    X(swresample, swr_get_out_samples) \
    X(swresample, swr_init) \
    X(swscale, sws_freeContext) \
    X(swscale, sws_getCachedContext) \
    X(swscale, sws_scale) \
    X(avcodec, av_packet_alloc) \
    X(avcodec, av_packet_free) \
    X(avcodec, av_packet_unref) \
    X(avcodec, avcodec_alloc_context3) \
    X(avcodec, avcodec_find_decoder) \
    X(avcodec, avcodec_flush_buffers) \
    X(avcodec, avcodec_free_context) \
    X(avcodec, avcodec_open2) \
    X(avcodec, avcodec_parameters_to_context) \
    X(avcodec, avcodec_receive_frame) \
    X(avcodec, avcodec_send_packet) \
    X(avformat, av_find_best_stream) \
    X(avformat, av_read_frame) \
    X(avformat, av_seek_frame) \
    X(avformat, avformat_close_input) \
    X(avformat, avformat_find_stream_info) \
    X(avformat, avformat_open_input)

#define HLC_STRINGIFY_(x) #x
#define HLC_STRINGIFY(x) HLC_STRINGIFY_(x)

struct Functions {
#define HLC_FFMPEG_POINTER(lib, name) decltype(&::name) name = nullptr;
    HLC_FFMPEG_FUNCTIONS(HLC_FFMPEG_POINTER)
#undef HLC_FFMPEG_POINTER
};

// The libraries by soname, in the order they are loaded (each after those it needs).
enum Lib { avutil, swresample, swscale, avcodec, avformat, kLibCount };
constexpr const char* kSonames[kLibCount] = {
    "libavutil.so." HLC_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libswresample.so." HLC_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR),
    "libswscale.so." HLC_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
    "libavcodec.so." HLC_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." HLC_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
};

// The loaded table while a user holds it; null otherwise. Only the holders call through it.
const Functions* ff = nullptr;

class Library {
public:
    ~Library() {
        // A preload still running finishes before the program's statics go.
        if (preloader_.joinable()) preloader_.join();
    }

    void Preload() {
        std::lock_guard<std::mutex> g(lock_);
        if (preloader_.joinable() || preloaded_) return;
        preloader_ = std::thread([this] {
            std::lock_guard<std::mutex> held(lock_);
            if (users_ > 0 || LoadLocked()) {
                ++users_;
                preloaded_ = true;
            }
        });
    }

    // True with the table loaded, until the matching Release.
    bool Acquire() {
        JoinPreloader();
        std::lock_guard<std::mutex> g(lock_);
        if (users_ == 0 && !LoadLocked()) return false;
        ++users_;
        return true;
    }

    void Release() {
        JoinPreloader();
        std::lock_guard<std::mutex> g(lock_);
        if (users_ == 0) return;
        --users_;
        // The preload's hold ends with the first movie that closes.
        if (preloaded_ && users_ > 0) {
            preloaded_ = false;
            --users_;
        }
        if (users_ == 0) UnloadLocked();
    }

private:
    void JoinPreloader() {
        std::thread done;
        {
            std::lock_guard<std::mutex> g(lock_);
            if (!preloader_.joinable() || preloader_.get_id() == std::this_thread::get_id()) return;
            done = std::move(preloader_);
        }
        done.join();
    }

    bool LoadLocked() {
        for (int i = 0; i < kLibCount; ++i) {
            handles_[i] = dlopen(kSonames[i], RTLD_NOW | RTLD_LOCAL);
            if (handles_[i] == nullptr) {
                UnloadLocked();
                return false;
            }
        }
        bool complete = true;
#define HLC_FFMPEG_RESOLVE(lib, name)                                                          \
    table_.name = reinterpret_cast<decltype(&::name)>(dlsym(handles_[lib], HLC_STRINGIFY(name))); \
    complete = complete && table_.name != nullptr;
        HLC_FFMPEG_FUNCTIONS(HLC_FFMPEG_RESOLVE)
#undef HLC_FFMPEG_RESOLVE
        if (!complete) {
            UnloadLocked();
            return false;
        }
        ff = &table_;
        return true;
    }

    void UnloadLocked() {
        ff = nullptr;
        table_ = Functions{};
        for (int i = kLibCount - 1; i >= 0; --i) {
            if (handles_[i] != nullptr) dlclose(handles_[i]);
            handles_[i] = nullptr;
        }
    }

    std::mutex lock_;
    std::thread preloader_;
    bool preloaded_ = false;
    int users_ = 0;
    void* handles_[kLibCount] = {};
    Functions table_;
};

Library& TheLibrary() {
    static Library library;
    return library;
}

// Containers a movie may come in; everything else (playlists, image sequences, concatenation
// lists, network formats) is refused at probing.
constexpr const char* kFormats = "mpeg,mpegts,mpegvideo,avi,asf,matroska,mov,nut,ogg,flv,m4v,h264,hevc";
constexpr int kMaxDimension = 8192;
constexpr int kAudioRate = 44100;
constexpr std::size_t kAudioQueueFrames = kAudioRate * 4;
// The decode thread looks at the clock at least this often while it waits for a frame's time.
constexpr auto kPoll = std::chrono::milliseconds(5);

struct Frame {
    std::vector<std::uint8_t> bgra;
    int width = 0;
    int height = 0;
    double time = 0.0;
};

double Seconds(std::int64_t ts, AVRational tb) { return static_cast<double>(ts) * av_q2d(tb); }

// FFmpeg's handles, each freed by its own function when its owner goes.
struct CloseFormat {
    void operator()(AVFormatContext* format) const { ff->avformat_close_input(&format); }
};
struct FreeCodec {
    void operator()(AVCodecContext* codec) const { ff->avcodec_free_context(&codec); }
};
struct FreeFrame {
    void operator()(AVFrame* frame) const { ff->av_frame_free(&frame); }
};
struct FreePacket {
    void operator()(AVPacket* packet) const { ff->av_packet_free(&packet); }
};
struct FreeScaler {
    void operator()(SwsContext* scaler) const { ff->sws_freeContext(scaler); }
};
struct FreeResampler {
    void operator()(SwrContext* resampler) const { ff->swr_free(&resampler); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, CloseFormat>;
using CodecPtr = std::unique_ptr<AVCodecContext, FreeCodec>;
using FramePtr = std::unique_ptr<AVFrame, FreeFrame>;
using PacketPtr = std::unique_ptr<AVPacket, FreePacket>;
using ScalerPtr = std::unique_ptr<SwsContext, FreeScaler>;
using ResamplerPtr = std::unique_ptr<SwrContext, FreeResampler>;

}  // namespace

struct Player::Impl {
    ~Impl() { Close(); }

    bool Open(const std::string& path);
    void Close();
    void ThreadMain();
    // The decode thread is about to wait with nothing to do (lock held).
    void Park() {
        idle = true;
        progress.notify_all();
    }

    // Stream time now (seconds from the start), under lock.
    double NowLocked() const {
        if (state != Running) return clockBase;
        return clockBase + clock::Elapsed(clock::Now(), clockStart) / 1000.0;
    }
    void SetClockLocked(double base) {
        clockBase = base;
        clockStart = clock::Now();
    }

    // The end of the last video frame, from the packets' timestamps; the file is read from the
    // start again afterwards. 0 when no packet has a timestamp.
    double ScanVideoEnd();
    // Back to the first frame; false when no seek took.
    bool Rewind();

    // Decode-thread helpers (no lock needed for FFmpeg state: only this thread touches it).
    bool ReadAndDecode(std::deque<Frame>& frames);  // false at the end of the file
    void DecodeVideo(const AVPacket* packet, std::deque<Frame>& frames);
    void DecodeAudio(const AVPacket* packet);
    void DoSeek(double target, std::deque<Frame>& frames);

    // FFmpeg state, touched by the decode thread while it runs and by Open and Close otherwise.
    bool holdsLibrary = false;  // a hold on the loaded libraries, from Open until Close
    FormatPtr format;
    CodecPtr video;
    CodecPtr audio;
    int videoIndex = -1;
    int audioIndex = -1;
    ScalerPtr scaler;
    ResamplerPtr resampler;
    FramePtr decoded;
    PacketPtr packet;
    double startTime = 0.0;  // first timestamp of the video stream
    double frameDuration = 1.0 / 30.0;
    double skipBefore = -1.0;  // after a seek: frames earlier than this are decoded but not shown
    double lastDecoded = 0.0;  // time of the last decoded frame

    std::shared_ptr<audio::Device> device;
    std::shared_ptr<audio::Stream> sound;

    // Shared with the owner's thread.
    mutable std::mutex lock;
    mutable std::condition_variable wake;
    mutable std::condition_variable progress;
    std::thread thread;
    bool open = false;
    bool quit = false;
    State state = Stopped;
    double clockBase = 0.0;
    clock::Millis clockStart = 0;
    std::optional<double> seekRequest;
    bool endOfStream = false;
    double duration = 0.0;
    int width = 0;
    int height = 0;
    int volume = 0;
    bool hasAudio = false;
    std::uint64_t delivered = 0;
    // The decode thread is parked: paused or stopped, holding a frame that is not due, or at the
    // end. Cleared whenever it goes to work and by every call that changes what it should do.
    bool idle = false;
    FrameSink sink;
};

bool Player::Impl::Open(const std::string& path) {
    Close();
    // Without the libraries no movie opens, as with a file they cannot read.
    if (!TheLibrary().Acquire()) return false;
    holdsLibrary = true;
    ff->av_log_set_level(AV_LOG_QUIET);  // nothing is shown or logged
    frameDuration = 1.0 / 30.0;
    skipBefore = -1.0;
    auto disk = files::ToDiskPath(path);
    if (!disk || disk->empty()) return false;
    // "file:" pins the protocol, so nothing in the name can select another one.
    std::string url = "file:" + *disk;
    AVDictionary* options = nullptr;
    ff->av_dict_set(&options, "protocol_whitelist", "file", 0);
    ff->av_dict_set(&options, "format_whitelist", kFormats, 0);
    AVFormatContext* opened = nullptr;
    int rc = ff->avformat_open_input(&opened, url.c_str(), nullptr, &options);
    ff->av_dict_free(&options);
    if (rc < 0) return false;  // a failed open frees the context itself
    format.reset(opened);
    if (ff->avformat_find_stream_info(format.get(), nullptr) < 0) {
        Close();
        return false;
    }
    videoIndex = ff->av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (videoIndex < 0) {
        Close();
        return false;
    }
    auto openCodec = [&](int index) -> CodecPtr {
        AVStream* st = format->streams[index];
        const AVCodec* codec = ff->avcodec_find_decoder(st->codecpar->codec_id);
        if (!codec) return nullptr;
        CodecPtr ctx(ff->avcodec_alloc_context3(codec));
        if (!ctx) return nullptr;
        if (ff->avcodec_parameters_to_context(ctx.get(), st->codecpar) < 0 || ff->avcodec_open2(ctx.get(), codec, nullptr) < 0) {
            return nullptr;
        }
        ctx->pkt_timebase = st->time_base;
        return ctx;
    };
    video = openCodec(videoIndex);
    if (!video || video->width <= 0 || video->height <= 0 || video->width > kMaxDimension ||
        video->height > kMaxDimension) {
        Close();
        return false;
    }
    AVStream* vs = format->streams[videoIndex];
    startTime = vs->start_time != AV_NOPTS_VALUE ? Seconds(vs->start_time, vs->time_base) : 0.0;
    AVRational rate = vs->avg_frame_rate.num > 0 ? vs->avg_frame_rate : vs->r_frame_rate;
    if (rate.num > 0 && rate.den > 0) frameDuration = 1.0 / av_q2d(rate);
    lastDecoded = -frameDuration;
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0) {
        duration = static_cast<double>(format->duration) / AV_TIME_BASE;
        if (format->start_time != AV_NOPTS_VALUE) {
            // The container's duration runs from its own start; ours runs from the video's.
            duration -= startTime - static_cast<double>(format->start_time) / AV_TIME_BASE;
        }
    } else if (vs->duration != AV_NOPTS_VALUE) {
        duration = Seconds(vs->duration, vs->time_base);
    }
    if (format->duration_estimation_method != AVFMT_DURATION_FROM_STREAM) {
        // An estimate (from the bit rate, or from timestamps without the last frame's own
        // length): read through the file's video packets once for their real end.
        duration = std::max(duration, ScanVideoEnd());
    }
    duration = std::max(duration, 0.0);

    audioIndex = ff->av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, videoIndex, nullptr, 0);
    if (audioIndex >= 0) {
        audio = openCodec(audioIndex);
        if (!audio) audioIndex = -1;
    }
    hasAudio = audio != nullptr;
    if (audio) {
        device = audio::Device::Acquire();
        if (device) {
            AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
            SwrContext* made = nullptr;  // a failed set-up frees it and leaves it null
            int set = ff->swr_alloc_set_opts2(&made, &stereo, AV_SAMPLE_FMT_S16, kAudioRate, &audio->ch_layout,
                                          audio->sample_fmt, audio->sample_rate, 0, nullptr);
            resampler.reset(made);
            if (set < 0 || ff->swr_init(resampler.get()) < 0) {
                resampler.reset();
            } else {
                sound = device->GetMixer().CreateStream({2, kAudioRate}, kAudioQueueFrames);
                if (sound) {
                    sound->SetPaused(true);
                    sound->SetVolume(volume);
                }
            }
        }
    }
    decoded.reset(ff->av_frame_alloc());
    packet.reset(ff->av_packet_alloc());
    if (!decoded || !packet) {
        Close();
        return false;
    }
    width = video->width;
    height = video->height;
    {
        std::lock_guard<std::mutex> g(lock);
        open = true;
        quit = false;
        state = Stopped;
        endOfStream = false;
        seekRequest.reset();
        delivered = 0;
        SetClockLocked(0.0);
    }
    thread = std::thread([this] { ThreadMain(); });
    return true;
}

double Player::Impl::ScanVideoEnd() {
    PacketPtr owned(ff->av_packet_alloc());
    if (!owned) return 0.0;
    AVPacket* p = owned.get();
    AVStream* vs = format->streams[videoIndex];
    double end = 0.0;
    while (ff->av_read_frame(format.get(), p) >= 0) {
        if (p->stream_index == videoIndex && p->pts != AV_NOPTS_VALUE) {
            double length = p->duration > 0 ? Seconds(p->duration, vs->time_base) : frameDuration;
            end = std::max(end, Seconds(p->pts, vs->time_base) - startTime + length);
        }
        ff->av_packet_unref(p);
    }
    Rewind();
    return end;
}

bool Player::Impl::Rewind() {
    // By the video's first time where the container keeps one time line: a byte seek leaves the
    // state of such demuxers at their end (Matroska reads nothing more, AVI counts its times on).
    // MPEG streams, whose times may jump and whose time seek may land past the first key frame,
    // go back to their first byte.
    AVStream* vs = format->streams[videoIndex];
    const bool byteFirst = (format->iformat->flags & AVFMT_TS_DISCONT) != 0;
    if (!byteFirst &&
        ff->av_seek_frame(format.get(), videoIndex, vs->start_time != AV_NOPTS_VALUE ? vs->start_time : 0, AVSEEK_FLAG_BACKWARD) >= 0) {
        return true;
    }
    if (!(format->iformat->flags & AVFMT_NO_BYTE_SEEK) && ff->av_seek_frame(format.get(), -1, 0, AVSEEK_FLAG_BYTE) >= 0) return true;
    return ff->av_seek_frame(format.get(), videoIndex, vs->start_time != AV_NOPTS_VALUE ? vs->start_time : 0, AVSEEK_FLAG_BACKWARD) >= 0;
}

void Player::Impl::Close() {
    {
        std::lock_guard<std::mutex> g(lock);
        quit = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
    // The decode thread has gone: nothing else touches the handles.
    sound.reset();
    device.reset();
    resampler.reset();
    scaler.reset();
    decoded.reset();
    packet.reset();
    video.reset();
    audio.reset();
    format.reset();
    if (holdsLibrary) {
        holdsLibrary = false;
        TheLibrary().Release();
    }
    videoIndex = audioIndex = -1;
    std::lock_guard<std::mutex> g(lock);
    open = false;
    state = Stopped;
    hasAudio = false;
    width = height = 0;
    duration = 0.0;
    endOfStream = false;
    progress.notify_all();
}

void Player::Impl::DecodeVideo(const AVPacket* pkt, std::deque<Frame>& frames) {
    if (ff->avcodec_send_packet(video.get(), pkt) < 0 && pkt) return;
    while (ff->avcodec_receive_frame(video.get(), decoded.get()) == 0) {
        AVStream* vs = format->streams[videoIndex];
        std::int64_t ts = decoded->best_effort_timestamp;
        // A frame without a timestamp follows the one before it.
        double t = ts != AV_NOPTS_VALUE ? Seconds(ts, vs->time_base) - startTime : lastDecoded + frameDuration;
        lastDecoded = t;
        if (t + frameDuration / 2 < skipBefore) {
            ff->av_frame_unref(decoded.get());
            continue;
        }
        skipBefore = -1.0;
        int w = decoded->width, h = decoded->height;
        if (w <= 0 || h <= 0 || w > kMaxDimension || h > kMaxDimension) {
            ff->av_frame_unref(decoded.get());
            continue;
        }
        // The cached context is reused, or freed and replaced (null when the new one fails).
        scaler.reset(ff->sws_getCachedContext(scaler.release(), w, h, static_cast<AVPixelFormat>(decoded->format), w, h,
                                          AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!scaler) {
            ff->av_frame_unref(decoded.get());
            continue;
        }
        Frame f;
        f.width = w;
        f.height = h;
        f.time = std::max(t, 0.0);
        // Padded: the converter's vector code may touch a little past the last row.
        f.bgra.resize(static_cast<std::size_t>(w) * h * 4 + 64);
        std::uint8_t* dst[4] = {f.bgra.data(), nullptr, nullptr, nullptr};
        int dstStride[4] = {w * 4, 0, 0, 0};
        ff->sws_scale(scaler.get(), decoded->data, decoded->linesize, 0, h, dst, dstStride);
        ff->av_frame_unref(decoded.get());
        frames.push_back(std::move(f));
    }
}

void Player::Impl::DecodeAudio(const AVPacket* pkt) {
    if (!audio) return;
    if (ff->avcodec_send_packet(audio.get(), pkt) < 0 && pkt) return;
    while (ff->avcodec_receive_frame(audio.get(), decoded.get()) == 0) {
        if (sound && resampler && skipBefore < 0) {
            int outMax = ff->swr_get_out_samples(resampler.get(), decoded->nb_samples);
            if (outMax > 0) {
                std::vector<std::int16_t> out(static_cast<std::size_t>(outMax) * 2);
                std::uint8_t* outPtr = reinterpret_cast<std::uint8_t*>(out.data());
                int got = ff->swr_convert(resampler.get(), &outPtr, outMax, const_cast<const std::uint8_t**>(decoded->extended_data),
                                      decoded->nb_samples);
                if (got > 0) sound->Push(out.data(), static_cast<std::size_t>(got));
            }
        }
        ff->av_frame_unref(decoded.get());
    }
}

bool Player::Impl::ReadAndDecode(std::deque<Frame>& frames) {
    int rc = ff->av_read_frame(format.get(), packet.get());
    if (rc < 0) {
        // End of file (or an unreadable rest): drain what the decoders hold.
        DecodeVideo(nullptr, frames);
        DecodeAudio(nullptr);
        return false;
    }
    if (packet->stream_index == videoIndex) {
        DecodeVideo(packet.get(), frames);
    } else if (packet->stream_index == audioIndex) {
        DecodeAudio(packet.get());
    }
    ff->av_packet_unref(packet.get());
    return true;
}

void Player::Impl::DoSeek(double target, std::deque<Frame>& frames) {
    frames.clear();
    bool done = false;
    // Back to the start, so that no key frame is missed at the very beginning.
    if (target <= 0) done = Rewind();
    if (!done) {
        // Some way before the target, to reach a key frame; the frames up to the target are
        // decoded and left out.
        AVStream* vs = format->streams[videoIndex];
        double from = std::max(0.0, target - 1.0);
        auto ts = static_cast<std::int64_t>((from + startTime) / av_q2d(vs->time_base));
        done = ff->av_seek_frame(format.get(), videoIndex, ts, AVSEEK_FLAG_BACKWARD) >= 0;
    }
    if (!done) ff->av_seek_frame(format.get(), -1, 0, AVSEEK_FLAG_BYTE);
    ff->avcodec_flush_buffers(video.get());
    if (audio) ff->avcodec_flush_buffers(audio.get());
    if (sound) sound->Clear();
    skipBefore = target > 0 ? target : -1.0;
    lastDecoded = target - frameDuration;
}

void Player::Impl::ThreadMain() {
    std::deque<Frame> frames;
    bool fileEnded = false;
    double lastEnd = 0.0;
    std::unique_lock<std::mutex> lk(lock);
    while (!quit) {
        idle = false;
        if (seekRequest) {
            double target = *seekRequest;
            seekRequest.reset();
            lk.unlock();
            DoSeek(target, frames);
            lk.lock();
            fileEnded = false;
            lastEnd = target;
            continue;
        }
        if (state != Running) {
            Park();
            wake.wait(lk);
            continue;
        }
        if (!frames.empty()) {
            double due = frames.front().time;
            double now = NowLocked();
            if (now + 0.0005 < due) {
                auto wait = std::chrono::duration<double>(due - now);
                Park();
                wake.wait_for(lk, std::min<std::chrono::duration<double>>(wait, kPoll));
                continue;
            }
            Frame f = std::move(frames.front());
            frames.pop_front();
            FrameSink s = sink;
            lk.unlock();
            if (s) s(FrameView{f.bgra.data(), f.width, f.height, f.width * 4, f.time});
            lk.lock();
            lastEnd = f.time + frameDuration;
            ++delivered;
            progress.notify_all();
            continue;
        }
        if (!fileEnded) {
            lk.unlock();
            bool more = ReadAndDecode(frames);
            lk.lock();
            if (!more) fileEnded = true;
            continue;
        }
        if (!endOfStream) {
            double now = NowLocked();
            if (now + 0.0005 < lastEnd) {
                auto wait = std::chrono::duration<double>(lastEnd - now);
                Park();
                wake.wait_for(lk, std::min<std::chrono::duration<double>>(wait, kPoll));
                continue;
            }
            endOfStream = true;
            // The movie lasts at least until its last frame has been shown.
            duration = std::max(duration, lastEnd);
            progress.notify_all();
        }
        Park();
        wake.wait(lk);
    }
}

void Preload() { TheLibrary().Preload(); }

Player::Player() : impl_(std::make_unique<Impl>()) {}
Player::~Player() = default;

bool Player::Open(const std::string& path) { return impl_->Open(path); }
void Player::Close() { impl_->Close(); }

bool Player::IsOpen() const {
    std::lock_guard<std::mutex> g(impl_->lock);
    return impl_->open;
}

int Player::Width() const {
    std::lock_guard<std::mutex> g(impl_->lock);
    return impl_->width;
}

int Player::Height() const {
    std::lock_guard<std::mutex> g(impl_->lock);
    return impl_->height;
}

bool Player::HasAudio() const {
    std::lock_guard<std::mutex> g(impl_->lock);
    return impl_->hasAudio;
}

void Player::SetFrameSink(FrameSink sink) {
    std::lock_guard<std::mutex> g(impl_->lock);
    impl_->sink = std::move(sink);
}

void Player::Run() {
    std::lock_guard<std::mutex> g(impl_->lock);
    if (!impl_->open || impl_->state == Running) return;
    impl_->SetClockLocked(impl_->clockBase);
    impl_->state = Running;
    impl_->idle = false;
    if (impl_->sound) impl_->sound->SetPaused(false);
    impl_->wake.notify_all();
}

void Player::Pause() {
    std::lock_guard<std::mutex> g(impl_->lock);
    if (!impl_->open) return;
    impl_->clockBase = impl_->NowLocked();
    impl_->state = Paused;
    impl_->idle = false;
    if (impl_->sound) impl_->sound->SetPaused(true);
    impl_->wake.notify_all();
}

void Player::Stop() {
    std::lock_guard<std::mutex> g(impl_->lock);
    if (!impl_->open) return;
    impl_->clockBase = impl_->NowLocked();
    impl_->state = Stopped;
    impl_->idle = false;
    if (impl_->sound) impl_->sound->SetPaused(true);
    impl_->wake.notify_all();
}

Player::State Player::GetState() const {
    std::lock_guard<std::mutex> g(impl_->lock);
    return impl_->state;
}

double Player::Duration() const {
    std::lock_guard<std::mutex> g(impl_->lock);
    return impl_->duration;
}

double Player::Position() const {
    std::lock_guard<std::mutex> g(impl_->lock);
    if (!impl_->open) return 0.0;
    return std::clamp(impl_->NowLocked(), 0.0, impl_->duration);
}

void Player::Seek(double seconds) {
    std::lock_guard<std::mutex> g(impl_->lock);
    if (!impl_->open) return;
    double target = std::clamp(seconds, 0.0, impl_->duration);
    impl_->seekRequest = target;
    impl_->idle = false;
    impl_->SetClockLocked(target);
    impl_->endOfStream = false;
    impl_->wake.notify_all();
}

bool Player::EndOfStream() const {
    std::lock_guard<std::mutex> g(impl_->lock);
    return impl_->endOfStream;
}

bool Player::SetVolume(int hundredths) {
    if (hundredths < audio::kVolumeSilent || hundredths > audio::kVolumeMax) return false;
    std::lock_guard<std::mutex> g(impl_->lock);
    impl_->volume = hundredths;
    if (impl_->sound) impl_->sound->SetVolume(hundredths);
    return true;
}

int Player::GetVolume() const {
    std::lock_guard<std::mutex> g(impl_->lock);
    return impl_->volume;
}

std::uint64_t Player::FramesDelivered() const {
    std::lock_guard<std::mutex> g(impl_->lock);
    return impl_->delivered;
}

bool Player::WaitForFrames(std::uint64_t n, int timeoutMs) const {
    std::unique_lock<std::mutex> lk(impl_->lock);
    return impl_->progress.wait_for(lk, std::chrono::milliseconds(timeoutMs),
                                    [&] { return impl_->delivered >= n || impl_->endOfStream || !impl_->open; }) &&
           impl_->delivered >= n;
}

bool Player::WaitUntilIdle(int timeoutMs) const {
    std::unique_lock<std::mutex> lk(impl_->lock);
    return impl_->progress.wait_for(lk, std::chrono::milliseconds(timeoutMs),
                                    [&] { return impl_->idle || !impl_->open; }) &&
           impl_->idle && impl_->open;
}

bool Player::WaitForEnd(int timeoutMs) const {
    std::unique_lock<std::mutex> lk(impl_->lock);
    return impl_->progress.wait_for(lk, std::chrono::milliseconds(timeoutMs),
                                    [&] { return impl_->endOfStream || !impl_->open; }) &&
           impl_->endOfStream;
}

}  // namespace platform::movie
