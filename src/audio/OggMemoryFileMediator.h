// An Ogg file held whole in memory: the source the Vorbis decoder reads a sound from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ogg.h"

namespace Audio {

class OggMemoryFileMediator : public platform::ogg::Source {
public:
    OggMemoryFileMediator() = default;
    OggMemoryFileMediator(std::unique_ptr<std::uint8_t[]> data, std::uint32_t size);
    ~OggMemoryFileMediator() override = default;

    // Reads the whole archive entry into a new mediator at position 0. The entry missing: a
    // mediator with no data and size 0.
    static std::unique_ptr<OggMemoryFileMediator> OpenMemoryFile(const std::string& path);

    // The decoder's reads. Without data: reads copy nothing, seeks succeed without moving, and
    // the position is -1.
    std::size_t Read(void* buffer, std::size_t size, std::size_t count) override;
    int Seek(std::int64_t offset, int whence) override;
    long Tell() override;

    const std::uint8_t* Data() const { return data_.get(); }
    std::uint32_t Size() const { return size_; }
    std::uint32_t Position() const { return position_; }

private:
    std::unique_ptr<std::uint8_t[]> data_;
    std::uint32_t size_ = 0;
    std::uint32_t position_ = 0;
};

}  // namespace Audio
