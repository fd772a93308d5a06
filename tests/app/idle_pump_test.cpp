/*
 * Tests the view's idle pump on a manual clock: when it polls input, when it runs a frame, what an
 * exception costs and how long the loop may sleep. The first tests call OnIdlePump by hand with a
 * ScriptedManager that logs Update and Draw. The later ones replay timed input through RunPump
 * twice, once with each poll forced and once with polls folded, and compare what InputRecorder
 * wrote down per frame. The clock is set up before the view, so that tick times count from the
 * clock's start value.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/CChildView.h"
#include "drawing/TextureException.h"
#include "input/InputManager.h"
#include "platform/input.h"
#include "scenes/InputBridge.h"
#include "platform/clock.h"
#include "scenes/SceneFixture.h"
#include "scenes/SceneManager.h"

using platform::clock::Millis;
using platform::clock::ScopedManualClock;

namespace {

// A scene manager that logs the frame's two halves and can be told to throw.
class ScriptedManager : public Scenes::SceneManager {
public:
    explicit ScriptedManager(std::vector<std::string>* log) : log_(log) {}
    int Update() override {
        log_->push_back("Update");
        if (throwInUpdate) {
            int kind = throwInUpdate;
            // Cleared before the throw, so one Update fails and the next frame runs through.
            throwInUpdate = 0;
            if (kind == 1) throw Drawing::TextureException("TextureException: load texture failed.", "a.png");
            if (kind == 2) throw std::invalid_argument("bad folder kind");
            // An int does not derive from std::exception, so this case checks that the pump also
            // stops exceptions outside that hierarchy.
            throw 42;
        }
        return 1;
    }
    int Draw() override {
        log_->push_back("Draw");
        return 1;
    }
    // 0 throws nothing, 1 and 2 pick the two exception classes, and any other value throws the
    // int.
    int throwInUpdate = 0;

private:
    std::vector<std::string>* log_;
};

}  // namespace

TEST(IdlePump, PollsEvery3MsAndRunsAFrameEvery16AfterTheFirstAt17) {
    ScopedManualClock clock(5000);
    scenetest::FakeInput input;
    Scenes::ScopedInputBridge bridge(input);
    std::vector<std::string> log;
    CChildView view;
    view.AttachSceneManager(std::make_unique<ScriptedManager>(&log));

    std::vector<Millis> frames;
    // Pumps once per millisecond and detects a frame by the log having grown, so the exact time of
    // each frame is known.
    for (Millis t = 5000; t <= 5050; ++t) {
        clock.Set(t);
        std::size_t before = log.size();
        view.OnIdlePump();
        if (log.size() != before) frames.push_back(t);
    }
    // The first frame comes 17 ms after the start and the others 16 ms apart; the next would be at
    // 5065, past the loop's end.
    EXPECT_EQ(frames, (std::vector<Millis>{5017, 5033, 5049}));
    EXPECT_EQ(input.polls, 16);  // 5004, 5007, ... 5049
    EXPECT_EQ(view.GetFramesCompleted(), 3u);
    view.OnDestroy();
}

TEST(IdlePump, AnExceptionDropsTheRestOfThatFrameOnly) {
    for (int kind : {1, 2, 3}) {
        ScopedManualClock clock(0);
        std::vector<std::string> log;
        CChildView view;
        auto owned = std::make_unique<ScriptedManager>(&log);
        // Ownership moves to the view on the next line, so this plain pointer is what lets the
        // test arm the throw. It is valid as long as the view keeps the manager.
        auto* manager = owned.get();
        view.AttachSceneManager(std::move(owned));
        manager->throwInUpdate = kind;
        clock.Set(17);
        view.OnIdlePump();
        EXPECT_EQ(log, (std::vector<std::string>{"Update"})) << kind;  // no Draw
        // 33 is 17 + 16: the frame that threw still used up its tick, and the next one comes at
        // its normal time.
        clock.Set(33);
        view.OnIdlePump();
        EXPECT_EQ(log, (std::vector<std::string>{"Update", "Update", "Draw"})) << kind;
        // Two frames were started, but the one cut short by the exception is not counted.
        EXPECT_EQ(view.GetFramesCompleted(), 1u);
        view.OnDestroy();
    }
}

TEST(IdlePump, ALateFrameIsStillDrawn) {
    ScopedManualClock clock(0);
    std::vector<std::string> log;
    CChildView view;
    view.AttachSceneManager(std::make_unique<ScriptedManager>(&log));
    clock.Set(200);  // far behind: the frame does not finish within its interval
    view.OnIdlePump();
    // By 200 ms twelve frames were due (17, 33, up to 193), yet a single pump runs one Update and
    // one Draw and does not make up the missed ones.
    EXPECT_EQ(log, (std::vector<std::string>{"Update", "Draw"}));
    EXPECT_EQ(view.GetFrameTicker().GetCount(), 0);
    view.OnDestroy();
}

TEST(IdlePump, SleepsUntilTheNextTicker) {
    ScopedManualClock clock(0);
    std::vector<std::string> log;
    CChildView view;
    view.AttachSceneManager(std::make_unique<ScriptedManager>(&log));
    EXPECT_EQ(view.MillisUntilNextTick(), 4u);  // the input ticker's first poll
    clock.Set(4);
    view.OnIdlePump();
    // The next poll is due at 7, which is 3 ms after 4 and earlier than the first frame at 17.
    EXPECT_EQ(view.MillisUntilNextTick(), 3u);
    view.OnDestroy();
}

// ---- Folding the input ticker's polls ----------------------------------------------------------

namespace {

namespace pi = platform::input;

// One intake of input at a time of the clock.
struct Intake {
    enum Kind { KeyDown, KeyUp, ButtonDown, ButtonUp, Wheel, FocusLost, FocusGained };
    // Absolute clock time. RunPump consumes a list from front to back, so entries must be in
    // ascending order; those with equal times are applied in list order.
    Millis at;
    Kind kind;
    int value = 0;  // key code, button (0 left, 1 right, 2 middle) or wheel notches
};

void Apply(const Intake& in) {
    switch (in.kind) {
        case Intake::KeyDown: pi::KeyEvent(in.value, true); break;
        case Intake::KeyUp: pi::KeyEvent(in.value, false); break;
        // The cast relies on the platform's button values matching the 0, 1, 2 used in Intake.
        case Intake::ButtonDown: pi::ButtonEvent(static_cast<pi::Button>(in.value), true); break;
        case Intake::ButtonUp: pi::ButtonEvent(static_cast<pi::Button>(in.value), false); break;
        case Intake::Wheel: pi::WheelEvent(in.value); break;
        case Intake::FocusLost: pi::FocusEvent(false); break;
        case Intake::FocusGained: pi::FocusEvent(true); break;
    }
}

// The input manager as the bridge; with everyPoll it claims every poll is needed, which is the
// pump without folding.
class ManagerBridge : public Scenes::InputBridge {
public:
    ManagerBridge(Input::InputManager& input, bool everyPoll) : input_(input), everyPoll_(everyPoll) {}
    bool IsEnabled() override { return input_.enabled != 0; }
    void Disable() override { input_.enabled = 0; }
    bool IsTriggered(int code) override { return input_.IsTriggered(code); }
    void Poll() override {
        // Counts the polls the pump really makes, which is how the tests see that folding saved
        // some.
        ++polls;
        input_.Poll();
    }
    // With everyPoll set the manager is not even asked, so both kinds of run differ in this answer
    // alone.
    bool IsPollNeeded() override { return everyPoll_ || input_.IsPollNeeded(); }
    void BeginFrame() override { input_.BeginFrame(); }
    int polls = 0;

private:
    Input::InputManager& input_;
    bool everyPoll_;
};

// Writes down what each frame's update sees of the input, then ends the frame's update.
class InputRecorder : public Scenes::SceneManager {
public:
    InputRecorder(Input::InputManager& input, std::vector<std::string>& frames) : input_(input), frames_(frames) {}
    int Update() override {
        // The string carries the time and the raw input state besides the hits, so two runs
        // compare equal only if their frames fall at the same times and see the same state.
        std::string seen = "t=" + std::to_string(platform::clock::Now()) + " hits:";
        for (int code : {1, 2, 4, 13, 17, 112, 156}) {
            // Asks through the bridge, as a scene would, while the wheel, keys and buttons below
            // are read straight from the manager.
            if (Scenes::InputBridge::Get().IsTriggered(code)) seen += " " + std::to_string(code);
        }
        seen += " wheel=" + std::to_string(input_.wheel) + " keys:";
        for (int i = 0; i < 256; ++i) {
            // Keys with both values at zero are left out. The others appear as
            // index/snapshot/accumulator.
            if (input_.keySnapshot[i] || input_.keyAccumulator[i]) {
                seen += " " + std::to_string(i) + "/" + std::to_string(input_.keySnapshot[i]) + "/" +
                        std::to_string(input_.keyAccumulator[i]);
            }
        }
        seen += " buttons:";
        for (int i = 0; i < 3; ++i) {
            seen += " " + std::to_string(input_.mouseSnapshot.buttons[i]) + "/" +
                    std::to_string(input_.mouseAccumulator.buttons[i]);
        }
        frames_.push_back(seen);
        // Called last, so that the string shows the state this frame's update worked with.
        Scenes::InputBridge::Get().BeginFrame();
        return 1;
    }
    int Draw() override { return 1; }

private:
    Input::InputManager& input_;
    std::vector<std::string>& frames_;
};

struct PumpRun {
    std::vector<std::string> frames;
    // Times the loop woke up, whether for a tick or for input.
    int passes = 0;
    int polls = 0;
};

constexpr Millis kRunStart = 5000;
constexpr Millis kRunEnd = 6000;

// The message loop on the injected clock: each pass handles the input due by then, runs the idle
// pump and sleeps as long as the pump asks, or until the next input arrives.
PumpRun RunPump(const std::vector<Intake>& intake, bool everyPoll) {
    PumpRun run;
    ScopedManualClock clock(kRunStart);
    // The platform's input state is shared by the whole process, so it is cleared before and after
    // a run to keep one run's keys and buttons out of the next.
    pi::Reset();
    Input::InputManager input;
    input.Initialize();
    ManagerBridge bridge(input, everyPoll);
    // Declared after the bridge, so it is destroyed first and the bridge outlives its
    // registration.
    Scenes::ScopedInputBridge scoped(bridge);
    CChildView view;
    view.AttachSceneManager(std::make_unique<InputRecorder>(input, run.frames));
    std::size_t next = 0;
    // The cap on passes ends the run even if the pump keeps asking for a sleep of 0 and the clock
    // stands still.
    for (Millis t = kRunStart; t <= kRunEnd && run.passes < 100000;) {
        clock.Set(t);
        while (next < intake.size() && intake[next].at <= t) Apply(intake[next++]);
        view.OnIdlePump();
        ++run.passes;
        Millis wake = t + view.MillisUntilNextTick();
        // Input cuts the sleep short: at 5004 with the next tick at 5007, an entry at 5005 wakes
        // the loop at 5005. Entries due at t were consumed above, so this time is later than t.
        if (next < intake.size() && intake[next].at < wake) wake = intake[next].at;
        t = wake;
    }
    view.OnDestroy();
    run.polls = bridge.polls;
    pi::Reset();
    return run;
}

}  // namespace

TEST(IdlePump, FoldedPollsGiveEveryFrameTheSameInput) {
    namespace key = platform::input::key;
    using I = Intake;
    // Unfolded polls fall at 5004, 5007 and so on, and frames at 5017, 5033 and so on; the times
    // are chosen around both. A tap from 5101 to 5102 lies between the polls at 5100 and 5103,
    // 5049 is both a poll and a frame, and 5081 is a frame without a poll.
    const struct {
        const char* name;
        std::vector<Intake> intake;
    } cases[] = {
        {"a tap within one millisecond", {{5100, I::KeyDown, key::Return}, {5100, I::KeyUp, key::Return}}},
        {"a tap between two polls", {{5101, I::KeyDown, key::Return}, {5102, I::KeyUp, key::Return}}},
        {"a key held over frames", {{5090, I::KeyDown, key::LeftControl}, {5200, I::KeyUp, key::LeftControl}}},
        {"a click just before a frame", {{5064, I::ButtonDown, 0}, {5065, I::ButtonUp, 0}}},
        {"a right click across a frame", {{5047, I::ButtonDown, 1}, {5050, I::ButtonUp, 1}}},
        {"input at a poll's and a frame's time",
         {{5049, I::ButtonDown, 2}, {5052, I::ButtonUp, 2}, {5081, I::KeyDown, key::F1}, {5081, I::KeyUp, key::F1}}},
        {"the wheel", {{5070, I::Wheel, 1}, {5071, I::Wheel, 2}, {5120, I::Wheel, -1}, {5129, I::Wheel, -1}}},
        {"the wheel while a key is held",
         {{5060, I::KeyDown, key::LeftControl}, {5080, I::Wheel, 1}, {5150, I::KeyUp, key::LeftControl}}},
        {"the focus lost while a key is held",
         {{5060, I::KeyDown, key::Return},
          {5100, I::FocusLost},
          {5110, I::KeyUp, key::Return},
          {5120, I::Wheel, 3},
          {5140, I::FocusGained},
          {5141, I::Wheel, 1}}},
        {"a long still stretch, then a tap", {{5900, I::KeyDown, key::NumpadEnter}, {5903, I::KeyUp, key::NumpadEnter}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PumpRun every = RunPump(c.intake, true);
        PumpRun folded = RunPump(c.intake, false);
        EXPECT_EQ(folded.frames, every.frames);
        // Without this check the comparison above would also pass if nothing had been folded.
        EXPECT_LT(folded.polls, every.polls);
    }
}

TEST(IdlePump, AStillScreenWakesOnlyForItsFrames) {
    PumpRun every = RunPump({}, true);
    PumpRun folded = RunPump({}, false);
    ASSERT_EQ(folded.frames, every.frames);
    const int frames = static_cast<int>(folded.frames.size());
    // From 5017 in steps of 16 the last frame up to 6000 is at 5993: 976 / 16 + 1 = 62.
    EXPECT_EQ(frames, 62);
    // Polls from 5004 to 6000 in steps of 3 alone wake the loop 333 times.
    EXPECT_GT(every.passes, 300);
    EXPECT_LE(folded.polls, 1);  // the first poll, before anything was known
    // The two extra passes are the one at the start time and one for the first poll.
    EXPECT_LE(folded.passes, frames + 2);
}
