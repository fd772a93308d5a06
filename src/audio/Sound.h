// One decoded sound: an Ogg Vorbis file taken whole from the archives and decoded into one PCM
// buffer that holds the entire sound. The first 30 seconds are decoded while the sound loads; a
// decode worker adds the rest while the sound may already play. The sound also reads its own
// loudness at the play position (lip sync and voice-end detection).
//
// Sounds are made, played, stopped and deleted by the sound manager; their play flags (looping,
// paused, playCount) are guarded by the manager's channel lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "platform/audio.h"

namespace platform::ogg {
class Decoder;
}

namespace Audio {

class SoundManager;
class OggMemoryFileMediator;

struct WaveFormat {
    std::uint16_t formatTag = 0;  // 1: PCM
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
};

class Sound {
public:
    // Decoding synchronously stops once more than this much has been decoded.
    static constexpr std::uint32_t kSynchronousMs = 30000;
    static constexpr int kChunkBytes = 10240;

    explicit Sound(SoundManager* owner);
    virtual ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Decodes the archive entry at path. On failure the sound has no buffer.
    void Open(const std::string& path);
    // Stops, waits for the decode worker, releases the buffer and the decoder.
    void Close();
    // True when the stream has ended (or there is no buffer); false when more may follow.
    bool DecodeChunk();
    // Loudness at the play position, 0..32768.
    unsigned short GetCurrentLevel() const;
    void StartDecodeThread();
    static void DecodeThreadProc(Sound* sound);

    platform::audio::Buffer* GetBuffer() const { return buffer.get(); }
    bool HasBuffer() const { return buffer != nullptr; }
    // Volume in hundredths of a decibel; 0 without a buffer.
    int GetVolume() const;
    void SetVolume(int hundredths);
    // Play position in milliseconds; 0 without a buffer.
    int GetPositionMs() const;
    bool IsDecoding() const { return decodeThread != nullptr; }
    const WaveFormat& GetWaveFormat() const { return waveFormat; }
    std::uint32_t DecodedBytes() const { return decodedBytes.load(std::memory_order_acquire); }

    // Play state, guarded by the owner's channel lock.
    int playCount = 0;
    int looping = 0;
    int paused = 0;

private:
    std::atomic<std::uint32_t> decodedBytes{0};
    std::unique_ptr<std::thread> decodeThread;
    std::atomic<int> stopFlag{0};
    SoundManager* owner;
    std::shared_ptr<platform::audio::Buffer> buffer;
    OggMemoryFileMediator* mediator = nullptr;  // the decoder's data source, owned by the decoder
    std::unique_ptr<platform::ogg::Decoder> vorbisFile;  // open while the sound is open
    WaveFormat waveFormat;
    int errorRun = 0;  // decoder errors in a row
};

}  // namespace Audio
