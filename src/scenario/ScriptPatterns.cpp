#include "scenario/ScriptPatterns.h"

#include <boost/regex.hpp>

#include <cstring>
#include <optional>
#include <stdexcept>

namespace Scenario::ScriptPatterns {

namespace {

const char* const kTagPattern = "^<(\"[^\"]+\"|[^\"])+?>";
const char* const kAttributePattern = "\\s*(.+?)\\s*=\\s*\\\"(.+?)\\\"";

// Compiled once, then only read: compiled boost expressions may be shared between threads. A
// pattern that does not compile stays empty, and the text it was to read is read as letters.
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

// boost's \s over bytes: tab, line feed, vertical tab, form feed, carriage return, space.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

Answer TagByRegex(std::string_view text, std::size_t& length) {
    const Patterns& patterns = GetPatterns();
    if (!patterns.tag) return Answer::Unknown;
    try {
        boost::cmatch match;
        const char* begin = text.data();
        if (!boost::regex_search(begin, begin + text.size(), match, *patterns.tag, boost::match_continuous))
            return Answer::NoMatch;
        length = static_cast<std::size_t>(match[0].second - match[0].first);
        return Answer::Match;
    } catch (const std::runtime_error&) {
        return Answer::Unknown;
    }
}

// The items of the tag pattern are told apart by their first byte (a quote opens a quoted
// string, anything else is one item), so the lazy match has one path: items in a row until the
// first ">" that stands where an item would start, after at least one item.
Answer TagByScan(std::string_view text, std::size_t& length) {
    if (text.empty() || text[0] != '<') return Answer::NoMatch;
    const std::size_t limit = text.size() < kScanLimit ? text.size() : kScanLimit;
    std::size_t i = 1;
    bool item = false;
    while (i < limit) {
        const char c = text[i];
        if (item && c == '>') {
            length = i + 1;
            return Answer::Match;
        }
        if (c == '"') {
            const void* close = std::memchr(text.data() + i + 1, '"', limit - i - 1);
            if (!close) break;
            const std::size_t q = static_cast<std::size_t>(static_cast<const char*>(close) - text.data());
            if (q == i + 1) return Answer::NoMatch;  // an empty quoted string is no item
            i = q + 1;
        } else {
            ++i;
        }
        item = true;
    }
    return limit < text.size() ? Answer::Unknown : Answer::NoMatch;
}

Answer AttributeByRegex(std::string_view text, Attribute& attribute) {
    const Patterns& patterns = GetPatterns();
    if (!patterns.attribute) return Answer::Unknown;
    try {
        boost::cmatch match;
        const char* begin = text.data();
        if (!boost::regex_search(begin, begin + text.size(), match, *patterns.attribute)) return Answer::NoMatch;
        attribute.end = static_cast<std::size_t>(match[0].second - begin);
        attribute.name = std::string_view(match[1].first, static_cast<std::size_t>(match[1].length()));
        attribute.value = std::string_view(match[2].first, static_cast<std::size_t>(match[2].length()));
        return Answer::Match;
    } catch (const std::runtime_error&) {
        return Answer::Unknown;
    }
}

// The written shape: blanks, a name of bytes that are neither blank, "=" nor a quote, blanks,
// "=", blanks, a quote, a value of at least one byte, a quote. There every shorter name fails at
// once (the byte after it is no "=" and no blank), so the pattern matches from the start with
// exactly this name and the value up to the next quote. Any other text is left to boost, also
// text that plainly cannot match: boost may give up on it (a long run of blanks), and giving up
// makes the tag letters.
Answer AttributeByScan(std::string_view text, Attribute& attribute) {
    if (text.size() > kScanLimit) return Answer::Unknown;
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && IsSpace(text[i])) ++i;
    std::size_t j = i;
    while (j < n && !IsSpace(text[j]) && text[j] != '=' && text[j] != '"') ++j;
    if (j == i) return Answer::Unknown;
    std::size_t k = j;
    while (k < n && IsSpace(text[k])) ++k;
    if (k == n || text[k] != '=') return Answer::Unknown;
    std::size_t l = k + 1;
    while (l < n && IsSpace(text[l])) ++l;
    if (l == n || text[l] != '"') return Answer::Unknown;
    const std::size_t q = text.find('"', l + 1);
    if (q == std::string_view::npos || q == l + 1) return Answer::Unknown;
    attribute.end = q + 1;
    attribute.name = text.substr(i, j - i);
    attribute.value = text.substr(l + 1, q - l - 1);
    return Answer::Match;
}

Answer Tag(std::string_view text, std::size_t& length) {
    const Answer scanned = TagByScan(text, length);
    return scanned != Answer::Unknown ? scanned : TagByRegex(text, length);
}

Answer FirstAttribute(std::string_view text, Attribute& attribute) {
    const Answer scanned = AttributeByScan(text, attribute);
    return scanned != Answer::Unknown ? scanned : AttributeByRegex(text, attribute);
}

}  // namespace Scenario::ScriptPatterns
