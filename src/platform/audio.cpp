/*
 * Mixes sounds into signed 16-bit stereo. A Buffer holds a whole sound that may still be filling
 * while it plays; a Stream is a ring queue topped up by its producer. Both come from a Mixer and
 * are listed as raw pointers in the MixerCore they share, whose lock guards their playback state.
 * Mix resamples what is playing to the output rate, sums it in float and clips the result. A
 * Device wraps one Mixer: the SDL one calls Mix from its audio callback, the manual one when
 * Render is called.
 */
#include "platform/audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace platform::audio {

// Held jointly by the mixer and its buffers and streams, so the lock and lists still exist when a
// sound is released after the mixer. The listed pointers own nothing; each object takes itself off
// the list in its destructor.
struct MixerCore {
    explicit MixerCore(int r) : rate(r) {}
    int rate;
    std::mutex lock;
    std::vector<Buffer*> buffers;
    std::vector<Stream*> streams;
    std::vector<float> scratch;  // the mix of one callback, reused
};

// Volumes are hundredths of a decibel, so every 2000 below zero divides the amplitude by ten:
// -2000 gives 0.1 and -600 about 0.5. The lower limit gives exactly 0, which lets MixBuffer skip
// the arithmetic.
float VolumeToGain(int hundredths) {
    if (hundredths <= kVolumeSilent) return 0.0f;
    if (hundredths >= kVolumeMax) return 1.0f;
    return static_cast<float>(std::pow(10.0, hundredths / 2000.0));
}

namespace {

// Source frames per output frame, 32.32 fixed point.
std::uint64_t StepFor(int sourceRate, int outputRate) {
    // The high 32 bits count whole frames, the low 32 bits the fraction: 22050 Hz played at 44100
    // gives 0x80000000, half a source frame per output frame.
    return (static_cast<std::uint64_t>(sourceRate) << 32) / static_cast<std::uint64_t>(outputRate);
}

constexpr float kFracScale = 1.0f / 4294967296.0f;

template <class T>
void Unregister(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Buffer

Buffer::Buffer(std::shared_ptr<MixerCore> core, const Format& format, std::uint32_t size)
    : core_(std::move(core)),
      format_(format),
      size_(size),
      frames_(size / static_cast<std::uint32_t>(format.BlockAlign())),
      samples_(new std::int16_t[size / 2]()) {}

Buffer::~Buffer() {
    // Waits for a running Mix, so the samples are not freed while they are being read.
    std::lock_guard<std::mutex> g(core_->lock);
    Unregister(core_->buffers, this);
}

// Data that does not fit is cut, and the call still succeeds: 300 bytes at offset 900 of a
// 1000-byte buffer copy 100. Callers learn the amount from copied. Only an offset at or past the
// end fails.
bool Buffer::Write(std::uint32_t offset, const void* data, std::uint32_t size, std::uint32_t* copied) {
    if (copied) *copied = 0;
    if (offset >= size_) return false;
    std::uint32_t n = std::min(size, size_ - offset);
    auto* dest = reinterpret_cast<std::uint8_t*>(samples_.get()) + offset;
    std::uint32_t filled = filled_.load(std::memory_order_relaxed);
    // Mixing treats frames beyond the filled mark as silence and does not read them, so new bytes
    // can be copied without holding up the audio callback.
    if (offset < filled) {
        // Rewriting bytes the mixer may be reading: do it under its lock.
        std::lock_guard<std::mutex> g(core_->lock);
        std::memcpy(dest, data, n);
    } else {
        std::memcpy(dest, data, n);
    }
    // The mark must rise after the copy, with release order, or the mixer could read samples that
    // are not there yet. It is a high-water mark: a gap left before offset counts as filled and
    // plays as the zeros the buffer was created with.
    if (offset + n > filled) filled_.store(offset + n, std::memory_order_release);
    if (copied) *copied = n;
    return true;
}

// Does not rewind: a stopped sound goes on where it was, while one that ran out starts over
// because MixBuffer set its position to 0.
void Buffer::Play(bool looping) {
    std::lock_guard<std::mutex> g(core_->lock);
    looping_ = looping;
    playing_ = frames_ > 0;
}

void Buffer::Stop() {
    std::lock_guard<std::mutex> g(core_->lock);
    playing_ = false;
}

bool Buffer::IsPlaying() const {
    std::lock_guard<std::mutex> g(core_->lock);
    return playing_;
}

bool Buffer::IsLooping() const {
    std::lock_guard<std::mutex> g(core_->lock);
    return looping_;
}

std::uint32_t Buffer::GetPosition() const {
    std::lock_guard<std::mutex> g(core_->lock);
    std::uint64_t frame = std::min<std::uint64_t>(position_ >> 32, frames_);
    return static_cast<std::uint32_t>(frame) * static_cast<std::uint32_t>(format_.BlockAlign());
}

bool Buffer::SetPosition(std::uint32_t bytes) {
    if (bytes > size_) return false;
    std::lock_guard<std::mutex> g(core_->lock);
    // Rounds down to a whole frame and drops the fraction: byte 403 with 4-byte frames becomes
    // frame 100. The exact end is accepted; the next mix then finishes a one-shot sound or wraps a
    // looping one.
    position_ = static_cast<std::uint64_t>(bytes / static_cast<std::uint32_t>(format_.BlockAlign())) << 32;
    return true;
}

bool Buffer::SetVolume(int hundredths) {
    if (hundredths < kVolumeSilent || hundredths > kVolumeMax) return false;
    std::lock_guard<std::mutex> g(core_->lock);
    volume_ = hundredths;
    return true;
}

int Buffer::GetVolume() const {
    std::lock_guard<std::mutex> g(core_->lock);
    return volume_;
}

// Takes no lock and relies on the filled mark instead. The caller provides room for one sample per
// channel; an offset inside a frame yields that whole frame.
bool Buffer::ReadFrame(std::uint32_t offset, std::int16_t* samples) const {
    std::uint32_t frame = offset / static_cast<std::uint32_t>(format_.BlockAlign());
    std::uint32_t filledFrames = Filled() / static_cast<std::uint32_t>(format_.BlockAlign());
    if (frame >= frames_ || frame >= filledFrames) return false;
    const std::int16_t* src = samples_.get() + static_cast<std::size_t>(frame) * format_.channels;
    std::copy(src, src + format_.channels, samples);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Stream

Stream::Stream(std::shared_ptr<MixerCore> core, const Format& format, std::size_t capacityFrames)
    : core_(std::move(core)),
      format_(format),
      capacity_(capacityFrames),
      ring_(capacityFrames * static_cast<std::size_t>(format.channels)) {}

Stream::~Stream() {
    std::lock_guard<std::mutex> g(core_->lock);
    Unregister(core_->streams, this);
}

std::size_t Stream::Push(const std::int16_t* frames, std::size_t count) {
    std::lock_guard<std::mutex> g(core_->lock);
    // Frames that do not fit are left to the caller, who sees from the return value how many were
    // taken.
    std::size_t take = std::min(count, capacity_ - count_);
    const std::size_t ch = static_cast<std::size_t>(format_.channels);
    for (std::size_t i = 0; i < take; ++i) {
        // With capacity 4, head_ 3 and 2 frames queued in slots 3 and 0, the next two go to slots
        // 1 and 2.
        std::size_t slot = (head_ + count_ + i) % capacity_;
        std::copy(frames + i * ch, frames + (i + 1) * ch, ring_.begin() + static_cast<std::ptrdiff_t>(slot * ch));
    }
    count_ += take;
    return take;
}

void Stream::Clear() {
    std::lock_guard<std::mutex> g(core_->lock);
    head_ = 0;
    count_ = 0;
    // Without this the next frames pushed would start part of the way between the first and the
    // second.
    frac_ = 0;
}

std::size_t Stream::Queued() const {
    std::lock_guard<std::mutex> g(core_->lock);
    return count_;
}

void Stream::SetPaused(bool paused) {
    std::lock_guard<std::mutex> g(core_->lock);
    paused_ = paused;
}

bool Stream::SetVolume(int hundredths) {
    if (hundredths < kVolumeSilent || hundredths > kVolumeMax) return false;
    std::lock_guard<std::mutex> g(core_->lock);
    volume_ = hundredths;
    return true;
}

int Stream::GetVolume() const {
    std::lock_guard<std::mutex> g(core_->lock);
    return volume_;
}

// ---------------------------------------------------------------------------------------------
// Mixer

Mixer::Mixer(int outputRate) : core_(std::make_shared<MixerCore>(outputRate > 0 ? outputRate : 44100)) {}

Mixer::~Mixer() = default;

int Mixer::OutputRate() const { return core_->rate; }

std::shared_ptr<Buffer> Mixer::CreateBuffer(const Format& format, std::uint32_t bytes) {
    if (!format.IsValid() || bytes == 0 || bytes > kMaxBufferBytes) return nullptr;
    // Whole frames only, so frames_ leaves no stray bytes at the end.
    if (bytes % static_cast<std::uint32_t>(format.BlockAlign()) != 0) return nullptr;
    // Built before the lock is taken, so allocating and zeroing a large buffer does not stall the
    // mixing.
    std::shared_ptr<Buffer> buffer(new Buffer(core_, format, bytes));
    std::lock_guard<std::mutex> g(core_->lock);
    // The list does not keep the buffer alive: when the caller drops the last reference, it stops
    // sounding.
    core_->buffers.push_back(buffer.get());
    return buffer;
}

std::shared_ptr<Stream> Mixer::CreateStream(const Format& format, std::size_t capacityFrames) {
    if (!format.IsValid() || capacityFrames == 0) return nullptr;
    std::shared_ptr<Stream> stream(new Stream(core_, format, capacityFrames));
    std::lock_guard<std::mutex> g(core_->lock);
    core_->streams.push_back(stream.get());
    return stream;
}

namespace {

// Adds one buffer to acc, interpolating linearly between neighbouring source frames. position is
// 32.32 fixed point like the step, and it and playing are written back to the buffer, so the next
// call goes on from there.
void MixBuffer(const Format& f, std::uint32_t frames, const std::int16_t* data, std::uint32_t filledFrames,
               bool& playing, bool looping, std::uint64_t& position, float gain, int outRate, float* acc, int count) {
    const std::uint64_t step = StepFor(f.rate, outRate);
    const std::uint64_t end = static_cast<std::uint64_t>(frames) << 32;
    const int ch = f.channels;
    // Mono feeds its one channel to both sides.
    const int right = ch >= 2 ? 1 : 0;
    auto sample = [&](std::uint64_t frame, int c) -> float {
        if (frame >= filledFrames) return 0.0f;  // not decoded yet: silence
        return static_cast<float>(data[frame * static_cast<std::uint64_t>(ch) + static_cast<std::uint64_t>(c)]);
    };
    for (int i = 0; i < count; ++i) {
        if (position >= end) {
            if (!looping) {
                playing = false;
                position = 0;
                return;
            }
            // The remainder is kept rather than set to 0, so a loop does not drift: frame 1000.5
            // of 1000 goes on at 0.5.
            position %= end;
        }
        std::uint64_t idx = position >> 32;
        float frac = static_cast<float>(position & 0xFFFFFFFFu) * kFracScale;
        std::uint64_t next = idx + 1;
        // The last frame blends into the first when looping, which avoids a step at the seam;
        // otherwise it is held.
        if (next >= frames) next = looping ? 0 : idx;
        if (gain > 0.0f) {
            float l0 = sample(idx, 0), l1 = sample(next, 0);
            float r0 = sample(idx, right), r1 = sample(next, right);
            acc[2 * i] += (l0 + (l1 - l0) * frac) * gain;
            acc[2 * i + 1] += (r0 + (r1 - r0) * frac) * gain;
        }
        // Advances at zero gain too, so a muted sound is at the right place when its volume comes
        // back.
        position += step;
    }
    // Tested again after the last output frame, so IsPlaying turns false with the call that
    // reached the end, not one call later.
    if (position >= end) {
        if (looping) {
            position %= end;
        } else {
            playing = false;
            position = 0;
        }
    }
}

}  // namespace

// out must have room for two samples per frame. The lock is held for the whole mix, so Play, Stop
// and the other locked calls wait until it is done.
void Mixer::Mix(std::int16_t* out, int frames) {
    if (frames <= 0) return;
    std::lock_guard<std::mutex> g(core_->lock);
    std::vector<float>& acc = core_->scratch;
    // Must start at zero, since everything below adds to it. The vector keeps its capacity, so
    // repeated callbacks of one size do not allocate.
    acc.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
    {
        for (Buffer* b : core_->buffers) {
            if (!b->playing_) continue;
            std::uint32_t filledFrames = b->Filled() / static_cast<std::uint32_t>(b->format_.BlockAlign());
            MixBuffer(b->format_, b->frames_, b->samples_.get(), filledFrames, b->playing_, b->looping_,
                      b->position_, VolumeToGain(b->volume_), core_->rate, acc.data(), frames);
        }
        for (Stream* s : core_->streams) {
            // A stream that runs dry is just silent and plays on after the next Push; there is no
            // finished state.
            if (s->paused_ || s->count_ == 0) continue;
            const std::uint64_t step = StepFor(s->format_.rate, core_->rate);
            const float gain = VolumeToGain(s->volume_);
            const std::size_t ch = static_cast<std::size_t>(s->format_.channels);
            const std::size_t right = ch >= 2 ? 1 : 0;
            for (int i = 0; i < frames && s->count_ > 0; ++i) {
                const std::int16_t* f0 = &s->ring_[s->head_ * ch];
                // With one frame left there is nothing to blend towards, so it is held.
                const std::int16_t* f1 = s->count_ > 1 ? &s->ring_[((s->head_ + 1) % s->capacity_) * ch] : f0;
                float frac = static_cast<float>(s->frac_) * kFracScale;
                acc[2 * i] += (f0[0] + (f1[0] - f0[0]) * frac) * gain;
                acc[2 * i + 1] += (f0[right] + (f1[right] - f0[right]) * frac) * gain;
                // A fraction of 0.75 and a step of 0.5 make 1.25: one frame is consumed and 0.25
                // carried over. The advance is capped at what is queued, as a step above one can
                // overshoot the last frames.
                std::uint64_t p = static_cast<std::uint64_t>(s->frac_) + step;
                std::size_t advance = std::min<std::size_t>(static_cast<std::size_t>(p >> 32), s->count_);
                s->frac_ = static_cast<std::uint32_t>(p & 0xFFFFFFFFu);
                s->head_ = (s->head_ + advance) % s->capacity_;
                s->count_ -= advance;
                if (s->count_ == 0) s->frac_ = 0;
            }
        }
    }
    for (std::size_t i = 0; i < acc.size(); ++i) {
        // Clipped only after everything is summed: a total of 40000 becomes 32767, where a plain
        // cast could not represent it.
        float v = std::nearbyint(acc[i]);
        out[i] = static_cast<std::int16_t>(std::clamp(v, -32768.0f, 32767.0f));
    }
}

// ---------------------------------------------------------------------------------------------
// Device

Device::Device(int rate) : mixer_(std::make_unique<Mixer>(rate)) {}
Device::~Device() = default;

namespace {

class SdlDevice : public Device {
public:
    // Under g_deviceLock.
    static std::shared_ptr<Device> Open() {
        // The subsystem stays up after a device that cannot be opened: quitting it waits for
        // SDL's device watcher to finish its first look at the system's sound cards (a tenth of
        // a second and more where there are none), and the next try would start it again. An
        // opened device takes that start over and quits it when it goes.
        static bool started = false;
        if (!started) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
            started = true;
        }
        SDL_AudioSpec want{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &SdlDevice::Callback;
        // The mixer needs the rate SDL really opened, yet the callback's user pointer must be
        // given before that. This heap cell bridges the gap: its address stays the same when the
        // unique_ptr moves, and the constructor fills it in.
        auto holder = std::make_unique<Mixer*>(nullptr);
        want.userdata = holder.get();
        SDL_AudioSpec have{};
        // Only the rate may differ from the request; SDL converts the rest, so the callback can
        // count on 16-bit stereo.
        SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (id == 0) return nullptr;
        started = false;
        std::shared_ptr<SdlDevice> device(new SdlDevice(have.freq > 0 ? have.freq : 44100, id, std::move(holder)));
        // SDL opens devices paused; playback starts here, once the mixer is in its cell.
        SDL_PauseAudioDevice(id, 0);
        return device;
    }

    // Closing has to come first: the callback uses holder_ and the base class's mixer, and both
    // are freed after this body.
    ~SdlDevice() override {
        SDL_CloseAudioDevice(id_);  // waits for a running callback
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

private:
    SdlDevice(int rate, SDL_AudioDeviceID id, std::unique_ptr<Mixer*> holder)
        : Device(rate), id_(id), holder_(std::move(holder)) {
        // Keeps the callback from reading the cell while it is being written.
        SDL_LockAudioDevice(id_);
        *holder_ = mixer_.get();
        SDL_UnlockAudioDevice(id_);
    }

    static void Callback(void* user, Uint8* stream, int len) {
        Mixer* mixer = *static_cast<Mixer**>(user);
        if (!mixer) {
            std::memset(stream, 0, static_cast<std::size_t>(len));
            return;
        }
        // A stereo frame of 16-bit samples is 4 bytes, so 4096 bytes are 1024 frames.
        mixer->Mix(reinterpret_cast<std::int16_t*>(stream), len / 4);
    }

    SDL_AudioDeviceID id_;
    std::unique_ptr<Mixer*> holder_;
};

class ManualDevice : public Device {
public:
    explicit ManualDevice(int rate) : Device(rate) {}
};

// Guards the three variables below and the started flag in SdlDevice::Open.
std::mutex g_deviceLock;
// Weak, so the device closes when its last user lets go and the next Acquire opens a new one.
std::weak_ptr<Device> g_device;
ScopedManualDevice* g_manual = nullptr;
std::shared_ptr<Device> g_manualDevice;

}  // namespace

std::shared_ptr<Device> Device::Acquire() {
    std::lock_guard<std::mutex> g(g_deviceLock);
    // A manual device takes precedence even when it is null, which is how an unavailable device is
    // simulated.
    if (g_manual) return g_manualDevice;
    if (auto d = g_device.lock()) return d;
    auto d = SdlDevice::Open();
    // After a failed open this stores an empty reference, so the next call tries again.
    g_device = d;
    return d;
}

ScopedManualDevice::ScopedManualDevice(int rate, bool available) : rate_(rate) {
    if (available) device_ = std::make_shared<ManualDevice>(rate);
    std::lock_guard<std::mutex> g(g_deviceLock);
    g_manual = this;
    g_manualDevice = device_;
}

ScopedManualDevice::~ScopedManualDevice() {
    std::lock_guard<std::mutex> g(g_deviceLock);
    g_manual = nullptr;
    // Drops only this reference; whoever acquired the manual device earlier keeps it alive.
    g_manualDevice.reset();
}

// Each call replaces the previous output. Without a device it is all zeros, still of the requested
// length.
void ScopedManualDevice::Render(int frames) {
    output_.assign(static_cast<std::size_t>(std::max(frames, 0)) * 2, 0);
    if (device_ && frames > 0) device_->GetMixer().Mix(output_.data(), frames);
}

void ScopedManualDevice::RenderMs(int ms) {
    // Multiplied in 64 bits, since 44100 times 60000 ms exceeds an int. The result rounds down: 10
    // ms at 44100 is 441 frames.
    Render(static_cast<int>(static_cast<std::int64_t>(rate_) * ms / 1000));
}

}  // namespace platform::audio
