// The real program, in this process, on the demo game the build installs: the main frame, its
// view and the whole engine, with the program's message loop turned by hand on a manual clock.
// Events go into the frame's window the way the system delivers them (pointer, buttons, keys,
// typed text), so everything between the window and the screens runs as it does for a player.
//
// Header-only, so that the end-to-end tests and the benchmarks share it.
//
//     testsupport::DemoRoad road;
//     ASSERT_TRUE(road.Start());
//     road.Frames(10);
//     road.Click(512, 300);
//     EXPECT_NE(road.Current<Scenes::TitleScene>(), nullptr);
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CMainFrame.h"
#include "control/MessageBoxDialog.h"
#include "control/QuarnControl.h"
#include "drawing/DirectXGraphics.h"
#include "io/FileManager.h"
#include "parts/ObjectManager.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/mbcs.h"
#include "platform/window.h"
#include "platform/window_test_hooks.h"
#include "scenes/QuarnESceneManager.h"
#include "scenes/Scene.h"

namespace testsupport {

class DemoRoad {
public:
    // The program folder of the installed demo tree (game/bin/HLC).
    explicit DemoRoad(std::string programPath = std::string(HLC_GAME_DIR) + "/bin/HLC",
                      platform::clock::Millis start = 100000)
        : clock_(start), programPath_(std::move(programPath)) {}

    DemoRoad(const DemoRoad&) = delete;
    DemoRoad& operator=(const DemoRoad&) = delete;

    ~DemoRoad() {
        frame_.reset();
        files_.reset();
    }

    // The frame made and its engine started, as the application's start-up does, and the window
    // given the focus. False when no window can be opened.
    bool Start() {
        files_ = std::make_unique<IO::FileManager>(*platform::mbcs::FromUtf8(programPath_));
        frame_ = std::make_unique<CMainFrame>();
        if (!frame_->LoadFrame()) return false;
        frame_->ShowWindow();
        hooks_ = std::make_unique<platform::window::TestHooks>(*frame_->GetWindow());
        hooks_->InjectFocus(true);
        hooks_->InjectPointerEnter();
        return true;
    }

    // One millisecond of the message loop: the events of the window and the posted messages,
    // then the idle pump (input poll and frame when due). False once the window is gone.
    bool Tick() {
        clock_.Advance(1);
        if (!frame_->PumpMessages()) return false;
        frame_->GetView().OnIdlePump();
        return frame_->IsWindow();
    }

    // Runs the loop until n more frames have completed (or the window is gone).
    bool Frames(int n) {
        const std::uint64_t target = FramesCompleted() + static_cast<std::uint64_t>(n);
        while (FramesCompleted() < target) {
            if (!Tick()) return false;
        }
        return true;
    }

    // Runs frames until done() holds after a frame; at most maxFrames. step (when given) runs
    // before every frame, to act while waiting.
    bool RunUntil(const std::function<bool()>& done, int maxFrames,
                  const std::function<void(int frame)>& step = nullptr) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (step) step(i);
            if (!Frames(1)) return done();
        }
        return done();
    }

    // The pointer moved to (x, y) and a frame run, so that controls see it there.
    void MoveTo(int x, int y) {
        hooks_->InjectMouseMotion(x, y);
        Frames(2);
    }
    // A press and release of the button at (x, y), each seen by its own frames.
    void Click(int x, int y, int button = platform::window::kButtonLeft) {
        MoveTo(x, y);
        hooks_->InjectMouseButton(button, true, x, y);
        Frames(2);
        hooks_->InjectMouseButton(button, false, x, y);
        Frames(2);
    }
    // A click in the middle of the control.
    void Click(const Control::QuarnControl& control) {
        Click(control.x + control.width / 2, control.y + control.height / 2);
    }
    // A key pressed and released (an engine key code, platform::input::key).
    void Key(int code) {
        hooks_->InjectKey(code, true);
        Frames(2);
        hooks_->InjectKey(code, false);
        Frames(2);
    }
    // Text committed by the system's input method (UTF-8).
    void Type(const std::string& utf8) {
        hooks_->InjectTextInput(utf8);
        Frames(2);
    }
    // The close box.
    void Close() {
        hooks_->InjectClose();
        Frames(2);
    }

    Scenes::Scene* CurrentScene() const {
        Scenes::SceneManager* manager = frame_ ? frame_->GetView().GetSceneManager() : nullptr;
        return manager ? manager->GetCurrentScene() : nullptr;
    }
    // The current screen when it is a T, else null.
    template <class T>
    T* Current() const {
        return dynamic_cast<T*>(CurrentScene());
    }
    // The in-game yes/no box while it is open.
    static Parts::MessageBoxDialog* OpenQuestion() {
        return dynamic_cast<Parts::MessageBoxDialog*>(Scenes::QuarnESceneManager::GetModalOverlay());
    }
    // The first control of the current object manager whose command name is name.
    static Control::QuarnControl* FindControl(const std::string& name) {
        Parts::ObjectManager* objects = Parts::ObjectManager::GetCurrent();
        if (!objects) return nullptr;
        for (int layer = 0; layer < Parts::ObjectManager::LayerCount; ++layer) {
            for (Parts::Object* object : objects->GetLayer(layer)) {
                auto* control = dynamic_cast<Control::QuarnControl*>(object);
                if (control && control->GetName() == name) return control;
            }
        }
        return nullptr;
    }

    // The back buffer as the last frame left it: width x height texels, B, G, R, A.
    static std::vector<std::uint8_t> Picture() {
        std::vector<std::uint8_t> texels(static_cast<std::size_t>(Width) * Height * 4);
        Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance();
        platform::gfx::Device* device = graphics ? graphics->GetDevice() : nullptr;
        if (!device || !device->ReadBackBuffer(0, 0, Width, Height, texels.data(), Width * 4)) texels.clear();
        return texels;
    }
    // 0xRRGGBB of a pixel of a picture.
    static std::uint32_t PixelOf(const std::vector<std::uint8_t>& texels, int x, int y) {
        const std::uint8_t* p = texels.data() + (static_cast<std::size_t>(y) * Width + x) * 4;
        return static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
    }

    std::uint64_t FramesCompleted() const { return frame_ ? frame_->GetView().GetFramesCompleted() : 0; }
    bool WindowOpen() const { return frame_ && frame_->IsWindow(); }
    CMainFrame& Frame() { return *frame_; }
    platform::window::TestHooks& Hooks() { return *hooks_; }
    platform::clock::ManualClock& Clock() { return clock_; }

    static constexpr int Width = 1024;
    static constexpr int Height = 576;

private:
    platform::clock::ScopedManualClock clock_;
    std::string programPath_;
    std::unique_ptr<IO::FileManager> files_;
    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<platform::window::TestHooks> hooks_;
};

}  // namespace testsupport
