// In-memory form of a character object file (.cobj): where the body, the per-expression faces,
// eyes and mouths and the animation pieces lie on the one sheet image, and where each goes inside
// the character's picture. Each record owns what it lists.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ObjectsLoader {

// A rectangle of the sheet: top-left (x, y) and size.
struct BoardData {
    virtual ~BoardData() = default;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// One face, eyes or mouth entry: its position in the picture and its frames on the sheet.
struct BodyPartsData {
    virtual ~BodyPartsData() = default;
    std::string name;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::vector<std::unique_ptr<BoardData>> boards;
};

struct AnimationPieceData {
    virtual ~AnimationPieceData() = default;
    // The piece is shown for hold + 1 updates.
    std::int32_t hold = 0;
    std::unique_ptr<BoardData> board;
};

struct AnimationData {
    virtual ~AnimationData() = default;
    std::string name;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::vector<std::unique_ptr<AnimationPieceData>> pieces;
};

struct CharacterData {
    virtual ~CharacterData() = default;
    std::string name;
    // Only the file name and extension matter; the directories in it are ignored.
    std::string texturePath;
    std::int32_t yOffset = 0;
    BoardData body;
    std::vector<std::unique_ptr<BodyPartsData>> faces;
    std::vector<std::unique_ptr<BodyPartsData>> eyes;
    std::vector<std::unique_ptr<BodyPartsData>> mouths;
    std::vector<std::unique_ptr<AnimationData>> animations;
};

}  // namespace ObjectsLoader
