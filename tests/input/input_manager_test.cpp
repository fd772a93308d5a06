/*
 * Feeds synthetic key, button, wheel, focus and pointer events into the platform input intake and
 * checks what InputManager makes of them. Poll() takes in what has arrived, BeginFrame() closes
 * the frame's window, and the queries after it report the release edges of that window. The event
 * order within each test therefore matters: moving a poll or a BeginFrame() changes which frame an
 * edge belongs to. The intake is shared by the whole process, so it is reset around each test.
 */
#include "input/InputManager.h"

#include "drawing/DirectXGraphics.h"
#include "support/gl_fixture.h"

#include <gtest/gtest.h>

namespace pi = platform::input;
namespace key = platform::input::key;
using Input::InputManager;

namespace {

class InputManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        pi::Reset();
        input = new InputManager();
        // A fatal failure here skips the test body, but TearDown() still runs and deletes the
        // manager.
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
    // Both events arrive with no poll between them, so the key is already up when Poll() next
    // looks. The tap can be noticed only if the intake remembers the press.
    void Tap(int code) {
        pi::KeyEvent(code, true);
        pi::KeyEvent(code, false);
    }

    InputManager* input = nullptr;
};

}  // namespace

TEST_F(InputManagerTest, KeyMap) {
    EXPECT_EQ(InputManager::GetInstance(), input);
    const std::pair<int, int> cases[] = {{13, 0x1C}, {17, 0x1D}, {156, 0x9C}, {112, 0x3B}, {27, 0}, {1, 0}};
    for (auto [code, scan] : cases) EXPECT_EQ(input->ToScanCode(code), scan) << code;
    // Checked after the lookups of 27 and 1, which have no mapping: a lookup that inserted missing
    // codes would leave 6 entries instead of 4.
    EXPECT_EQ(input->keyMap.size(), 4u);
}

TEST_F(InputManagerTest, ReleaseEdgeIsReportedForExactlyOneFrame) {
    // Pressed and released within one frame window, even between two polls.
    input->Poll();
    Tap(key::Return);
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
    // This poll already finds the button up, yet the trigger must wait until the next Frame()
    // closes the window.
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
        int key;  // -1, -2, -3: left, right, middle button
        int code;
    };
    const Case cases[] = {{key::Return, 13}, {key::NumpadEnter, 156}, {key::LeftControl, 17},
                          {key::F1, 112},    {-1, 1},                 {-2, 2},               {-3, 4}};
    const int codes[] = {1, 2, 4, 13, 17, 112, 156};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        if (c.key >= 0) {
            Tap(c.key);
        } else {
            pi::Button b = c.key == -1 ? pi::Button::Left : c.key == -2 ? pi::Button::Right : pi::Button::Middle;
            pi::ButtonEvent(b, true);
            pi::ButtonEvent(b, false);
        }
        Frame();
        // Asks for all seven codes each time, so a key that also sets off a neighbour, such as
        // numpad Enter (156) triggering 13, fails here.
        for (int code : codes) EXPECT_EQ(input->IsTriggered(code), code == c.code) << code;
        // A second, empty frame uses up the edge so that it can't leak into the next case.
        Frame();
    }

    // Other keys, the right Ctrl among them, and unknown codes never trigger.
    Tap(key::RightControl);
    Tap(key::Escape);
    Frame();
    for (int code = -5; code < 400; ++code) EXPECT_FALSE(input->IsTriggered(code)) << code;
}

TEST_F(InputManagerTest, ClearingEnabledSwallowsTheFrame) {
    Tap(key::Return);
    pi::ButtonEvent(pi::Button::Left, true);
    pi::ButtonEvent(pi::Button::Right, true);
    input->Poll();
    pi::ButtonEvent(pi::Button::Left, false);
    pi::ButtonEvent(pi::Button::Right, false);
    input->BeginFrame();
    bool left = false, right = false;
    // A null position is accepted when only the buttons are wanted.
    input->GetMouseState(nullptr, &left, &right);
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
    input->enabled = 0;
    // Both flags still hold true from the call above, so reading false proves that GetMouseState()
    // writes them even while input is disabled.
    input->GetMouseState(nullptr, &left, &right);
    EXPECT_FALSE(left);
    EXPECT_FALSE(right);
    EXPECT_FALSE(input->IsTriggered(InputManager::kEnter));
    // Clearing enabled lasts only for the current frame, because BeginFrame() sets it back to 1.
    input->BeginFrame();
    EXPECT_EQ(input->enabled, 1);
}

TEST_F(InputManagerTest, WheelIsSummedPerFrameAndDroppedWithTheFocus) {
    pi::WheelEvent(1);
    input->Poll();
    pi::WheelEvent(2);
    input->Poll();
    input->Poll();
    // Each notch counts 120, so 1 + 2 notches give 360; the third poll finds nothing new and adds
    // nothing.
    EXPECT_EQ(input->wheel, 360);
    input->BeginFrame();
    EXPECT_EQ(input->wheel, 0);
    input->Poll();
    EXPECT_EQ(input->wheel, 0);

    pi::WheelEvent(-1);
    input->Poll();
    EXPECT_EQ(input->wheel, -120);
    pi::FocusEvent(false);
    // The -120 already summed in this frame is discarded too, not just notches that arrive later.
    input->Poll();
    EXPECT_EQ(input->wheel, 0);
}

TEST_F(InputManagerTest, NoInputWithoutTheFocus) {
    pi::KeyEvent(key::Return, true);
    input->Poll();
    pi::FocusEvent(false);  // released while another window is in front
    pi::KeyEvent(key::Return, false);
    // F1 goes down and up entirely without the focus, so unlike Enter it must leave no edge
    // behind.
    Tap(key::F1);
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
    // A window open elsewhere in the program is not this manager's: without a window of its own
    // it reads the pointer events it was given.
    gltest::SharedWindow();
    pi::PointerEvent(300, 96);
    platform::Point p;
    input->GetMouseState(&p, nullptr, nullptr);
    EXPECT_EQ(p.x, 300);
    EXPECT_EQ(p.y, 96);

    // Nothing hands this object to the input manager; GetMouseState() has to find the live
    // graphics instance by itself.
    Drawing::DirectXGraphics graphics;
    graphics.presentParameters.windowed = true;
    // A 576-row picture centred on 768 rows leaves (768 - 576) / 2 = 96 rows above it. Full
    // screen, pointer row 96 thus becomes picture row 0, while x is unchanged.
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
    pw::Event keyEvent = event(pw::EventType::KeyDown);
    keyEvent.key = key::NumpadEnter;
    pi::ProcessEvent(keyEvent);
    keyEvent.type = pw::EventType::KeyUp;
    pi::ProcessEvent(keyEvent);
    pw::Event click = event(pw::EventType::MouseButtonDown);
    click.button = pw::kButtonRight;
    // No motion event precedes the click, so the position read back below must come from the
    // button event itself.
    click.x = 10;
    click.y = 20;
    pi::ProcessEvent(click);
    click.type = pw::EventType::MouseButtonUp;
    pi::ProcessEvent(click);
    pw::Event wheel = event(pw::EventType::MouseWheel);
    wheel.wheelY = -2;
    pi::ProcessEvent(wheel);
    // An event type with no bearing on input must leave the collected state as it was.
    pi::ProcessEvent(event(pw::EventType::Exposed));
    input->Poll();
    EXPECT_EQ(input->wheel, -240);
    input->BeginFrame();
    EXPECT_TRUE(input->IsTriggered(InputManager::kNumpadEnter));
    EXPECT_FALSE(input->IsTriggered(InputManager::kEnter));
    EXPECT_TRUE(input->IsTriggered(InputManager::kRightButton));
    platform::Point p;
    input->GetMouseState(&p, nullptr, nullptr);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 20);
    pw::Event move = event(pw::EventType::MouseMove);
    move.x = 1023;
    move.y = 575;
    pi::ProcessEvent(move);
    // No poll comes between the move and this query: the pointer position is current at once,
    // unlike keys and wheel.
    input->GetMouseState(&p, nullptr, nullptr);
    EXPECT_EQ(p.x, 1023);

    pi::ProcessEvent(event(pw::EventType::Deactivated));
    EXPECT_FALSE(pi::HasFocus());
    pi::ProcessEvent(event(pw::EventType::Activated));
    EXPECT_TRUE(pi::HasFocus());
}

TEST(InputManagerWindow, ThePointerFollowsMotionWithoutAPress) {
    namespace pw = platform::window;
    pw::Window* window = gltest::SharedWindow();
    if (window == nullptr) GTEST_SKIP() << "no window: " << pw::Window::LastError();
    window->SetLogicalSize(1024, 576);
    pw::TestHooks hooks(*window);
    hooks.Reset();
    pi::Reset();
    auto pump = [&] {
        pw::Event e;
        while (window->PollEvent(e)) pi::ProcessEvent(e);
    };
    // Drains events already queued on the shared window before the manager exists, so that only
    // the injected motion counts below.
    pump();
    InputManager input(window);
    input.Initialize();
    platform::Point p;
    // The last pair is the bottom right pixel of the 1024 x 576 logical size.
    for (auto [x, y] : {std::pair{200, 150}, std::pair{640, 90}, std::pair{1023, 575}}) {
        hooks.InjectMouseMotion(x, y);
        pump();
        input.GetMouseState(&p, nullptr, nullptr);
        EXPECT_EQ(p.x, x);
        EXPECT_EQ(p.y, y);
    }
    // The window's pointer wins over pointer events fed to the intake by hand.
    pi::PointerEvent(5, 5);
    input.GetMouseState(&p, nullptr, nullptr);
    EXPECT_EQ(p.x, 1023);
    // The shared window and the intake outlive this test, so the injected pointer must not stay
    // behind in either.
    hooks.Reset();
    pi::Reset();
}
