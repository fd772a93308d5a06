/*
 * Checks how the cursor manager chooses between its own drawn images and the system cursor. Four
 * of the tests swap the system calls for recording lambdas, then set preference fields, request
 * cursor types or run Update as a frame would, and compare the current image and the recorded
 * calls. Recorded calls pile up, so a test clears the list before the step it measures. The last
 * test leaves the default system calls in place and reads the display count instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "input/MouseDecorater.h"
#include "parts/BoardImages.h"
#include "platform/window.h"
#include "variable/Preference.h"

using Input::MouseDecorater;

namespace {

// A stand-in for the window: records what the cursor manager asks of the system cursor.
struct FakeSystem {
    std::vector<std::string> calls;
    int x = 0, y = 0;
    bool inside = true;

    // The lambdas hold this object's address, so it must stay where it was built for as long as
    // they are installed.
    FakeSystem() {
        MouseDecorater::System s;
        s.showCursor = [this](bool show) { calls.push_back(show ? "show" : "hide"); };
        s.setShape = [this](int type) { calls.push_back("shape " + std::to_string(type)); };
        s.pointer = [this](int& px, int& py) {
            px = x;
            py = y;
            return inside;
        };
        MouseDecorater::SetSystem(s);
    }
    // Installs an empty System, so nothing calls into the destroyed recorder and a later test
    // without one meets the default behaviour.
    ~FakeSystem() { MouseDecorater::SetSystem({}); }
};

struct Fixture {
    // Declaration order matters: the recorder is installed before the cursor is built, and the
    // cursor is destroyed first, while preference and recorder still live.
    std::unique_ptr<Variable::Preference> pref = std::make_unique<Variable::Preference>();
    FakeSystem system;
    std::unique_ptr<MouseDecorater> cursor = std::make_unique<MouseDecorater>();
    Fixture() { cursor->LoadCursors(); }
};

}  // namespace

TEST(MouseDecorater, HandRequestSurvivesALaterArrowRequest) {
    Fixture f;
    f.pref->DesignCursor = 1;
    f.cursor->ResetToArrow();
    EXPECT_EQ(f.cursor->GetCurrentImage(), f.cursor->images[0].get());
    f.cursor->SetCursorType(MouseDecorater::Hand);
    f.cursor->SetCursorType(MouseDecorater::Arrow);
    EXPECT_EQ(f.cursor->GetRequestedType(), MouseDecorater::Hand);
    EXPECT_EQ(f.cursor->GetCurrentImage(), f.cursor->images[1].get());
    f.cursor->SetCursorType(MouseDecorater::IBeam);  // a later non-arrow request replaces it
    EXPECT_EQ(f.cursor->GetCurrentImage(), f.cursor->images[2].get());
    f.cursor->SetCursorType(7);  // not a type
    EXPECT_EQ(f.cursor->GetRequestedType(), MouseDecorater::IBeam);
    f.cursor->Update();
    EXPECT_EQ(f.cursor->GetRequestedType(), MouseDecorater::Arrow);
    f.cursor->SetCursorType(MouseDecorater::Arrow);  // the next frame starts from the arrow
    EXPECT_EQ(f.cursor->GetCurrentImage(), f.cursor->images[0].get());
}

TEST(MouseDecorater, SystemCursorWhenTheDesignCursorIsOff) {
    Fixture f;
    f.pref->DesignCursor = 0;
    f.system.calls.clear();
    f.cursor->ResetToArrow();
    f.cursor->SetCursorType(MouseDecorater::Hand);
    EXPECT_EQ(f.cursor->GetCurrentImage(), nullptr);
    // Each request produces its own shape and show pair, even though the cursor was already shown
    // after the first.
    EXPECT_EQ(f.system.calls, (std::vector<std::string>{"shape 0", "show", "shape 1", "show"}));
    f.system.calls.clear();
    f.cursor->Update();
    EXPECT_TRUE(f.system.calls.empty());
    EXPECT_EQ(f.cursor->GetCurrentImage(), nullptr);
}

TEST(MouseDecorater, ImagesFollowThePointerAndTheWindowEdge) {
    Fixture f;
    f.pref->DesignCursor = 1;
    f.system.x = 300;
    f.system.y = 200;
    f.system.calls.clear();
    f.cursor->Update();
    for (const auto& image : f.cursor->images) {
        EXPECT_EQ(image->GetX(), 300);
        EXPECT_EQ(image->GetY(), 200);
    }
    // Null current image with the design cursor on: the arrow image is taken.
    EXPECT_EQ(f.cursor->GetCurrentImage(), f.cursor->images[0].get());
    EXPECT_EQ(f.system.calls, (std::vector<std::string>{"hide", "hide"}));

    f.system.inside = false;  // out of the client area: the system arrow shows there
    f.system.calls.clear();
    f.cursor->Update();
    EXPECT_EQ(f.system.calls, (std::vector<std::string>{"shape 0", "show"}));
    f.system.inside = true;
    f.system.calls.clear();
    f.cursor->Update();
    EXPECT_EQ(f.system.calls, (std::vector<std::string>{"hide"}));

    // Full screen: no edge handling (the pointer cannot leave the picture).
    f.pref->FullScreen = 1;
    // The same pointer state brought back the system arrow above, so the empty call list comes
    // from the full screen setting.
    f.system.inside = false;
    f.system.calls.clear();
    f.cursor->Update();
    EXPECT_TRUE(f.system.calls.empty());
}

TEST(MouseDecorater, MissingImagesAndUnloadLeaveNothingToDraw) {
    Fixture f;
    ASSERT_EQ(f.cursor->images.size(), 3u);
    for (const auto& image : f.cursor->images) {
        EXPECT_EQ(image->GetBoard(), nullptr);  // no archives: no boards
        EXPECT_EQ(image->FrameCount(), 1u);
    }
    f.pref->DesignCursor = 1;
    f.cursor->ResetToArrow();
    // Drawing with a current image whose board is null has to return normally; there is no result
    // to compare.
    f.cursor->Draw();
    f.cursor->UnloadCursors();
    EXPECT_EQ(f.cursor->GetCurrentImage(), nullptr);
    EXPECT_TRUE(f.cursor->images.empty());
}

TEST(MouseDecorater, DefaultSystemCursorFollowsTheDisplayCount) {
    Variable::Preference pref;
    MouseDecorater cursor;
    cursor.LoadCursors();
    auto countNow = [] {
        // Raising and then lowering leaves the count as it was and returns it: from -1 the calls
        // give 0, then -1.
        platform::window::ShowCursor(true);
        return platform::window::ShowCursor(false);
    };
    pref.DesignCursor = 1;
    cursor.ResetToArrow();
    EXPECT_LT(countNow(), 0);  // hidden over the window
    pref.DesignCursor = 0;
    cursor.SetCursorType(MouseDecorater::Hand);
    EXPECT_GE(countNow(), 0);  // the system hand shows
}
