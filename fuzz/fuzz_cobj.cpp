// Character object files: any bytes give a complete record or nothing, never a fault.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "objects_loader/CharacterLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The pointer owns what Parse returns, so the record is freed on each run; null means the
    // bytes were refused and nothing is checked.
    std::unique_ptr<ObjectsLoader::CharacterData> c(ObjectsLoader::CharacterLoader::Parse(data, size));
    if (c) {
        // Zero counts as bad too: 0x16 aborts, 1x1 passes.
        auto checkRect = [](const ObjectsLoader::BoardData& r) {
            if (r.width <= 0 || r.height <= 0) std::abort();
        };
        checkRect(c->body);
        // Pointers to the three lists avoid copying them.
        for (const auto* list : {&c->faces, &c->eyes, &c->mouths})
            for (const auto& part : *list)
                for (const auto& board : part->boards) checkRect(*board);
        // Pieces reach their board through a pointer, so an accepted record must have every one
        // set.
        for (const auto& a : c->animations)
            for (const auto& piece : a->pieces) checkRect(*piece->board);
    }
    return 0;
}
