// Ogg streams from the sound archive: the decoder reads the entry through the in-memory file, as
// a sound does. Whatever the bytes, every read hands over exactly the bytes at the position, the
// position never leaves the entry, and opening and decoding end without a fault.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/OggMemoryFileMediator.h"
#include "audio/SoundEnvironment.h"
#include "platform/ogg.h"

namespace {

const std::uint8_t* g_data = nullptr;
std::size_t g_size = 0;

using Audio::OggMemoryFileMediator;

// The mediator, checked after every call the decoder makes.
class CheckedSource : public platform::ogg::Source {
public:
    explicit CheckedSource(std::unique_ptr<OggMemoryFileMediator> m) : m_(std::move(m)) {}

    std::size_t Read(void* buffer, std::size_t size, std::size_t count) override {
        const std::uint32_t at = m_->Position();
        std::size_t got = m_->Read(buffer, size, count);
        if (got > size * count || got > g_size - at || m_->Position() != at + got) std::abort();
        if (got != 0 && std::memcmp(buffer, g_data + at, got) != 0) std::abort();
        CheckPosition();
        return got;
    }
    int Seek(std::int64_t offset, int whence) override {
        int result = m_->Seek(offset, whence);
        CheckPosition();
        return result;
    }
    long Tell() override { return m_->Tell(); }

private:
    void CheckPosition() {
        if (m_->Position() > m_->Size()) std::abort();
        if (m_->Tell() != static_cast<long>(m_->Position())) std::abort();
    }
    std::unique_ptr<OggMemoryFileMediator> m_;
};

}  // namespace

// The archive lookup, standing in for the sound archive: every entry holds the fuzz input.
bool Audio::environment::ReadResource(const std::string&, std::vector<std::uint8_t>& out) {
    out.assign(g_data, g_data + g_size);
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    g_data = data;
    g_size = size;
    std::unique_ptr<OggMemoryFileMediator> mediator = OggMemoryFileMediator::OpenMemoryFile("Sound\\fuzz.ogg");
    if (mediator->Size() != size || mediator->Position() != 0) std::abort();
    if (size != 0 && std::memcmp(mediator->Data(), data, size) != 0) std::abort();

    // The decoder frees its source, whether the open succeeds or not.
    std::unique_ptr<platform::ogg::Decoder> decoder =
        platform::ogg::Decoder::Open(std::make_unique<CheckedSource>(std::move(mediator)));
    if (!decoder) return 0;
    std::optional<platform::ogg::Info> info = decoder->GetInfo();
    if (info && info->channels > 0 && info->channels <= 8) {
        // Decoded as a sound decodes it, giving up after a run of errors.
        char chunk[4096];
        int link = 0, errors = 0;
        for (int reads = 0; reads < 4096 && errors < 64; ++reads) {
            long got = decoder->Read(chunk, sizeof chunk, &link);
            if (got == 0) break;
            if (got < 0) {
                ++errors;
                continue;
            }
            errors = 0;
            if (got > static_cast<long>(sizeof chunk)) std::abort();
        }
        decoder->SeekFrame(0);  // a looping sound goes back to its start
    }
    return 0;
}
