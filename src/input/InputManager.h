// The keyboard and mouse as one stable picture of input per game frame. Polls (300 a second) OR
// the devices' state into accumulators; at the end of each frame's update BeginFrame makes them
// the snapshot that the next frame reads. A trigger is a release edge: down at some poll of the
// previous frame window and up at every poll since. The input-enabled flag lets any code swallow
// the current frame's input. The pointer is that of the window the manager was given.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "platform/geometry.h"
#include "platform/input.h"
#include "utility/Singleton.h"

namespace Input {

class InputManager : public Utility::Singleton<InputManager> {
public:
    // Codes IsTriggered understands: the mouse buttons and the small key map.
    static constexpr int kLeftButton = 1;
    static constexpr int kRightButton = 2;
    static constexpr int kMiddleButton = 4;
    static constexpr int kEnter = 13;
    static constexpr int kControl = 17;
    static constexpr int kF1 = 112;
    static constexpr int kNumpadEnter = 156;  // this program's own code, not a virtual key

    // window: the window whose pointer the mouse reports; null: the position of the last pointer
    // event the platform's input intake saw (tests without a window).
    explicit InputManager(platform::window::Window* window = nullptr);
    ~InputManager() override;

    // Keyboard, key map, mouse; false as soon as a step fails. The caller ignores the result.
    bool Initialize();
    bool CreateKeyboard();
    bool CreateMouse();
    void BuildKeyMap();

    // One poll of both devices (each input tick).
    void Poll();
    // False when a poll now would change nothing: no input arrived since the last poll, and
    // either a poll has run since the last BeginFrame or nothing is held. The idle pump then
    // leaves the input ticker's polls out and sleeps until the next frame or input event.
    bool IsPollNeeded() const;
    // The accumulators become the snapshot; input is enabled again (last step of each frame).
    void BeginFrame();
    bool IsTriggered(int code);
    // The key map's scan code; 0 for codes not in it.
    int ToScanCode(int code);
    // Pointer in picture pixels (in full screen less the device holder's letterbox offset);
    // each flag, when given, receives IsTriggered of its button.
    void GetMouseState(platform::Point* position, bool* leftClicked, bool* rightClicked);

    // Read and cleared directly by other code to swallow the rest of a frame's input.
    int enabled = 1;
    // Wheel movement of the last frame window (120 per notch, positive away from the user):
    // summed over its polls, cleared at each BeginFrame and when the focus is lost.
    int wheel = 0;
    std::uint8_t keySnapshot[256] = {};
    std::uint8_t keyAccumulator[256] = {};
    platform::input::MouseState mouseSnapshot;
    platform::input::MouseState mouseAccumulator;
    std::map<int, int> keyMap;

private:
    platform::window::Window* window_ = nullptr;
    std::unique_ptr<platform::input::Keyboard> keyboard;
    std::unique_ptr<platform::input::Mouse> mouse;
    std::uint64_t polledSerial_ = 0;
    bool polledSinceFrame_ = false;
    bool everPolled_ = false;
};

}  // namespace Input
