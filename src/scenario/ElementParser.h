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
    virtual ~ElementParser() = default;

    // Appends the line's elements, in line order, to out.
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
