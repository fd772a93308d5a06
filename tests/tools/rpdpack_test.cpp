/*
 * Tests the rpd archive packer against hand-computed bytes and images assembled byte by byte, so
 * that a fault shared by writer and reader cannot hide. An image is a plain four-byte index
 * length, the inverted index of name, size and offset records, then the inverted entry data. Build
 * and Parse are checked as a pair once; after that Parse gets images from the local helpers. The
 * last tests turn file and folder names into the archive key and the entry names that a lookup
 * must match.
 */
#include "rpdpack/rpdpack.h"

#include "platform/packed_layout.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(Rpdpack, WritesTheExactLayout) {
    std::vector<rpdpack::Entry> entries = {{"t/a", {1, 2}}};
    auto image = rpdpack::Build(entries);
    // index: count(4) + len(4) + "t/a"(3) + size, low, high (12) = 23 bytes, stored plain first.
    ASSERT_EQ(image.size(), 4u + 23 + 2);
    // The index length is stored low byte first and not inverted, and it leaves out its own four
    // bytes: 23 rather than 27.
    EXPECT_EQ(image[0], 23);
    EXPECT_EQ(image[4], 0xFE);  // count 1, inverted
    EXPECT_EQ(image[4 + 8], static_cast<std::uint8_t>(~'t'));
    // The data starts at 4 + 23 = 27, and inverting 1 and 2 gives 0xFE and 0xFD.
    EXPECT_EQ(image[27], 0xFE);  // entry data inverted
    EXPECT_EQ(image[28], 0xFD);
    auto back = rpdpack::Parse(image);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].name, "t/a");
    EXPECT_EQ(back[0].data, (std::vector<std::uint8_t>{1, 2}));
}

TEST(Rpdpack, RefusesWhatTheLayoutCannotHold) {
    EXPECT_THROW(rpdpack::Build({{"", {}}}), std::invalid_argument);
    // The explicit length 3 keeps the zero byte in the string. Parse ends a name at its first
    // zero, so this one would come back as a.
    EXPECT_THROW(rpdpack::Build({{std::string("a\0b", 3), {}}}), std::invalid_argument);
    // The longest name the game reads is the longest the packer writes.
    const std::string longest = "k/" + std::string(platform::packed::kMaxNameLength - 2, 'n');
    EXPECT_NO_THROW(rpdpack::Build({{longest, {}}}));
    EXPECT_THROW(rpdpack::Build({{longest + "n", {}}}), std::invalid_argument);
}

#include "ToolRun.h"

namespace fs = std::filesystem;

namespace {

using tooltest::ScratchDir;
using tooltest::U8;
using tooltest::WriteAll;

// An archive image from a plain (not yet inverted) index block and the bytes after it.
std::vector<std::uint8_t> Image(const std::vector<std::uint8_t>& index, const std::vector<std::uint8_t>& tail = {}) {
    // The tail is copied as it stands, so a caller that wants readable entry data inverts it
    // first.
    std::vector<std::uint8_t> img;
    for (int i = 0; i < 4; ++i) img.push_back(static_cast<std::uint8_t>(index.size() >> (8 * i)));
    for (std::uint8_t b : index) img.push_back(static_cast<std::uint8_t>(~b));
    img.insert(img.end(), tail.begin(), tail.end());
    return img;
}

void Word(std::vector<std::uint8_t>& v, std::uint32_t w) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
}

// Builds a plain index with one record. The default nameLength stands for the real size of the
// name; another value makes the record lie about it. Offsets count from the start of the image, so
// a three-letter name puts the data at 27.
std::vector<std::uint8_t> OneRecord(const std::string& name, std::uint32_t size, std::uint32_t offLow,
                                    std::uint32_t offHigh = 0, std::uint32_t nameLength = ~0u) {
    std::vector<std::uint8_t> idx;
    Word(idx, 1);
    Word(idx, nameLength == ~0u ? static_cast<std::uint32_t>(name.size()) : nameLength);
    idx.insert(idx.end(), name.begin(), name.end());
    Word(idx, size);
    Word(idx, offLow);
    Word(idx, offHigh);
    return idx;
}

}  // namespace

TEST(Rpdpack, MalformedImagesAreRefusedWithoutReadingOutside) {
    // A record's data would start right after the 4 + 23 bytes of length and index.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> image;
    };
    std::vector<std::uint8_t> hugeCount;
    Word(hugeCount, 0xFFFFFFFFu);
    std::vector<std::uint8_t> cut = OneRecord("t/a", 0, 27);
    // Drops two of the 23 index bytes, so the high offset word is half there while Image still
    // writes a matching length of 21.
    cut.resize(cut.size() - 2);
    // The last image has a valid low offset of 27 and a high word of 1, which a reader that
    // dropped the high word would accept.
    std::vector<Case> cases = {
        {"shorter than the index length", {1, 2}},
        {"index length past the end", {0xFF, 0xFF, 0, 0, 0}},
        {"record count past the index", Image(hugeCount)},
        {"name length past the index", Image(OneRecord("t/a", 0, 27, 0, 1000))},
        {"record cut short", Image(cut)},
        {"offset past the end", Image(OneRecord("t/a", 1, 1000), {0})},
        {"size past the end", Image(OneRecord("t/a", 2, 27), {0})},
        {"offset above 4 GiB", Image(OneRecord("t/a", 1, 27, 1), {0})},
    };
    for (const Case& c : cases) EXPECT_THROW(rpdpack::Parse(c.image), std::runtime_error) << c.what;
}

TEST(Rpdpack, NamesEndAtTheirFirstZeroByteAsTheGameReadsThem) {
    // The stored length 8 still counts in full: the index is 4 + 4 + 8 + 12 = 28 bytes, so the
    // data byte sits at 32, although the name is cut to three.
    auto entries = rpdpack::Parse(Image(OneRecord(std::string("t/a\0junk", 8), 1, 4 + 28), {static_cast<std::uint8_t>(~'x')}));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "t/a");
    EXPECT_EQ(entries[0].data, (std::vector<std::uint8_t>{'x'}));
    // An empty index block and a count of zero both hold nothing.
    EXPECT_THROW(rpdpack::Parse(Image({})), std::runtime_error);  // no count at all
    std::vector<std::uint8_t> zero;
    Word(zero, 0);
    EXPECT_TRUE(rpdpack::Parse(Image(zero)).empty());
}

TEST(Rpdpack, ArchiveKeyIsTheLowerCasedNameWithoutRpd) {
    EXPECT_EQ(rpdpack::ArchiveKey("Sound.RPD"), "sound");
    EXPECT_EQ(rpdpack::ArchiveKey("/some/Where/Texture.rpd"), "texture");
    EXPECT_EQ(rpdpack::ArchiveKey(U8(u8"アイ.rpd")), "アイ");  // the trail byte 'A' of ア stays
    for (const std::string& bad : std::vector<std::string>{"texture.bin", "texture", ".rpd", "/x/.RPD", U8(u8"é.rpd")})
        EXPECT_THROW(rpdpack::ArchiveKey(bad), std::invalid_argument) << bad;
}

TEST(Rpdpack, CollectFolderNamesEntriesAsTheGameLooksThemUp) {
    ScratchDir dir("collect");
    WriteAll(dir / "in/Cursor/Cursor_A.PNG", "png");
    WriteAll(dir / U8(u8"in/SE/Ｓ_se_003.ogg"), "ogg");
    // ア's trail byte is 'A' and 表's is a backslash: neither may be lower-cased or converted.
    WriteAll(dir / U8(u8"in/アイ/表.TXT"), "");
    fs::create_directories(dir / "in/empty");

    auto entries = rpdpack::CollectFolder((dir / "in").string(), "sound");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "sound/cursor/cursor_a.png");
    EXPECT_EQ(entries[1].name, "sound/se/Ｓ_se_003.ogg");
    EXPECT_EQ(entries[2].name, "sound/アイ/表.txt");
    EXPECT_EQ(std::string(entries[0].data.begin(), entries[0].data.end()), "png");
    EXPECT_EQ(std::string(entries[1].data.begin(), entries[1].data.end()), "ogg");
    EXPECT_TRUE(entries[2].data.empty());
    // The game's spelling must reach the same string as the packed name: backslashes become
    // slashes and ASCII letters go to lower case, while the full-width Ｓ stays.
    EXPECT_EQ(rpdpack::LookupName("Sound\\SE\\Ｓ_SE_003.OGG"), "sound/se/Ｓ_se_003.ogg");
    EXPECT_EQ(rpdpack::LookupName("Sound\\アイ\\表.TXT"), entries[2].name);
}

TEST(Rpdpack, CollectFolderRefusesNamesTheGameCouldNotFind) {
    struct Case {
        const char* what;
        std::vector<std::string> files;
    };
    // Writing these files as named takes a file system that tells case apart and allows a
    // backslash in a name.
    std::vector<Case> cases = {
        {"a character code page 932 lacks", {U8(u8"café.png")}},
        {"a backslash, which the lookup turns into a folder", {"a\\b.png"}},
        {"two names that differ in case only", {"Bg/A.png", "bg/a.png"}},
    };
    for (const Case& c : cases) {
        ScratchDir dir("refuse");
        for (const std::string& f : c.files) WriteAll(dir / "in" / f, "x");
        EXPECT_THROW(rpdpack::CollectFolder((dir / "in").string(), "texture"), std::runtime_error) << c.what;
    }
    EXPECT_THROW(rpdpack::CollectFolder("/nonexistent/folder", "texture"), std::runtime_error);
}
