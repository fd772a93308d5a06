// Script lines against the elements they give, cleaned as the scenario parser cleans them
// (comment cut, "%name%" replaced except on speaker lines).
#include "scenario/ElementParser.h"

#include <gtest/gtest.h>

#include "scenario/ScenarioParser.h"
#include "scenario/ScriptRender.h"

using Scenario::Element;
using Scenario::ElementCollector;
using Scenario::ElementParser;
using Scenario::ScenarioParser;
using scripttest::Readable;
using scripttest::RenderAll;

namespace {

// One raw script line and the rendered elements it should give. Rows that leave out the given name
// are cleaned with "ユイ"; one row passes an empty name to see the placeholder vanish.
struct LineCase {
    const char* what;
    std::string line;
    std::string expected;
    std::string givenName = "ユイ";
};

// A line that gives at least one letter ends with a line feed letter; a line of tags or a speaker
// name alone gets none. The rows with hex bytes turn on CP932 pairs. In 81 81 97 40 the middle
// bytes 81 97 are those of the speaker mark, but they belong to two characters, so no mark is
// seen. In 81 followed by "//" the first slash is the second byte of a character, which leaves one
// slash and no comment.
const LineCase kLines[] = {
    // Tags.
    {"page break alone: no line feed", "<pb>", "<pb>"},
    {"quoted attributes, map order", "<wait time=\"1000\" key=\"true\">", "<wait key=true time=1000>"},
    {"blanks around the equals sign", "<se name = \"a\"\tloop=\"1\" >", "<se loop=1 name=a>"},
    {"closing tag among letters", "<ruby text=\"かな\">漢字</ruby>", "<ruby text=かな> '漢' '字' </ruby> '\\n'"},
    {"'>' inside quotes does not close", "<voice name=\"a>b\">", "<voice name=a>b>"},
    {"unquoted value: a tag without attributes", "<wait time=1000>", "<wait>"},
    {"duplicate attribute keeps the first", "<x a=\"1\" a=\"2\" b=\"3\">", "<x a=1 b=3>"},
    {"blank before the name is skipped", "< pb>", "<pb>"},
    {"'<' may stand inside a tag", "<<pb>", "<<pb>"},
    {"tag of blanks only: empty name", "< \t>", "<>"},
    {"tags and text mixed", "あ<pb>い", "'あ' <pb> 'い' '\\n'"},
    // Text that makes no tag.
    {"empty quoted value", "<x a=\"\">", "'<' 'x' ' ' 'a' '=' '\"' '\"' '>' '\\n'"},
    {"unbalanced quote", "<x a=\"b>", "'<' 'x' ' ' 'a' '=' '\"' 'b' '>' '\\n'"},
    {"no closing '>'", "a<b", "'a' '<' 'b' '\\n'"},
    {"empty tag", "<>", "'<' '>' '\\n'"},
    // Speaker lines.
    {"speaker line", "＠ユイ", "@(ユイ)"},
    {"speaker mark mid-line", "あい＠ユイ", "'あ' 'い' @(ユイ) '\\n'"},
    {"speaker mark alone", "＠", "@()"},
    {"the name keeps blanks after the mark", "＠ ユイ\t ", "@( ユイ)"},
    {"a tag before the speaker", "<voice name=\"v1\">＠ユイ", "<voice name=v1> @(ユイ)"},
    {"tags after the mark belong to the name", "＠ユイ<pb>", "@(ユイ<pb>)"},
    {"mark bytes across two characters are no mark", "\x81\x81\x97\x40", "'\x81\x81' '\x97\x40' '\\n'"},
    // Blanks, line feeds and lead bytes.
    {"blanks at both ends", " \t abcde \t", "'a' 'b' 'c' 'd' 'e' '\\n'"},
    {"blanks inside are letters", "a \tb", "'a' ' ' '\t' 'b' '\\n'"},
    {"empty line", "", ""},
    {"blanks only", " \t \t", ""},
    {"lead byte at the end: one-byte letter", "a\x81", "'a' '\x81' '\\n'"},
    {"a blank after a lead byte is its second byte", "a\x81 ", "'a' '\x81 ' '\\n'"},
    {"trail byte 0x5C stays in its character", "ソ\\", "'ソ' '\\' '\\n'"},
    // Comments.
    {"comment after a tag", "<voice name=\"v1\">// what she says", "<voice name=v1>"},
    {"comment inside a quoted value cuts the tag", "<voice name=\"a//b\">", "'<' 'v' 'o' 'i' 'c' 'e' ' ' 'n' 'a' 'm' 'e' '=' '\"' 'a' '\\n'"},
    {"comment only", "// note", ""},
    {"comment after a speaker", "＠ユイ//x", "@(ユイ)"},
    {"a slash ending a character starts no comment", "\x81//", "'\x81/' '/' '\\n'"},
    // The given name.
    {"placeholder replaced", "%name%さん", "'ユ' 'イ' 'さ' 'ん' '\\n'"},
    {"no given name: only the rest stays", "%name%さん", "'さ' 'ん' '\\n'", ""},
    {"placeholder inside a value", "<set value=\"%name%\">", "<set value=ユイ>"},
    {"speaker line keeps the placeholder", "＠%name%", "@(%name%)"},
    {"a blank before the mark: not a speaker line to the cleaning", " ＠%name%", "@(ユイ)"},
    {"placeholder after the mark mid-line is replaced", "あ＠%name%", "'あ' @(ユイ) '\\n'"},
    {"inserted name is not searched again", "%name%%name%", "'%' 'n' 'a' 'm' 'e' '%' 'x' '%' 'n' 'a' 'm' 'e' '%' 'x' '\\n'", "%name%x"},
    {"placeholder starting on a trail byte is kept", "\x81%name%", "'\x81%' 'n' 'a' 'm' 'e' '%' '\\n'"},
};

// Runs the cleaning and the parsing in the order the rows rely on. The comment is cut before the
// given name goes in, so a "//" inside a name would not cut the line.
std::string Parse(const std::string& raw, const std::string& givenName) {
    std::string line = raw;
    ScenarioParser::StripComment(line);
    // The search from position 0 matches only at the very start of the line. "＠%name%" therefore
    // keeps its placeholder, while " ＠%name%" with a blank in front has it replaced, although the
    // parser reads both as speakers.
    if (line.rfind("＠", 0) != 0) ScenarioParser::ReplaceNamePlaceholder(line, givenName);
    std::vector<std::unique_ptr<Element>> out;
    ElementParser().ParseLine(line, out);
    return RenderAll(out);
}

}  // namespace

TEST(ElementParser, LinesGiveTheirElements) {
    for (const LineCase& c : kLines) {
        const std::string got = Parse(c.line, c.givenName);
        EXPECT_EQ(got, c.expected) << c.what << "\n  line: " << Readable(c.line) << "\n  got:  " << Readable(got)
                                   << "\n  want: " << Readable(c.expected);
    }
}

TEST(ElementParser, AppendsToWhatTheListHolds) {
    std::vector<std::unique_ptr<Element>> out;
    ElementParser parser;
    parser.ParseLine("<pb>", out);
    parser.ParseLine("a", out);
    EXPECT_EQ(RenderAll(out), "<pb> 'a' '\\n'");
    // ParseLine is given no line number, so the elements it makes stay at 0.
    for (const auto& e : out) EXPECT_EQ(e->line, 0);
}

TEST(ElementParser, MatchTagReadsFromThePositionOnly) {
    ElementParser parser;
    // The "<" stands at index 2, the quoted ">" at 16 and the closing one at 19. A match from 2
    // must pass over the quoted one and leave the position at 20, on the "c".
    const std::string line = "ab<voice name=\"x>y\">c";
    std::string inner = "untouched";
    std::size_t position = 0;
    EXPECT_FALSE(parser.MatchTag(line, position, inner));  // "a" is no tag, and none is looked for later
    EXPECT_EQ(position, 0u);
    EXPECT_EQ(inner, "untouched");
    position = 2;
    ASSERT_TRUE(parser.MatchTag(line, position, inner));
    EXPECT_EQ(inner, "voice name=\"x>y\"");
    EXPECT_EQ(position, line.size() - 1);
    // A position at the very end is allowed and simply gives no match.
    position = line.size();
    EXPECT_FALSE(parser.MatchTag(line, position, inner));
}

TEST(ElementParser, ReplaceNamePlaceholderSaysWhetherItOccurred) {
    // The second "%name" lacks its closing percent sign and stays as text.
    std::string line = "a%name%b%name";
    EXPECT_TRUE(ScenarioParser::ReplaceNamePlaceholder(line, "ユイ"));
    EXPECT_EQ(line, "aユイb%name");
    line = "%nam";
    EXPECT_FALSE(ScenarioParser::ReplaceNamePlaceholder(line, "ユイ"));
    EXPECT_EQ(line, "%nam");
    // 0x81 is a lead byte and takes the first "%" as its second byte, so what follows, "name%", is
    // no placeholder.
    line = "\x81%name%";  // only on a trail byte
    EXPECT_FALSE(ScenarioParser::ReplaceNamePlaceholder(line, "ユイ"));
    EXPECT_EQ(line, "\x81%name%");
    line = "%name%";
    // The result tells that the placeholder occurred, even when the given name is empty and
    // nothing takes its place.
    EXPECT_TRUE(ScenarioParser::ReplaceNamePlaceholder(line, ""));
    EXPECT_EQ(line, "");
}

TEST(ElementCollector, FirstInFirstOut) {
    ElementCollector a;
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.Pop(), nullptr);
    a.Push(nullptr);  // not queued: a null from Pop means empty
    EXPECT_TRUE(a.IsEmpty());
    a.Push(std::make_unique<Element>("x"));
    a.Push(std::make_unique<Element>("y"));
    ElementCollector b;
    b.Push(std::make_unique<Element>("z"));
    // Swap exchanges the whole queues: "a" now holds only "z", and "b" holds "x" and "y" in the
    // order they were pushed.
    a.Swap(b);
    EXPECT_EQ(a.Count(), 1u);
    EXPECT_EQ(b.Count(), 2u);
    EXPECT_EQ(b.Pop()->name, "x");
    EXPECT_EQ(b.Pop()->name, "y");
    EXPECT_TRUE(b.IsEmpty());
    a.Clear();
    EXPECT_TRUE(a.IsEmpty());

    Element e("set");
    // A second value for the same key is ignored, which is why a tag with a repeated attribute
    // keeps the first. An absent key reads as an empty string.
    e.AddAttribute("k", "first");
    e.AddAttribute("k", "second");
    EXPECT_EQ(e.GetAttribute("k"), "first");
    EXPECT_EQ(e.GetAttribute("absent"), "");
}

// boost gives up on a match that grows too costly (std::runtime_error); the tag is then text.
TEST(ElementParser, TagsTheMatcherGivesUpOnAreLetters) {
    ElementParser parser;
    // The attribute search's complexity limit.
    const std::string line = "<pb" + std::string(200, ' ') + "=>";
    {
        std::vector<std::unique_ptr<Element>> out;
        parser.ParseLine(line, out);
        // The line is 3 + 200 + 2 = 205 bytes, all of them one-byte characters, so 205 letters and
        // the line feed make 206 elements. The blanks are kept, since they lie inside the line.
        ASSERT_EQ(out.size(), line.size() + 1);
        for (std::size_t i = 0; i < line.size(); ++i) {
            ASSERT_EQ(out[i]->name, "letter");
            ASSERT_EQ(out[i]->GetAttribute("value"), line.substr(i, 1));
        }
        EXPECT_EQ(out.back()->GetAttribute("value"), "\n");
    }
    // The tag match's memory limit lies beyond a line's length: a tag that long is no tag.
    const std::string longTag = "<" + std::string(100000, 'a') + ">";
    std::size_t position = 0;
    std::string inner;
    // Giving up looks like any other failed match to the caller: false, with the position still on
    // the "<", and no exception gets out.
    EXPECT_FALSE(parser.MatchTag(longTag, position, inner));
    EXPECT_EQ(position, 0u);
    // A shorter tag of the same kind still matches.
    std::vector<std::unique_ptr<Element>> out;
    // The same shape with 20 blanks instead of 200 is matched. The lone "=" has neither name nor
    // value, so the tag carries no attributes.
    parser.ParseLine("<pb" + std::string(20, ' ') + "=>", out);
    EXPECT_EQ(RenderAll(out), "<pb>");
}

// A line is read up to its limit, cut where a character starts; what lies beyond is dropped, a
// tag across the limit included. Text with no ">" after a "<" holds no tag.
TEST(ElementParser, ALineIsReadUpToItsLimitAndARunOfOpeningBracketsIsLetters) {
    constexpr std::size_t kMax = ElementParser::kMaxLineBytes;
    struct Case {
        const char* what;
        std::string line;
        std::string letters;  // the letters expected before the line feed
        std::string tags;     // the tags expected after them
    };
    // The rows sit right at the limit. "あ" starting at kMax - 1 would need one byte beyond it, so
    // the whole character goes and the "b" with it. "<pb>" starting at kMax - 2 leaves "<p", which
    // is text, while from kMax - 4 its ">" is the last byte allowed and the tag survives. The line
    // feed comes on top of the limit.
    const Case cases[] = {
        {"letters past the limit", std::string(kMax + 10, 'a'), std::string(kMax, 'a'), ""},
        {"a double-byte character across the limit", std::string(kMax - 1, 'a') + "あb", std::string(kMax - 1, 'a'), ""},
        {"a tag across the limit", std::string(kMax - 2, 'a') + "<pb>", std::string(kMax - 2, 'a') + "<p", ""},
        {"a tag inside the limit", std::string(kMax - 4, 'a') + "<pb>", std::string(kMax - 4, 'a'), "pb"},
        {"opening brackets without a closing one", std::string(kMax, '<'), std::string(kMax, '<'), ""},
        {"opening brackets after the last closing one", "<pb>" + std::string(100, '<'), std::string(100, '<'), "pb"},
    };
    ElementParser parser;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<Element>> out;
        parser.ParseLine(c.line, out);
        std::string letters;
        std::string tags;
        // Letters and tags are gathered apart, so this test does not check their order; the table
        // of lines above does that.
        for (const auto& element : out) {
            if (element->name == "letter") letters += element->GetAttribute("value");
            else tags += element->name;
        }
        EXPECT_EQ(letters, c.letters + "\n");
        EXPECT_EQ(tags, c.tags);

        std::string cut = c.line;
        // The result is true only when something was cut, so a line of exactly kMax bytes gives
        // false and stays whole.
        EXPECT_EQ(ElementParser::CutToLimit(cut), c.line.size() > kMax);
        EXPECT_LE(cut.size(), kMax);
        EXPECT_EQ(cut, c.line.substr(0, cut.size()));
    }
    // The text is kMax + 1 bytes long, but cutting it at kMax would leave half a character. The
    // cut falls one byte earlier, where "あ" starts.
    std::string dbcs = std::string(kMax - 1, 'a') + "あ";
    EXPECT_TRUE(ElementParser::CutToLimit(dbcs));
    EXPECT_EQ(dbcs, std::string(kMax - 1, 'a'));
}
