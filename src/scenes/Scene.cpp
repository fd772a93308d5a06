#include "scenes/Scene.h"

#include "drawing/TextureBoardManager.h"
#include "drawing/TextureException.h"
#include "parts/BoardImages.h"
#include "scenes/InputBridge.h"
#include "scenes/SceneManager.h"
#include "variable/Preference.h"

namespace Scenes {

namespace {

Scene::SceneFactory g_titleFactory = nullptr;

// The settings keep their defaults until the settings record exists.
bool ScreenFadeOn() {
    const Variable::Preference* preference = Variable::Preference::GetInstance();
    return preference ? preference->ScreenFade != 0 : true;
}

// The picture now on screen as a 1024 x 576 board; null when it cannot be taken.
Drawing::TextureBoard* CaptureScreen() {
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    if (!boards) return nullptr;
    try {
        return boards->CreateCaptureBoard();
    } catch (Drawing::TextureException* e) {
        delete e;
        return nullptr;
    }
}

}  // namespace

Scene::Scene(SceneManager* manager) : manager_(manager) {
    if (manager_) manager_->RegisterScene(this);
}

Scene::~Scene() = default;

Scene* Scene::NewTitleScene(SceneManager* manager) {
    Scene* title = g_titleFactory ? g_titleFactory(manager) : nullptr;
    if (title) title->SetPrevScene(nullptr);
    return title;
}

void Scene::SetTitleSceneFactory(SceneFactory factory) { g_titleFactory = factory; }

bool Scene::HasTitleSceneFactory() { return g_titleFactory != nullptr; }

bool Scene::ReturnToPrevious() {
    Scene* target = previous_ ? previous_ : NewTitleScene(manager_);
    // Without anywhere to go the scene stays rather than leaving the program without a screen.
    if (!target) return false;
    CapturePrevScene(target);
    Leave();
    target->Enter();
    manager_->SetCurrentScene(target);
    InputBridge::Get().Disable();
    manager_->ScheduleDelete(this);
    return true;
}

int Scene::GoBackOnRightClick(Scene* scene) {
    if (!scene || !InputBridge::Get().IsTriggered(InputBridge::ButtonRight)) return 0;
    return scene->ReturnToPrevious() ? 1 : 0;
}

void Scene::CapturePrevScene(Scene* target) {
    if (!target || !ScreenFadeOn()) return;
    auto* capture = new Parts::BoardImages();
    // A failed capture leaves the object without a board; the first fade step removes it.
    capture->SetBoard(CaptureScreen());
    capture->SetAlpha(255);
    capture->x = 0;
    capture->y = 0;
    capture->AddFrame(0, 0, 1024, 576, 0);
    capture->SetName(PrevSceneName);
    target->GetObjectManager().AddObject(PrevSceneLayer, capture);
}

void Scene::FadePrevScene(Scene* scene) {
    if (!scene || !ScreenFadeOn()) return;
    Parts::ObjectManager& objects = scene->GetObjectManager();
    auto* capture =
        dynamic_cast<Parts::BoardImages*>(objects.FindObject(PrevSceneLayer, PrevSceneName));
    if (!capture) return;
    // Nothing under the fading picture can be clicked.
    InputBridge::Get().Disable();
    int alpha = capture->GetAlpha();
    if (alpha <= PrevSceneFadeStep) {
        objects.RemoveObject(capture, PrevSceneLayer);
        delete capture;
    } else {
        capture->SetAlpha(static_cast<std::uint8_t>(alpha - PrevSceneFadeStep));
    }
}

Parts::BoardImages* Scene::AddImage(int layer, const std::string& folder,
                                    const LayoutRecord* record) {
    if (!record) return nullptr;
    auto* image = new Parts::BoardImages();
    image->LoadImage(folder + (record->file ? record->file : ""));
    image->x = record->x;
    image->y = record->y;
    image->AddFrame(record->sourceX, record->sourceY, record->width, record->height, 0);
    if (Parts::ObjectManager* objects = Parts::ObjectManager::GetCurrent()) {
        objects->AddObject(layer, image);
    }
    return image;
}

}  // namespace Scenes
