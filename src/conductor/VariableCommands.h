// The commands that steer by variables: "if" (with "else" and "/if") and "value".
//
// Conditions are those of scenario/Condition.h. Blocks of "if" do not nest: one if result exists,
// and the first "else" or "/if" after an "if" closes it, whatever lies between.
#pragma once

#include "conductor/IElementStrategy.h"

namespace Scenario {

// <if condition="...">: the result goes to the conductor's if result and "CWIfResult"; a false
// condition resumes after the first "else" (when it comes before the first "/if") or after the
// first "/if"; with neither the following lines run. A malformed condition changes nothing.
class IfStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// <else>: reached after a true branch, resumes after the first following "/if"; otherwise it is
// passed over.
class ElseStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// </if>: the if result and "CWIfResult" go back to 0.
class EndIfStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// <value name="..." value="...">: on an affection name adds the signed number; on an integer
// variable (scenario first, then system) assigns "n", adds "+n" or subtracts "-n" (the text after
// the sign counts). Never creates a variable, never touches a string variable. The arithmetic
// saturates at the 32-bit limits. A system flag first asks for its unlock banner, and a catalogue
// flag holding more than 1 keeps 2 when given 1.
class ValueStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

}  // namespace Scenario
