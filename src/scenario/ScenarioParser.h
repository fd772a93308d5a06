// Opens one scenario script from the archives and turns its lines into elements, block by
// block. A block is the run of lines up to and including the first line that produced a "pb"
// or "wait" element, or up to the end of the script, where a "scenarioEnd" element follows.
//
// The conductor parses the first block of a script on the main thread and every later block on
// its parse-ahead worker. The worker reads nothing the main thread may change meanwhile: the
// heroine's name and whether the parser runs for the scenario screen are copied into the parser
// (SetContext) on the main thread when a script starts or resumes.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "io/MemStdioFile.h"
#include "scenario/Element.h"
#include "scenario/ElementParser.h"

namespace Scenario {

class ScenarioParser {
public:
    // The placeholder a script writes for the heroine's given name.
    static const std::string kNamePlaceholder;  // "%name%"

    // fill: the queue that ParseAhead fills (the conductor's fill queue); not owned.
    explicit ScenarioParser(ElementCollector& fill);
    virtual ~ScenarioParser() = default;

    // Main thread, while no worker runs. givenName replaces "%name%"; without a scenario screen
    // ParseAhead reads nothing.
    void SetContext(const std::string& givenName, bool onScenarioScreen);

    // Loads "<scenario folder>" + name + ".quarn" and registers it with the already-read record;
    // false (nothing loaded) when there is no such script.
    bool Open(const std::string& name);
    // Parses one block into the fill queue: 1 when it stopped after a line holding "pb" or
    // "wait", 0 when the script ended (then "scenarioEnd" is queued and the script closed) or
    // nothing is loaded.
    int ParseAhead();
    // Reads and discards lines until the line index reaches line (or the script ends).
    void SkipLines(int line);
    // Frees the script; the line index becomes 0.
    void Close();

    bool IsLoaded() const { return reader_.IsLoaded(); }
    // 0-based index of the next line to read.
    int GetLineIndex() const { return lineIndex_; }

    // Cuts the line at its first "//" (also inside quoted values).
    static void StripComment(std::string& line);
    // Replaces every "%name%" by the given name in one left-to-right pass (inserted text is not
    // searched again); true when the placeholder occurred.
    static bool ReplaceNamePlaceholder(std::string& line, const std::string& givenName);

    const ElementParser& GetElementParser() const { return *elementParser_; }

private:
    // A line cut to the element parser's limit is said on stderr, each line once, at most this
    // many lines in all.
    static constexpr std::size_t kCutLinesSaid = 16;
    void SayCut(int line);

    IO::MemStdioFile reader_;
    std::string scenarioName_;
    std::set<std::pair<std::string, int>> cutLines_;
    int lineIndex_ = 0;
    ElementCollector& fill_;
    std::unique_ptr<ElementParser> elementParser_;
    std::string givenName_;
    bool onScenarioScreen_ = false;
};

}  // namespace Scenario
