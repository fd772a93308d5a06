// The main window: placement, the event pump's translation of system events and key codes,
// the pointer as the window's events move it, full-screen refusal and the cursor counter.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <thread>

#include "platform/input.h"
#include "support/gl_fixture.h"

namespace {

namespace key = platform::input::key;
using platform::window::Event;
using platform::window::EventType;
using platform::window::TestHooks;
using platform::window::Window;

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = gltest::SharedWindow();
        if (window == nullptr) GTEST_SKIP() << "no window: " << Window::LastError();
        window->LeaveFullScreen();
        window->SetClientSize(1024, 576);
        window->SetLogicalSize(1024, 576);
        Drain();
        hooks.emplace(*window);
        hooks->Reset();
    }

    void TearDown() override {
        if (window == nullptr) return;
        window->SetLogicalSize(1024, 576);
        hooks->Reset();
        Drain();
    }

    void Drain() {
        Event e;
        while (window->PollEvent(e)) {
        }
    }

    std::vector<Event> All() {
        std::vector<Event> events;
        Event e;
        while (window->PollEvent(e)) events.push_back(e);
        return events;
    }

    Window* window = nullptr;
    std::optional<TestHooks> hooks;
};

TEST_F(WindowTest, HasAFixedCentredClientArea) {
    int w = 0, h = 0, x = 0, y = 0;
    window->GetClientSize(w, h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 576);
    window->GetDrawableSize(w, h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 576);
    EXPECT_FALSE(window->IsFullScreen());
    // Centred on the display.
    platform::window::DisplayMode desktop = window->GetDesktopMode();
    window->GetPosition(x, y);
    EXPECT_EQ(x, (desktop.width - 1024) / 2);
    EXPECT_EQ(y, (desktop.height - 576) / 2);
}

TEST_F(WindowTest, SystemEventsBecomeOurEvents) {
    hooks->InjectClose();
    hooks->InjectFocus(false);
    hooks->InjectFocus(true);
    hooks->InjectKey(key::A, true, true);
    hooks->InjectKey(key::A, false);
    hooks->InjectMouseMotion(100, 50);
    hooks->InjectMouseButton(platform::window::kButtonRight, true, 10, 20);
    hooks->InjectMouseButton(platform::window::kButtonLeft, false, 11, 21);
    hooks->InjectMouseWheel(0, -2);
    std::vector<Event> events = All();
    ASSERT_EQ(events.size(), 9u);
    EXPECT_EQ(events[0].type, EventType::CloseRequest);
    EXPECT_EQ(events[1].type, EventType::Deactivated);
    EXPECT_EQ(events[2].type, EventType::Activated);
    EXPECT_EQ(events[3].type, EventType::KeyDown);
    EXPECT_EQ(events[3].key, key::A);
    EXPECT_TRUE(events[3].repeat);
    EXPECT_EQ(events[4].type, EventType::KeyUp);
    EXPECT_EQ(events[4].key, key::A);
    EXPECT_EQ(events[5].type, EventType::MouseMove);
    EXPECT_EQ(events[5].x, 100);
    EXPECT_EQ(events[5].y, 50);
    EXPECT_EQ(events[6].type, EventType::MouseButtonDown);
    EXPECT_EQ(events[6].button, platform::window::kButtonRight);
    EXPECT_EQ(events[6].x, 10);
    EXPECT_EQ(events[7].type, EventType::MouseButtonUp);
    EXPECT_EQ(events[7].button, platform::window::kButtonLeft);
    EXPECT_EQ(events[8].type, EventType::MouseWheel);
    EXPECT_EQ(events[8].wheelY, -2);
}

TEST_F(WindowTest, TypedTextArrivesAsCp932) {
    hooks->InjectTextInput("\xE3\x81\x82" "A");  // UTF-8, as the system types it
    hooks->InjectTextInput("\xF0\x9F\x98\x80");  // an emoji, which CP932 cannot hold
    std::vector<Event> events = All();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, EventType::TextCommitted);
    EXPECT_EQ(events[0].text, "あA");  // a CP932 literal
    EXPECT_EQ(events[0].utf8, "\xE3\x81\x82" "A");
    EXPECT_EQ(events[1].type, EventType::TextCommitted);
    EXPECT_TRUE(events[1].text.empty());
    EXPECT_EQ(events[1].utf8, "\xF0\x9F\x98\x80");
}

TEST_F(WindowTest, CompositionChangesAndEnds) {
    hooks->InjectTextEditing("", 0, 0);  // nothing composed: no event
    hooks->InjectTextEditing("\xE3\x81\x8B", 1, 0);
    hooks->InjectTextEditing("\xE3\x81\x8B\xE3\x81\x8B", 0, 2);
    hooks->InjectTextInput("\xE8\xBB\x8A");  // committed: the composition ends
    hooks->InjectTextEditing("\xE3\x81\x82", 1, 0);
    hooks->InjectTextEditing("", 0, 0);  // cancelled
    std::vector<Event> events = All();
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[0].type, EventType::CompositionChanged);
    EXPECT_EQ(events[0].text, "か");
    EXPECT_EQ(events[0].cursor, 1);
    EXPECT_EQ(events[1].text, "かか");
    EXPECT_EQ(events[1].selection, 2);
    EXPECT_EQ(events[2].type, EventType::TextCommitted);
    EXPECT_EQ(events[2].text, "車");
    EXPECT_EQ(events[3].type, EventType::CompositionEnded);
    EXPECT_EQ(events[4].type, EventType::CompositionChanged);
    EXPECT_EQ(events[5].type, EventType::CompositionChanged);
    EXPECT_TRUE(events[5].text.empty());
    EXPECT_EQ(events[6].type, EventType::CompositionEnded);
}

TEST_F(WindowTest, PushedEventsComeFirstAndWakeAWait) {
    hooks->InjectKey(key::Z, true);
    Event pushed;
    pushed.type = EventType::KeyDown;
    pushed.key = key::Escape;
    window->PushEvent(pushed);
    std::vector<Event> events = All();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].key, key::Escape);
    EXPECT_EQ(events[1].key, key::Z);

    Event e;
    EXPECT_FALSE(window->WaitEvent(e, 0));
    std::thread poster([this] { window->PostCloseRequest(); });
    // Ends as soon as the request is posted; the long limit only guards a broken wake-up.
    EXPECT_TRUE(window->WaitEvent(e, 60000));
    poster.join();
    EXPECT_EQ(e.type, EventType::CloseRequest);
    Drain();
}

TEST_F(WindowTest, ThePointerFollowsTheWindowsOwnEvents) {
    // A 1024 x 768 picture shown in the 1024 x 576 drawable: scaled by 0.75 and centred.
    window->SetLogicalSize(1024, 768);
    int x = 0, y = 0, w = 0, h = 0;
    window->GetPictureRect(x, y, w, h);
    EXPECT_EQ(x, 128);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, 768);
    EXPECT_EQ(h, 576);

    // Motion alone, no button pressed: the pointer is where the motion left it.
    hooks->InjectMouseMotion(128 + 75, 75);
    std::vector<Event> events = All();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].x, 100);
    EXPECT_EQ(events[0].y, 100);
    ASSERT_TRUE(window->GetPointerPosition(x, y));
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 100);
    hooks->InjectMouseMotion(128 + 150, 300);
    hooks->InjectMouseMotion(128 + 3, 450);
    Drain();
    ASSERT_TRUE(window->GetPointerPosition(x, y));
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 600);
    // A button event moves it too.
    hooks->InjectMouseButton(platform::window::kButtonLeft, true, 128 + 300, 150);
    Drain();
    ASSERT_TRUE(window->GetPointerPosition(x, y));
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 200);

    // A new picture size maps the same window point anew.
    window->SetLogicalSize(1024, 576);
    ASSERT_TRUE(window->GetPointerPosition(x, y));
    EXPECT_EQ(x, 428);
    EXPECT_EQ(y, 150);

    // Warping reports the new place at once.
    window->SetLogicalSize(1024, 768);
    window->WarpPointer(300, 400);
    ASSERT_TRUE(window->GetPointerPosition(x, y));
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 400);
    Drain();
}

TEST_F(WindowTest, LeavingPutsThePointerOutsideThePicture) {
    // The last motion lay on the right edge (the system clamps the leaving motion to it).
    hooks->InjectMouseMotion(1023, 300);
    hooks->InjectPointerLeave();
    std::vector<Event> events = All();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].type, EventType::MouseMove);
    int x = 0, y = 0;
    ASSERT_TRUE(window->GetPointerPosition(x, y));
    EXPECT_EQ(x, events[1].x);
    EXPECT_EQ(y, events[1].y);
    EXPECT_TRUE(x < 0 || y < 0 || x >= 1024 || y >= 576) << x << ", " << y;

    // Coming back, the entry motion brings it in again.
    hooks->InjectPointerEnter();
    hooks->InjectMouseMotion(1020, 290);
    Drain();
    ASSERT_TRUE(window->GetPointerPosition(x, y));
    EXPECT_EQ(x, 1020);
    EXPECT_EQ(y, 290);
}

TEST_F(WindowTest, KeyEventsCarryTheEnginesKeyCodes) {
    // The system's key behind each code, by the system's own name for it.
    const std::pair<int, const char*> named[] = {
        {key::A, "A"},          {key::Z, "Z"},
        {key::Digit1, "1"},     {key::Digit0, "0"},
        {key::Return, "Return"}, {key::Escape, "Escape"},
        {key::Backspace, "Backspace"}, {key::Tab, "Tab"},
        {key::Space, "Space"},  {key::F1, "F1"},
        {key::F12, "F12"},      {key::Right, "Right"},
        {key::Up, "Up"},        {key::NumpadEnter, "Keypad Enter"},
        {0x52, "Keypad 0"},     {key::LeftControl, "Left Ctrl"},
        {key::RightControl, "Right Ctrl"}, {key::RightAlt, "Right Alt"},
        {0x2B, "\\"},          {0xC5, "Pause"},
    };
    for (auto [code, name] : named) {
        std::optional<std::string> got = TestHooks::KeyName(code);
        ASSERT_TRUE(got.has_value()) << code;
        EXPECT_EQ(*got, name) << code;
    }
    EXPECT_TRUE(TestHooks::KeyName(0x7D).has_value());  // the yen key, which the system leaves unnamed
    EXPECT_FALSE(TestHooks::KeyName(0).has_value());
    EXPECT_FALSE(TestHooks::KeyName(0x54).has_value());

    // Every code with a key comes back from the system unchanged, and no two codes share a key.
    std::set<std::string> names;
    int keys = 0;
    for (int code = 1; code < 256; ++code) {
        std::optional<std::string> name = TestHooks::KeyName(code);
        if (!name) continue;
        ++keys;
        if (!name->empty()) {
            EXPECT_TRUE(names.insert(*name).second) << code << " " << *name;
        }
        hooks->InjectKey(code, true);
        hooks->InjectKey(code, false);
        std::vector<Event> events = All();
        ASSERT_EQ(events.size(), 2u) << code;
        EXPECT_EQ(events[0].key, code);
        EXPECT_EQ(events[1].key, code);
    }
    EXPECT_GT(keys, 100);
}

TEST_F(WindowTest, ARefusedFullScreenStaysInAWindow) {
    hooks->SetRefuseFullScreen(true);
    EXPECT_FALSE(window->EnterFullScreen(1024, 768));
    EXPECT_FALSE(window->IsFullScreen());
    hooks->SetRefuseFullScreen(false);
    EXPECT_TRUE(window->EnterFullScreen(1024, 768));
    EXPECT_TRUE(window->IsFullScreen());
    window->LeaveFullScreen();
    EXPECT_FALSE(window->IsFullScreen());
}

TEST_F(WindowTest, TheCursorIsShownWhileItsCountIsNotNegative) {
    // The count is the process's: a game run earlier in this process may have left it hidden.
    int count = platform::window::ShowCursor(true);
    while (count > 0) count = platform::window::ShowCursor(false);
    while (count < 0) count = platform::window::ShowCursor(true);
    EXPECT_EQ(platform::window::ShowCursor(false), -1);
    EXPECT_EQ(platform::window::ShowCursor(false), -2);
    EXPECT_EQ(platform::window::ShowCursor(true), -1);
    EXPECT_EQ(platform::window::ShowCursor(true), 0);
    for (auto c : {platform::window::Cursor::Hand, platform::window::Cursor::IBeam, platform::window::Cursor::Arrow}) {
        platform::window::SetCursor(c);
    }
}

}  // namespace
