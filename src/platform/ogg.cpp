#include "platform/ogg.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace platform::ogg {

struct Decoder::State {
    std::unique_ptr<Source> source;
    OggVorbis_File file{};
    bool open = false;

    ~State() {
        if (open) ov_clear(&file);
    }
};

namespace {

std::size_t ReadCallback(void* buffer, std::size_t size, std::size_t count, void* source) {
    return static_cast<Source*>(source)->Read(buffer, size, count);
}
int SeekCallback(void* source, ogg_int64_t offset, int whence) {
    return static_cast<Source*>(source)->Seek(offset, whence);
}
// The decoder's state owns the source and frees it after the library lets go of it.
int CloseCallback(void*) { return 0; }
long TellCallback(void* source) { return static_cast<Source*>(source)->Tell(); }

}  // namespace

Decoder::Decoder(std::unique_ptr<State> state) : state_(std::move(state)) {}

Decoder::~Decoder() = default;

std::unique_ptr<Decoder> Decoder::Open(std::unique_ptr<Source> source) {
    if (!source) return nullptr;
    auto state = std::make_unique<State>();
    state->source = std::move(source);
    ov_callbacks callbacks{&ReadCallback, &SeekCallback, &CloseCallback, &TellCallback};
    // A failed open has cleared the library's state itself.
    if (ov_open_callbacks(state->source.get(), &state->file, nullptr, 0, callbacks) != 0) return nullptr;
    state->open = true;
    // Opening a chained stream measures every link and leaves the reads at the last one; decoding
    // starts at the first.
    if (ov_streams(&state->file) > 1) ov_pcm_seek(&state->file, 0);
    return std::unique_ptr<Decoder>(new Decoder(std::move(state)));
}

std::optional<Info> Decoder::GetInfo(int link) const {
    vorbis_info* info = ov_info(&state_->file, link);
    if (!info) return std::nullopt;
    return Info{info->channels, info->rate};
}

std::int64_t Decoder::TotalFrames() const { return ov_pcm_total(&state_->file, -1); }

long Decoder::Read(char* buffer, int bytes, int* link) {
    int bitstream = 0;
    long got = ov_read(&state_->file, buffer, bytes, 0, 2, 1, &bitstream);
    if (link) *link = bitstream;
    return got;
}

bool Decoder::SeekFrame(std::int64_t frame) { return ov_pcm_seek(&state_->file, frame) == 0; }

}  // namespace platform::ogg
