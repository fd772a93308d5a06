/*
 * Turns a parsed character record into a drawable character whose boards are all cut from one
 * sheet image. Make builds the sheet's path from the bare file name, then adds the body, the
 * faces, eyes and mouths, and last the animations. Without a body board there is no character, but
 * other boards that cannot be made are just left out.
 */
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

std::unique_ptr<Parts::BodyParts> MakePart(const BodyPartsData& entry, const std::string& path) {
    auto part = std::make_unique<Parts::BodyParts>();
    part->SetName(entry.name);
    part->SetPosition(entry.x, entry.y);
    for (const auto& rect : entry.boards) {
        // A skipped rectangle leaves no gap, so the part can hold fewer boards than the entry
        // lists.
        if (auto* board = MakeBoard(*rect, entry.x, entry.y, path)) part->AddBoard(board);
    }
    return part;
}

}  // namespace

std::string CharacterMaker::FileNameOf(const std::string& path) {
    std::size_t cut = 0;
    platform::mbcs::ForEachChar(path, [&](std::size_t pos, std::size_t length) {
        // The last separator wins: "a\b/c.png" moves cut to 2, then 4, leaving "c.png". The length
        // test keeps a double-byte character's trail byte from counting as a separator.
        if (length == 1 && (path[pos] == '\\' || path[pos] == '/')) cut = pos + 1;
    });
    return path.substr(cut);
}

std::unique_ptr<Parts::Character> CharacterMaker::Make(const CharacterData* data) {
    if (data == nullptr || data->name.empty() || data->texturePath.empty()) return nullptr;
    auto character = std::make_unique<Parts::Character>();
    character->SetName(data->name);

    const std::string fileName = FileNameOf(data->texturePath);
    const std::string path = Parts::Resources::TextureFolder() + kCharacterFolder + fileName;
    const int anchor = Parts::Character::LookUpAnchorX(fileName);
    // A negative look-up result becomes anchor 0.
    character->SetAnchorX(anchor < 0 ? 0 : anchor);
    character->SetYOffset(data->yOffset);

    Drawing::TextureBoard* body = MakeBoard(data->body, 0, 0, path);
    // Returning here also frees the partly built character.
    if (body == nullptr) return nullptr;
    character->SetBodyBoard(body);

    for (const auto& entry : data->faces) character->AddFace(MakePart(*entry, path));
    for (const auto& entry : data->eyes) character->AddEyes(MakePart(*entry, path));
    for (const auto& entry : data->mouths) character->AddMouth(MakePart(*entry, path));

    for (const auto& entry : data->animations) {
        auto part = std::make_unique<Parts::AnimationParts>();
        part->SetName(entry->name);
        part->SetPosition(entry->x, entry->y);
        for (const auto& piece : entry->pieces) {
            // A piece without a rectangle is skipped together with its hold, which shortens the
            // animation.
            if (!piece->board) continue;
            Drawing::TextureBoard* board = MakeBoard(*piece->board, entry->x, entry->y, path);
            if (board == nullptr) continue;
            part->AddPiece(piece->hold, board);
        }
        character->AddAnimation(std::move(part));
    }
    return character;
}

}  // namespace ObjectsLoader
