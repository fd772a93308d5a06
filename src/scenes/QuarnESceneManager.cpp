#include "scenes/QuarnESceneManager.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "audio/SoundManager.h"
#include "control/MessageBoxDialog.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/TextureBoardManager.h"
#include "effect/EffectManager.h"
#include "effect/ScreenTransitions.h"
#include "history/BackLogger.h"
#include "input/MouseDecorater.h"
#include "io/FileManager.h"
#include "io/PackedFileManager.h"
#include "parts/Object.h"
#include "parts/ObjectManager.h"
#include "platform/geometry.h"
#include "platform/window.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenes/GameStateWiring.h"
#include "scenes/InputBridge.h"
#include "scenes/opening/LogoScene.h"
#include "scenes/savedata/SaveManager.h"
#include "scenes/Scene.h"
#include "scenes/opening/TitleScene.h"
#include "tips/TipsManager.h"
#include "variable/AchievementManager.h"
#include "variable/Preference.h"
#include "variable/SystemVariableManager.h"
#include "variable/VariableManager.h"

namespace Scenes {

using platform::kScreenSize;

namespace {

// The modal overlay slot: it owns the open overlay.
std::unique_ptr<Parts::Object> g_modalOverlay;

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

// The yes/no box puts the pointer on its default button (a picture point) when the cursor
// setting asks for it.
void MovePointer(int x, int y) {
    Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance();
    platform::gfx::Device* device = graphics ? graphics->GetDevice() : nullptr;
    if (device) device->GetWindow().WarpPointer(x, y + graphics->letterboxOffset);
}

// A manager that is no longer the program's instance is left to whoever replaced it (it may be
// gone already), never deleted here.
template <class T>
void DeleteOwned(std::unique_ptr<T>& owned) {
    if (owned && owned.get() != T::GetInstance()) static_cast<void>(owned.release());
    owned.reset();
}

// Closing the overlay at the end empties the slot first, then unloads and deletes the object.
void CloseModalOverlay() {
    std::unique_ptr<Parts::Object> overlay = std::move(g_modalOverlay);
    if (overlay) overlay->Unload();
}

}  // namespace

Parts::Object* QuarnESceneManager::GetModalOverlay() { return g_modalOverlay.get(); }

void QuarnESceneManager::SetModalOverlay(std::unique_ptr<Parts::Object> object) {
    // The one replaced may be inside its own update: it goes once that is over.
    Parts::Dialog::Retire(std::exchange(g_modalOverlay, std::move(object)));
}

std::unique_ptr<Parts::Object> QuarnESceneManager::ClearModalOverlay(const Parts::Object* object) {
    if (object == nullptr || object != g_modalOverlay.get()) return nullptr;
    return std::move(g_modalOverlay);
}

// The dialogs open themselves as the overlay through the slot the manager hands them.
QuarnESceneManager::QuarnESceneManager() {
    g_modalOverlay.reset();
    Parts::Dialog::SetOverlaySlot(&g_modalOverlay);
}

QuarnESceneManager::~QuarnESceneManager() {
    CloseModalOverlay();
    Parts::Dialog::SetOverlaySlot(nullptr);
    // The scenes before the managers they use.
    DeleteAllScenes();
    DeleteManagers();
}

void QuarnESceneManager::Initialize() {
    // 1. The camera: the whole 1024 x 576 picture, pixels one to one.
    camera_.viewport = {0, 0, kScreenSize.width, kScreenSize.height, 0.0f, 1.0f};
    camera_.SetProjection(kScreenSize.width, kScreenSize.height);

    // 2. The settings record; its construction runs the font-presence check. A record made
    //    before start-up (a test's, with its own settings) is used as it is and left to its owner.
    if (!Variable::Preference::GetInstance()) {
        preference_ = std::make_unique<Variable::Preference>();
    }

    // 3, 4. The folder table and the archives of the resource folder. A folder table made before
    //       start-up (a test's, naming the game tree it runs) is used as it is and left to its owner.
    IO::FileManager* folders = IO::FileManager::GetInstance();
    if (!folders) {
        files_ = std::make_unique<IO::FileManager>();
        folders = files_.get();
    }
    archives_ = std::make_unique<IO::PackedFileManager>();
    archives_->Load(folders->GetPath(IO::FolderKind::Resource));
    started_ = true;

    // 5. The sound manager: the audio device and its 50 ms timer.
    sound_ = std::make_unique<Audio::SoundManager>();
    sound_->Initialize();

    // 6. The board manager.
    boards_ = std::make_unique<Drawing::TextureBoardManager>();

    // 7, 8. The system-wide and per-playthrough variables, each registered at its defaults.
    // The glossary's flags are system flags: its ids are handed over before the registration.
    Variable::SystemVariableManager::SetGlossaryIds(Tips::TipsManager::Ids());
    systemVariables_ = std::make_unique<Variable::SystemVariableManager>();
    systemVariables_->ResetSystemVariables();
    variables_ = std::make_unique<Variable::VariableManager>();
    variables_->InitVariables();

    // 9. The already-read record.
    Scenario::AlreadyReadTextManager::SetScriptReader(&GameStateWiring::ReadScriptLines);
    alreadyRead_ = std::make_unique<Scenario::AlreadyReadTextManager>();

    // 10. The system file, when there is one, over the defaults just made: settings, system
    //     variables, the two slots and the already-read record. A damaged one is said on stderr
    //     and leaves the defaults; start-up goes on either way.
    IO::SaveManager::LoadSystem();

    // 11. The backlog, empty.
    backlog_ = std::make_unique<History::BackLogger>();

    // 12. The cursor manager and its three images.
    cursor_ = std::make_unique<Input::MouseDecorater>();
    cursor_->LoadCursors();

    // 13. The unlock notices.
    Variable::AchievementManager::SetBoardFactory(&GameStateWiring::MakeBannerBoard);
    achievements_ = std::make_unique<Variable::AchievementManager>();

    // 14. The first screen becomes current directly: no Enter; its Load runs in the first frame.
    //     It is the maker's logo; every road back to the title makes a new title screen.
    Scene* first = RegisterScene(std::make_unique<LogoScene>(this));
    SetCurrentScene(first);
    Parts::ObjectManager::SetCurrent(&first->GetObjectManager());
    if (!Scene::HasTitleSceneFactory()) Scene::SetTitleSceneFactory(&TitleScene::Make);

    // 15. The effect manager.
    effects_ = std::make_unique<Effect::EffectManager>();
    Effect::InstallTransitionMakers();

    // 16. The glossary.
    tips_ = std::make_unique<Tips::TipsManager>();

    Parts::MessageBoxDialog::SetPointerMover(&MovePointer);
    IO::SaveManager::InstallSceneBackHook(this);

    // 17. The settings applied: volumes, then full screen or window.
    Variable::Preference::SetVolumeSetter(&GameStateWiring::SetChannelVolumes);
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
    if (Parts::Object* overlay = g_modalOverlay.get()) {
        // The scene is frozen: no loads, no scene update, no hooks, no deletion pass.
        overlay->Update();
        result = 1;
    } else {
        result = SceneManager::Update();
    }

    // The effects the effect manager runs itself, after the whole scene (or the modal box).
    if (Effect::EffectManager* effects = Effect::EffectManager::GetInstance()) effects->UpdateEffects();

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
        // The effects the effect manager draws itself, above the scene and the modal box.
        if (Effect::EffectManager* effects = Effect::EffectManager::GetInstance()) effects->DrawEffects();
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
    // 1, 2. Quick saves last only for the session; then the system file, before any scene is
    //       unloaded. Only after a start-up: a manager that never made the records has nothing
    //       of the player's to write.
    //       A system file that cannot be written is said: the session's settings, read marks
    //       and unlocks are lost, and the program ends with a failure.
    if (started_) {
        IO::SaveManager::DeleteQuickSaves();
        std::string why;
        if (!IO::SaveManager::SaveSystem(&why)) {
            std::fprintf(stderr, "HLC: the system file could not be written (%s); this session's settings and records are lost\n",
                         why.c_str());
        }
        started_ = false;
    }

    // 3. Every scene: Leave, Unload, deletion.
    SceneManager::Shutdown();
    IO::SaveManager::InstallSceneBackHook(nullptr);

    // 4. The managers, in the fixed order; each only when it exists.
    DeleteManagers();
    Parts::ObjectManager::SetCurrent(nullptr);
    if (Scene::GetTitleSceneFactory() == &TitleScene::Make) Scene::SetTitleSceneFactory(nullptr);
}

void QuarnESceneManager::DeleteManagers() {
    DeleteOwned(achievements_);
    DeleteOwned(cursor_);
    DeleteOwned(tips_);
    DeleteOwned(effects_);
    CloseModalOverlay();
    DeleteOwned(backlog_);
    DeleteOwned(alreadyRead_);
    DeleteOwned(variables_);
    DeleteOwned(systemVariables_);
    DeleteOwned(boards_);
    DeleteOwned(sound_);
    DeleteOwned(archives_);
    DeleteOwned(files_);
    DeleteOwned(preference_);
}

}  // namespace Scenes
