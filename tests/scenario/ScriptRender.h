// A compact text form of element streams for the script parser tests:
//   'a'            a letter ('\n' for the line feed)
//   <pb>           a tag without attributes, <wait key=true time=10> with them (in map order)
//   @(name)        a speaker line's name
//   {end}          the end of the script
// Each element is prefixed with its line ("3:") where the test asks for lines.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/mbcs.h"
#include "scenario/Element.h"

namespace scripttest {

inline std::string Render(const Scenario::Element& e, bool withLine) {
    std::string out = withLine ? std::to_string(e.line) + ":" : std::string();
    if (e.name == "letter" && e.attributes.size() == 1 && e.attributes.count("value")) {
        const std::string& v = e.attributes.at("value");
        return out + "'" + (v == "\n" ? std::string("\\n") : v) + "'";
    }
    if (e.name == "name" && e.attributes.size() == 1 && e.attributes.count("value"))
        return out + "@(" + e.attributes.at("value") + ")";
    if (e.name == "scenarioEnd" && e.attributes.empty()) return out + "{end}";
    out += "<" + e.name;
    for (const auto& [key, value] : e.attributes) out += " " + key + "=" + value;
    return out + ">";
}

template <class Range>
std::string RenderAll(const Range& elements, bool withLine = false) {
    std::string out;
    for (const auto& e : elements) {
        if (!out.empty()) out += ' ';
        out += Render(*e, withLine);
    }
    return out;
}

// CP932 text made readable in a failure message (hex for bytes that are no character).
inline std::string Readable(const std::string& cp932) {
    if (auto utf8 = platform::mbcs::ToUtf8(cp932)) return *utf8;
    std::string out;
    static const char* const hex = "0123456789ABCDEF";
    for (unsigned char c : cp932) {
        if (c >= 0x20 && c < 0x7F) out += static_cast<char>(c);
        else out += std::string("\\x") + hex[c >> 4] + hex[c & 15];
    }
    return out;
}

}  // namespace scripttest
