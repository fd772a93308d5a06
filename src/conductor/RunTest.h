// Whether a command acts, from the play mode and the choice-item block. In jump mode the script
// runs without waiting and only the stage setup inside choice-item blocks ("selectitem" ...
// "/selectitem") runs, which rebuilds the stage of the next choice; in every other mode that setup
// is skipped (the presentation gate). Text, waits and the other commands have their own tests.
#pragma once

#include <string>

namespace Scenario {

class Element;

enum class RunTest {
    None,                   // always acts
    Presentation,           // the presentation gate
    PresentationNoSkip,     // the gate, and not while skipping (modes 2 and 3)
    NotJumpWithAttributes,  // not in jump mode, and the element has an attribute
    NotJump,                // not in jump mode
    NotJumpOutsideItem,     // not in jump mode, and outside choice-item blocks
    NotSkipOutsideItem,     // not in modes 2, 3 or 4, and outside choice-item blocks
    NotSkip,                // not in modes 2, 3 or 4
};

bool PassesPresentationGate(int mode, int itemBlock);
bool Passes(RunTest test, int mode, int itemBlock, const Element& element);
// The run test of a command keyword; None for keywords without one (and unknown names).
RunTest RunTestOf(const std::string& keyword);

}  // namespace Scenario
