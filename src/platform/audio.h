// Sound output: one PCM buffer per sound, mixed by our own mixer into one stereo 16-bit device
// stream. A buffer holds 16-bit PCM at its stream's own rate and channel count; the mixer
// resamples (linear interpolation) and applies each buffer's volume, given in hundredths of a
// decibel as the engine thinks of it (0 full, -10000 silence).
//
// A buffer can be played while a decode worker is still filling it: the mixer reads only the part
// written so far and plays silence after it.
//
// Threads: the mixer runs on the device's callback thread; every other call comes from engine
// threads. Play state is guarded by the mixer's lock; sample data is published through the
// buffer's filled mark, so a writer never touches bytes the mixer reads.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::audio {

constexpr int kVolumeMax = 0;
constexpr int kVolumeSilent = -10000;

struct Format {
    int channels = 0;
    int rate = 0;
    int BlockAlign() const { return channels * 2; }
    std::uint32_t BytesPerSecond() const {
        return static_cast<std::uint32_t>(BlockAlign()) * static_cast<std::uint32_t>(rate);
    }
    bool IsValid() const { return channels >= 1 && channels <= 8 && rate >= 1 && rate <= 384000; }
};

// Largest buffer accepted, in bytes: about 256 MiB, far beyond any voice or music track, so it
// bounds what a malformed stream can make us allocate.
constexpr std::uint32_t kMaxBufferBytes = 0x0FFFFFFF;

struct MixerCore;

// Amplitude factor of a volume in hundredths of a decibel; 0 at -10000 and below.
float VolumeToGain(int hundredths);

class Buffer {
public:
    ~Buffer();
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    const Format& GetFormat() const { return format_; }
    std::uint32_t Size() const { return size_; }

    // Copies up to size bytes to offset, clipped at the buffer's end; copied receives the bytes
    // written. False (nothing written) when offset is at or past the end.
    bool Write(std::uint32_t offset, const void* data, std::uint32_t size, std::uint32_t* copied = nullptr);
    // Bytes from the start that are written and visible to the mixer.
    std::uint32_t Filled() const { return filled_.load(std::memory_order_acquire); }

    // Starts from the current position. A buffer played once stops at its end and rewinds to 0.
    void Play(bool looping);
    // Stops without moving the position.
    void Stop();
    bool IsPlaying() const;
    bool IsLooping() const;
    // Play cursor in bytes (a whole number of sample frames).
    std::uint32_t GetPosition() const;
    // False when the position lies past the end.
    bool SetPosition(std::uint32_t bytes);
    // False (nothing changed) outside kVolumeSilent..kVolumeMax.
    bool SetVolume(int hundredths);
    int GetVolume() const;

    // The sample frame that holds byte offset: one sample per channel into samples (at least
    // channels entries). False when that frame is not written yet or lies past the end.
    bool ReadFrame(std::uint32_t offset, std::int16_t* samples) const;

private:
    friend class Mixer;
    friend struct MixerCore;
    Buffer(std::shared_ptr<MixerCore> core, const Format& format, std::uint32_t size);

    std::shared_ptr<MixerCore> core_;
    Format format_;
    std::uint32_t size_;
    std::uint32_t frames_;
    std::unique_ptr<std::int16_t[]> samples_;
    std::atomic<std::uint32_t> filled_{0};
    // Guarded by the mixer's lock.
    bool playing_ = false;
    bool looping_ = false;
    std::uint64_t position_ = 0;  // sample frames, 32.32 fixed point
    int volume_ = kVolumeMax;
};

// A queue of PCM that a producer (a movie's sound) keeps topping up while the mixer drains it.
class Stream {
public:
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    const Format& GetFormat() const { return format_; }
    // Appends interleaved frames; what does not fit in the capacity is dropped. Returns the
    // number of frames taken.
    std::size_t Push(const std::int16_t* frames, std::size_t count);
    void Clear();
    std::size_t Queued() const;
    std::size_t Capacity() const { return capacity_; }
    // A paused stream keeps its queue and is not drained.
    void SetPaused(bool paused);
    bool SetVolume(int hundredths);
    int GetVolume() const;

private:
    friend class Mixer;
    friend struct MixerCore;
    Stream(std::shared_ptr<MixerCore> core, const Format& format, std::size_t capacityFrames);

    std::shared_ptr<MixerCore> core_;
    Format format_;
    std::size_t capacity_;
    // Guarded by the mixer's lock.
    std::vector<std::int16_t> ring_;
    std::size_t head_ = 0;   // first queued frame
    std::size_t count_ = 0;  // queued frames
    std::uint32_t frac_ = 0;  // position between the first and second queued frame
    bool paused_ = false;
    int volume_ = kVolumeMax;
};

// Mixes every playing buffer and stream into interleaved stereo 16-bit output.
class Mixer {
public:
    explicit Mixer(int outputRate);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int OutputRate() const;
    // Null when the format is not valid or the size is 0, above kMaxBufferBytes or not a whole
    // number of sample frames.
    std::shared_ptr<Buffer> CreateBuffer(const Format& format, std::uint32_t bytes);
    std::shared_ptr<Stream> CreateStream(const Format& format, std::size_t capacityFrames);
    // Renders frames sample frames (2 x frames values) into out.
    void Mix(std::int16_t* out, int frames);

private:
    std::shared_ptr<MixerCore> core_;
};

// The playback device: the default output, shared by everyone who plays sound. Acquire opens it
// on first use and it closes when the last holder lets go.
class Device {
public:
    virtual ~Device();
    // Null when there is no playback device.
    static std::shared_ptr<Device> Acquire();
    Mixer& GetMixer() { return *mixer_; }

protected:
    explicit Device(int rate);
    std::unique_ptr<Mixer> mixer_;
};

// While one is alive, Device::Acquire hands out a device that plays nothing by itself: the test
// renders it by hand, so play positions move only when the test says so.
class ScopedManualDevice {
public:
    explicit ScopedManualDevice(int rate = 44100, bool available = true);
    ~ScopedManualDevice();
    ScopedManualDevice(const ScopedManualDevice&) = delete;
    ScopedManualDevice& operator=(const ScopedManualDevice&) = delete;

    // Mixes frames of output; the result is kept in Output().
    void Render(int frames);
    // Renders the given time in whole output frames.
    void RenderMs(int ms);
    const std::vector<std::int16_t>& Output() const { return output_; }
    int Rate() const { return rate_; }

private:
    int rate_;
    std::shared_ptr<Device> device_;
    std::vector<std::int16_t> output_;
};

}  // namespace platform::audio
