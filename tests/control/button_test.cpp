/*
 * Drives buttons frame by frame: a test queues pointer moves and clicks, runs Update inside Frame,
 * and compares the event numbers that a Recorder collected with the expected list. A plain click
 * takes two frames: the press look comes first, and the confirmation in the next frame. In these
 * tests 2 is the pointer entering, 3 leaving, 1 the confirmed click and 5 the start of a flash.
 * Build registers the fixture's one recorder with every button it sets up, so events of several
 * buttons land in a single list, which Step empties after its frame.
 */
#include <gtest/gtest.h>

#include <utility>

#include "control/Button.h"
#include "control/ControlFixture.h"
#include "control/ControlInput.h"
#include "control/RegionButton.h"
#include "parts/BoardOps.h"

using Control::Button;
using Control::QuarnControl;

namespace {

// The two lists run in parallel: senders[i] sent events[i]. The callback runs after both entries
// are stored.
struct Recorder : QuarnControl::IControlListener {
    void OnControlEvent(QuarnControl* sender, int event) override {
        events.push_back(event);
        senders.push_back(sender);
        if (onEvent) onEvent(sender, event);
    }
    // Swapping hands the list over and leaves events empty, so the next check sees only later
    // frames. The senders go too, to keep the indexes paired; a test that needs them must read
    // them before calling this.
    std::vector<int> Take() {
        std::vector<int> out;
        out.swap(events);
        senders.clear();
        return out;
    }
    std::vector<int> events;
    std::vector<QuarnControl*> senders;
    std::function<void(QuarnControl*, int)> onEvent;
};

// A control with nothing to load or draw, for the base protocol.
struct PlainControl : QuarnControl {
    void Load() override {}
    void Unload() override {}
    void Draw() override {}
};

class ButtonTest : public controltest::ControlTest {
protected:
    // A 96 x 40 button at (400, 300) whose three looks are neighbouring cells of the test sheet.
    void Build(Button& b, int x = 400, int y = 300) {
        b.SetPosition({x, y});
        b.SetWidth(96);
        b.SetHeight(40);
        b.SetCommandName("Go");
        // The looks sit one button height apart in the sheet, at y 0, 40 and 80. A flash wish has
        // to be set before this call, because the flash image comes with the pressed image.
        Button::SetPressedImage(&b, testSheet, 96, 40, 0, 0);
        Button::SetHoverImage(&b, testSheet, 96, 40, 0, 40);
        Button::SetNormalImage(&b, testSheet, 96, 40, 0, 80);
        b.AddListener(&recorder);
    }
    std::vector<int> Step(Button& b) {
        Frame([&] { b.Update(); });
        return recorder.Take();
    }

    Recorder recorder;
    using Events = std::vector<int>;
};

}  // namespace

TEST_F(ButtonTest, ListenersAreNotifiedOnceEachInRegistrationOrder) {
    PlainControl control;
    std::vector<std::string> calls;
    Recorder a, b;
    a.onEvent = [&](QuarnControl*, int e) { calls.push_back("A" + std::to_string(e)); };
    b.onEvent = [&](QuarnControl*, int e) { calls.push_back("B" + std::to_string(e)); };
    control.AddListener(&a);
    control.AddListener(&b);
    // The second registration must be ignored; otherwise the notification below would give A4, B4,
    // A4.
    control.AddListener(&a);
    control.RemoveListener(nullptr);
    Recorder stranger;
    control.RemoveListener(&stranger);
    control.NotifyListeners(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"A4", "B4"}));
    // A listener removed by an earlier one during the same notification is not called.
    a.onEvent = [&](QuarnControl* sender, int) { sender->RemoveListener(&b); };
    // The list still holds the 4 of the first notification, so it is emptied before checking that
    // the second one adds nothing.
    b.events.clear();
    control.NotifyListeners(1);
    EXPECT_TRUE(b.events.empty());
    EXPECT_EQ(control.GetAlpha(), 255);
    // The base control keeps no alpha: the 3 is dropped and 255 is still read.
    control.SetAlpha(3);
    EXPECT_EQ(control.GetAlpha(), 255);
}

TEST_F(ButtonTest, PointerRectangleHoldsLeftAndTopEdgesOnly) {
    PlainControl control;
    control.SetPosition({100, 50});
    control.SetWidth(20);
    control.SetHeight(10);
    struct Case { int x, y, hover; };
    // The rectangle ends before x = 100 + 20 = 120 and y = 50 + 10 = 60, so (119, 59) is the last
    // pixel inside.
    const Case cases[] = {{100, 50, 1}, {119, 59, 1}, {120, 55, 0}, {110, 60, 0}, {99, 55, 0}, {110, 49, 0}};
    for (const Case& c : cases) {
        PointAt(c.x, c.y);
        Frame([&] { control.Update(); });
        EXPECT_EQ(control.GetHover(), c.hover) << c.x << "," << c.y;
    }
}

// A button's hit rectangle moves with its offset (the text boxes' slide): [x + offsetX,
// x + offsetX + width) x [y + offsetY, y + offsetY + height).
TEST_F(ButtonTest, TheHitRectangleHoldsLeftAndTopEdgesOnlyAndMovesWithTheOffset) {
    Button b;
    b.SetPosition({100, 50});
    b.SetWidth(20);
    b.SetHeight(10);
    // The negative offset checks that the rectangle also moves left and up: with (-3, -5) it
    // starts at (97, 45), x 116 is still a hit and x 117 is not.
    for (auto [dx, dy] : {std::pair{0, 0}, std::pair{7, 130}, std::pair{-3, -5}}) {
        SCOPED_TRACE(testing::Message() << "offset " << dx << "," << dy);
        b.SetOffsetX(dx);
        b.SetOffsetY(dy);
        const int left = 100 + dx, top = 50 + dy;
        struct Case { int x, y; bool inside; };
        const Case cases[] = {
            {left, top + 5, true},      {left - 1, top + 5, false}, {left + 19, top + 5, true}, {left + 20, top + 5, false},
            {left + 10, top, true},     {left + 10, top - 1, false}, {left + 10, top + 9, true}, {left + 10, top + 10, false},
        };
        for (const Case& c : cases) EXPECT_EQ(b.HitTest({c.x, c.y}), c.inside) << c.x << "," << c.y;
    }
}

TEST_F(ButtonTest, EnterStayClickLeave) {
    Button b;
    Build(b);
    b.SetClickSound("Ｓ_se_003");
    // The first frame runs with the pointer elsewhere, so that the enter below is a real change
    // from the normal look.
    PointAt(10, 10);
    EXPECT_EQ(Step(b), Events{});
    EXPECT_EQ(b.GetState(), Button::Normal);
    EXPECT_EQ(b.GetCurrentImage(), b.GetNormalImage());

    PointAt(420, 310);
    EXPECT_EQ(Step(b), Events{2});
    EXPECT_EQ(b.GetCurrentImage(), b.GetHoverImage());
    EXPECT_EQ(Cursor(), Control::ControlInput::CursorHand);
    // Staying over the button reports nothing more.
    EXPECT_EQ(Step(b), Events{});
    EXPECT_EQ(Step(b), Events{});

    // The click frame: pressed look, the click swallowed, and the pointer counts as gone.
    Click();
    EXPECT_EQ(Step(b), Events{3});
    EXPECT_EQ(b.GetState(), Button::Pressed);
    EXPECT_EQ(b.GetCurrentImage(), b.GetPressedImage());
    EXPECT_FALSE(Control::ControlInput::IsEnabled());
    EXPECT_FALSE(SoundPlaying("Ｓ_se_003"));

    // One frame after the release: confirmed, the sound starts, the pointer is over it again.
    EXPECT_EQ(Step(b), (Events{1, 2}));
    EXPECT_TRUE(SoundPlaying("Ｓ_se_003"));
    EXPECT_EQ(b.GetState(), Button::Hover);

    PointAt(10, 10);
    // The confirming frame counted the pointer as over the button again, so leaving is reported
    // here, and just once.
    EXPECT_EQ(Step(b), Events{3});
    EXPECT_EQ(Step(b), Events{});
}

// The press frame reports nothing: no enter was sent, so there is no leave to send either. The
// enter follows the confirmation one frame later.
TEST_F(ButtonTest, AClickOnArrivalGivesNoEnterFirst) {
    Button b;
    Build(b);
    PointAt(420, 310);
    Click();
    EXPECT_EQ(Step(b), Events{});
    EXPECT_EQ(b.GetState(), Button::Pressed);
    EXPECT_EQ(Step(b), (Events{1, 2}));
}

TEST_F(ButtonTest, FlashConfirmsFifteenUpdatesLaterAndIgnoresThePointer) {
    Button b;
    // Set before Build, which loads the pressed image; the end of this test shows that a later
    // call brings no flash.
    b.SetFlashOnClick(1);
    Build(b);
    ASSERT_NE(b.GetFlashImage(), nullptr);
    EXPECT_EQ(Parts::BoardOps::Alpha(b.GetFlashImage()), 0);
    PointAt(420, 310);
    Step(b);
    Click();
    Step(b);
    // The frame that would confirm a plain click reports 5 instead, and the 1 is held back until
    // the flash has run out.
    EXPECT_EQ(Step(b), Events{5});
    EXPECT_EQ(b.GetState(), Button::Flashing);
    EXPECT_EQ(Parts::BoardOps::Alpha(b.GetFlashImage()), 255);
    PointAt(10, 10);
    // The alpha falls by 17 per update, from 238 at i = 1 to 17 at i = 14. As 15 x 17 = 255, the
    // fifteenth update ends the flash and confirms. Moving the pointer away meanwhile gives no
    // leave.
    for (int i = 1; i < 15; ++i) {
        EXPECT_EQ(Step(b), Events{}) << i;
        EXPECT_EQ(Parts::BoardOps::Alpha(b.GetFlashImage()), 255 - 17 * i);
    }
    EXPECT_EQ(Step(b), Events{1});
    EXPECT_EQ(b.GetState(), Button::Normal);
    EXPECT_NEAR(b.GetFlashImage()->scale, 1.5f, 1e-4);
    // Back to normal handling: the pointer is away.
    EXPECT_EQ(Step(b), Events{});

    // Without a flash image (flashOnClick set after the pressed image) the click confirms at once.
    Button late;
    Build(late, 600, 100);
    late.SetFlashOnClick(1);
    PointAt(620, 110);
    Click();
    Frame([&] { late.Update(); });
    recorder.Take();
    Frame([&] { late.Update(); });
    EXPECT_EQ(recorder.Take(), (Events{1, 2}));
}

TEST_F(ButtonTest, DisabledPassiveAndSelectedLooks) {
    Button disabled;
    Build(disabled);
    disabled.SetClickSound("Ｓ_se_003");
    disabled.SetEnabled(0);
    Button::SetDisabledImage(&disabled, testSheet, 0, 120);
    PointAt(420, 310);
    Step(disabled);
    EXPECT_EQ(disabled.GetCurrentImage(), disabled.GetDisabledImage());
    EXPECT_EQ(disabled.GetHover(), 1);
    EXPECT_EQ(Cursor(), Control::ControlInput::CursorArrow);
    Click();
    Step(disabled);
    // Disabling changes the look, the cursor and the sound, but not the events: a listener still
    // gets the confirmed click.
    EXPECT_EQ(Step(disabled), (Events{1, 2}));
    EXPECT_FALSE(SoundPlaying("Ｓ_se_003"));

    // A passive button reports the click but leaves it to the scene too.
    Button passive;
    Build(passive);
    passive.SetPassive(1);
    Click();
    Frame([&] {
        passive.Update();
        EXPECT_TRUE(Control::ControlInput::IsEnabled());
        EXPECT_EQ(Cursor(), Control::ControlInput::CursorArrow);
    });
    recorder.Take();
    EXPECT_EQ(Step(passive), (Events{1, 2}));

    // Selected keeps the pressed look wherever the pointer goes.
    Button selected;
    Build(selected);
    selected.SetSelected(1);
    // The button covers x 400 to 495, so the pointer is over it, away from it, and over it again.
    for (int x : {420, 10, 450}) {
        PointAt(x, 310);
        Step(selected);
        EXPECT_EQ(selected.GetCurrentImage(), selected.GetPressedImage()) << x;
    }
}

TEST_F(ButtonTest, TheLowerEarlierControlTakesTheClick) {
    Button first, second;
    Build(first, 400, 300);
    Build(second, 420, 310);
    // The point lies in both buttons, as the second one covers [420, 516) x [310, 350). The order
    // of the Update calls decides: the first swallows the click, and the second still sees the
    // pointer and only hovers.
    PointAt(430, 320);
    Click();
    Frame([&] {
        first.Update();
        second.Update();
    });
    EXPECT_EQ(first.GetState(), Button::Pressed);
    EXPECT_EQ(second.GetState(), Button::Hover);
    recorder.Take();
    Frame([&] {
        first.Update();
        second.Update();
    });
    // The second button was already hovering, so both events come from the first. The list is read
    // directly because Take would clear the senders.
    ASSERT_EQ(recorder.events, (Events{1, 2}));
    EXPECT_EQ(recorder.senders[0], &first);
}

TEST_F(ButtonTest, ImagesAreCentredWithTruncatedHalvesAndDrawn) {
    Button b;
    b.SetPosition({100, 200});
    b.SetWidth(40);
    b.SetHeight(40);
    Button::SetNormalImage(&b, testSheet, 21, 11, 64, 64);
    b.SetOffsetX(3);
    // Drawing also places the image, so its position can be read before any frame is rendered.
    b.Draw();
    // 100 + 20 + 3 - 10 and 200 + 20 - 5.
    EXPECT_EQ(b.GetCurrentImage()->x, 113);
    EXPECT_EQ(b.GetCurrentImage()->y, 215);
    BeginFrame();
    b.Draw();
    EndFrame();
    // The 21 x 11 image covers x 113 to 133 and y 215 to 225. Its last pixel is texel (64 + 20, 64
    // + 10), and the pixels beside it stay white.
    EXPECT_TRUE(PixelIs(113, 215, controltest::SheetTexel(64, 64) & 0xFFFFFF));
    EXPECT_TRUE(PixelIs(112, 215, 0xFFFFFF));
    EXPECT_TRUE(PixelIs(133, 225, controltest::SheetTexel(84, 74) & 0xFFFFFF));
    EXPECT_TRUE(PixelIs(134, 225, 0xFFFFFF));
    // SetAlpha reaches the looks but not the disabled image; Unload forgets every image.
    Button::SetDisabledImage(&b, testSheet, 0, 0);
    b.SetAlpha(100);
    EXPECT_EQ(b.GetAlpha(), 100);
    EXPECT_EQ(Parts::BoardOps::Alpha(b.GetDisabledImage()), 255);
    b.Unload();
    EXPECT_EQ(b.GetCurrentImage(), nullptr);
    EXPECT_EQ(b.GetAlpha(), 255);
    // Without a normal image the button is inert.
    PointAt(110, 210);
    Click();
    Frame([&] { b.Update(); });
    EXPECT_EQ(b.GetState(), Button::Initial);
    EXPECT_TRUE(Control::ControlInput::IsEnabled());
}

TEST_F(ButtonTest, ARunningClickSoundStartsAgainFromItsBeginning) {
    Button b;
    Build(b);
    b.SetClickSound("Ｓ_se_003");
    PointAt(420, 310);
    Click();
    Step(b);
    Step(b);
    ASSERT_TRUE(SoundPlaying("Ｓ_se_003"));
    // Moves the play position off 0; without this a restart could not be told from a sound that
    // had not advanced.
    soundDevice->RenderMs(200);
    EXPECT_GT(SoundPosition("Ｓ_se_003"), 0u);
    b.Click();
    EXPECT_TRUE(SoundPlaying("Ｓ_se_003"));
    EXPECT_EQ(SoundPosition("Ｓ_se_003"), 0u);
}

TEST_F(ButtonTest, RegionButtonHitsOnlyInsideItsPolygon) {
    Control::RegionButton b;
    Build(b, 400, 300);
    // A triangle that leaves the button's rectangle to the right.
    b.SetRegion({{400, 300}, {600, 300}, {400, 340}});
    struct Case { int x, y; bool over; };
    const Case cases[] = {{410, 305, true}, {550, 302, true}, {480, 335, false}, {700, 310, false}};
    for (const Case& c : cases) {
        PointAt(c.x, c.y);
        Step(b);
        EXPECT_EQ(b.GetState() == Button::Hover, c.over) << c.x << "," << c.y;
    }
    b.Draw();
    EXPECT_EQ(b.GetCurrentImage()->x, 400);  // still centred in the rectangle
    Control::RegionButton none;
    EXPECT_FALSE(none.HitTest({0, 0}));
}
