#include "scenario/ScenarioParser.h"

#include <cstdio>
#include <vector>

#include "io/FileManager.h"
#include "platform/mbcs.h"
#include "scenario/AlreadyReadTextManager.h"

namespace Scenario {

namespace {

const std::string_view kSpeakerMark("\x81\x97", 2);  // "＠", written as bytes as the element parser does
const std::string kScriptExtension = ".quarn";
const std::string kScenarioEnd = "scenarioEnd";

bool EndsBlock(const std::string& name) { return name == "pb" || name == "wait"; }

}  // namespace

const std::string ScenarioParser::kNamePlaceholder = "%name%";

ScenarioParser::ScenarioParser(ElementCollector& fill)
    : fill_(fill), elementParser_(std::make_unique<ElementParser>()) {}

void ScenarioParser::SetContext(const std::string& givenName, bool onScenarioScreen) {
    givenName_ = givenName;
    onScenarioScreen_ = onScenarioScreen;
}

bool ScenarioParser::Open(const std::string& name) {
    try {
        Close();
        IO::FileManager* files = IO::FileManager::GetInstance();
        if (!files) return false;
        // The archives look their entries up lower-cased, so the name keeps the script's case.
        if (!reader_.Open(files->GetPath(IO::FolderKind::Scenario) + name + kScriptExtension)) return false;
        lineIndex_ = 0;
        scenarioName_ = name;
        if (AlreadyReadTextManager* record = AlreadyReadTextManager::GetInstance()) record->Register(name);
        return true;
    } catch (...) {
        // Whatever went wrong, false means nothing loaded.
        Close();
        return false;
    }
}

int ScenarioParser::ParseAhead() {
    if (!reader_.IsLoaded() || !onScenarioScreen_) return 0;
    std::string line;
    std::vector<std::unique_ptr<Element>> elements;
    for (;;) {
        const int at = lineIndex_;
        if (!reader_.ReadString(line)) break;
        if (ElementParser::CutToLimit(line)) SayCut(at);
        StripComment(line);
        // A speaker line keeps the placeholder: the speaker command replaces it in the name.
        if (line.compare(0, kSpeakerMark.size(), kSpeakerMark) != 0) ReplaceNamePlaceholder(line, givenName_);
        elements.clear();
        elementParser_->ParseLine(line, elements);
        bool blockEnds = false;
        for (std::unique_ptr<Element>& element : elements) {
            element->line = at;
            blockEnds = blockEnds || EndsBlock(element->name);
            fill_.Push(std::move(element));
        }
        lineIndex_ = at + 1;
        // The whole line is queued, also what follows its "pb" or "wait".
        if (blockEnds) return 1;
    }
    auto end = std::make_unique<Element>(kScenarioEnd);
    end->line = lineIndex_;  // the count of lines read
    fill_.Push(std::move(end));
    Close();
    return 0;
}

void ScenarioParser::SayCut(int line) {
    // Each line once: a script that jumps back over it would say it again at every pass.
    if (cutLines_.size() >= kCutLinesSaid || !cutLines_.insert({scenarioName_, line}).second) return;
    std::fprintf(stderr, "HLC: script %s, line %d: longer than %zu bytes; the rest of the line is dropped\n",
                 platform::mbcs::ToUtf8(scenarioName_).value_or("?").c_str(), line + 1, ElementParser::kMaxLineBytes);
}

void ScenarioParser::SkipLines(int line) {
    std::string skipped;
    while (lineIndex_ < line && reader_.ReadString(skipped)) ++lineIndex_;
}

void ScenarioParser::Close() {
    reader_.Close();
    lineIndex_ = 0;
}

void ScenarioParser::StripComment(std::string& line) {
    // "/" is never a trail byte of valid text; the search still walks characters, so a slash that
    // ends a double-byte character (a lead byte before it) is not taken for a comment.
    if (line.find("//") == std::string::npos) return;
    const std::size_t at = platform::mbcs::Find(line, "//");
    if (at != std::string::npos) line.resize(at);
}

bool ScenarioParser::ReplaceNamePlaceholder(std::string& line, const std::string& givenName) {
    if (line.find(kNamePlaceholder) == std::string::npos) return false;
    // One walk over the characters, so the placeholder is matched only where a character starts
    // and the inserted name is never searched again.
    std::string out;
    bool found = false;
    std::size_t copied = 0;
    std::size_t pos = 0;
    while (pos < line.size()) {
        if (line.compare(pos, kNamePlaceholder.size(), kNamePlaceholder) == 0) {
            out.append(line, copied, pos - copied);
            out += givenName;
            pos += kNamePlaceholder.size();
            copied = pos;
            found = true;
            continue;
        }
        pos += platform::mbcs::CharLength(line, pos);
    }
    if (!found) return false;
    out.append(line, copied, std::string::npos);
    line.swap(out);
    return true;
}

}  // namespace Scenario
