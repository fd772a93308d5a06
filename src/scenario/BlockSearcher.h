// Finds an element in a script file, for the jumps of the script: a block label
// (<block name="...">), an "else" or an "/if". It reads the script with its own reader, so it
// never touches the conductor's parser or queues.
#pragma once

#include <string>

namespace Scenario {

class BlockSearcher {
public:
    virtual ~BlockSearcher() = default;

    // Searches file (a script name without folder or extension) from the 0-based startLine for
    // the first element named elementName (for "block", the one whose "name" is blockName).
    // Found: line = the number of the line after the match. Not found: line = the number of
    // lines read (the end of the script). When file is empty or cannot be opened, false and line
    // is left as the caller gave it. Lines are cut at "//" and split into elements; nothing else
    // is prepared, and nesting is not considered.
    bool Search(const std::string& file, const std::string& blockName, const std::string& elementName,
                int startLine, int& line) const;
};

}  // namespace Scenario
