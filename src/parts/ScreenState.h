// The screen-state block of a save: what the script's stage commands can rebuild of the scenario
// screen (backgrounds, characters with their expression and animation state, the face picture and
// event pictures), stored by name, layer by layer, in a fixed order of 16 layers. Loading rebuilds
// every picture by name through an IStageLoader, so a restored screen fades its pictures in again.
//
// Reading and applying are apart: Read takes the whole block into a ScreenState (checking every
// count and length against the bytes left, throwing on malformed data) and changes nothing;
// Apply then replaces the layers. A save loader reads every record of a file before it applies
// any of them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class Archive;
}

namespace Parts {

class IStageLoader;
class ObjectManager;

struct ScreenState {
    static constexpr int RecordCount = 16;
    // The layers of the 16 records, in file order (2, 16, 18 and 19 are not kept).
    static constexpr std::array<int, RecordCount> LayerOrder = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 17, 14, 15};

    struct AnimationFlags {
        std::int32_t on = 0;
        std::int32_t loop = 0;
        bool operator==(const AnimationFlags&) const = default;
    };

    struct Entry {
        // A background's image or movie name, a character's name, an event picture's file name.
        std::string name;
        // The character's number of animation parts; 0 for any other object.
        std::int32_t partCount = 0;
        // Entries of layer 1 only: the background's alpha.
        std::uint8_t alpha = 255;
        // Character entries (layers 3..13 and 17) only.
        std::int32_t expression = 0;
        std::int32_t showDelay = 0;
        std::int32_t nextExpression = 0;
        std::int32_t expressionTimer = 0;
        std::vector<AnimationFlags> parts;
        bool operator==(const Entry&) const = default;
    };

    // records[i] holds the entries of layer LayerOrder[i], in list order.
    std::array<std::vector<Entry>, RecordCount> records;

    // The block of the manager's layers now. Left out: characters and event pictures that fade
    // out, effects (the effect manager keeps its own record), and anything but a character on the
    // character layers (3..13, 17), which are read back as characters only.
    static ScreenState Capture(const ObjectManager& manager);
    // On the character layers the part count written is the number of pairs that follow.
    void Write(platform::Archive& archive) const;
    // The whole block; throws platform::EndOfData or platform::ArchiveFormatError on malformed
    // data, before anything is changed.
    static ScreenState Read(platform::Archive& archive);
    // Unloads and deletes every object of the 20 layers (effects only leave them), then rebuilds
    // the entries through the loader (entries whose picture cannot be made are dropped) and gives
    // each rebuilt character its part flags, expressions and timer, which starts again in full.
    void Apply(ObjectManager& manager, IStageLoader& loader) const;

    bool operator==(const ScreenState&) const = default;
};

}  // namespace Parts
