// The two patterns that cut script lines, over CP932 bytes:
//
//   tag        ^<("[^"]+"|[^"])+?>          matched where a "<" stands, never later
//   attribute  \s*(.+?)\s*=\s*\"(.+?)\"     searched from the start of the attribute text
//
// boost regex (Perl syntax, compiled once) is their definition. boost's matcher takes some
// microseconds a tag, many times the cost of reading the line, so the element parser first asks
// a scanner that reads the common shapes in one pass and gives the same answer as boost, and asks
// boost where the scanner cannot tell (long text, unusual spacing). The tests and the fuzz target
// hold the two against each other.
#pragma once

#include <cstddef>
#include <string_view>

namespace Scenario::ScriptPatterns {

// The scanner reads at most this many bytes; boost's limits lie far beyond (tens of thousands of
// bytes of tag), so below it both always answer.
inline constexpr std::size_t kScanLimit = 1024;

enum class Answer {
    Match,
    NoMatch,
    Unknown,  // the scanner cannot tell, or boost gave up (its complexity or memory limit)
};

// The tag that starts at text[0]: on Match, length is the byte length of the whole tag.
Answer TagByRegex(std::string_view text, std::size_t& length);
Answer TagByScan(std::string_view text, std::size_t& length);

// The first attribute found in text: on Match, end is the offset just past the whole match,
// name and value view into text.
struct Attribute {
    std::size_t end = 0;
    std::string_view name;
    std::string_view value;
};
Answer AttributeByRegex(std::string_view text, Attribute& attribute);
Answer AttributeByScan(std::string_view text, Attribute& attribute);

// The scanner's answer where it has one, else boost's.
Answer Tag(std::string_view text, std::size_t& length);
Answer FirstAttribute(std::string_view text, Attribute& attribute);

}  // namespace Scenario::ScriptPatterns
