#include "scenes/story/AskSaveScene.h"

#include <vector>

#include "io/Diagnostics.h"
#include "io/FileManager.h"
#include "parts/BoardOps.h"
#include "parts/Resources.h"
#include "platform/files.h"
#include "platform/geometry.h"
#include "scenes/InputBridge.h"
#include "scenes/savedata/SaveManager.h"
#include "scenes/saveload/SaveScene.h"
#include "scenes/SceneManager.h"

namespace Scenes {

using platform::kScreenSize;

AskSaveScene::~AskSaveScene() = default;

void AskSaveScene::Load() {
    blackBoard.reset();  // the old board goes before the new one is made
    blackBoard.reset(Parts::BoardOps::CreateColor(kScreenSize.width, kScreenSize.height));
    Parts::BoardOps::SetColour(blackBoard.get(), 0x000000);
    Parts::BoardOps::SetAlpha(blackBoard.get(), 255);
    Parts::BoardOps::SetPosition(blackBoard.get(), 0, 0);
}

void AskSaveScene::Unload() {
    blackBoard.reset();
    GetObjectManager().ClearAllLayers();
}

int AskSaveScene::Update() {
    // The box is modal: while it is open this scene is not updated, so the question is asked once
    // (again only after a yes that could not be carried out).
    if (counter > QuestionDelay) Parts::MessageBoxDialog::ShowMessageBox(Question, QuestionId, this);
    ++counter;
    GetObjectManager().UpdateAll();
    FadePrevScene(this);
    return 1;
}

void AskSaveScene::Draw() {
    if (blackBoard) Parts::BoardOps::DrawPlain(blackBoard.get());
    GetObjectManager().DrawAll();
}

bool AskSaveScene::WriteFixedThumbnail() {
    std::vector<std::uint8_t> bytes;
    // A missing picture leaves the pending thumbnail empty: the slot then shows none rather than
    // a picture of some earlier save.
    if (!Parts::Resources::ReadResource(Parts::Resources::TextureFolder() + ThumbnailPicture, bytes)) bytes.clear();
    const std::string path = IO::FileManager::GetUserFolder() + IO::SaveManager::PendingThumbnailName;
    if (platform::files::WriteFile(path, bytes.data(), bytes.size(), platform::files::Durability::Flushed,
                                   platform::files::Access::OwnerOnly)) {
        return true;
    }
    IO::Diagnostics::Report(IO::SaveManager::PendingThumbnailName, "cannot be written");
    return false;
}

void AskSaveScene::OnMessageBoxResult(const std::string& id, int result) {
    if (id != QuestionId) return;
    SceneManager* manager = GetSceneManager();
    Scene* scenario = GetPrevScene();
    if (!manager) return;

    if (result == 1) {
        // Without the picture every save from the screen would carry the last one's: the
        // prompt stays and asks again in its next update.
        if (!WriteFixedThumbnail()) return;
        auto* save = manager->RegisterScene(std::make_unique<SaveScene>(manager));
        CapturePrevScene(save);
        Leave();
        save->Enter();
        manager->SetCurrentScene(save);
        InputBridge::Get().Disable();
        manager->ScheduleDelete(this);
        // The save screen stores the scenario screen's state and goes back to it.
        save->SetPrevScene(scenario);
        manager->ProcessDeletions();  // this prompt is gone from here on
        return;
    }
    if (result != 0) return;
    if (!scenario) {
        // Opened over nothing: a new title screen, as every road back without a scene takes.
        if (ReturnToPrevious()) manager->ProcessDeletions();
        return;
    }
    CapturePrevScene(scenario);
    manager->SwitchTo(this, scenario);
    manager->ScheduleDelete(this);
    manager->ProcessDeletions();  // this prompt is gone from here on
}

}  // namespace Scenes
