#include "parts/ScreenState.h"

#include <cstddef>

#include "platform/archive.h"

namespace Parts {

namespace {

bool HasAlpha(int layer) { return layer == 1; }

bool IsCharacterLayer(int layer) { return (layer >= 3 && layer <= 13) || layer == 17; }

// The fewest bytes an entry of the layer can take: an empty name's one-byte prefix and the part
// count, the alpha byte on layer 1, the four integers of a character.
std::size_t SmallestEntry(int layer) {
    std::size_t size = 1 + 4;
    if (HasAlpha(layer)) size += 1;
    if (IsCharacterLayer(layer)) size += 4 * 4;
    return size;
}

// A count of items that follow, each at least smallestItem bytes (0: nothing follows).
std::int32_t ReadCount(platform::Archive& archive, std::size_t smallestItem, const char* what) {
    std::int32_t count = 0;
    archive >> count;
    if (count < 0) throw platform::ArchiveFormatError(what);
    if (smallestItem != 0 && static_cast<std::size_t>(count) > archive.BytesLeft() / smallestItem) {
        throw platform::EndOfData();
    }
    return count;
}

}  // namespace

void ScreenState::Write(platform::Archive& archive) const {
    for (int record = 0; record < RecordCount; ++record) {
        const int layer = LayerOrder[record];
        const std::vector<Entry>& entries = records[record];
        archive << static_cast<std::int32_t>(entries.size());
        for (const Entry& entry : entries) {
            archive << entry.name;
            // On the character layers the pairs follow, so their number is the count written.
            const bool character = IsCharacterLayer(layer);
            archive << (character ? static_cast<std::int32_t>(entry.parts.size()) : entry.partCount);
            if (HasAlpha(layer)) archive << entry.alpha;
            if (!character) continue;
            archive << entry.expression << entry.showDelay << entry.nextExpression << entry.expressionTimer;
            for (const AnimationFlags& flags : entry.parts) archive << flags.on << flags.loop;
        }
    }
}

ScreenState ScreenState::Read(platform::Archive& archive) {
    ScreenState state;
    for (int record = 0; record < RecordCount; ++record) {
        const int layer = LayerOrder[record];
        const bool character = IsCharacterLayer(layer);
        const std::int32_t count = ReadCount(archive, SmallestEntry(layer), "screen state: negative count");
        std::vector<Entry>& entries = state.records[record];
        entries.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            Entry entry;
            archive >> entry.name;
            // A character's pairs are two 32-bit flags each; elsewhere the count is kept but no
            // pairs follow it.
            entry.partCount = ReadCount(archive, character ? 8 : 0, "screen state: negative part count");
            if (HasAlpha(layer)) archive >> entry.alpha;
            if (character) {
                archive >> entry.expression >> entry.showDelay >> entry.nextExpression >> entry.expressionTimer;
                entry.parts.resize(static_cast<std::size_t>(entry.partCount));
                for (AnimationFlags& flags : entry.parts) archive >> flags.on >> flags.loop;
            }
            entries.push_back(std::move(entry));
        }
    }
    return state;
}

}  // namespace Parts
