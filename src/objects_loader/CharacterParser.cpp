/*
 * Decodes the bytes of a character record into a CharacterData in a single forward pass.
 * CharacterLoader::Parse takes the fields in file order and hands the nested lists to helpers that
 * share one ByteReader, so each helper starts where the previous one stopped. A helper returns
 * false at the first bad value, and that false travels up until Parse drops the whole record. The
 * order of the reads is therefore the file format itself.
 */
#include "objects_loader/CharacterLoader.h"

#include <memory>
#include <vector>

#include "platform/bytes.h"
#include "platform/mbcs.h"

namespace ObjectsLoader {

using platform::ByteReader;

namespace {

// Smallest encodings, used to check counts against the bytes left before allocating.
constexpr std::size_t kRectBytes = 16;
// A part with an empty name and no rectangles takes these 20 bytes, so 100 remaining bytes can
// hold at most 5 parts.
constexpr std::size_t kPartEntryBytes = 4 + 4 + 4 + 4 + 4;  // unused, name length, x, y, n
constexpr std::size_t kAnimationEntryBytes = 4 + 4 + 4 + 4;  // name length, x, y, n
constexpr std::size_t kPieceBytes = 4 + 4 + kRectBytes;

// Text that code page 932 cannot hold becomes the converter's default character.
constexpr const char* kDefaultChar = "?";

bool ReadString(ByteReader& r, std::string& out) {
    std::int32_t length;
    // The sign is checked before the cast below, since a length of -1 would turn into a huge
    // size_t.
    if (!r.ReadInt32(length) || length < 0) return false;
    std::string utf8;
    if (!r.ReadText(static_cast<std::size_t>(length), utf8)) return false;
    out = platform::mbcs::FromUtf8Replacing(utf8, kDefaultChar);
    return true;
}

// Coordinates are taken as they come; only a zero or negative size is rejected.
bool ReadRect(ByteReader& r, BoardData& out) {
    return r.ReadInt32(out.x) && r.ReadInt32(out.y) && r.ReadInt32(out.width) &&
           r.ReadInt32(out.height) && out.width > 0 && out.height > 0;
}

bool ReadPartList(ByteReader& r, std::vector<std::unique_ptr<BodyPartsData>>& out) {
    std::int32_t count;
    if (!r.ReadCount(kPartEntryBytes, count)) return false;
    out.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        auto part = std::make_unique<BodyPartsData>();
        std::int32_t unused, n;
        // This value is dropped, but it must be read to reach the name, and a negative one fails
        // the parse.
        if (!r.ReadInt32(unused) || unused < 0) return false;
        if (!ReadString(r, part->name) || !r.ReadInt32(part->x) || !r.ReadInt32(part->y)) return false;
        if (!r.ReadCount(kRectBytes, n)) return false;
        part->boards.reserve(static_cast<std::size_t>(n));
        for (std::int32_t k = 0; k < n; ++k) {
            auto board = std::make_unique<BoardData>();
            if (!ReadRect(r, *board)) return false;
            part->boards.push_back(std::move(board));
        }
        // A part joins the list only once its rectangles are read; parts added before a failure
        // stay in out until Parse discards the character.
        out.push_back(std::move(part));
    }
    return true;
}

bool ReadAnimationList(ByteReader& r, std::vector<std::unique_ptr<AnimationData>>& out) {
    std::int32_t count;
    if (!r.ReadCount(kAnimationEntryBytes, count)) return false;
    out.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        auto animation = std::make_unique<AnimationData>();
        std::int32_t n;
        if (!ReadString(r, animation->name) || !r.ReadInt32(animation->x) ||
            !r.ReadInt32(animation->y) || !r.ReadCount(kPieceBytes, n)) {
            return false;
        }
        animation->pieces.reserve(static_cast<std::size_t>(n));
        for (std::int32_t k = 0; k < n; ++k) {
            auto piece = std::make_unique<AnimationPieceData>();
            std::int32_t unused;
            if (!r.ReadInt32(unused) || unused < 0 || !r.ReadInt32(piece->hold)) return false;
            piece->board = std::make_unique<BoardData>();
            if (!ReadRect(r, *piece->board)) return false;
            animation->pieces.push_back(std::move(piece));
        }
        out.push_back(std::move(animation));
    }
    return true;
}

}  // namespace

std::unique_ptr<CharacterData> CharacterLoader::Parse(const std::uint8_t* data, std::size_t size) {
    ByteReader r(data, size);
    auto character = std::make_unique<CharacterData>();
    // The chain stops at the first failure, so no later list is read from a misplaced position.
    // Bytes left after the animations do not fail the parse.
    if (!ReadString(r, character->name) || !ReadString(r, character->texturePath) ||
        !r.ReadInt32(character->yOffset) || !ReadRect(r, character->body) ||
        !ReadPartList(r, character->faces) || !ReadPartList(r, character->eyes) ||
        !ReadPartList(r, character->mouths) || !ReadAnimationList(r, character->animations)) {
        return nullptr;
    }
    return character;
}

}  // namespace ObjectsLoader
