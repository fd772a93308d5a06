#include "scenes/QuarnESceneManager.h"

#include "drawing/DirectXGraphics.h"
#include "drawing/TextureBoardManager.h"
#include "input/MouseDecorater.h"
#include "io/FileManager.h"
#include "io/PackedFileManager.h"
#include "parts/Object.h"
#include "parts/ObjectManager.h"
#include "scenes/DemoScene.h"
#include "scenes/InputBridge.h"
#include "scenes/Scene.h"
#include "variable/Preference.h"

namespace Scenes {

namespace {

Parts::Object* g_modalOverlay = nullptr;

// The settings record's display-mode switch goes to the device holder.
void SwitchToFullScreen() {
    if (Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance()) {
        graphics->SwitchToFullScreen();
    }
}

void SwitchToWindowed() {
    if (Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance()) {
        graphics->SwitchToWindowed();
    }
}

template <class T>
void DeleteOwned(T*& pointer) {
    if (pointer && pointer == T::GetInstance()) delete pointer;
    pointer = nullptr;
}

}  // namespace

Parts::Object* QuarnESceneManager::GetModalOverlay() { return g_modalOverlay; }

void QuarnESceneManager::SetModalOverlay(Parts::Object* object) { g_modalOverlay = object; }

void QuarnESceneManager::ClearModalOverlay(Parts::Object* object) {
    if (object && object == g_modalOverlay) g_modalOverlay = nullptr;
}

QuarnESceneManager::QuarnESceneManager() { g_modalOverlay = nullptr; }

QuarnESceneManager::~QuarnESceneManager() {
    if (Parts::Object* overlay = g_modalOverlay) {
        g_modalOverlay = nullptr;
        overlay->Unload();
        delete overlay;
    }
}

void QuarnESceneManager::Initialize() {
    // 1. The camera: the whole 1024 x 576 picture, pixels one to one.
    camera_.viewport = {0, 0, ScreenWidth, ScreenHeight, 0.0f, 1.0f};
    camera_.SetProjection(ScreenWidth, ScreenHeight);

    // 2. The settings record joins here with the game-state managers; until then every reader
    //    uses the settings' defaults.

    // 3, 4. The folder table and the archives of the resource folder.
    files_ = new IO::FileManager();
    archives_ = new IO::PackedFileManager();
    archives_->Load(files_->GetPath(2));

    // 5. The sound manager joins here.

    // 6. The board manager.
    boards_ = new Drawing::TextureBoardManager();

    // 7-11. The variables, the already-read record, the system file and the backlog join here.

    // 12. The cursor manager and its three images.
    cursor_ = new Input::MouseDecorater();
    cursor_->LoadCursors();

    // 13. The unlock notices join here.

    // 14. The first screen becomes current directly: no Enter; its Load runs in the first frame.
    Scene* first = new DemoScene(this);
    SetCurrentScene(first);
    Parts::ObjectManager::SetCurrent(&first->GetObjectManager());
    if (!Scene::HasTitleSceneFactory()) Scene::SetTitleSceneFactory(&DemoScene::Make);

    // 15, 16. The effect manager and the glossary join here.

    // 17. The settings applied: volumes, then full screen or window.
    Variable::Preference::SetDisplayMode({&SwitchToFullScreen, &SwitchToWindowed});
    if (Variable::Preference* preference = Variable::Preference::GetInstance()) {
        preference->ApplyPreference();
    }
}

int QuarnESceneManager::Update() {
    Input::MouseDecorater* cursor = Input::MouseDecorater::GetInstance();
    // The previous frame's cursor update cleared the request, so this resets to the arrow.
    if (cursor && cursor->GetRequestedType() == Input::MouseDecorater::Arrow) cursor->ResetToArrow();

    int result;
    if (Parts::Object* overlay = g_modalOverlay) {
        // The scene is frozen: no loads, no scene update, no hooks, no deletion pass.
        overlay->Update();
        result = 1;
    } else {
        result = SceneManager::Update();
    }

    // The effects are updated here once the effect manager exists.

    if (cursor) cursor->Update();
    InputBridge::Get().BeginFrame();
    return result;
}

int QuarnESceneManager::Draw() {
    Scene* current = GetCurrentScene();
    Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance();
    platform::gfx::Device* device = graphics ? graphics->GetDevice() : nullptr;
    if (!current || !device) return 0;

    // Every frame, also while the device is lost.
    device->Clear(ClearColour);

    const platform::gfx::PresentParameters& params = graphics->presentParameters;
    int width = params.backBufferWidth;
    int height = params.backBufferHeight;

    if (device->TestCooperativeLevel() == platform::gfx::Result::Ok) {
        if (!device->BeginScene()) return 0;
        camera_.viewport = {0, 0, width, height, 0.0f, 1.0f};
        camera_.SetProjection(width, height);
        camera_.Apply(*device);

        current->Draw();
        if (g_modalOverlay) g_modalOverlay->Draw();
        // The effects the effect manager draws itself go here once it exists.
        if (Input::MouseDecorater* cursor = Input::MouseDecorater::GetInstance()) cursor->Draw();
        device->EndScene();
    }

    if (!params.windowed) {
        int offset = graphics->letterboxOffset;
        device->ClearRect(0, 0, width, offset, ClearColour);
        device->ClearRect(0, height - offset, width, height, ClearColour);
    }

    if (device->Present() != platform::gfx::Result::Ok) {
        // Lost: try to get it back at once; the next frames keep trying.
        device->Reset(graphics->presentParameters);
    }
    return 1;
}

void QuarnESceneManager::Shutdown() {
    // 1, 2. The quick saves are deleted and the system file written here once the save manager
    //       exists: before any scene is unloaded.

    // 3. Every scene: Leave, Unload, deletion.
    SceneManager::Shutdown();

    // 4. The managers, in the fixed order; each only when it exists.
    DeleteOwned(cursor_);
    if (Parts::Object* overlay = g_modalOverlay) {
        g_modalOverlay = nullptr;
        overlay->Unload();
        delete overlay;
    }
    DeleteOwned(boards_);
    DeleteOwned(archives_);
    DeleteOwned(files_);
    Parts::ObjectManager::SetCurrent(nullptr);
    if (Scene::GetTitleSceneFactory() == &DemoScene::Make) Scene::SetTitleSceneFactory(nullptr);
}

}  // namespace Scenes
