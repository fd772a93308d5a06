#include "scenario/ElementParser.h"

#include <string_view>
#include <tuple>
#include <utility>

#include "platform/mbcs.h"
#include "scenario/ScriptPatterns.h"

namespace Scenario {

namespace {

// The full-width commercial at (0x81 0x97) that starts a speaker's name. Written as bytes so the
// clang fuzz build, whose literals stay UTF-8, reads the same mark.
const std::string_view kSpeakerMark("\x81\x97", 2);

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The tag that starts at begin + position (which must hold "<"), matched from there and nowhere
// later. Where boost gives up (its complexity or memory limit), the "<" is a letter like that of
// any other text that makes no tag.
bool MatchTagAt(const char* begin, const char* end, std::size_t& position, std::string& inner) {
    const char* at = begin + position;
    if (at >= end || *at != '<') return false;
    std::size_t length = 0;
    if (ScriptPatterns::Tag(std::string_view(at, static_cast<std::size_t>(end - at)), length) !=
        ScriptPatterns::Answer::Match)
        return false;
    inner.assign(at + 1, length - 2);
    position += length;
    return true;
}

// The element names and the key are written where they are used, so their lengths are known
// there and their copies need no call.
std::unique_ptr<Element> MakeValueElement(bool isLetter, std::string_view value) {
    auto element = std::make_unique<Element>();
    if (isLetter) element->name.assign("letter", 6);
    else element->name.assign("name", 4);
    element->attributes.emplace_hint(element->attributes.end(), std::piecewise_construct,
                                     std::forward_as_tuple("value", 5), std::forward_as_tuple(value.data(), value.size()));
    return element;
}

// Bytes of the character at text[pos]: two for a lead byte with a byte after it, else one.
std::size_t CharLengthAt(std::string_view text, std::size_t pos) {
    return platform::mbcs::IsLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

// The line without the blanks at its ends. The blanks at the start are single bytes where
// characters start; a blank at the end may be the second byte of a double-byte character, which
// only a walk from the start tells.
// The length of the first `limit` bytes of text at most, ending where a character starts.
std::size_t LimitedLength(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text.size();
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t length = CharLengthAt(text, pos);
        if (pos + length > limit) break;
        pos += length;
    }
    return pos;
}

std::string_view TrimBlanks(std::string_view line) {
    std::size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) ++first;
    if (first == line.size()) return {};
    std::size_t last = line.size();
    if (IsBlank(line[last - 1])) {
        last = first;
        for (std::size_t pos = first; pos < line.size();) {
            const std::size_t length = CharLengthAt(line, pos);
            if (length == 2 || !IsBlank(line[pos])) last = pos + length;
            pos += length;
        }
    }
    return line.substr(first, last - first);
}

// A line the scanner reads whole never sends a tag to boost.
static_assert(ElementParser::kMaxLineBytes <= ScriptPatterns::kScanLimit);

}  // namespace

bool ElementParser::CutToLimit(std::string& line) {
    const std::size_t length = LimitedLength(line, kMaxLineBytes);
    if (length == line.size()) return false;
    line.resize(length);
    return true;
}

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

    std::string_view text(inner);
    text.remove_prefix(stop + 1);
    while (!text.empty()) {
        ScriptPatterns::Attribute attribute;
        const ScriptPatterns::Answer answer = ScriptPatterns::FirstAttribute(text, attribute);
        if (answer == ScriptPatterns::Answer::Unknown) return nullptr;  // boost gave up: the tag is text
        if (answer == ScriptPatterns::Answer::NoMatch) break;
        element->AddAttribute(std::string(attribute.name), std::string(attribute.value));
        text.remove_prefix(attribute.end);
    }
    return element;
}

std::unique_ptr<Element> ElementParser::MakeNameElement(const std::string& rest) const {
    return MakeValueElement(false, rest);
}

std::unique_ptr<Element> ElementParser::MakeLetterElement(const std::string& character) const {
    return MakeValueElement(true, character);
}

void ElementParser::ParseLine(const std::string& line, std::vector<std::unique_ptr<Element>>& out) const {
    const std::string_view whole(line);
    const std::string_view text = TrimBlanks(whole.substr(0, LimitedLength(whole, kMaxLineBytes)));
    if (text.empty()) return;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    out.reserve(out.size() + text.size() + 1);  // at most one element a byte, and the line feed
    bool lettersSeen = false;
    std::string inner;
    // A tag ends with ">" (never a trail byte): from the last one on no "<" can start a tag, so a
    // run of "<" without one is read as letters without a look ahead at each of them.
    const std::size_t lastClose = text.rfind('>');
    std::size_t position = 0;
    while (position < text.size()) {
        if (text[position] == '<' && lastClose != std::string_view::npos && position < lastClose) {
            std::size_t after = position;
            if (MatchTagAt(begin, end, after, inner)) {
                if (std::unique_ptr<Element> tag = MakeTagElement(inner)) {
                    out.push_back(std::move(tag));
                    position = after;
                    continue;
                }
            }
        }
        const std::size_t length = CharLengthAt(text, position);
        const std::string_view character = text.substr(position, length);
        if (length == 2 && character[0] == kSpeakerMark[0] && character[1] == kSpeakerMark[1]) {
            out.push_back(MakeValueElement(false, text.substr(position + length)));
            break;
        }
        out.push_back(MakeValueElement(true, character));
        lettersSeen = true;
        position += length;
    }
    if (lettersSeen) out.push_back(MakeValueElement(true, "\n"));
}

}  // namespace Scenario
