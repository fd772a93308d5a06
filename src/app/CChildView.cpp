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

CChildView::~CChildView() { OnDestroy(); }

int CChildView::OnCreate(win::Window* window) {
    // The device holder, on the frame's window. A missing device is survivable: nothing is drawn.
    auto* graphics = new Drawing::DirectXGraphics();
    ownsDevice_ = true;
    graphics->Initialize(window);

    // The input manager: keyboard and mouse polled by the input ticker, the pointer the window's.
    inputManager_ = new Input::InputManager(window);
    inputManager_->Initialize();

    auto* engine = new Scenes::QuarnESceneManager();
    sceneManager_ = engine;
    engine->Initialize();

    StartTickers();
    return 0;
}

void CChildView::AttachSceneManager(Scenes::SceneManager* manager) {
    sceneManager_ = manager;
    StartTickers();
}

void CChildView::StartTickers() {
    inputTicker_.StartTimer(InputRate);
    frameTicker_.StartTimer(FrameRate);
}

void CChildView::OnDestroy() {
    if (sceneManager_) {
        sceneManager_->Shutdown();
        delete sceneManager_;
        sceneManager_ = nullptr;
    }
    if (inputManager_) {
        if (inputManager_ == Input::InputManager::GetInstance()) delete inputManager_;
        inputManager_ = nullptr;
    }
    if (ownsDevice_) {
        ownsDevice_ = false;
        if (Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance()) {
            graphics->Release();
            delete graphics;
        }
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
