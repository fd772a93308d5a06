#include "app/CChildView.h"

#include <algorithm>

#include "app/CMainFrame.h"
#include "app/TestHooks.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/TextureException.h"
#include "input/InputManager.h"
#include "input/MouseDecorater.h"
#include "platform/window.h"
#include "scenes/InputBridge.h"
#include "scenes/QuarnESceneManager.h"

namespace {

namespace win = platform::window;

// The cursor manager reaches the system cursor and the pointer through the main window.
void ConnectCursor() {
    Input::MouseDecorater::System system;
    system.showCursor = [](bool show) {
        if (show) {
            while (win::ShowCursor(true) < 0) {
            }
        } else {
            while (win::ShowCursor(false) >= 0) {
            }
        }
    };
    system.setShape = [](int type) {
        win::SetCursor(type == Input::MouseDecorater::Hand    ? win::Cursor::Hand
                       : type == Input::MouseDecorater::IBeam ? win::Cursor::IBeam
                                                              : win::Cursor::Arrow);
    };
    system.pointer = [](int& x, int& y) {
        win::Window* window = win::Window::Main();
        if (!window || !window->GetPointerPosition(x, y)) return false;
        if (const Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance()) {
            y -= graphics->letterboxOffset;
        }
        return x >= 0 && y >= 0 && x < Scenes::QuarnESceneManager::ScreenWidth &&
               y < Scenes::QuarnESceneManager::ScreenHeight;
    };
    Input::MouseDecorater::SetSystem(std::move(system));
}

}  // namespace

CChildView::~CChildView() { OnDestroy(); }

int CChildView::OnCreate() {
    // The device holder, on the main window. A missing device is survivable: nothing is drawn.
    auto* graphics = new Drawing::DirectXGraphics();
    ownsDevice_ = true;
    graphics->Initialize(win::Window::Main());

    // The input manager: keyboard and mouse polled by the input ticker.
    inputManager_ = new Input::InputManager();
    inputManager_->Initialize();

    ConnectCursor();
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
    try {
        if (inputTicker_.IsUpdateDue()) Scenes::InputBridge::Get().Poll();
        if (frameTicker_.IsUpdateDue()) {
            frameTicker_.CountFps();
            if (sceneManager_) sceneManager_->Update();
            frameTicker_.IsDrawDue();  // counts only
            if (sceneManager_) sceneManager_->Draw();
            ++framesCompleted_;
            if (App::TestHooks::FrameCompleted(framesCompleted_)) {
                if (CMainFrame* frame = CMainFrame::GetMainWnd()) {
                    frame->OnMessageBoxResult(CMainFrame::QuitQuestionId, 1);
                }
            }
        }
    } catch (Drawing::TextureException* e) {
        // A frame that could not make a texture is dropped; the next one runs normally.
        delete e;
    } catch (...) {
        // Any other failure of a frame or a poll is dropped the same way.
    }
}

unsigned CChildView::MillisUntilNextTick() const {
    return std::min(inputTicker_.MillisUntilDue(), frameTicker_.MillisUntilDue());
}
