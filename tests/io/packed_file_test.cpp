/*
 * Checks reading of resource archives, from single archive files up to the manager that picks the
 * archive by the first part of a path. Most tests build an image with rpdpack, damage or shrink it
 * where needed, write it to a scratch folder, open it and compare entries, counts and reported
 * lines. An image is a plain 32-bit index length, an inverted index of a count and its records,
 * then the entry data, and the helpers that patch bytes depend on that layout. The report sink and
 * the allocation limit are shared settings, so guard objects set them and put them back.
 */
#include "io/PackedFile.h"
#include "io/PackedFileManager.h"
#include "io/Diagnostics.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

#include "io_test_support.h"
#include "platform/mbcs.h"
#include "platform/packed_layout.h"
#include "rpdpack/rpdpack.h"

namespace {

using IO::PackedFile;
using IO::PackedFileManager;
using iotest::Bytes;

// The fixed seed gives the same bytes on each run, and keeping the low byte of each draw spreads
// them over 0 to 255.
std::vector<std::uint8_t> Random(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> out(n);
    for (auto& b : out) b = static_cast<std::uint8_t>(rng());
    return out;
}

// Text literals here are CP932, while files on disk are named in UTF-8. The optional is
// dereferenced unchecked, so the input must be valid CP932.
std::string Utf8(const std::string& cp932) { return *platform::mbcs::ToUtf8(cp932); }

// ---- Reading archives through the manager ----

class ArchiveSet : public ::testing::Test {
protected:
    void SetUp() override {
        cursor = Random(1000, 1);
        big = Random(700 * 1024 + 3, 2);  // several read slices, not a whole number of them
        Put("texture.rpd", {{"texture/cursor/cursor_a.png", cursor},
                            {"texture/x.png", Bytes("X")},
                            {"texture/表/ソ.png", Bytes("dbcs")},
                            {"texture/empty.bin", {}},
                            {"texture/big.bin", big},
                            {"texture/dup.txt", Bytes("first")},
                            {"texture/dup.txt", Bytes("second")}});
        Put("Sound.RPD", {{"sound/bgm/a.ogg", Bytes("ogg")}});
        // Two file names with one key: the first in sorted order ("A" < "a") is kept.
        Put("A.rpd", {{"a/x", Bytes("upper")}});
        Put("a.rpd", {{"a/x", Bytes("lower")}});
        Put(Utf8("表.rpd"), {{"表/y", Bytes("dbcs key")}});
        tmp.Write("Resource/zero.rpd", {0, 0, 0, 0});                                 // no index at all
        tmp.Write("Resource/nothing.rpd", {4, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});      // a count of 0
        tmp.Write("Resource/notes.txt", rpdpack::Build({{"notes/x", Bytes("no")}}));  // not an archive name
        root = tmp.Engine() + "/Resource\\";
        archives.Load(root);
    }

    void Put(const std::string& utf8Name, const std::vector<rpdpack::Entry>& entries) {
        tmp.Write("Resource/" + utf8Name, rpdpack::Build(entries));
    }

    // Reads the path through both overloads and requires them to agree on failure, with the
    // caller's vector left at its marker value 7. Nothing found comes back as nullopt, which
    // differs from an entry of zero bytes.
    std::optional<std::vector<std::uint8_t>> Read(const std::string& path) {
        std::vector<std::uint8_t> untouched{7};
        std::optional<std::vector<std::uint8_t>> got = archives.ReadFile(path);
        if (!archives.ReadFile(path, untouched)) {
            EXPECT_EQ(untouched, std::vector<std::uint8_t>{7}) << "out changed for " << path;
            EXPECT_FALSE(got) << path;
        }
        return got;
    }

    iotest::TempDir tmp;
    std::vector<std::uint8_t> cursor, big;
    std::string root;
    PackedFileManager archives;
};

TEST_F(ArchiveSet, FindsEntriesByEveryFormOfTheirPath) {
    // The resource root is stripped together with the separators after it; without the root, a
    // leading separator makes the path miss. What remains is compared without regard to ASCII case
    // and with either separator, and its first folder names the archive.
    struct {
        std::string path;
        std::optional<std::vector<std::uint8_t>> expected;
    } cases[] = {
        {root + "Texture\\Cursor\\cursor_a.png", cursor},
        {root + "Texture\\X.PNG", Bytes("X")},
        {"Texture\\X.PNG", Bytes("X")},
        {"texture/x.png", Bytes("X")},
        {root + "\\\\Texture\\x.png", Bytes("X")},
        {root + "TEXTURE\\表\\ソ.PNG", Bytes("dbcs")},
        {root + "Texture\\big.bin", big},
        {root + "Texture\\empty.bin", std::vector<std::uint8_t>{}},
        {root + "Texture\\dup.txt", Bytes("first")},
        {root + "Sound\\BGM\\A.ogg", Bytes("ogg")},
        {"A\\X", Bytes("upper")},
        {"表\\Y", Bytes("dbcs key")},
        // Not found.
        {root + "Movie\\x.png", std::nullopt},
        {root + "Texture\\missing.png", std::nullopt},
        {root + "Texture", std::nullopt},
        {root, std::nullopt},
        {"", std::nullopt},
        {"\\texture\\x.png", std::nullopt},
        {"notes\\x", std::nullopt},
        {"zero\\x", std::nullopt},
        {"nothing\\x", std::nullopt},
        // Another folder's absolute path is not a resource path.
        {tmp.Engine() + "/Other\\Texture\\x.png", std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = Read(c.path);
        EXPECT_EQ(got.has_value(), c.expected.has_value()) << c.path;
        if (got && c.expected) {
            EXPECT_TRUE(*got == *c.expected) << c.path;
        }
    }
}

TEST_F(ArchiveSet, KeysComeFromLowerCasedFileNames) {
    for (const char* key : {"texture", "sound", "a", "表", "zero", "nothing"}) {
        EXPECT_NE(archives.FindArchive(key), nullptr) << key;
    }
    // FindArchive takes the key as stored; lower-casing is done by the path lookup, not here.
    EXPECT_EQ(archives.FindArchive("Sound"), nullptr);
    EXPECT_EQ(archives.FindArchive("notes"), nullptr);
    EXPECT_EQ(archives.FindArchive("texture")->GetEntryCount(), 6u);  // the duplicate is dropped
    EXPECT_EQ(archives.FindArchive("zero")->GetEntryCount(), 0u);
    EXPECT_EQ(archives.FindArchive("nothing")->GetEntryCount(), 0u);
    EXPECT_EQ(archives.FindArchive("texture")->GetEntrySize("texture/big.bin"), static_cast<int>(big.size()));
    // Zero stands for a missing entry as well as for an empty one, so the size cannot tell whether
    // an entry exists.
    EXPECT_EQ(archives.FindArchive("texture")->GetEntrySize("texture/nope"), 0);
}

TEST_F(ArchiveSet, VectorReadMatchesBlockRead) {
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(archives.ReadFile(root + "Texture\\Big.bin", out));
    EXPECT_TRUE(out == big);
    EXPECT_FALSE(archives.ReadFile(root + "Texture\\none", out));
    EXPECT_TRUE(out == big);  // untouched
}

TEST_F(ArchiveSet, LoadStartsAgainAndCloseAllEmpties) {
    // Removing the file first shows that Load drops the earlier set: an archive kept from the
    // first scan would still answer.
    std::filesystem::remove(tmp.Disk() + "/Resource/Sound.RPD");
    archives.Load(root);
    EXPECT_FALSE(Read("sound\\bgm\\a.ogg"));
    EXPECT_TRUE(Read("texture\\x.png"));
    archives.CloseAll();
    EXPECT_FALSE(Read("texture\\x.png"));
    EXPECT_EQ(archives.GetRoot(), root);
}

TEST(PackedFileManager, NothingIsFoundBeforeLoadOrInAMissingFolder) {
    PackedFileManager archives;
    EXPECT_EQ(PackedFileManager::GetInstance(), &archives);
    EXPECT_FALSE(archives.ReadFile("texture\\x.png"));
    archives.Load("/nonexistent/hlc/Resource\\");
    EXPECT_FALSE(archives.ReadFile("texture\\x.png"));
}

// ---- Malformed archives ----

// Index offset of record i of an archive built from entries.
std::size_t RecordAt(const std::vector<rpdpack::Entry>& entries, std::size_t i) {
    // Four bytes for the count, then 16 plus the name for each record: name length, name, size and
    // the two halves of the offset. After a first name of 7 letters, such as t/first, record 1
    // starts at 4 + 16 + 7 = 27.
    std::size_t at = 4;
    for (std::size_t j = 0; j < i; ++j) at += 16 + entries[j].name.size();
    return at;
}

// Overwrites a 32-bit value of the (inverted) index of an image.
void Patch32(std::vector<std::uint8_t>& image, std::size_t indexOffset, std::uint32_t value) {
    // Low byte first, each byte inverted; the extra 4 skips the plain index length. A value of 2
    // is stored as FD FF FF FF.
    for (int k = 0; k < 4; ++k) image[4 + indexOffset + k] = static_cast<std::uint8_t>(~(value >> (8 * k)));
}

class Malformed : public ::testing::Test {
protected:
    void SetUp() override {
        // With these names the index takes 4 + 23 + 24 + 23 = 74 bytes and the image 4 + 74 + 49 =
        // 127, the numbers behind the damage cases below.
        entries = {{"t/first", Bytes("one")}, {"t/second", Random(40, 3)}, {"t/third", Bytes("three!")}};
        image = rpdpack::Build(entries);
    }

    // Opens the image from disk; the set of entries found, each checked byte-exact.
    std::set<std::string> Found(const std::vector<std::uint8_t>& bytes) {
        tmp.Write("t.rpd", bytes);
        PackedFile file;
        // Damage inside an archive is no reason for Open to fail; bad records are dropped and the
        // rest stays readable.
        EXPECT_TRUE(file.Open(tmp.Engine() + "/t.rpd"));
        std::set<std::string> found;
        for (const auto& e : entries) {
            std::optional<std::vector<std::uint8_t>> data = file.ReadEntry(e.name);
            if (!data) continue;
            found.insert(e.name);
            EXPECT_TRUE(*data == e.data) << e.name;
        }
        // Also catches a damaged record that was kept under a name not in the list.
        EXPECT_EQ(file.GetEntryCount(), found.size());
        return found;
    }

    // Field 0, the name length, stands before the name and the others after it. For record 1,
    // t/second, the size is at 27 + 4 + 8 + 0 = 39.
    std::size_t Field(std::size_t record, std::size_t field) const {
        return RecordAt(entries, record) + (field == 0 ? 0 : 4 + entries[record].name.size() + 4 * (field - 1));
    }

    iotest::TempDir tmp;
    std::vector<rpdpack::Entry> entries;
    std::vector<std::uint8_t> image;
};

enum { kLength = 0, kSize = 1, kLow = 2, kHigh = 3 };

TEST_F(Malformed, TruncatedAtEveryLength) {
    ASSERT_EQ(Found(image).size(), 3u);
    // Two bytes of the length are enough for so small an index, and they are stored without
    // inversion. 4 + 74 puts the end at 78.
    std::size_t indexEnd = 4 + (image[0] | image[1] << 8);
    for (std::size_t n = 0; n < image.size(); ++n) {
        auto found = Found(std::vector<std::uint8_t>(image.begin(), image.begin() + n));
        if (n < indexEnd) {
            EXPECT_TRUE(found.empty()) << n;  // the index itself runs past the end
        }
        // The last entry's data ends at the last byte of the image, so any cut costs at least that
        // entry.
        EXPECT_LT(found.size(), 3u) << n;
    }
}

TEST_F(Malformed, BadFieldsDropTheirRecordOrTheArchive) {
    const std::uint32_t fileSize = static_cast<std::uint32_t>(image.size());
    const std::uint32_t indexLength = fileSize - 4 - 3 - 40 - 6;
    using Names = std::set<std::string>;
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> patch;
        Names expected;
    };
    const Names all = {"t/first", "t/second", "t/third"};
    // How much is lost depends on the field. A bad size or offset drops its own record, but a bad
    // name length hides where the next record starts, so that record and those after it go. A
    // count too large does no harm because the index length ends the walk, and a count too small
    // stops it early. In the first case the length 124 ends the index at 4 + 124 = 128, one byte
    // past the 127 of the file.
    const Case cases[] = {
        {"index length past the end",
         [&](auto& b) { b[0] = static_cast<std::uint8_t>(fileSize - 3); b[1] = 0; },
         {}},
        {"index length 2^32 - 1", [](auto& b) { b[0] = b[1] = b[2] = b[3] = 0xFF; }, {}},
        {"index length too short for the count", [](auto& b) { b[0] = 3; b[1] = 0; }, {}},
        {"index length cuts the last record", [&](auto& b) { b[0] = static_cast<std::uint8_t>(indexLength - 1); }, {"t/first", "t/second"}},
        {"count 2^32 - 1", [](auto& b) { Patch32(b, 0, 0xFFFFFFFF); }, all},
        {"count 2", [](auto& b) { Patch32(b, 0, 2); }, {"t/first", "t/second"}},
        {"count 0", [](auto& b) { Patch32(b, 0, 0); }, {}},
        {"name length 2^32 - 1", [&](auto& b) { Patch32(b, Field(1, kLength), 0xFFFFFFFF); }, {"t/first"}},
        {"name length 2^31", [&](auto& b) { Patch32(b, Field(1, kLength), 0x80000000); }, {"t/first"}},
        {"size 2^31", [&](auto& b) { Patch32(b, Field(1, kSize), 0x80000000); }, {"t/first", "t/third"}},
        {"size 2^32 - 1", [&](auto& b) { Patch32(b, Field(1, kSize), 0xFFFFFFFF); }, {"t/first", "t/third"}},
        {"size one past the end",
         [&](auto& b) { Patch32(b, Field(2, kSize), 7); },
         {"t/first", "t/second"}},
        {"offset past the end", [&](auto& b) { Patch32(b, Field(0, kLow), fileSize + 1); }, {"t/second", "t/third"}},
        {"offset high half", [&](auto& b) { Patch32(b, Field(0, kHigh), 1); }, {"t/second", "t/third"}},
        {"offset 2^64 - 1",
         [&](auto& b) { Patch32(b, Field(0, kLow), 0xFFFFFFFF); Patch32(b, Field(0, kHigh), 0xFFFFFFFF); },
         {"t/second", "t/third"}},
    };
    for (const Case& c : cases) {
        auto bytes = image;
        c.patch(bytes);
        EXPECT_EQ(Found(bytes), c.expected) << c.what;
    }
}

TEST_F(Malformed, EntriesMayEndExactlyAtTheEndOfTheFile) {
    // The last entry ends at the last byte; an empty entry may sit right at the end.
    std::vector<rpdpack::Entry> es = {{"t/last", Bytes("abc")}, {"t/empty", {}}};
    auto bytes = rpdpack::Build(es);
    // The skipped bytes are the name length, the 7 letters of t/empty and the size, which leads to
    // the low half of the offset. It is set to the file size, allowed for zero bytes of data.
    Patch32(bytes, RecordAt(es, 1) + 4 + 7 + 4, static_cast<std::uint32_t>(bytes.size()));
    tmp.Write("end.rpd", bytes);
    PackedFile file;
    ASSERT_TRUE(file.Open(tmp.Engine() + "/end.rpd"));
    std::vector<std::uint8_t> out;
    EXPECT_TRUE(file.ReadEntry("t/last", out));
    EXPECT_EQ(out, Bytes("abc"));
    EXPECT_TRUE(file.ReadEntry("t/empty", out));
    EXPECT_TRUE(out.empty());
}

TEST_F(Malformed, AZeroByteEndsAName) {
    auto bytes = image;
    // The first 4 skips the index length, the other 4 the name length, and 3 picks the letter i.
    // The stored name length stays 7, so the walk still reaches the next records.
    bytes[4 + RecordAt(entries, 0) + 4 + 3] = 0xFF;  // "t/first" -> "t/f" (stored inverted)
    tmp.Write("z.rpd", bytes);
    PackedFile file;
    ASSERT_TRUE(file.Open(tmp.Engine() + "/z.rpd"));
    EXPECT_EQ(file.GetEntrySize("t/f"), 3);
    EXPECT_EQ(file.GetEntrySize("t/first"), 0);
    EXPECT_EQ(file.GetEntrySize("t/second"), 40);
}

TEST_F(Malformed, RandomDamageIsReadSafely) {
    std::mt19937 rng(12345);
    for (int round = 0; round < 1500; ++round) {
        auto bytes = image;
        int hits = 1 + static_cast<int>(rng() % 4);
        for (int h = 0; h < hits; ++h) {
            // Mostly the header and index, where the parsing is.
            std::size_t at = rng() % 3 ? rng() % std::min<std::size_t>(bytes.size(), 80) : rng() % bytes.size();
            bytes[at] = static_cast<std::uint8_t>(rng());
        }
        // About one image in eight is also cut, possibly down to nothing; Open has to accept that
        // too.
        if (rng() % 8 == 0) bytes.resize(rng() % bytes.size());
        tmp.Write("r.rpd", bytes);
        PackedFile file;
        ASSERT_TRUE(file.Open(tmp.Engine() + "/r.rpd"));
        for (const auto& e : entries) {
            std::vector<std::uint8_t> out;
            // A name may vanish or its size may change, so contents are not compared; what is
            // required is that the data and the reported size agree.
            if (file.ReadEntry(e.name, out)) {
                EXPECT_EQ(out.size(), static_cast<std::size_t>(file.GetEntrySize(e.name)));
            }
        }
        // A record needs at least 16 bytes even with an empty name, which bounds the count however
        // large the stored one is.
        EXPECT_LE(file.GetEntryCount(), bytes.size() / 16);
    }
}

TEST(PackedFile, OpenFailsOnlyWhenTheFileCannotBeOpened) {
    iotest::TempDir tmp;
    PackedFile file;
    EXPECT_FALSE(file.Open(tmp.Engine() + "/missing.rpd"));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.Open(tmp.Engine()));  // a folder
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a plain
    // open would hang the test.
    ASSERT_EQ(::mkfifo((tmp.Disk() + "/pipe.rpd").c_str(), 0600), 0);
    EXPECT_FALSE(file.Open(tmp.Engine() + "/pipe.rpd"));  // refused at once, not waited on
    tmp.Write("short.rpd", {1, 2});
    EXPECT_TRUE(file.Open(tmp.Engine() + "/short.rpd"));
    EXPECT_EQ(file.GetEntryCount(), 0u);
    std::uint8_t buf[4] = {9, 9, 9, 9};
    EXPECT_FALSE(file.ReadBytes("x/y", buf, 4));
    file.Close();
    EXPECT_FALSE(file.IsOpen());
}

TEST(PackedFile, BytesLostAfterOpeningComeBackAs255) {
    iotest::TempDir tmp;
    auto image = rpdpack::Build({{"k/a", Bytes("abcdef")}});
    std::string disk = tmp.Write("k.rpd", image);
    PackedFile file;
    ASSERT_TRUE(file.Open(tmp.Engine() + "/k.rpd"));
    // The index was read at Open and still promises 6 bytes. The file now ends after the b, and
    // the missing four come back as 255, the inverse of a zero byte.
    std::filesystem::resize_file(disk, image.size() - 4);  // the archive shrinks while open
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(file.ReadEntry("k/a", out));
    EXPECT_EQ(out, (std::vector<std::uint8_t>{'a', 'b', 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(PackedFile, ReadBytesStaysInsideTheEntry) {
    iotest::TempDir tmp;
    tmp.Write("k.rpd", rpdpack::Build({{"k/a", Bytes("ab")}, {"k/b", Bytes("cd")}}));
    PackedFile file;
    ASSERT_TRUE(file.Open(tmp.Engine() + "/k.rpd"));
    std::uint8_t buf[4] = {0, 0, 0, 0};
    // ReadBytes hands over the stored, still inverted bytes, while ReadEntry returns plain ones.
    // Of the 4 bytes asked for, the 2 of the entry are written, and the third byte of the buffer
    // keeps its zero.
    EXPECT_TRUE(file.ReadBytes("k/a", buf, 4));  // asks for more than the entry holds
    EXPECT_EQ(buf[0], static_cast<std::uint8_t>(~'a'));
    EXPECT_EQ(buf[1], static_cast<std::uint8_t>(~'b'));
    EXPECT_EQ(buf[2], 0);  // the next entry is not read
}

}  // namespace

// ---- Damaged or huge data, descriptors, what is said ----

namespace {

// Collects what IO::Diagnostics says while it lives.
class SaidLines {
public:
    SaidLines() {
        // The sink keeps this object's address, which is why the destructor clears it before the
        // lines are gone.
        IO::Diagnostics::SetSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~SaidLines() { IO::Diagnostics::SetSink(nullptr); }
    std::string All() const {
        std::string all;
        for (const auto& l : lines) all += l + "\n";
        return all;
    }
    std::vector<std::string> lines;
};

// Lifts the allocation limit again however the test ends.
struct AllocationLimit {
    // The limit is static and applies to all archives in the process; 0 means no limit.
    explicit AllocationLimit(std::size_t limit) { PackedFile::SetAllocationLimitForTests(limit); }
    ~AllocationLimit() { PackedFile::SetAllocationLimitForTests(0); }
};

// Low byte first and not inverted, the form of the leading index length; Patch32 writes the
// inverted form used inside the index.
std::string Plain32(std::uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i));
    return s;
}

}  // namespace

TEST(PackedFileDamage, IndexLengthsThePackerCannotWriteCostNothing) {
    iotest::TempDir tmp;
    SaidLines said;
    // The index is read only as far as its records reach, so no case may need more than this.
    AllocationLimit limit(1 << 20);
    struct Case {
        const char* what;
        std::uint32_t length;
        std::uint64_t fileSize;  // sparse: the index reads as zero bytes, 0xFF once inverted
        const char* said;
    };
    // The first length plus its 4-byte field, 4294967284, still fits in the 4 GiB file, so it is
    // refused for its size alone. The last one claims nearly 2 GiB and is accepted, so reserving
    // the whole index at once would break the 1 MiB limit.
    const std::uint64_t fourGiB = 4ull << 30;
    for (const Case& c : {
             Case{"more than an archive can hold", 0xFFFFFFF0u, fourGiB, "more than an archive can hold"},
             Case{"past the end of the file", 0x7FFFFFF0u, 1 << 20, "runs past the end of the file"},
             Case{"too short for a count", 3, 64, "cannot hold a record count"},
             // Allowed by every limit, but its first record names a name no packer writes.
             Case{"a length the file holds", 0x7FFFFFF0u, fourGiB, "has a name of 4294967295 bytes"},
         }) {
        std::string disk = tmp.Write("big.rpd", iotest::Bytes(Plain32(c.length)));
        // Growing the file adds bytes that read as zero. Inverted they are 0xFF, so in the last
        // case the record count and the first name length are both 4294967295.
        std::filesystem::resize_file(disk, c.fileSize);
        said.lines.clear();
        PackedFile file;
        EXPECT_TRUE(file.Open(tmp.Engine() + "/big.rpd")) << c.what;
        EXPECT_EQ(file.GetEntryCount(), 0u) << c.what;
        EXPECT_NE(said.All().find(c.said), std::string::npos) << c.what << ":\n" << said.All();
        EXPECT_NE(said.All().find("big.rpd"), std::string::npos) << said.All();
        std::filesystem::remove(disk);
    }
}

TEST(PackedFileDamage, TheLongestNameThePackerWritesIsRead) {
    iotest::TempDir tmp;
    // Two bytes are taken by k/, which makes the whole name exactly the maximum. The entry behind
    // it shows that the walk resumes at the right place.
    const std::string longest = "k/" + std::string(platform::packed::kMaxNameLength - 2, 'n');
    tmp.Write("k.rpd", rpdpack::Build({{longest, Bytes("long")}, {"k/after", Bytes("after")}}));
    PackedFile file;
    ASSERT_TRUE(file.Open(tmp.Engine() + "/k.rpd"));
    EXPECT_EQ(file.ReadEntry(longest), Bytes("long"));
    EXPECT_EQ(file.ReadEntry("k/after"), Bytes("after"));
}

TEST(PackedFileDamage, AnEntryThatCannotBeHeldIsNotFoundAndSaidOnce) {
    iotest::TempDir tmp;
    const std::vector<std::uint8_t> huge = Random(4096, 5);
    tmp.Write("Resource/texture.rpd", rpdpack::Build({{"texture/huge.png", huge}, {"texture/small.png", Bytes("s")}}));
    PackedFileManager archives;
    archives.Load(tmp.Engine() + "/Resource\\");
    SaidLines said;
    {
        AllocationLimit limit(1024);
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_FALSE(archives.ReadFile("Texture\\huge.png"));  // no throw: the caller goes on
            EXPECT_EQ(archives.ReadFile("Texture\\small.png"), Bytes("s"));
        }
    }
    // Three failed reads leave one line, so the report is made once for the entry and not once per
    // read.
    ASSERT_EQ(said.lines.size(), 1u) << said.All();
    EXPECT_EQ(said.lines[0], "HLC: texture.rpd: texture/huge.png: 4096 bytes cannot be held in memory; not read");
    EXPECT_EQ(archives.ReadFile("Texture\\huge.png"), huge);  // with the memory back, it is read
}

TEST(PackedFileDamage, EachArchiveSaysALimitedNumberOfLines) {
    iotest::TempDir tmp;
    std::vector<rpdpack::Entry> entries;
    for (int i = 0; i < 20; ++i) entries.push_back({"t/" + std::to_string(100 + i), Bytes("x")});
    auto image = rpdpack::Build(entries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Every record's data past the end of the file.
        Patch32(image, RecordAt(entries, i) + 4 + entries[i].name.size() + 4, 0x7FFFFFFF);
    }
    tmp.Write("a.rpd", image);
    tmp.Write("b.rpd", image);
    SaidLines said;
    // Two separate objects open a.rpd, yet it gets one allowance: the limit is counted by archive
    // name and outlives the object.
    for (const char* name : {"/a.rpd", "/a.rpd", "/b.rpd"}) {
        PackedFile file;
        ASSERT_TRUE(file.Open(tmp.Engine() + name));
        EXPECT_EQ(file.GetEntryCount(), 0u);
    }
    // a.rpd twice and b.rpd once: each says its first lines, then that more are not shown.
    const std::size_t perArchive = IO::Diagnostics::kLinesPerSource + 1;
    ASSERT_EQ(said.lines.size(), 2 * perArchive) << said.All();
    EXPECT_EQ(said.lines[0], "HLC: a.rpd: t/100: data past the end of the file; the entry is not used");
    EXPECT_EQ(said.lines[perArchive - 1], "HLC: a.rpd: further problems are not shown");
    EXPECT_EQ(said.lines[perArchive], "HLC: b.rpd: t/100: data past the end of the file; the entry is not used");
}

TEST(PackedFileDamage, WhatIsSaidNeverCarriesControlOrBrokenBytes) {
    SaidLines said;
    IO::Diagnostics::Report("x\x1B[2J.rpd", "t/表: bad");
    // 0x1B is no valid trail byte, so the lone 0x81 is escaped by itself and the two bytes after
    // it are treated on their own.
    IO::Diagnostics::Report("y.rpd", "t/\x81\x1B\n: bad");  // a lead byte without its trail
    EXPECT_EQ(said.lines, (std::vector<std::string>{"HLC: x\\x1B[2J.rpd: t/\xE8\xA1\xA8: bad",
                                                    "HLC: y.rpd: t/\\x81\\x1B\\x0A: bad"}));
}

TEST(PackedFileDescriptors, CoreArchivesHoldTheirFilesAndExtrasOpenPerRead) {
    iotest::TempDir tmp;
    const int kExtras = 200;
    for (int i = 0; i < kExtras; ++i) {
        // Handing out descriptors in sorted order would spend them on these archives and leave
        // none for the core ones.
        std::string key = "a" + std::to_string(1000 + i);  // sorted before every core archive
        tmp.Write("Resource/" + key + ".rpd", rpdpack::Build({{key + "/x", Bytes(key)}}));
    }
    for (const char* key : {"texture", "scenario", "sound", "object"})
        tmp.Write(std::string("Resource/") + key + ".rpd", rpdpack::Build({{std::string(key) + "/x", Bytes(key)}}));
    const std::string root = tmp.Engine() + "/Resource\\";

    // In a child whose descriptor limit is far below the number of archives.
    pid_t pid = ::fork();
    // The lowered limit stays within the child. It leaves through _exit, which runs no
    // destructors, so the scratch folder that the parent still owns is not deleted. The codes 10
    // to 15 tell the parent which step failed.
    if (pid == 0) {
        int open = 0;
        for (auto it = std::filesystem::directory_iterator("/proc/self/fd"); it != std::filesystem::directory_iterator(); ++it) ++open;
        // Room for about 16 more descriptors against 204 archives; the four core ones fit, one for
        // each archive does not.
        struct rlimit lim = {static_cast<rlim_t>(open + 16), static_cast<rlim_t>(open + 16)};
        if (::setrlimit(RLIMIT_NOFILE, &lim) != 0) ::_exit(10);
        IO::Diagnostics::SetSink([](const std::string&) {});
        PackedFileManager archives;
        archives.Load(root);
        int held = 0;
        for (const char* key : {"texture", "scenario", "sound", "object"}) {
            const PackedFile* core = archives.FindArchive(key);
            if (!core || !core->HoldsDescriptor()) ::_exit(11);
            ++held;
            if (archives.ReadFile(std::string(key) + "\\x") != Bytes(key)) ::_exit(12);
        }
        for (int i = 0; i < kExtras; ++i) {
            std::string key = "a" + std::to_string(1000 + i);
            if (archives.FindArchive(key)->HoldsDescriptor()) ::_exit(13);
            if (archives.ReadFile(key + "\\x") != Bytes(key)) ::_exit(14);
        }
        ::_exit(held == 4 ? 0 : 15);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(PackedFileDescriptors, WithRoomToSpareTheFirstExtrasKeepTheirFilesToo) {
    iotest::TempDir tmp;
    for (const char* key : {"extra1", "extra2", "texture"})
        tmp.Write(std::string("Resource/") + key + ".rpd", rpdpack::Build({{std::string(key) + "/x", Bytes(key)}}));
    struct rlimit lim {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &lim), 0);
    if (lim.rlim_cur != RLIM_INFINITY && lim.rlim_cur < 256) GTEST_SKIP() << "descriptor limit below 256";
    PackedFileManager archives;
    archives.Load(tmp.Engine() + "/Resource\\");
    for (const char* key : {"extra1", "extra2", "texture"}) {
        EXPECT_TRUE(archives.FindArchive(key)->HoldsDescriptor()) << key;
        EXPECT_EQ(archives.ReadFile(std::string(key) + "\\x"), Bytes(key));
    }
}

TEST(PackedFileDescriptors, AnArchiveReplacedWhileClosedIsNotRead) {
    iotest::TempDir tmp;
    SaidLines said;
    std::string disk = tmp.Write("extra.rpd", rpdpack::Build({{"extra/a", Bytes("old")}}));
    PackedFile file;
    // With false the archive does not keep its file open after reading the index, and opens it
    // again for each read.
    ASSERT_TRUE(file.Open(tmp.Engine() + "/extra.rpd", false));
    EXPECT_FALSE(file.HoldsDescriptor());
    EXPECT_EQ(file.ReadEntry("extra/a"), Bytes("old"));
    // Written while the old file still exists, so the two are distinct files. Name and data have
    // the same lengths, so the size alone could not reveal the swap.
    std::string fresh = tmp.Write("fresh.rpd", rpdpack::Build({{"extra/a", Bytes("new")}}));
    std::filesystem::rename(fresh, disk);
    EXPECT_FALSE(file.ReadEntry("extra/a"));  // the index read belongs to the old file
    EXPECT_NE(said.All().find("extra.rpd: was replaced"), std::string::npos) << said.All();
    std::filesystem::remove(disk);
    EXPECT_FALSE(file.ReadEntry("extra/a"));
    EXPECT_NE(said.All().find("cannot be opened again"), std::string::npos) << said.All();
}

// A path is said as the disk path: slashes for the engine's backslashes (a trail byte 0x5C stays
// its character's), one separator between a folder and a name.
TEST(Diagnostics, PathsAreSaidAsDiskPaths) {
    SaidLines said;
    IO::Diagnostics::Report("/home/u/Duskfair\\\\SceneBack\\表01.hlc", "damaged save, not loaded (x)");
    IO::Diagnostics::Report("texture.rpd", "texture/a.png: picture not found");
    ASSERT_EQ(said.lines.size(), 2u);
    // The expected literal is CP932 like the input, so it is converted before it is compared with
    // the UTF-8 line.
    EXPECT_EQ(said.lines[0], platform::mbcs::ToUtf8("HLC: /home/u/Duskfair/SceneBack/表01.hlc: damaged save, not loaded (x)").value());
    EXPECT_EQ(said.lines[1], "HLC: texture.rpd: texture/a.png: picture not found");
}
