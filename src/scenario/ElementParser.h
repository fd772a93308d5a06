// Cuts one cleaned script line into elements. A line holds letters, command tags
// (<name attr="value" ...>, closing tags begin with "/") and at most one speaker mark "＠", after
// which the rest of the line is the speaker's name. A line that produced a letter ends with a
// line-feed letter. Malformed tags become letters; the parser never fails.
//
// Stateless: one instance may be used from any thread (the patterns are compiled once and only
// read afterwards; see scenario/ScriptPatterns.h).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "scenario/Element.h"

namespace Scenario {

class ElementParser {
public:
    // The longest line read, in bytes: a script line is a page's text or a tag (the demo's longest
    // is 116 bytes). What lies beyond is dropped, so a line's elements, and the time and memory
    // they take, stay bounded whatever a script holds. Within it the tag scanner answers every
    // tag alone (its own limit is the same), so no "<" of a line sends boost through the rest of
    // it: 4 KB of "<" before an unpaired quote took 0.6 s, 1 KB takes a millisecond.
    static constexpr std::size_t kMaxLineBytes = 1024;

    virtual ~ElementParser() = default;

    // Cuts the line to at most kMaxLineBytes, at the start of a character; true when it was
    // longer.
    static bool CutToLimit(std::string& line);

    // Appends the line's elements, in line order, to out; only the first kMaxLineBytes of the
    // line are read.
    void ParseLine(const std::string& line, std::vector<std::unique_ptr<Element>>& out) const;

    // A tag at position: on success inner receives the text between "<" and ">", position moves
    // past the tag and the result is true. A quoted string may hold ">"; an empty quoted value
    // or an unbalanced quote makes no tag.
    bool MatchTag(const std::string& line, std::size_t& position, std::string& inner) const;

    // The tag's element: its name is the first token between blanks, its attributes every
    // name="value" after it (the first value of a name stays). Null where the attribute pattern
    // gives up on the text (boost's complexity limit); the tag is then read as letters.
    std::unique_ptr<Element> MakeTagElement(const std::string& inner) const;
    std::unique_ptr<Element> MakeNameElement(const std::string& rest) const;
    std::unique_ptr<Element> MakeLetterElement(const std::string& character) const;
};

}  // namespace Scenario
