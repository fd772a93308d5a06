/*
 * Runs the script until a command asks for a wait, then holds the conductor until that wait is
 * over. WaitStrategy stores a duration and a start time in the conductor and returns the number of
 * a wait state; the states keep no data of their own and compare those shared fields each frame. A
 * state stays current by returning its own number and hands back to the executor with
 * StatePlaying. The start time is atomic because a text box can also write it from the sound
 * timer.
 */
#include "conductor/PlayingStates.h"

#include <cstdlib>

#include "audio/SoundManager.h"
#include "conductor/RunTest.h"
#include "conductor/ScenarioConductor.h"
#include "conductor/ScenarioExecutor.h"
#include "conductor/ScenarioScreen.h"
#include "input/InputManager.h"
#include "platform/clock.h"
#include "scenario/Element.h"
#include "textbox/TextBox.h"
#include "variable/Preference.h"

namespace Scenario {

namespace {

using platform::clock::Millis;

// Milliseconds since the wait began, in 32-bit unsigned arithmetic (as the waits compare).
Millis SinceWaitStart(const ScenarioConductor& c) {
    // The subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 it gives 32 ms.
    return static_cast<Millis>(platform::clock::Now() - c.waitStart.load(std::memory_order_relaxed));
}

int AutoSpeed() {
    const auto* preference = Variable::Preference::GetInstance();
    const int speed = preference ? preference->AutoModeSpeed : 1;
    // The result indexes kAutoDelayPerLetter, so a setting outside 0 to 2 becomes 1.
    return speed < 0 || speed > 2 ? 1 : speed;
}

void StopVoice(Parts::TextBox& box) {
    if (box.GetVoiceName().empty()) return;
    if (auto* sound = Audio::SoundManager::GetInstance()) sound->StopSound(2, box.GetVoiceName());
    // With the name emptied, a later call for the same page returns at once.
    box.SetVoiceName(std::string());
}

}  // namespace

bool AdvanceTriggered() {
    auto* input = Input::InputManager::GetInstance();
    if (!input) return false;
    return input->IsTriggered(Input::InputManager::kEnter) || input->IsTriggered(Input::InputManager::kLeftButton) ||
           input->IsTriggered(Input::InputManager::kNumpadEnter) || input->wheel != 0;
}

int PlayingState::Update(ScenarioScreen* screen) {
    if (!screen || !screen->conductor) return StatePlaying;
    ScenarioConductor& c = *screen->conductor;
    // Without an active box the flag stays 1, and the clearing is tried again next frame.
    if (c.pagePending == 1) {
        if (Parts::TextBox* box = screen->GetActiveTextBox()) {
            box->ClearMessage();
            c.pagePending = 0;
        }
    }
    const int result = c.GetExecutor().Execute();
    // Runs even when the result is a wait, so the following block is parsed while the player
    // reads.
    if (c.GetRunQueue().IsEmpty()) c.SwapAndParse();
    return result;
}

int KeyWaitState::Update(ScenarioScreen* screen) {
    if (!screen || !screen->conductor) return StateKeyWait;
    ScenarioConductor& c = *screen->conductor;
    const bool timedOut = c.waitDuration != 0 && SinceWaitStart(c) > c.waitDuration;
    if (!AdvanceTriggered() && !timedOut) return StateKeyWait;
    if (Parts::TextBox* box = screen->GetActiveTextBox()) {
        // The first press only completes the text; the voice and the wait fields stay as they are.
        // A time-out that has passed therefore ends the wait on a later frame by itself, while a
        // click needs a second press.
        if (!box->IsRevealComplete()) {
            box->RevealAll();
            return StateKeyWait;
        }
        StopVoice(*box);
    }
    c.waitDuration = 0;
    c.waitStart.store(0, std::memory_order_relaxed);
    return StatePlaying;
}

int KeyWaitState::UpdateAuto(ScenarioScreen* screen) {
    if (!screen || !screen->conductor) return StateKeyWait;
    ScenarioConductor& c = *screen->conductor;
    Parts::TextBox* box = screen->GetActiveTextBox();
    // Twenty letters at speed 1 wait 20 * 400 = 8000 ms; without a box the delay is 0 and the wait
    // ends at once.
    const Millis delay = box ? kAutoDelayPerLetter[AutoSpeed()] * static_cast<Millis>(box->LetterCount()) : 0;
    if (SinceWaitStart(c) < delay) return StateKeyWait;
    if (box) StopVoice(*box);
    c.waitStart.store(0, std::memory_order_relaxed);
    return StatePlaying;
}

int KeyWaitState::UpdateSkip(ScenarioScreen* screen) {
    if (!screen || !screen->conductor) return StatePlaying;
    if (Parts::TextBox* box = screen->GetActiveTextBox()) StopVoice(*box);
    return StatePlaying;
}

int TimeWaitState::Update(ScenarioScreen* screen) {
    if (!screen || !screen->conductor) return StateTimeWait;
    ScenarioConductor& c = *screen->conductor;
    // Even a 0 ms wait lasts until the clock has moved on by a millisecond.
    if (SinceWaitStart(c) <= c.waitDuration) return StateTimeWait;
    c.waitDuration = 0;
    c.waitStart.store(0, std::memory_order_relaxed);
    return StatePlaying;
}

int TimeWaitState::UpdateSkip(ScenarioScreen* screen) {
    if (!screen || !screen->conductor) return StateTimeWait;
    ScenarioConductor& c = *screen->conductor;
    c.waitDuration = 0;
    c.waitStart.store(0, std::memory_order_relaxed);
    return StatePlaying;
}

int WaitStrategy::Execute(ScenarioScreen* screen, Element* element) {
    if (!screen || !screen->conductor || !element) return StatePlaying;
    ScenarioConductor& c = *screen->conductor;
    if (!Passes(RunTest::NotJumpOutsideItem, c.mode, c.itemBlock, *element)) return StatePlaying;
    const std::string time = element->GetAttribute("time");
    const std::string key = element->GetAttribute("key");
    Millis duration = 0;
    int result = StatePlaying;
    if (!time.empty()) {
        // A decimal number after optional white space; nothing readable, or a negative time,
        // waits 0 ms.
        const long long value = std::strtoll(time.c_str(), nullptr, 10);
        // "500" gives 500 and "-3" gives 0; larger values are capped at 0x7FFFFFFF before the
        // narrowing cast could cut them.
        duration = value <= 0 ? 0 : value > 0x7FFFFFFFLL ? 0x7FFFFFFFu : static_cast<Millis>(value);
        result = StateTimeWait;
    }
    // A key decides the state whatever the time said: time="3000" key="true" is a key wait that
    // times out after 3000 ms.
    if (!key.empty()) result = key == "true" ? StateKeyWait : StateTimeWait;
    c.waitDuration = duration;
    c.waitStart.store(platform::clock::Now(), std::memory_order_relaxed);
    return result;
}

}  // namespace Scenario
