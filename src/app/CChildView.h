// The render view inside the main frame: it creates the device holder and the engine scene
// manager, owns the two tickers and runs every game frame from the idle pump.
#pragma once

#include <cstdint>
#include <memory>

#include "frame/FrameManager.h"

namespace Drawing {
class DirectXGraphics;
}
namespace Input {
class InputManager;
}
namespace platform::window {
class Window;
}
namespace Scenes {
class SceneManager;
}

class CChildView {
public:
    static constexpr int InputRate = 300;  // polls a second (one every 3 ms)
    static constexpr int FrameRate = 60;   // frames a second (one every 16 ms)

    CChildView();
    CChildView(const CChildView&) = delete;
    CChildView& operator=(const CChildView&) = delete;
    // Tears the engine down when OnDestroy has not run.
    ~CChildView();

    // Device holder on the window, the input manager reading its pointer, the engine scene
    // manager (which builds every other manager and the first screen), then the input ticker and
    // the frame ticker. 0 on success.
    int OnCreate(platform::window::Window* window);
    // Engine shutdown, then the device holder. Safe to call twice.
    void OnDestroy();

    // One pass of the frame loop: an input poll when the input ticker is due, then a frame
    // (Update, then Draw) when the frame ticker is due. An exception escaping either is caught
    // here and the rest of the pass is skipped. A due poll that could see no change (the
    // input bridge says none is needed) is left out: every frame sees the same input as it would
    // with every poll made.
    void OnIdlePump();
    // Milliseconds until the next ticker is due: how long the message loop may sleep. The input
    // ticker counts only while a poll is needed.
    unsigned MillisUntilNextTick() const;

    Scenes::SceneManager* GetSceneManager() const { return sceneManager_.get(); }
    Frame::FrameManager& GetFrameTicker() { return frameTicker_; }
    Frame::FrameManager& GetInputTicker() { return inputTicker_; }
    // Frames whose Update and Draw both ran to the end.
    std::uint64_t GetFramesCompleted() const { return framesCompleted_; }

    // Runs the loop on a scene manager made elsewhere (the view's from here on) and starts the
    // tickers, without a device: for tests of the frame loop.
    void AttachSceneManager(std::unique_ptr<Scenes::SceneManager> manager);

private:
    void StartTickers();

    // Declared in the order they are made; OnDestroy takes them down in the reverse.
    std::unique_ptr<Drawing::DirectXGraphics> graphics_;
    std::unique_ptr<Input::InputManager> inputManager_;
    std::unique_ptr<Scenes::SceneManager> sceneManager_;
    Frame::FrameManager frameTicker_;
    Frame::FrameManager inputTicker_;
    std::uint64_t framesCompleted_ = 0;
    bool inputFolded_ = false;  // at the end of the last pass no poll was needed
};
