// Ogg streams from the sound archive: the decoder reads the entry through the in-memory file's
// callbacks, as a sound does. Whatever the bytes, every read hands over exactly the bytes at the
// position, the position never leaves the entry, and opening and decoding end without a fault.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "audio/OggMemoryFileMediator.h"
#include "audio/SoundEnvironment.h"

namespace {

const std::uint8_t* g_data = nullptr;
std::size_t g_size = 0;

using Audio::OggMemoryFileMediator;

void CheckPosition(void* source) {
    auto* m = static_cast<OggMemoryFileMediator*>(source);
    if (m->Position() > m->Size()) std::abort();
    if (OggMemoryFileMediator::Tell(source) != static_cast<long>(m->Position())) std::abort();
}

size_t Read(void* ptr, size_t size, size_t count, void* source) {
    auto* m = static_cast<OggMemoryFileMediator*>(source);
    const std::uint32_t at = m->Position();
    std::size_t got = OggMemoryFileMediator::Read(ptr, size, count, source);
    if (got > size * count || got > g_size - at || m->Position() != at + got) std::abort();
    if (got != 0 && std::memcmp(ptr, g_data + at, got) != 0) std::abort();
    CheckPosition(source);
    return got;
}
int Seek(void* source, ogg_int64_t offset, int whence) {
    int result = OggMemoryFileMediator::Seek(source, offset, whence);
    CheckPosition(source);
    return result;
}
int Close(void* source) { return OggMemoryFileMediator::Close(source); }
long Tell(void* source) { return OggMemoryFileMediator::Tell(source); }

}  // namespace

// The archive lookup, standing in for the sound archive: every entry holds the fuzz input.
bool Audio::environment::ReadResource(const std::string&, std::vector<std::uint8_t>& out) {
    out.assign(g_data, g_data + g_size);
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    g_data = data;
    g_size = size;
    std::unique_ptr<OggMemoryFileMediator> source = OggMemoryFileMediator::OpenMemoryFile("Sound\\fuzz.ogg");
    if (source->Size() != size || source->Position() != 0) std::abort();
    if (size != 0 && std::memcmp(source->Data(), data, size) != 0) std::abort();

    OggVorbis_File vf;
    std::memset(&vf, 0, sizeof vf);
    ov_callbacks callbacks{&Read, &Seek, &Close, &Tell};
    // A failed open leaves the data source to the caller; a successful one hands it over.
    if (ov_open_callbacks(source.get(), &vf, nullptr, 0, callbacks) != 0) return 0;
    source.release();
    vorbis_info* info = ov_info(&vf, -1);
    if (info != nullptr && info->channels > 0 && info->channels <= 8) {
        // Decoded as a sound decodes it, giving up after a run of errors.
        char chunk[4096];
        int bitstream = 0, errors = 0;
        for (int reads = 0; reads < 4096 && errors < 64; ++reads) {
            long got = ov_read(&vf, chunk, sizeof chunk, 0, 2, 1, &bitstream);
            if (got == 0) break;
            if (got < 0) {
                ++errors;
                continue;
            }
            errors = 0;
            if (got > static_cast<long>(sizeof chunk)) std::abort();
        }
        ov_pcm_seek(&vf, 0);  // a looping sound goes back to its start
    }
    ov_clear(&vf);  // closes the data source through the callback
    return 0;
}
