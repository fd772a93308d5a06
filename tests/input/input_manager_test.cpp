#include "input/InputManager.h"

#include "drawing/DirectXGraphics.h"

#include <gtest/gtest.h>

namespace pi = platform::input;
using Input::InputManager;

namespace {

constexpr int kSdlReturn = 40, kSdlKpEnter = 88, kSdlLCtrl = 224, kSdlRCtrl = 228, kSdlF1 = 58, kSdlEscape = 41;

class InputManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        pi::Reset();
        input = new InputManager();
        ASSERT_TRUE(input->Initialize());
    }
    void TearDown() override {
        delete input;
        pi::Reset();
    }
    // One frame: some polls, then the end of its update.
    void Frame(int polls = 5) {
        for (int i = 0; i < polls; ++i) input->Poll();
        input->BeginFrame();
    }
    void Tap(int sdl) {
        pi::KeyEvent(sdl, true);
        pi::KeyEvent(sdl, false);
    }

    InputManager* input = nullptr;
};

}  // namespace

TEST_F(InputManagerTest, KeyMap) {
    EXPECT_EQ(InputManager::GetInstance(), input);
    const std::pair<int, int> cases[] = {{13, 0x1C}, {17, 0x1D}, {156, 0x9C}, {112, 0x3B}, {27, 0}, {1, 0}};
    for (auto [code, scan] : cases) EXPECT_EQ(input->ToScanCode(code), scan) << code;
    EXPECT_EQ(input->keyMap.size(), 4u);
}

TEST_F(InputManagerTest, ReleaseEdgeIsReportedForExactlyOneFrame) {
    // Pressed and released within one frame window, even between two polls.
    input->Poll();
    Tap(kSdlReturn);
    Frame();
    input->Poll();
    EXPECT_TRUE(input->IsTriggered(InputManager::kEnter));
    EXPECT_TRUE(input->IsTriggered(InputManager::kEnter));  // the same answer all frame long
    Frame();
    EXPECT_FALSE(input->IsTriggered(InputManager::kEnter));

    // Held over several frames: one trigger, in the first frame after the release.
    pi::ButtonEvent(pi::Button::Left, true);
    for (int i = 0; i < 4; ++i) {
        Frame();
        input->Poll();
        EXPECT_FALSE(input->IsTriggered(InputManager::kLeftButton)) << i;
    }
    pi::ButtonEvent(pi::Button::Left, false);
    input->Poll();
    EXPECT_FALSE(input->IsTriggered(InputManager::kLeftButton));  // was down in this window
    Frame();
    input->Poll();
    EXPECT_TRUE(input->IsTriggered(InputManager::kLeftButton));
    Frame();
    EXPECT_FALSE(input->IsTriggered(InputManager::kLeftButton));
}

TEST_F(InputManagerTest, EachCodeReadsItsOwnKeyOrButton) {
    struct Case {
        int sdl;  // -1, -2, -3: left, right, middle button
        int code;
    };
    const Case cases[] = {{kSdlReturn, 13},  {kSdlKpEnter, 156}, {kSdlLCtrl, 17},
                          {kSdlF1, 112},     {-1, 1},            {-2, 2},          {-3, 4}};
    const int codes[] = {1, 2, 4, 13, 17, 112, 156};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        if (c.sdl >= 0) {
            Tap(c.sdl);
        } else {
            pi::Button b = c.sdl == -1 ? pi::Button::Left : c.sdl == -2 ? pi::Button::Right : pi::Button::Middle;
            pi::ButtonEvent(b, true);
            pi::ButtonEvent(b, false);
        }
        Frame();
        for (int code : codes) EXPECT_EQ(input->IsTriggered(code), code == c.code) << code;
        Frame();
    }

    // Other keys, the right Ctrl among them, and unknown codes never trigger.
    Tap(kSdlRCtrl);
    Tap(kSdlEscape);
    Frame();
    for (int code = -5; code < 400; ++code) EXPECT_FALSE(input->IsTriggered(code)) << code;
}

TEST_F(InputManagerTest, ClearingEnabledSwallowsTheFrame) {
    Tap(kSdlReturn);
    pi::ButtonEvent(pi::Button::Left, true);
    pi::ButtonEvent(pi::Button::Right, true);
    input->Poll();
    pi::ButtonEvent(pi::Button::Left, false);
    pi::ButtonEvent(pi::Button::Right, false);
    input->BeginFrame();
    bool left = false, right = false;
    input->GetMouseState(nullptr, &left, &right);
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
    input->enabled = 0;
    input->GetMouseState(nullptr, &left, &right);
    EXPECT_FALSE(left);
    EXPECT_FALSE(right);
    EXPECT_FALSE(input->IsTriggered(InputManager::kEnter));
    input->BeginFrame();
    EXPECT_EQ(input->enabled, 1);
}

TEST_F(InputManagerTest, WheelIsSummedPerFrameAndDroppedWithTheFocus) {
    pi::WheelEvent(1);
    input->Poll();
    pi::WheelEvent(2);
    input->Poll();
    input->Poll();
    EXPECT_EQ(input->wheel, 360);
    input->BeginFrame();
    EXPECT_EQ(input->wheel, 0);
    input->Poll();
    EXPECT_EQ(input->wheel, 0);

    pi::WheelEvent(-1);
    input->Poll();
    EXPECT_EQ(input->wheel, -120);
    pi::FocusEvent(false);
    input->Poll();
    EXPECT_EQ(input->wheel, 0);
}

TEST_F(InputManagerTest, NoInputWithoutTheFocus) {
    pi::KeyEvent(kSdlReturn, true);
    input->Poll();
    pi::FocusEvent(false);  // released while another window is in front
    pi::KeyEvent(kSdlReturn, false);
    Tap(kSdlF1);
    Frame();
    pi::FocusEvent(true);
    input->Poll();
    EXPECT_FALSE(input->IsTriggered(InputManager::kF1));
    // Enter was down in the window before the focus went and is up now: one release edge.
    EXPECT_TRUE(input->IsTriggered(InputManager::kEnter));
    Frame();
    EXPECT_FALSE(input->IsTriggered(InputManager::kEnter));
}

TEST_F(InputManagerTest, PointerInPicturePixels) {
    pi::PointerEvent(300, 96);
    Input::Point p;
    input->GetMouseState(&p, nullptr, nullptr);
    EXPECT_EQ(p.x, 300);
    EXPECT_EQ(p.y, 96);

    Drawing::DirectXGraphics graphics;
    graphics.presentParameters.windowed = true;
    graphics.letterboxOffset = 96;
    input->GetMouseState(&p, nullptr, nullptr);
    EXPECT_EQ(p.y, 96);  // windowed: client coordinates as they are
    graphics.presentParameters.windowed = false;
    input->GetMouseState(&p, nullptr, nullptr);
    EXPECT_EQ(p.x, 300);
    EXPECT_EQ(p.y, 0);  // full screen 1024 x 768: the picture starts 96 rows down
}

TEST_F(InputManagerTest, WindowEventsFeedTheDevices) {
    namespace pw = platform::window;
    auto event = [](pw::EventType type) {
        pw::Event e;
        e.type = type;
        return e;
    };
    pw::Event key = event(pw::EventType::KeyDown);
    key.scancode = kSdlKpEnter;
    pi::ProcessEvent(key);
    key.type = pw::EventType::KeyUp;
    pi::ProcessEvent(key);
    pw::Event click = event(pw::EventType::MouseButtonDown);
    click.button = pw::kButtonRight;
    click.x = 10;
    click.y = 20;
    pi::ProcessEvent(click);
    click.type = pw::EventType::MouseButtonUp;
    pi::ProcessEvent(click);
    pw::Event wheel = event(pw::EventType::MouseWheel);
    wheel.wheelY = -2;
    pi::ProcessEvent(wheel);
    pi::ProcessEvent(event(pw::EventType::Exposed));
    input->Poll();
    EXPECT_EQ(input->wheel, -240);
    input->BeginFrame();
    EXPECT_TRUE(input->IsTriggered(InputManager::kNumpadEnter));
    EXPECT_FALSE(input->IsTriggered(InputManager::kEnter));
    EXPECT_TRUE(input->IsTriggered(InputManager::kRightButton));
    Input::Point p;
    input->GetMouseState(&p, nullptr, nullptr);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 20);
    pw::Event move = event(pw::EventType::MouseMove);
    move.x = 1023;
    move.y = 575;
    pi::ProcessEvent(move);
    input->GetMouseState(&p, nullptr, nullptr);
    EXPECT_EQ(p.x, 1023);

    pi::ProcessEvent(event(pw::EventType::Deactivated));
    EXPECT_FALSE(pi::HasFocus());
    pi::ProcessEvent(event(pw::EventType::Activated));
    EXPECT_TRUE(pi::HasFocus());
}
