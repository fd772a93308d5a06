// The reading half of the sound manager's save record, apart from the manager so that the save
// loader's fuzz target reads it without the audio device and the timer.
#include "audio/SoundManager.h"
#include "platform/archive.h"

namespace Audio {

std::vector<std::string> SoundManager::ReadMusicRecord(platform::Archive& archive) {
    std::int32_t count = 0;
    archive >> count;
    std::vector<std::string> keys;
    if (count <= 0) return keys;
    // Every key holds at least its one-byte length prefix.
    if (static_cast<std::size_t>(count) > archive.BytesLeft()) throw platform::EndOfData();
    keys.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) keys.push_back(archive.ReadString());
    return keys;
}

}  // namespace Audio
