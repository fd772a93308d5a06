// Maps element names to commands and runs the conductor's run queue until a command asks the
// conductor to wait. Names without a command (the block label, misspelt tags) are skipped.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "conductor/IElementStrategy.h"

namespace Scenario {

class ScenarioConductor;

class ScenarioExecutor {
public:
    explicit ScenarioExecutor(ScenarioConductor* conductor);
    virtual ~ScenarioExecutor() = default;

    // Elements run in one frame at most. A script that jumps back to its own block with no wait
    // would otherwise keep the frame for ever (no drawing, no close, no signal); a real block is far
    // shorter, and what is left of a longer one runs in the next frame.
    static constexpr int kElementsPerFrame = 2048;

    // Runs elements from the front of the run queue, at most kElementsPerFrame of them; returns
    // the next state number (1 when the queue ran empty or the frame's share was run). A command
    // that resumes the script refills the queue, and the loop goes on with the queue as it then
    // stands.
    int Execute();

    // The command of a keyword, or null.
    IElementStrategy* Find(const std::string& keyword) const;
    // Replaces the command of a keyword (the table's entries are filled in as commands are built,
    // and tests put probes in).
    void SetCommand(const std::string& keyword, std::unique_ptr<IElementStrategy> command);
    // The keywords in table order of creation.
    static const char* const kKeywords[50];

private:
    ScenarioConductor* conductor_;
    std::map<std::string, std::unique_ptr<IElementStrategy>> commands_;
};

}  // namespace Scenario
