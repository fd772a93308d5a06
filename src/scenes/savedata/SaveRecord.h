// A save-format file read whole into staging objects: the header, the playing music, the
// screen-state block, the per-playthrough variables and the persistent effects. Reading checks
// every count and length against the bytes left, refuses background names that are not plain file
// names, and refuses bytes after the last record; it changes nothing in the running game, so a
// loader applies a file only once all of it has been read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "effect/EffectManager.h"
#include "parts/ScreenState.h"
#include "scenes/savedata/SaveManager.h"
#include "variable/VariableCollector.h"

namespace platform {
class Archive;
}

namespace IO {

struct SaveRecord {
    SaveManager::Data header;
    std::vector<std::string> music;
    Parts::ScreenState screen;
    std::string scenario;
    std::int32_t line = 0;
    Variable::IntCollector::Map ints;
    Variable::StringCollector::Map strings;
    std::vector<Effect::EffectManager::SavedEffect> effects;

    // The records of the file's bytes (already inverted back); throws platform::EndOfData or
    // platform::ArchiveFormatError on a truncated or damaged file.
    static SaveRecord Read(platform::Archive& archive);
    // The same over plain bytes; false on a truncated or damaged file, with why (when given)
    // saying what was wrong.
    static bool Parse(const std::uint8_t* data, std::size_t size, SaveRecord& out, std::string* why = nullptr);

    // A name a save may give a background or movie: a plain file name, without "\\" (as a whole
    // character, not a trail byte), "/", ":" or "..".
    static bool IsPlainFileName(const std::string& name);
};

}  // namespace IO
