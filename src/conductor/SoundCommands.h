// The commands that drive the sound manager's three channels: music, sound effects and the voice
// of the page, and fading or clearing music and effects. A sound's script name is both its key and
// its file name. While skipping (modes 2 and 3) sounds are cleared at once or not started, so that
// skipping stays silent. None keeps state of its own.
#pragma once

#include "conductor/IElementStrategy.h"

namespace Scenario {

// <bgm name="x">: loads and plays the music (it loops). Without a name, state="pause" pauses the
// music channel and state="resume" plays it on from where it stopped.
class BgmStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// <se name="x">: loads and plays a sound effect once (the manager drops it when it has ended).
// Not while skipping.
class SeStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// <voice name="x" object="layer, layer">: the voice of the page. It brings in the dialogue box
// when another box is active (the conductor then waits on the box), gives the box the voice's
// name, and, unless skipping or the voice cannot be loaded, binds the named layers' characters to
// its level, lets the box hear its end and plays it. Otherwise the page's voice counts as
// finished at once, so that auto mode does not wait for it.
class VoiceStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// <clearbgm>: the music fades out over two seconds; while skipping it is cleared at once.
class ClearBgmStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// <clearse>: the sound effects fade out over 50 ms; while skipping they are cleared at once.
class ClearSeStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

}  // namespace Scenario
