// The scenario parser over scripts in a test archive: blocks, line stamps, the end of a script,
// skipping, opening, the already-read record, and a parse on a worker thread.
#include "scenario/ScenarioParser.h"

#include <gtest/gtest.h>

#include <ranges>
#include <thread>

#include "../io/io_test_support.h"
#include "io/FileManager.h"
#include "io/PackedFileManager.h"
#include "rpdpack/rpdpack.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenario/ScriptRender.h"
#include "scenes/GameStateWiring.h"

using Scenario::AlreadyReadTextManager;
using Scenario::ElementCollector;
using Scenario::ElementParser;
using Scenario::ScenarioParser;
using scripttest::Readable;
using scripttest::RenderAll;

namespace {

const std::string kBlocks =
    "＠ユイ\r\n"                         // 0
    "あ<pb>い<wait time=\"5\">\r\n"      // 1: the block ends here, the whole line queued
    "<bg name=\"street\">\n"             // 2
    "<voice name=\"v1\">// comment\n"   // 3
    "う<wait>\n"                         // 4
    "%name%\n"                           // 5
    "＠%name%\n"                         // 6
    "<monologue>\n"                      // 7
    "x";                                 // 8: a last line of one byte is not read

// The scripts of the test archive, stored as the packer stores names: lower-cased.
const std::vector<std::pair<std::string, std::string>> kScripts = {
    {"blocks", kBlocks},
    {"three", "a\nb\nc\n"},
    {"empty", ""},
    {"long", std::string(ElementParser::kMaxLineBytes + 5000, 'a') + "<pb>\nb<pb>\n"},
};

// The game's folders under a scratch root, the scenario archive in its Resource folder, and the
// already-read record reading scripts as the game does.
class ScenarioParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<rpdpack::Entry> entries;
        for (const auto& [name, text] : kScripts) entries.push_back({"scenario/" + name + ".quarn", iotest::Bytes(text)});
        tmp.Write("Resource/scenario.rpd", rpdpack::Build(entries));
        files = std::make_unique<IO::FileManager>(tmp.Engine() + "/bin/HLC");
        archives.Load(files->GetPath(IO::FolderKind::Resource));
        AlreadyReadTextManager::SetScriptReader(&Scenes::GameStateWiring::ReadScriptLines);
        parser.SetContext("ユイ", true);
    }
    void TearDown() override { AlreadyReadTextManager::SetScriptReader(nullptr); }

    // The fill queue rendered with line stamps, emptied.
    std::string Take() {
        std::string out = RenderAll(fill.Elements(), true);
        fill.Clear();
        return Readable(out);
    }

    iotest::TempDir tmp;
    std::unique_ptr<IO::FileManager> files;
    IO::PackedFileManager archives;
    AlreadyReadTextManager record;
    ElementCollector fill;
    ScenarioParser parser{fill};
};

TEST_F(ScenarioParserTest, ParsesBlockByBlock) {
    ASSERT_TRUE(parser.Open("blocks"));
    EXPECT_TRUE(parser.IsLoaded());
    EXPECT_EQ(parser.GetLineIndex(), 0);

    EXPECT_EQ(parser.ParseAhead(), 1);
    EXPECT_EQ(Take(), Readable("0:@(ユイ) 1:'あ' 1:<pb> 1:'い' 1:<wait time=5> 1:'\\n'"));
    EXPECT_EQ(parser.GetLineIndex(), 2);

    EXPECT_EQ(parser.ParseAhead(), 1);
    EXPECT_EQ(Take(), Readable("2:<bg name=street> 3:<voice name=v1> 4:'う' 4:<wait> 4:'\\n'"));
    EXPECT_EQ(parser.GetLineIndex(), 5);

    // The end: the placeholder replaced but on the speaker line, then the count of lines read.
    EXPECT_EQ(parser.ParseAhead(), 0);
    EXPECT_EQ(Take(), Readable("5:'ユ' 5:'イ' 5:'\\n' 6:@(%name%) 7:<monologue> 8:{end}"));
    EXPECT_FALSE(parser.IsLoaded());
    EXPECT_EQ(parser.GetLineIndex(), 0);

    EXPECT_EQ(parser.ParseAhead(), 0);
    EXPECT_TRUE(fill.IsEmpty());
}

TEST_F(ScenarioParserTest, ALineLongerThanTheLimitIsCutAndSaidOnce) {
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_TRUE(parser.Open("long"));
        testing::internal::CaptureStderr();
        // The cut dropped the line's "pb": the next line ends the block.
        EXPECT_EQ(parser.ParseAhead(), 1);
        const std::string said = testing::internal::GetCapturedStderr();
        // Said at the first pass only: a script that comes back over the line says nothing more.
        if (pass == 0) {
            EXPECT_NE(said.find("script long, line 1: longer than " + std::to_string(ElementParser::kMaxLineBytes) + " bytes"),
                      std::string::npos)
                << said;
        } else {
            EXPECT_EQ(said, "");
        }
        std::size_t letters = 0;
        for (const auto& element : fill.Elements()) letters += element->name == "letter" && element->line == 0;
        EXPECT_EQ(letters, ElementParser::kMaxLineBytes + 1);  // and the line feed
        EXPECT_EQ(Readable(RenderAll(std::ranges::subrange(fill.Elements().end() - 3, fill.Elements().end()), true)),
                  Readable("1:'b' 1:<pb> 1:'\\n'"));
        fill.Clear();
    }
}

TEST_F(ScenarioParserTest, EmptyScriptEndsAtOnce) {
    ASSERT_TRUE(parser.Open("empty"));
    EXPECT_EQ(parser.ParseAhead(), 0);
    EXPECT_EQ(Take(), Readable("0:{end}"));
}

TEST_F(ScenarioParserTest, SkipLines) {
    ASSERT_TRUE(parser.Open("three"));
    parser.SkipLines(1);
    EXPECT_EQ(parser.GetLineIndex(), 1);
    parser.SkipLines(1);  // already there
    EXPECT_EQ(parser.GetLineIndex(), 1);
    EXPECT_EQ(parser.ParseAhead(), 0);
    EXPECT_EQ(Take(), Readable("1:'b' 1:'\\n' 2:'c' 2:'\\n' 3:{end}"));

    // Past the end: stops at the count of lines, still loaded until a parse meets the end.
    ASSERT_TRUE(parser.Open("three"));
    parser.SkipLines(5);
    EXPECT_EQ(parser.GetLineIndex(), 3);
    EXPECT_TRUE(parser.IsLoaded());
    EXPECT_EQ(parser.ParseAhead(), 0);
    EXPECT_EQ(Take(), Readable("3:{end}"));

    parser.SkipLines(2);  // nothing loaded: nothing moves
    EXPECT_EQ(parser.GetLineIndex(), 0);
}

TEST_F(ScenarioParserTest, OpenAndClose) {
    // Entries are found whatever the case of the name.
    ASSERT_TRUE(parser.Open("THREE"));
    parser.SkipLines(2);
    // Another script starts from its first line; a missing one leaves nothing loaded.
    ASSERT_TRUE(parser.Open("blocks"));
    EXPECT_EQ(parser.GetLineIndex(), 0);
    parser.SkipLines(1);
    EXPECT_FALSE(parser.Open("missing"));
    EXPECT_FALSE(parser.IsLoaded());
    EXPECT_EQ(parser.GetLineIndex(), 0);
    EXPECT_EQ(parser.ParseAhead(), 0);
    EXPECT_TRUE(fill.IsEmpty());  // no end element for a script never opened

    ASSERT_TRUE(parser.Open("three"));
    parser.SkipLines(2);
    parser.Close();
    EXPECT_FALSE(parser.IsLoaded());
    EXPECT_EQ(parser.GetLineIndex(), 0);

    files.reset();  // no folder table: nothing can be opened
    EXPECT_FALSE(parser.Open("three"));
}

TEST_F(ScenarioParserTest, OpenRegistersWithTheAlreadyReadRecord) {
    ASSERT_TRUE(parser.Open("blocks"));
    ASSERT_EQ(record.Scenarios().count("blocks"), 1u);
    EXPECT_EQ(record.Scenarios().at("blocks"), (AlreadyReadTextManager::Lines{{0, 0}, {6, 0}, {7, 0}}));
    record.MarkRead("blocks", 6);
    ASSERT_TRUE(parser.Open("blocks"));  // opened again: the mark stays
    EXPECT_TRUE(record.IsRead("blocks", 6));
    EXPECT_FALSE(parser.Open("missing"));
    EXPECT_EQ(record.Scenarios().count("missing"), 0u);
}

TEST_F(ScenarioParserTest, ReadsNothingOffTheScenarioScreen) {
    ASSERT_TRUE(parser.Open("three"));
    parser.SetContext("ユイ", false);
    EXPECT_EQ(parser.ParseAhead(), 0);
    EXPECT_TRUE(fill.IsEmpty());
    EXPECT_TRUE(parser.IsLoaded());
    EXPECT_EQ(parser.GetLineIndex(), 0);

    // The name given later is the one used; no name leaves only the text around the placeholder.
    parser.SetContext("", true);
    ASSERT_TRUE(parser.Open("blocks"));
    parser.SkipLines(5);
    EXPECT_EQ(parser.ParseAhead(), 0);
    EXPECT_EQ(Take(), Readable("6:@(%name%) 7:<monologue> 8:{end}"));
}

// The worker parses while the test thread works on its own data only; the queue is read after
// the join. Run under ThreadSanitizer by scripts/test.sh.
TEST_F(ScenarioParserTest, ThreadedParseAheadOnAWorker) {
    ElementCollector expected;
    {
        ScenarioParser reference(expected);
        reference.SetContext("ユイ", true);
        ASSERT_TRUE(reference.Open("blocks"));
        while (reference.ParseAhead() == 1) {
        }
    }
    ASSERT_TRUE(parser.Open("blocks"));
    std::vector<int> results;
    std::thread worker([&] {
        int result = 0;
        do {
            result = parser.ParseAhead();
            results.push_back(result);
        } while (result == 1);
    });
    std::string own;
    for (int i = 0; i < 1000; ++i) own += static_cast<char>('a' + i % 26);
    worker.join();
    EXPECT_EQ(own.size(), 1000u);
    EXPECT_EQ(results, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(RenderAll(fill.Elements(), true), RenderAll(expected.Elements(), true));
    EXPECT_FALSE(parser.IsLoaded());
}

}  // namespace
