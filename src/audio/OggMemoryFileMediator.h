// An Ogg file held whole in memory, read by the Vorbis decoder through four stdio-like callbacks
// (the mediator is the decoder's data source).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Audio {

class OggMemoryFileMediator {
public:
    OggMemoryFileMediator() = default;
    OggMemoryFileMediator(std::unique_ptr<std::uint8_t[]> data, std::uint32_t size);
    virtual ~OggMemoryFileMediator() = default;

    // Reads the whole archive entry into a new mediator at position 0. The entry missing: a
    // mediator with no data and size 0. The decoder's close callback deletes a mediator it was
    // opened on.
    static std::unique_ptr<OggMemoryFileMediator> OpenMemoryFile(const std::string& path);

    // The decoder's callbacks; the data source is the mediator.
    static std::size_t Read(void* buffer, std::size_t size, std::size_t count, void* mediator);
    static int Seek(void* mediator, std::int64_t offset, int whence);
    static int Close(void* mediator);
    static long Tell(void* mediator);

    const std::uint8_t* Data() const { return data_.get(); }
    std::uint32_t Size() const { return size_; }
    std::uint32_t Position() const { return position_; }

private:
    std::unique_ptr<std::uint8_t[]> data_;
    std::uint32_t size_ = 0;
    std::uint32_t position_ = 0;
};

}  // namespace Audio
