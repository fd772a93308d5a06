// Script lines cut into elements: any bytes, fed line by line, give letters of one character
// (one byte, or a lead byte and the byte after it) or the closing line feed, at most one speaker
// name, and tags whose attribute names and values are never empty. The one-pass scanner of the
// tag and attribute patterns gives boost's answer wherever it answers.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mbcs.h"
#include "scenario/ElementParser.h"
#include "scenario/ScriptPatterns.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

bool HasOnlyValue(const Scenario::Element& e) { return e.attributes.size() == 1 && e.attributes.count("value"); }

void CheckLine(const Scenario::ElementParser& parser, const std::string& line) {
    std::vector<std::unique_ptr<Scenario::Element>> out;
    parser.ParseLine(line, out);
    bool letters = false;
    // A tag may be named "letter" too; its value then is any non-empty text.
    const bool tagsMayBeLetters = line.find("letter") != std::string::npos;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const Scenario::Element& e = *out[i];
        Check(e.line == 0);
        if (e.name == "letter" && HasOnlyValue(e) && !tagsMayBeLetters) {
            const std::string& v = e.attributes.at("value");
            if (v == "\n") {
                Check(i + 1 == out.size() && letters);  // the line feed closes a line that showed letters
                continue;
            }
            const bool lead = platform::mbcs::IsLeadByte(static_cast<unsigned char>(v[0]));
            // One character: a lead byte and the byte after it, or one byte (a lead byte alone
            // only at the end of the line).
            Check((v.size() == 2 && lead) || (v.size() == 1 && (!lead || line.back() == v[0])));
            letters = true;
        } else if (e.name == "name" && HasOnlyValue(e)) {
            // A speaker's name (possibly empty) comes last, before the line feed if any.
            const std::string& v = e.attributes.at("value");
            Check(!v.empty() || i + 1 == out.size() || i + 2 == out.size());
        } else {
            for (const auto& [key, value] : e.attributes) Check(!key.empty() && !value.empty());
        }
    }
    if (letters) Check(out.back()->name == "letter" && out.back()->attributes.at("value") == "\n");
}

namespace SP = Scenario::ScriptPatterns;

// At the first few "<" and blanks of the line (and its start), the scanner against boost.
void CheckPatterns(const std::string& line) {
    int tags = 0, attributes = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const std::string_view rest = std::string_view(line).substr(i);
        if (line[i] == '<' && tags++ < 8) {
            std::size_t scanned = 0, matched = 0;
            const SP::Answer byScan = SP::TagByScan(rest, scanned);
            if (byScan != SP::Answer::Unknown) {
                Check(SP::TagByRegex(rest, matched) == byScan);
                Check(byScan != SP::Answer::Match || scanned == matched);
            }
        }
        if ((i == 0 || line[i - 1] == ' ') && attributes++ < 8) {
            SP::Attribute scanned, matched;
            const SP::Answer byScan = SP::AttributeByScan(rest, scanned);
            if (byScan != SP::Answer::Unknown) {
                Check(SP::AttributeByRegex(rest, matched) == byScan);
                Check(byScan != SP::Answer::Match || (scanned.end == matched.end && scanned.name == matched.name &&
                                                      scanned.value == matched.value));
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Scenario::ElementParser parser;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        CheckLine(parser, line);
        CheckPatterns(line);
        start = end + 1;
    }
    return 0;
}
