// The commands that build a choice ("select", "case", "/select") and the choice-item blocks
// ("selectitem" ... "/selectitem") that hold the stage setup shown in front of a choice. A jump
// (mode 4) skips to the next choice: it ends at "/selectitem" or "select", where the screen takes
// its cover away. None of them keeps state of its own: the choices live in the screen, the
// item-block flag and the mode in the conductor.
#pragma once

#include "conductor/IElementStrategy.h"

namespace Scenario {

// <select>: the choices of an earlier choice are dropped and a jump ends. Unless choices are set
// not to stop auto and skip (and no jump was running), the mode goes back to normal and the active
// box's Auto and Skip buttons lose their lit look.
class SelectStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// <case value="text" block="label">: one choice appended to the screen's list; without text or
// block nothing is added.
class CaseStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// </select>: the choice state takes over when choices were collected; without any the script
// simply goes on.
class SelectEndStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// <selectitem>: a choice-item block opens.
class SelectItemStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// </selectitem>: the block closes and a running jump ends (mode back to normal). The Jump button
// stays disabled until the choice is taken.
class SelectItemEndStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

}  // namespace Scenario
