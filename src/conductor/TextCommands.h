// The commands that write the page: letters and the page break. Rubies, glossary links, fonts,
// colours, speaker names and the box commands build on these.
#pragma once

#include "conductor/IElementStrategy.h"

namespace Scenario {

// <letter value="c">: one character appended to the active box's message with its font and
// colour; "\n" moves the pen to the next line.
class LetterStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// <pb>: the page is logged, the wait clock starts, the next page will clear the box, and the
// conductor waits on the text (in jump mode the page passes).
class PBStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

}  // namespace Scenario
