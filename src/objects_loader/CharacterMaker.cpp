#include "objects_loader/CharacterMaker.h"

#include <memory>

#include "parts/BoardOps.h"
#include "parts/Character.h"
#include "parts/Resources.h"
#include "platform/mbcs.h"

namespace ObjectsLoader {

namespace {

const char* const kCharacterFolder = "Character\\";

Drawing::TextureBoard* MakeBoard(const BoardData& rect, int x, int y, const std::string& path) {
    Drawing::TextureBoard* board = Parts::BoardOps::Create(rect.width, rect.height, path);
    if (board == nullptr) return nullptr;
    Parts::BoardOps::SetSource(board, rect.x, rect.y);
    Parts::BoardOps::SetPosition(board, x, y);
    return board;
}

void MakeParts(const std::vector<std::unique_ptr<BodyPartsData>>& from,
               std::vector<std::unique_ptr<Parts::BodyParts>>& to, const std::string& path) {
    for (const auto& entry : from) {
        auto part = std::make_unique<Parts::BodyParts>();
        part->name = entry->name;
        part->x = entry->x;
        part->y = entry->y;
        for (const auto& rect : entry->boards) {
            if (auto* board = MakeBoard(*rect, entry->x, entry->y, path)) part->boards.push_back(board);
        }
        to.push_back(std::move(part));
    }
}

}  // namespace

std::string CharacterMaker::FileNameOf(const std::string& path) {
    std::size_t cut = 0;
    platform::mbcs::ForEachChar(path, [&](std::size_t pos, std::size_t length) {
        if (length == 1 && (path[pos] == '\\' || path[pos] == '/')) cut = pos + 1;
    });
    return path.substr(cut);
}

std::unique_ptr<Parts::Character> CharacterMaker::Make(const CharacterData* data) {
    if (data == nullptr || data->name.empty() || data->texturePath.empty()) return nullptr;
    auto character = std::make_unique<Parts::Character>();
    character->name = data->name;

    const std::string fileName = FileNameOf(data->texturePath);
    const std::string path = Parts::Resources::TextureFolder() + kCharacterFolder + fileName;
    const int anchor = Parts::Character::LookUpAnchorX(fileName);
    character->anchorX = anchor < 0 ? 0 : anchor;
    character->yOffset = data->yOffset;

    character->bodyBoard = MakeBoard(data->body, 0, 0, path);
    if (character->bodyBoard == nullptr) return nullptr;

    MakeParts(data->faces, character->faces, path);
    MakeParts(data->eyes, character->eyes, path);
    MakeParts(data->mouths, character->mouths, path);

    for (const auto& entry : data->animations) {
        auto part = std::make_unique<Parts::AnimationParts>();
        part->name = entry->name;
        part->x = entry->x;
        part->y = entry->y;
        for (const auto& piece : entry->pieces) {
            if (!piece->board) continue;
            Drawing::TextureBoard* board = MakeBoard(*piece->board, entry->x, entry->y, path);
            if (board == nullptr) continue;
            auto p = std::make_unique<Parts::AnimationParts::Piece>();
            p->hold = piece->hold;
            p->board = board;
            part->pieces.push_back(std::move(p));
        }
        character->animationParts.push_back(std::move(part));
    }
    return character;
}

}  // namespace ObjectsLoader
