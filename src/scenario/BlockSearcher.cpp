#include "scenario/BlockSearcher.h"

#include <memory>
#include <vector>

#include "io/FileManager.h"
#include "io/MemStdioFile.h"
#include "platform/mbcs.h"
#include "scenario/ElementParser.h"

namespace Scenario {

namespace {

// The script's path in the archives: below the scenario folder, or (without a folder table, as
// in tools and tests) the same path relative to the resource folder, which the archives accept
// too.
std::string ScriptPath(const std::string& file) {
    if (IO::FileManager* files = IO::FileManager::GetInstance())
        return files->GetPath(IO::FolderKind::Scenario) + file + ".quarn";
    return "Scenario\\" + file + ".quarn";
}

}  // namespace

bool BlockSearcher::Search(const std::string& file, const std::string& blockName, const std::string& elementName,
                           int startLine, int& line) const {
    if (file.empty()) return false;
    IO::MemStdioFile reader;
    if (!reader.Open(ScriptPath(file))) return false;

    const ElementParser parser;
    const bool wantBlock = elementName == "block";
    int index = 0;
    bool found = false;
    std::string text;
    std::vector<std::unique_ptr<Element>> elements;
    while (!found && reader.ReadString(text)) {
        if (index < startLine) {
            ++index;
            continue;
        }
        std::size_t comment = platform::mbcs::Find(text, "//");
        if (comment != std::string::npos) text.resize(comment);
        elements.clear();
        parser.ParseLine(text, elements);
        for (const std::unique_ptr<Element>& element : elements) {
            if (element->name != elementName) continue;
            if (!wantBlock || element->GetAttribute("name") == blockName) found = true;
        }
        ++index;
    }
    reader.Close();
    line = index;
    return found;
}

}  // namespace Scenario
