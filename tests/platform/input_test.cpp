/*
 * Feeds key, button, wheel and focus events in by hand and checks what the next poll of a keyboard
 * or mouse object reports. Events enter through free functions, so their state is shared by all
 * tests and the fixture resets it before and after each one. A poll uses up taps and wheel
 * movement, while a held key keeps showing.
 */
#include "platform/input.h"

#include <gtest/gtest.h>

namespace pi = platform::input;
namespace key = platform::input::key;

namespace {

class PlatformInput : public ::testing::Test {
protected:
    void SetUp() override { pi::Reset(); }
    void TearDown() override { pi::Reset(); }
    std::uint8_t Poll(int code) {
        std::uint8_t state[256];
        keyboard.GetState(state);
        return state[code];
    }
    pi::Keyboard keyboard;
    pi::Mouse mouse;
};

}  // namespace

TEST_F(PlatformInput, ATapBetweenTwoPollsReadsAsDownOnce) {
    pi::KeyEvent(key::Return, true);
    pi::KeyEvent(key::Return, false);
    EXPECT_EQ(Poll(key::Return), 0x80);
    EXPECT_EQ(Poll(key::Return), 0);

    pi::KeyEvent(key::Space, true);  // held across polls
    EXPECT_EQ(Poll(key::Space), 0x80);
    EXPECT_EQ(Poll(key::Space), 0x80);
    pi::KeyEvent(key::Space, false);
    EXPECT_EQ(Poll(key::Space), 0);

    pi::ButtonEvent(pi::Button::Right, true);
    pi::ButtonEvent(pi::Button::Right, false);
    pi::MouseState m;
    mouse.GetState(m);
    EXPECT_EQ(m.buttons[1], 0x80);
    EXPECT_EQ(m.buttons[0], 0);
    mouse.GetState(m);
    EXPECT_EQ(m.buttons[1], 0);
}

TEST_F(PlatformInput, WheelIsSummedUntilThePoll) {
    pi::WheelEvent(1);
    pi::WheelEvent(2);
    pi::WheelEvent(-1);
    pi::MouseState m;
    mouse.GetState(m);
    // The steps add up to 1 + 2 - 1 = 2, and each counts 120, hence 240.
    EXPECT_EQ(m.wheel, 240);
    EXPECT_EQ(m.x, 0);
    mouse.GetState(m);
    EXPECT_EQ(m.wheel, 0);
}

TEST_F(PlatformInput, NothingWithoutTheFocus) {
    pi::KeyEvent(key::A, true);
    pi::ButtonEvent(pi::Button::Left, true);
    pi::WheelEvent(3);
    pi::FocusEvent(false);
    EXPECT_FALSE(keyboard.Acquire());
    EXPECT_FALSE(mouse.Acquire());
    // This press must be dropped, not queued: Z still reads as up once focus is back and the
    // keyboard is acquired again.
    pi::KeyEvent(key::Z, true);  // while another window has the focus
    pi::FocusEvent(true);
    ASSERT_TRUE(keyboard.Acquire());
    std::uint8_t state[256];
    keyboard.GetState(state);
    EXPECT_EQ(state[key::A], 0);  // held keys were forgotten
    EXPECT_EQ(state[key::Z], 0);
    pi::MouseState m;
    mouse.GetState(m);
    EXPECT_EQ(m.buttons[0], 0);
    EXPECT_EQ(m.wheel, 0);
}
