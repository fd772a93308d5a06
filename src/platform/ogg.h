// Ogg Vorbis decoding: a stream read from a source the caller provides (the bytes of a sound held
// in memory), decoded into 16-bit signed little-endian PCM, interleaved.
//
// Streams come from outside: bytes that are no Ogg Vorbis stream fail the open, and damaged
// stretches fail single reads; neither reads outside what the source hands over. One decoder is
// used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace platform::ogg {

// The bytes a decoder reads, stdio-like: a position that reads advance and seeks move.
class Source {
public:
    virtual ~Source() = default;
    // Copies up to size x count bytes from the position into buffer and moves past them; the
    // number of bytes copied, 0 at the end.
    virtual std::size_t Read(void* buffer, std::size_t size, std::size_t count) = 0;
    // whence is SEEK_SET, SEEK_CUR or SEEK_END; 0 when the position is moved, -1 when refused.
    virtual int Seek(std::int64_t offset, int whence) = 0;
    // The position, -1 when there is none.
    virtual long Tell() = 0;
};

// The layout of a stream (or of one link of a chained stream).
struct Info {
    int channels = 0;
    long rate = 0;  // sample frames per second
};

class Decoder {
public:
    // Opens a decoder on source, which the decoder owns from then on and frees when it goes;
    // reads start at the first sample frame of the first link. Nothing when source is null or its
    // bytes are no Ogg Vorbis stream (the source is freed).
    static std::unique_ptr<Decoder> Open(std::unique_ptr<Source> source);

    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // The layout of link (-1: the whole stream, as its first link gives it); nothing when the
    // link does not exist.
    std::optional<Info> GetInfo(int link = -1) const;
    // Sample frames in the whole stream; negative when the stream cannot tell.
    std::int64_t TotalFrames() const;
    // Decodes up to bytes bytes of PCM into buffer: the number written, 0 at the end of the
    // stream, negative for a damaged stretch (decoding may go on after it). link receives the
    // index of the link the bytes came from, whose layout may differ from the first's.
    long Read(char* buffer, int bytes, int* link);
    // Moves decoding to sample frame frame; false when the stream cannot seek there.
    bool SeekFrame(std::int64_t frame);

private:
    struct State;
    explicit Decoder(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace platform::ogg
