// The waits on the active text box: the text wait after a page break, which decides when the
// reader has finished the page in each play mode, and the text-box wait while a box slides.
#pragma once

#include "conductor/IScenarioState.h"

namespace Scenario {

class TextWaitState : public IScenarioState {
public:
    // Auto-mode delay per letter in ms: [page without a voice][auto speed].
    static constexpr unsigned kAutoDelayPerLetter[2][3] = {{0, 100, 400}, {100, 400, 600}};

    int Update(ScenarioScreen* screen) override;
    int UpdateAuto(ScenarioScreen* screen) override;
    int UpdateSkip(ScenarioScreen* screen) override;

    // Completes the pending changes of the standing pictures on layers 3 to 13: timed expression
    // changes happen now, and a character waiting to show is shown while the others of its layer
    // fade out (at once when atOnce).
    static void ResetFaces(bool atOnce);
};

class TextBoxWaitState : public IScenarioState {
public:
    int Update(ScenarioScreen* screen) override;
    int UpdateSkip(ScenarioScreen* screen) override;
};

}  // namespace Scenario
