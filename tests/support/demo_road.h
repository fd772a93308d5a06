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

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

#include "app/CMainFrame.h"
#include "conductor/ScenarioConductor.h"
#include "conductor/SelectState.h"
#include "control/Button.h"
#include "control/MessageBoxDialog.h"
#include "control/QuarnControl.h"
#include "drawing/DirectXGraphics.h"
#include "io/FileManager.h"
#include "parts/ObjectManager.h"
#include "parts/Resources.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/mbcs.h"
#include "platform/window.h"
#include "platform/window_test_hooks.h"
#include "scenes/QuarnESceneManager.h"
#include "scenes/opening/FictionScene.h"
#include "scenes/opening/LogoScene.h"
#include "scenes/opening/MovieScene.h"
#include "scenes/opening/NameEntryScene.h"
#include "scenes/story/ScenarioScene.h"
#include "scenes/Scene.h"
#include "scenes/opening/TitleScene.h"
#include "textbox/TextBox.h"

namespace testsupport {

class DemoRoad {
public:
    // The program folder of the installed demo tree (game/bin/HLC).
    explicit DemoRoad(std::string programPath = std::string(HLC_GAME_DIR) + "/bin/HLC",
                      platform::clock::Millis start = 100000)
        : clock_(start), programPath_(std::move(programPath)) {}

    DemoRoad(const DemoRoad&) = delete;
    DemoRoad& operator=(const DemoRoad&) = delete;

    ~DemoRoad() { Stop(); }

    // The frame and the engine torn down (what the program's end does when the window is still
    // open), and the folder table gone.
    void Stop() {
        hooks_.reset();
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
        Click(control.GetX() + control.GetWidth() / 2, control.GetY() + control.GetHeight() / 2);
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

    // A button of the active message window; null when it has none of that name.
    Control::Button* BoxButton(const std::string& name) const {
        if (Parts::TextBox* box = Box())
            for (const auto& button : box->GetButtons())
                if (button->GetName() == name) return button.get();
        return nullptr;
    }
    // Clicks the active window's button, or the current screen's control, of that name; false when
    // there is none.
    bool ClickBoxButton(const std::string& name) {
        Control::Button* button = BoxButton(name);
        if (button) Click(*button);
        return button != nullptr;
    }
    bool ClickControl(const std::string& name) {
        Control::QuarnControl* control = FindControl(name);
        if (control) Click(*control);
        return control != nullptr;
    }
    // Yes to the question once it is open and its buttons take clicks; false when no question
    // with that id opens within a second.
    bool AnswerYes(const std::string& id) {
        if (!RunUntil([] { return OpenQuestion() != nullptr; }, 60) || OpenQuestion()->GetId() != id) return false;
        Frames(10);
        Click(OpenQuestion()->GetYesButton());
        return true;
    }

    // A save-format file's bytes as the game reads them (the file holds them inverted).
    static std::vector<std::uint8_t> ReadInverted(const std::string& diskPath) {
        std::ifstream in(diskPath, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(~b);
        return bytes;
    }
    // 0xRRGGBB of a texel of a picture of the texture archive (a name below the texture folder).
    static std::optional<std::uint32_t> ArchiveTexel(const std::string& name, int x, int y) {
        std::vector<std::uint8_t> bytes;
        if (!Parts::Resources::ReadResource(Parts::Resources::TextureFolder() + name, bytes)) return std::nullopt;
        auto image = platform::image::Decode(bytes.data(), bytes.size());
        if (!image || x >= image->width || y >= image->height) return std::nullopt;
        const std::uint8_t* p = image->texels.data() + (static_cast<std::size_t>(y) * image->width + x) * 4;
        return static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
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

    // --- The player's steps on the demo road; each false when its screen does not come. ---

    // A page of the story as the player reads it: where it comes from and how long it is.
    struct Page {
        std::string scenario;
        int line = -1;
        int letters = 0;
        bool operator==(const Page&) const = default;
    };

    Scenes::ScenarioScene* Scenario() const { return Current<Scenes::ScenarioScene>(); }
    Scenario::ScenarioConductor* Conductor() const { return Scenario() ? Scenario()->conductor : nullptr; }
    Parts::TextBox* Box() const { return Scenario() ? Scenario()->GetActiveTextBox() : nullptr; }

    // The choice display waiting for a click.
    Scenario::SelectState* WaitingChoice() const {
        Scenario::ScenarioConductor* conductor = Conductor();
        if (!conductor || conductor->state != Scenario::StateSelect) return nullptr;
        auto* select = dynamic_cast<Scenario::SelectState*>(conductor->GetState(Scenario::StateSelect));
        return select && select->GetPhase() == Scenario::SelectState::WaitClick ? select : nullptr;
    }
    // A whole page shown and waiting for the click that turns it.
    std::optional<Page> ShownPage() const {
        Scenario::ScenarioConductor* conductor = Conductor();
        Parts::TextBox* box = Box();
        if (!conductor || !box || conductor->state != Scenario::StateTextWait) return std::nullopt;
        if (box->LetterCount() == 0 || !box->IsRevealComplete()) return std::nullopt;
        return Page{box->GetScenarioName(), box->GetScriptLine(), box->LetterCount()};
    }
    // Clicks through the story until want() holds; a click only while a page waits for one.
    bool ReadUntil(const std::function<bool()>& want, int maxFrames = 3000) {
        return RunUntil(want, maxFrames, [&](int) {
            if (ShownPage()) Click(512, 200);
        });
    }

    // From the logo to the title's menu: the logo skipped by a click, the notice left to its own
    // time, the opening movie skipped with Enter (which counts once the notice's picture has
    // faded from over it).
    bool ToTitle() {
        if (!Current<Scenes::LogoScene>()) return false;
        if (!RunUntil([&] { return Current<Scenes::FictionScene>() != nullptr; }, 300,
                      [&](int frame) {
                          if (frame % 10 == 9) Click(512, 288);
                      }))
            return false;
        if (!RunUntil([&] { return Current<Scenes::MovieScene>() != nullptr; }, 600)) return false;
        if (!RunUntil([&] { return Current<Scenes::TitleScene>() != nullptr; }, 300,
                      [&](int frame) {
                          if (frame % 10 == 9) Key(platform::input::key::Return);
                      }))
            return false;
        Scenes::TitleScene* title = Current<Scenes::TitleScene>();
        if (!RunUntil([&] { return title->GetIntroState() == Scenes::TitleScene::MenuActive; }, 300)) return false;
        return Frames(30);
    }
    // A click on the title's menu item, on the point of its region nearest the region's middle
    // (the regions are not convex).
    bool ClickTitleItem(int item) {
        Scenes::TitleScene* title = Current<Scenes::TitleScene>();
        if (!title) return false;
        if (!RunUntil([&] { return title->GetIntroState() == Scenes::TitleScene::MenuActive; }, 300)) return false;
        std::vector<std::pair<int, int>> inside;
        long sx = 0, sy = 0;
        for (int y = 0; y < Height; y += 4)
            for (int x = 0; x < Width; x += 4)
                if (title->HitItem(-1, x, y) == item) {
                    inside.emplace_back(x, y);
                    sx += x;
                    sy += y;
                }
        if (inside.empty()) return false;
        const long n = static_cast<long>(inside.size());
        auto distance = [&](const std::pair<int, int>& p) {
            const long dx = p.first - sx / n, dy = p.second - sy / n;
            return dx * dx + dy * dy;
        };
        auto best = *std::min_element(inside.begin(), inside.end(),
                                      [&](const auto& a, const auto& b) { return distance(a) < distance(b); });
        Click(best.first, best.second);
        return true;
    }
    // Start, the names typed through the input method's commits (UTF-8; Enter moves the focus
    // from the family name to the given name) and the decision: the first scene runs.
    bool StartWithNames(const std::string& familyUtf8, const std::string& givenUtf8) {
        if (!ClickTitleItem(Scenes::TitleScene::ItemStart)) return false;
        if (!RunUntil([&] { return Current<Scenes::NameEntryScene>() != nullptr; }, 120)) return false;
        Frames(60);
        Type(familyUtf8);
        Key(platform::input::key::Return);
        Type(givenUtf8);
        Control::QuarnControl* decide = FindControl(Scenes::NameEntryScene::DecideButtonName);
        if (!decide) return false;
        Click(*decide);
        return RunUntil([&] { return Scenario() != nullptr; }, 60);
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
