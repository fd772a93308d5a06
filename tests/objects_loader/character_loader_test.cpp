/*
 * Checks the reader of character files by building a file description in memory, writing it to
 * bytes and parsing those bytes back. The good cases compare names, positions, rectangles and list
 * order with the description. The bad cases change a field, patch raw bytes or cut the file short,
 * and expect a null result. The last test goes through Load, with the resource reader replaced by
 * a function that records the paths it is asked for.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects_loader/CharacterLoader.h"
#include "objfiles/objfiles.h"
#include "parts/Resources.h"
#include "platform/mbcs.h"

using ObjectsLoader::CharacterData;
using ObjectsLoader::CharacterLoader;

namespace {

// Text of the fixtures is written as UTF-8, as the files hold it.
std::string U8(const char* cp932) { return *platform::mbcs::ToUtf8(cp932); }

// A valid file with at least one entry in every list. Rectangles within a part differ in x, so a
// test can tell by that value which frame it got.
objfiles::CobjFile Sample() {
    objfiles::CobjFile f;
    f.name = U8("主人公");
    f.texturePath = "C:\\work\\sheets\\ch01_00.png";
    f.yOffset = -12;
    f.body = {0, 0, 40, 60};
    f.faces = {{"f0", 10, 5, {{40, 0, 8, 8}}}, {"f1", 10, 5, {{48, 0, 8, 8}}}};
    f.eyes = {{"e0", 12, 8, {{40, 8, 6, 3}, {46, 8, 6, 3}, {52, 8, 6, 3}}}};
    f.mouths = {{"m0", 14, 20, {{40, 12, 4, 2}, {44, 12, 4, 2}, {48, 12, 4, 2}}}};
    f.animations = {{"tear", 3, 4, {{2, {40, 20, 5, 5}}, {0, {45, 20, 5, 5}}}}};
    return f;
}

// Parse hands over a raw pointer that the caller must delete. A refused file gives null, which
// becomes an empty unique_ptr that tests as false.
std::unique_ptr<CharacterData> Parse(const std::vector<std::uint8_t>& bytes) {
    return std::unique_ptr<CharacterData>(CharacterLoader::Parse(bytes.data(), bytes.size()));
}

}  // namespace

TEST(CharacterLoader, ParsesEveryListInFileOrder) {
    auto c = Parse(objfiles::WriteCobj(Sample()));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name, "主人公");  // converted to code page 932
    EXPECT_EQ(c->texturePath, "C:\\work\\sheets\\ch01_00.png");
    EXPECT_EQ(c->yOffset, -12);
    EXPECT_EQ(c->body.width, 40);
    EXPECT_EQ(c->body.height, 60);
    ASSERT_EQ(c->faces.size(), 2u);
    EXPECT_EQ(c->faces[1]->name, "f1");
    // The two faces differ in name and rectangle x (40 and 48), so a swapped order would show
    // here.
    EXPECT_EQ(c->faces[1]->boards[0]->x, 48);
    ASSERT_EQ(c->eyes.size(), 1u);
    ASSERT_EQ(c->eyes[0]->boards.size(), 3u);
    EXPECT_EQ(c->eyes[0]->x, 12);
    EXPECT_EQ(c->eyes[0]->boards[2]->x, 52);
    ASSERT_EQ(c->mouths[0]->boards.size(), 3u);
    EXPECT_EQ(c->mouths[0]->y, 20);
    ASSERT_EQ(c->animations.size(), 1u);
    EXPECT_EQ(c->animations[0]->name, "tear");
    ASSERT_EQ(c->animations[0]->pieces.size(), 2u);
    // The first number of a piece is its hold, 2 for the first piece and 0 for the second.
    EXPECT_EQ(c->animations[0]->pieces[0]->hold, 2);
    EXPECT_EQ(c->animations[0]->pieces[1]->board->x, 45);
}

TEST(CharacterLoader, EmptyListsAndTrailingBytesAreFine) {
    objfiles::CobjFile f;
    f.name = "body";
    f.texturePath = "ch02_00.png";
    f.body = {1, 2, 3, 4};
    auto bytes = objfiles::WriteCobj(f);
    // Three extra bytes after the last list: the parser stops when its lists are read and does not
    // require the data to end there.
    bytes.insert(bytes.end(), {0xde, 0xad, 0xbe});
    auto c = Parse(bytes);
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->faces.empty() && c->eyes.empty() && c->mouths.empty() && c->animations.empty());
}

TEST(CharacterLoader, TextIsCutAtZeroAndUnmappableCharactersBecomeTheDefault) {
    objfiles::CobjFile f = Sample();
    // The explicit length 5 keeps the zero and what follows it in the string; without it the
    // constructor would stop at "ab" and test nothing.
    f.name = std::string("ab\0cd", 5);
    f.faces[0].name = "\xF0\x9F\x98\x80x";  // an emoji has no code page 932 form
    f.eyes[0].name = "\xff\xfe";              // not UTF-8 at all
    auto c = Parse(objfiles::WriteCobj(f));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name, "ab");
    // The four bytes of the emoji are one character, so they give one "?", and the "x" after them
    // survives.
    EXPECT_EQ(c->faces[0]->name, "?x");
    // How many "?" come out is left open; an empty name passes too.
    EXPECT_EQ(c->eyes[0]->name.find_first_not_of('?'), std::string::npos);
}

TEST(CharacterLoader, MalformedFilesGiveNothing) {
    struct Case {
        const char* what;
        objfiles::CobjFile file;
    };
    std::vector<Case> cases;
    // Each case starts from a fresh Sample and changes one field, so a refusal can be traced to
    // that field.
    auto add = [&](const char* what, auto change) {
        Case c{what, Sample()};
        change(c.file);
        cases.push_back(std::move(c));
    };
    add("body width 0", [](auto& f) { f.body.width = 0; });
    add("body height negative", [](auto& f) { f.body.height = -4; });
    add("eye frame of width 0", [](auto& f) { f.eyes[0].frames[1].width = 0; });
    add("piece of negative height", [](auto& f) { f.animations[0].pieces[0].rect.height = -1; });
    for (const auto& c : cases) EXPECT_FALSE(Parse(objfiles::WriteCobj(c.file))) << c.what;

    // Negative counts and lengths, patched into otherwise valid files.
    objfiles::CobjFile plain;
    plain.name = "n";
    plain.texturePath = "t.png";
    plain.body = {0, 0, 1, 1};
    auto base = objfiles::WriteCobj(plain);
    // name(4+1) path(4+5) yoff(4) body(16) = 34: the face count follows.
    const std::size_t faceCount = 34;
    // The offsets are the name length at 0, the path length at 5 and the four list counts at 34,
    // 38, 42 and 46. With empty lists the file is 34 + 16 = 50 bytes long, so the patch at 46
    // still fits.
    for (std::size_t at : {std::size_t{0}, std::size_t{5}, faceCount, faceCount + 4, faceCount + 8,
                           faceCount + 12}) {
        auto bytes = base;
        // Four 0xFF bytes read as -1 in either byte order.
        bytes[at] = bytes[at + 1] = bytes[at + 2] = bytes[at + 3] = 0xFF;  // -1
        EXPECT_FALSE(Parse(bytes)) << "-1 at " << at;
    }
    // Counts far beyond what the bytes can hold are refused before anything is allocated.
    auto huge = base;
    // With the low byte first, this makes the face count 0x7F000000, with only 12 bytes left after
    // it.
    huge[faceCount + 3] = 0x7F;
    EXPECT_FALSE(Parse(huge));
    // A negative unused field in a part entry.
    std::vector<std::uint8_t> bad(base.begin(), base.begin() + faceCount);
    objfiles::PutInt32(bad, 1);
    objfiles::PutInt32(bad, -1);
    objfiles::PutString(bad, "p");
    for (int i = 0; i < 3; ++i) objfiles::PutInt32(bad, 0);
    for (int i = 0; i < 3; ++i) objfiles::PutInt32(bad, 0);
    EXPECT_FALSE(Parse(bad));
}

TEST(CharacterLoader, EveryTruncationGivesNothing) {
    auto bytes = objfiles::WriteCobj(Sample());
    // Stops below the full size, since the uncut file is valid; n = 0 covers empty input.
    for (std::size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(CharacterLoader::Parse(bytes.data(), n)) << "cut at " << n;
    // A null pointer is refused even when the given size is not zero.
    EXPECT_FALSE(CharacterLoader::Parse(nullptr, 100));
}

TEST(CharacterLoader, LoadReadsTheArchiveEntry) {
    auto bytes = objfiles::WriteCobj(Sample());
    std::vector<std::string> asked;
    // The function captures asked and bytes by reference, so both are declared before the override
    // that uses them.
    Parts::Resources::ScopedOverrides o({nullptr, [&](const std::string& path, std::vector<std::uint8_t>& out) {
                                             asked.push_back(path);
                                             if (path != "Object\\Character\\a.cobj") return false;
                                             out = bytes;
                                             return true;
                                         }});
    CharacterLoader loader;
    EXPECT_EQ(loader.Load(""), nullptr);
    // An empty path is refused before the archive is asked at all.
    EXPECT_TRUE(asked.empty());
    std::unique_ptr<CharacterData> c(loader.Load("Object\\Character\\a.cobj"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->eyes[0]->boards.size(), 3u);
    // An entry that cannot be read gives null, as a malformed one does.
    EXPECT_EQ(loader.Load("Object\\Character\\missing.cobj"), nullptr);
}
