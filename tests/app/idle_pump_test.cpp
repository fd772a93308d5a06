#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/CChildView.h"
#include "drawing/TextureException.h"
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
            throwInUpdate = 0;
            if (kind == 1) throw new Drawing::TextureException("TextureException: load texture failed.", "a.png");
            if (kind == 2) throw std::invalid_argument("bad folder kind");
            throw 42;
        }
        return 1;
    }
    int Draw() override {
        log_->push_back("Draw");
        return 1;
    }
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
    view.AttachSceneManager(new ScriptedManager(&log));

    std::vector<Millis> frames;
    for (Millis t = 5000; t <= 5050; ++t) {
        clock.Set(t);
        std::size_t before = log.size();
        view.OnIdlePump();
        if (log.size() != before) frames.push_back(t);
    }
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
        auto* manager = new ScriptedManager(&log);
        view.AttachSceneManager(manager);
        manager->throwInUpdate = kind;
        clock.Set(17);
        view.OnIdlePump();
        EXPECT_EQ(log, (std::vector<std::string>{"Update"})) << kind;  // no Draw
        clock.Set(33);
        view.OnIdlePump();
        EXPECT_EQ(log, (std::vector<std::string>{"Update", "Update", "Draw"})) << kind;
        EXPECT_EQ(view.GetFramesCompleted(), 1u);
        view.OnDestroy();
    }
}

TEST(IdlePump, ALateFrameIsStillDrawn) {
    ScopedManualClock clock(0);
    std::vector<std::string> log;
    CChildView view;
    view.AttachSceneManager(new ScriptedManager(&log));
    clock.Set(200);  // far behind: the frame does not finish within its interval
    view.OnIdlePump();
    EXPECT_EQ(log, (std::vector<std::string>{"Update", "Draw"}));
    EXPECT_EQ(view.GetFrameTicker().GetCount(), 0);
    view.OnDestroy();
}

TEST(IdlePump, SleepsUntilTheNextTicker) {
    ScopedManualClock clock(0);
    std::vector<std::string> log;
    CChildView view;
    view.AttachSceneManager(new ScriptedManager(&log));
    EXPECT_EQ(view.MillisUntilNextTick(), 4u);  // the input ticker's first poll
    clock.Set(4);
    view.OnIdlePump();
    EXPECT_EQ(view.MillisUntilNextTick(), 3u);
    view.OnDestroy();
}
