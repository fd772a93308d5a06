#include "platform/input.h"

#include <gtest/gtest.h>

#include <set>

namespace pi = platform::input;

namespace {

// SDL scancodes (USB usage ids) used below.
constexpr int kA = 4, kZ = 29, k1 = 30, k0 = 39, kReturn = 40, kEscape = 41, kSpace = 44, kF1 = 58, kF12 = 69,
              kRight = 79, kUp = 82, kKpEnter = 88, kKp0 = 98, kIntl3 = 137, kLCtrl = 224, kRCtrl = 228,
              kRAlt = 230;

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

TEST(PlatformInputTable, TranslatesSdlScancodes) {
    const std::pair<int, int> cases[] = {
        {kA, 0x1E},      {kZ, 0x2C},      {k1, 0x02},     {k0, 0x0B},     {kReturn, 0x1C}, {kEscape, 0x01},
        {kSpace, 0x39},  {kF1, 0x3B},     {kF12, 0x58},   {kRight, 0xCD}, {kUp, 0xC8},     {kKpEnter, 0x9C},
        {kKp0, 0x52},    {kIntl3, 0x7D},  {kLCtrl, 0x1D}, {kRCtrl, 0x9D}, {kRAlt, 0xB8},   {0, 0},
        {-1, 0},         {100000, 0},
    };
    for (auto [sdl, code] : cases) EXPECT_EQ(pi::ScanCodeFromSdl(sdl), code) << sdl;

    // Every letter, digit and function key has its own code.
    std::set<int> seen;
    for (int sdl = kA; sdl <= kF12; ++sdl) {
        if (sdl == 50) continue;  // the non-US hash key is the backslash key's twin
        int code = pi::ScanCodeFromSdl(sdl);
        EXPECT_NE(code, 0) << sdl;
        EXPECT_TRUE(seen.insert(code).second) << sdl;
    }
}

TEST_F(PlatformInput, ATapBetweenTwoPollsReadsAsDownOnce) {
    pi::KeyEvent(kReturn, true);
    pi::KeyEvent(kReturn, false);
    EXPECT_EQ(Poll(0x1C), 0x80);
    EXPECT_EQ(Poll(0x1C), 0);

    pi::KeyEvent(kSpace, true);  // held across polls
    EXPECT_EQ(Poll(0x39), 0x80);
    EXPECT_EQ(Poll(0x39), 0x80);
    pi::KeyEvent(kSpace, false);
    EXPECT_EQ(Poll(0x39), 0);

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
    EXPECT_EQ(m.wheel, 240);
    EXPECT_EQ(m.x, 0);
    mouse.GetState(m);
    EXPECT_EQ(m.wheel, 0);
}

TEST_F(PlatformInput, NothingWithoutTheFocus) {
    pi::KeyEvent(kA, true);
    pi::ButtonEvent(pi::Button::Left, true);
    pi::WheelEvent(3);
    pi::FocusEvent(false);
    EXPECT_FALSE(keyboard.Acquire());
    EXPECT_FALSE(mouse.Acquire());
    pi::KeyEvent(kZ, true);  // while another window has the focus
    pi::FocusEvent(true);
    ASSERT_TRUE(keyboard.Acquire());
    std::uint8_t state[256];
    keyboard.GetState(state);
    EXPECT_EQ(state[0x1E], 0);  // held keys were forgotten
    EXPECT_EQ(state[0x2C], 0);
    pi::MouseState m;
    mouse.GetState(m);
    EXPECT_EQ(m.buttons[0], 0);
    EXPECT_EQ(m.wheel, 0);
}
