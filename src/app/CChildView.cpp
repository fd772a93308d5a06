#include "app/CChildView.h"

#include <algorithm>

#include "app/CMainFrame.h"
#include "app/TestHooks.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/TextureException.h"
#include "input/InputManager.h"
#include "platform/window.h"
#include "scenes/InputBridge.h"
#include "scenes/QuarnESceneManager.h"

namespace {

namespace win = platform::window;

}  // namespace

CChildView::CChildView() = default;

CChildView::~CChildView() { OnDestroy(); }

int CChildView::OnCreate(win::Window* window) {
    // The device holder, on the frame's window. A missing device is survivable: nothing is drawn.
    graphics_ = std::make_unique<Drawing::DirectXGraphics>();
    graphics_->Initialize(window);

    // The input manager: keyboard and mouse polled by the input ticker, the pointer the window's.
    inputManager_ = std::make_unique<Input::InputManager>(window);
    inputManager_->Initialize();

    sceneManager_ = std::make_unique<Scenes::QuarnESceneManager>();
    sceneManager_->Initialize();

    StartTickers();
    return 0;
}

void CChildView::AttachSceneManager(std::unique_ptr<Scenes::SceneManager> manager) {
    sceneManager_ = std::move(manager);
    StartTickers();
}

void CChildView::StartTickers() {
    inputTicker_.StartTimer(InputRate);
    frameTicker_.StartTimer(FrameRate);
}

void CChildView::OnDestroy() {
    if (sceneManager_) {
        sceneManager_->Shutdown();
        sceneManager_.reset();
    }
    // An input manager or device holder that is no longer the program's instance is left to
    // whoever replaced it (it may be gone already), never deleted here.
    if (inputManager_ && inputManager_.get() != Input::InputManager::GetInstance()) {
        static_cast<void>(inputManager_.release());
    }
    inputManager_.reset();
    if (graphics_ && graphics_.get() != Drawing::DirectXGraphics::GetInstance()) {
        static_cast<void>(graphics_.release());
    }
    if (graphics_) {
        graphics_->Release();
        graphics_.reset();
    }
}

void CChildView::OnIdlePump() {
    Scenes::InputBridge& input = Scenes::InputBridge::Get();
    // Polls left out while nothing could change are passed over as the ticker would have taken
    // them, so that the next poll falls where it would have fallen.
    if (inputFolded_) inputTicker_.SkipMissedTicks();
    try {
        if (inputTicker_.IsUpdateDue() && input.IsPollNeeded()) input.Poll();
        if (frameTicker_.IsUpdateDue()) {
            frameTicker_.CountFps();
            if (sceneManager_) sceneManager_->Update();
            frameTicker_.IsDrawDue();  // counts only
            if (sceneManager_) sceneManager_->Draw();
            ++framesCompleted_;
            if (App::TestHooks::FrameCompleted(framesCompleted_,
                                               sceneManager_ ? sceneManager_->GetCurrentScene() : nullptr)) {
                if (CMainFrame* frame = CMainFrame::GetMainWnd()) {
                    frame->OnMessageBoxResult(CMainFrame::QuitQuestionId, 1);
                }
            }
        }
    } catch (const Drawing::TextureException&) {
        // A frame that could not make a texture is dropped; the next one runs normally.
    } catch (...) {
        // Any other failure of a frame or a poll is dropped the same way.
    }
    inputFolded_ = !input.IsPollNeeded();
}

unsigned CChildView::MillisUntilNextTick() const {
    // While a poll would see no change the input ticker does not wake the program: the next
    // input event does (the message loop's wait returns for it), or the next frame.
    if (inputFolded_) return frameTicker_.MillisUntilDue();
    return std::min(inputTicker_.MillisUntilDue(), frameTicker_.MillisUntilDue());
}
