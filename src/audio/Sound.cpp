#include "audio/Sound.h"

#include <cstdlib>
#include <cstring>
#include <optional>

#include "audio/OggMemoryFileMediator.h"
#include "audio/SoundManager.h"
#include "platform/ogg.h"

namespace Audio {

namespace {

// A decoder that keeps failing is given up on after this many errors in a row, as if the stream
// had ended.
constexpr int kMaxErrorRun = 64;

}  // namespace

Sound::Sound(SoundManager* owner_) : owner(owner_) {}

Sound::~Sound() { Close(); }

void Sound::Open(const std::string& path) {
    if (buffer) return;
    std::unique_ptr<OggMemoryFileMediator> owned = OggMemoryFileMediator::OpenMemoryFile(path);
    OggMemoryFileMediator* source = owned.get();
    // The decoder owns the data source from here and frees it with itself, opened or not.
    std::unique_ptr<platform::ogg::Decoder> decoder = platform::ogg::Decoder::Open(std::move(owned));
    if (!decoder) return;

    std::optional<platform::ogg::Info> info = decoder->GetInfo();
    std::int64_t frames = decoder->TotalFrames();
    if (!info || info->channels <= 0 || info->rate <= 0 || frames <= 0) return;
    WaveFormat wf;
    wf.formatTag = 1;
    wf.channels = static_cast<std::uint16_t>(info->channels);
    wf.samplesPerSec = static_cast<std::uint32_t>(info->rate);
    wf.bitsPerSample = 16;
    wf.blockAlign = static_cast<std::uint16_t>(wf.channels * 2);
    wf.avgBytesPerSec = static_cast<std::uint32_t>(wf.blockAlign) * wf.samplesPerSec;
    // Positions are turned into milliseconds by dividing by the bytes per millisecond; a stream
    // too slow to have any is refused rather than divided by.
    if (info->channels > 8 || info->rate > 384000 || wf.avgBytesPerSec / 1000 == 0) return;
    // The buffer holds exactly the stream's sample frames.
    std::uint64_t bytes = static_cast<std::uint64_t>(frames) * wf.blockAlign;
    platform::audio::Device* device = owner ? owner->GetDevice() : nullptr;
    if (!device || bytes > platform::audio::kMaxBufferBytes) return;
    platform::audio::Format format{info->channels, static_cast<int>(info->rate)};
    std::shared_ptr<platform::audio::Buffer> created =
        device->GetMixer().CreateBuffer(format, static_cast<std::uint32_t>(bytes));
    if (!created) return;

    waveFormat = wf;
    mediator = source;
    vorbisFile = std::move(decoder);
    buffer = std::move(created);
    decodedBytes.store(0, std::memory_order_release);
    errorRun = 0;

    const std::uint32_t bytesPerMs = waveFormat.avgBytesPerSec / 1000;
    while (!DecodeChunk()) {
        if (DecodedBytes() / bytesPerMs > kSynchronousMs) {
            StartDecodeThread();
            return;
        }
        std::this_thread::yield();
    }
}

void Sound::Close() {
    if (!buffer) return;
    buffer->Stop();
    buffer->SetPosition(0);
    if (decodeThread) {
        stopFlag.store(1, std::memory_order_release);
        decodeThread->join();
        decodeThread.reset();
    }
    buffer.reset();
    vorbisFile.reset();  // frees the mediator with the decoder
    mediator = nullptr;
}

bool Sound::DecodeChunk() {
    if (!buffer) return true;
    char chunk[kChunkBytes];
    std::memset(chunk, 0, sizeof chunk);
    int link = 0;
    long got = vorbisFile->Read(chunk, kChunkBytes, &link);
    if (got == 0) return true;
    if (got < 0) {
        // A damaged stretch loses its chunk; decoding goes on unless it keeps failing.
        return ++errorRun >= kMaxErrorRun;
    }
    // A chained stream whose later part has another layout cannot share this buffer.
    std::optional<platform::ogg::Info> info = vorbisFile->GetInfo(link);
    if (!info || info->channels != waveFormat.channels ||
        static_cast<std::uint32_t>(info->rate) != waveFormat.samplesPerSec) {
        return ++errorRun >= kMaxErrorRun;
    }
    errorRun = 0;
    std::uint32_t at = DecodedBytes();
    if (!buffer->Write(at, chunk, static_cast<std::uint32_t>(got))) return false;
    decodedBytes.store(at + static_cast<std::uint32_t>(got), std::memory_order_release);
    return false;
}

unsigned short Sound::GetCurrentLevel() const {
    if (!buffer || waveFormat.channels == 0) return 0;
    std::int16_t samples[8] = {};
    if (!buffer->ReadFrame(buffer->GetPosition(), samples)) return 0;
    // Summed wide: two full-scale samples add up past 16 bits.
    std::uint32_t sum = 0;
    for (int c = 0; c < waveFormat.channels; ++c) sum += static_cast<std::uint32_t>(std::abs(static_cast<int>(samples[c])));
    return static_cast<unsigned short>(sum / waveFormat.channels);
}

void Sound::StartDecodeThread() {
    stopFlag.store(0, std::memory_order_release);
    decodeThread = std::make_unique<std::thread>(&Sound::DecodeThreadProc, this);
}

void Sound::DecodeThreadProc(Sound* sound) {
    for (;;) {
        int stop = sound->stopFlag.load(std::memory_order_acquire);
        bool ended = sound->DecodeChunk();
        if (stop || ended) return;
    }
}

int Sound::GetVolume() const { return buffer ? buffer->GetVolume() : 0; }

void Sound::SetVolume(int hundredths) {
    if (buffer) buffer->SetVolume(hundredths);
}

int Sound::GetPositionMs() const {
    if (!buffer) return 0;
    std::uint32_t bytesPerMs = waveFormat.avgBytesPerSec / 1000;
    return bytesPerMs ? static_cast<int>(buffer->GetPosition() / bytesPerMs) : 0;
}

}  // namespace Audio
