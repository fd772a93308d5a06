// One script command. Execute carries out one element on the scenario screen and returns the
// number of the conductor state to continue with; StatePlaying (1) means the executor goes on
// with the next element.
#pragma once

namespace Scenario {

class Element;
class ScenarioScreen;

class IElementStrategy {
public:
    virtual ~IElementStrategy() = default;
    virtual int Execute(ScenarioScreen* screen, Element* element) = 0;
};

}  // namespace Scenario
