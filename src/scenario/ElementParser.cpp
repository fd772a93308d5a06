#include "scenario/ElementParser.h"

#include <boost/regex.hpp>

#include <optional>
#include <stdexcept>
#include <string_view>

#include "platform/mbcs.h"

namespace Scenario {

namespace {

// A tag: "<", then one or more items, each a quoted string of at least one character or any
// single character but a quote, taken lazily up to the first ">" outside quotes. No trail byte of
// a double-byte character is a quote, "<" or ">", so matching bytes never cuts a character at a
// delimiter.
const char* const kTagPattern = "^<(\"[^\"]+\"|[^\"])+?>";
// name="value": the value is the shortest non-empty text up to the next quote.
const char* const kAttributePattern = "\\s*(.+?)\\s*=\\s*\\\"(.+?)\\\"";

// The full-width commercial at (0x81 0x97) that starts a speaker's name. Written as bytes so the
// clang fuzz build, whose literals stay UTF-8, reads the same mark.
const std::string_view kSpeakerMark("\x81\x97", 2);
const std::string kLetterName = "letter";
const std::string kNameName = "name";
const std::string kValueKey = "value";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Compiled once, then only read: boost's compiled expressions may be shared between threads. A
// pattern that does not compile stays empty, and what it would have matched is read as letters.
struct Patterns {
    std::optional<boost::regex> tag;
    std::optional<boost::regex> attribute;

    Patterns() {
        try {
            tag.emplace(kTagPattern, boost::regex::perl);
        } catch (const std::runtime_error&) {
            tag.reset();
        }
        try {
            attribute.emplace(kAttributePattern, boost::regex::perl);
        } catch (const std::runtime_error&) {
            attribute.reset();
        }
    }
};

const Patterns& GetPatterns() {
    static const Patterns patterns;
    return patterns;
}

// The tag that starts at begin + position (which must hold "<"), matched from there and nowhere
// later. boost gives up on an expression too costly for its input with std::runtime_error; the
// "<" is then a letter like that of any other text that makes no tag.
bool MatchTagAt(const char* begin, const char* end, std::size_t& position, std::string& inner) {
    const char* at = begin + position;
    if (at >= end || *at != '<') return false;
    const Patterns& patterns = GetPatterns();
    if (!patterns.tag) return false;
    try {
        boost::cmatch match;
        if (!boost::regex_search(at, end, match, *patterns.tag, boost::match_continuous)) return false;
        const char* first = match[0].first;
        const char* last = match[0].second;
        inner.assign(first + 1, last - 1);
        position += static_cast<std::size_t>(last - first);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

std::unique_ptr<Element> MakeValueElement(const std::string& name, std::string_view value) {
    auto element = std::make_unique<Element>(name);
    element->attributes.emplace_hint(element->attributes.end(), kValueKey, std::string(value));
    return element;
}

}  // namespace

bool ElementParser::MatchTag(const std::string& line, std::size_t& position, std::string& inner) const {
    if (position >= line.size()) return false;
    return MatchTagAt(line.data(), line.data() + line.size(), position, inner);
}

std::unique_ptr<Element> ElementParser::MakeTagElement(const std::string& inner) const {
    // The name is the first token between blanks; the attributes follow the blank that ended it.
    std::size_t start = 0;
    while (start < inner.size() && IsBlank(inner[start])) ++start;
    std::size_t stop = start;
    while (stop < inner.size() && !IsBlank(inner[stop])) ++stop;
    auto element = std::make_unique<Element>(inner.substr(start, stop - start));
    if (stop >= inner.size()) return element;

    const Patterns& patterns = GetPatterns();
    if (!patterns.attribute) return nullptr;
    const char* at = inner.data() + stop + 1;
    const char* end = inner.data() + inner.size();
    try {
        boost::cmatch match;
        while (at < end && boost::regex_search(at, end, match, *patterns.attribute)) {
            element->AddAttribute(match[1].str(), match[2].str());
            at = match[0].second;
        }
    } catch (const std::runtime_error&) {
        return nullptr;
    }
    return element;
}

std::unique_ptr<Element> ElementParser::MakeNameElement(const std::string& rest) const {
    return MakeValueElement(kNameName, rest);
}

std::unique_ptr<Element> ElementParser::MakeLetterElement(const std::string& character) const {
    return MakeValueElement(kLetterName, character);
}

void ElementParser::ParseLine(const std::string& line, std::vector<std::unique_ptr<Element>>& out) const {
    // Blanks go from both ends, walking characters: a blank that is the second byte of a
    // double-byte character is part of that character.
    std::size_t first = line.size();
    std::size_t last = 0;
    platform::mbcs::ForEachChar(line, [&](std::size_t pos, std::size_t length) {
        if (length == 1 && IsBlank(line[pos])) return;
        if (first == line.size()) first = pos;
        last = pos + length;
    });
    if (first >= last) return;

    const char* const begin = line.data() + first;
    const char* const end = line.data() + last;
    const std::string_view text(begin, static_cast<std::size_t>(end - begin));
    bool lettersSeen = false;
    std::string inner;
    std::size_t position = 0;
    while (position < text.size()) {
        if (text[position] == '<') {
            std::size_t after = position;
            if (MatchTagAt(begin, end, after, inner)) {
                if (std::unique_ptr<Element> tag = MakeTagElement(inner)) {
                    out.push_back(std::move(tag));
                    position = after;
                    continue;
                }
            }
        }
        const std::size_t length = platform::mbcs::CharLength(text, position);
        const std::string_view character = text.substr(position, length);
        if (character == kSpeakerMark) {
            out.push_back(MakeValueElement(kNameName, text.substr(position + length)));
            break;
        }
        out.push_back(MakeValueElement(kLetterName, character));
        lettersSeen = true;
        position += length;
    }
    if (lettersSeen) out.push_back(MakeValueElement(kLetterName, "\n"));
}

}  // namespace Scenario
