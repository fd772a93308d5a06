// Turns a character record into a Parts::Character whose boards all show rectangles of the one
// sheet texture (so they share it): the body, then faces, eyes and mouths, then the animations.
#pragma once

#include <memory>
#include <string>

#include "objects_loader/CharacterData.h"

namespace Parts {
class Character;
}

namespace ObjectsLoader {

class CharacterMaker {
public:
    virtual ~CharacterMaker() = default;

    // A new character (state 0, alpha 0), or null for null data, an empty name or texture path,
    // or a sheet that cannot be loaded. The record stays the caller's.
    std::unique_ptr<Parts::Character> Make(const CharacterData* data);

    // The file name and extension of a path (what follows its last "\\" or "/").
    static std::string FileNameOf(const std::string& path);
};

}  // namespace ObjectsLoader
