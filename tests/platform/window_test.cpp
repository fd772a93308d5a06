// The main window: placement, the event pump's translation of system events, pointer mapping
// into the picture, full-screen refusal and the cursor counter.
#include <gtest/gtest.h>

#include <thread>

#include "support/gl_fixture.h"

namespace {

using platform::window::Event;
using platform::window::EventType;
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
    }

    void TearDown() override {
        if (window == nullptr) return;
        window->SetLogicalSize(1024, 576);
        window->SetRefuseFullScreen(false);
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
};

TEST_F(WindowTest, IsTheMainWindowWithAFixedClientArea) {
    EXPECT_EQ(Window::Main(), window);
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
    window->InjectClose();
    window->InjectFocus(false);
    window->InjectFocus(true);
    window->InjectKey(4, true, true);
    window->InjectKey(4, false);
    window->InjectMouseMotion(100, 50);
    window->InjectMouseButton(platform::window::kButtonRight, true, 10, 20);
    window->InjectMouseButton(platform::window::kButtonLeft, false, 11, 21);
    window->InjectMouseWheel(0, -2);
    std::vector<Event> events = All();
    ASSERT_EQ(events.size(), 9u);
    EXPECT_EQ(events[0].type, EventType::CloseRequest);
    EXPECT_EQ(events[1].type, EventType::Deactivated);
    EXPECT_EQ(events[2].type, EventType::Activated);
    EXPECT_EQ(events[3].type, EventType::KeyDown);
    EXPECT_EQ(events[3].scancode, 4);
    EXPECT_TRUE(events[3].repeat);
    EXPECT_EQ(events[4].type, EventType::KeyUp);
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
    window->InjectTextInput("\xE3\x81\x82" "A");  // UTF-8, as the system types it
    window->InjectTextInput("\xF0\x9F\x98\x80");  // an emoji, which CP932 cannot hold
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
    window->InjectTextEditing("", 0, 0);  // nothing composed: no event
    window->InjectTextEditing("\xE3\x81\x8B", 1, 0);
    window->InjectTextEditing("\xE3\x81\x8B\xE3\x81\x8B", 0, 2);
    window->InjectTextInput("\xE8\xBB\x8A");  // committed: the composition ends
    window->InjectTextEditing("\xE3\x81\x82", 1, 0);
    window->InjectTextEditing("", 0, 0);  // cancelled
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
    window->InjectKey(5, true);
    Event pushed;
    pushed.type = EventType::KeyDown;
    pushed.scancode = 99;
    window->PushEvent(pushed);
    std::vector<Event> events = All();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].scancode, 99);
    EXPECT_EQ(events[1].scancode, 5);

    Event e;
    EXPECT_FALSE(window->WaitEvent(e, 0));
    std::thread poster([this] { window->PostCloseRequest(); });
    // Ends as soon as the request is posted; the long limit only guards a broken wake-up.
    EXPECT_TRUE(window->WaitEvent(e, 60000));
    poster.join();
    EXPECT_EQ(e.type, EventType::CloseRequest);
    Drain();
}

TEST_F(WindowTest, PointerPositionsAreInPicturePixels) {
    // A 1024 x 768 picture shown in the 1024 x 576 drawable: scaled by 0.75 and centred.
    window->SetLogicalSize(1024, 768);
    int x = 0, y = 0, w = 0, h = 0;
    window->GetPictureRect(x, y, w, h);
    EXPECT_EQ(x, 128);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, 768);
    EXPECT_EQ(h, 576);
    window->InjectMouseMotion(128 + 75, 75);
    std::vector<Event> events = All();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].x, 100);
    EXPECT_EQ(events[0].y, 100);

    window->SetPointerOverride(std::make_pair(-5, 700));
    ASSERT_TRUE(window->GetPointerPosition(x, y));
    EXPECT_EQ(x, -5);
    EXPECT_EQ(y, 700);
    window->WarpPointer(300, 400);
    ASSERT_TRUE(window->GetPointerPosition(x, y));
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 400);
    window->SetPointerOverride(std::nullopt);
    EXPECT_TRUE(window->GetPointerPosition(x, y));
}

TEST_F(WindowTest, ARefusedFullScreenStaysInAWindow) {
    window->SetRefuseFullScreen(true);
    EXPECT_FALSE(window->EnterFullScreen(1024, 768));
    EXPECT_FALSE(window->IsFullScreen());
    window->SetRefuseFullScreen(false);
    EXPECT_TRUE(window->EnterFullScreen(1024, 768));
    EXPECT_TRUE(window->IsFullScreen());
    window->LeaveFullScreen();
    EXPECT_FALSE(window->IsFullScreen());
}

TEST_F(WindowTest, TheCursorIsShownWhileItsCountIsNotNegative) {
    EXPECT_EQ(platform::window::ShowCursor(false), -1);
    EXPECT_EQ(platform::window::ShowCursor(false), -2);
    EXPECT_EQ(platform::window::ShowCursor(true), -1);
    EXPECT_EQ(platform::window::ShowCursor(true), 0);
    for (auto c : {platform::window::Cursor::Hand, platform::window::Cursor::IBeam, platform::window::Cursor::Arrow}) {
        platform::window::SetCursor(c);
    }
}

}  // namespace
