#include "scenes/SceneManager.h"

#include <algorithm>

#include "parts/ObjectManager.h"
#include "platform/memory.h"
#include "scenes/InputBridge.h"
#include "scenes/Scene.h"

namespace Scenes {

namespace {

bool Contains(const std::vector<Scene*>& list, const Scene* scene) {
    return std::find(list.begin(), list.end(), scene) != list.end();
}

void Erase(std::vector<Scene*>& list, const Scene* scene) {
    list.erase(std::remove(list.begin(), list.end(), scene), list.end());
}

}  // namespace

SceneManager::~SceneManager() { DeleteAllScenes(); }

void SceneManager::DeleteAllScenes() {
    // A scene's destructor may make another; it goes in the next round.
    while (!scenes_.empty()) {
        std::vector<std::unique_ptr<Scene>> left;
        left.swap(scenes_);
        pendingLoad_.clear();
        pendingDelete_.clear();
        current_ = nullptr;
        left.clear();
    }
}

bool SceneManager::IsRegistered(const Scene* scene) const {
    return std::any_of(scenes_.begin(), scenes_.end(),
                       [scene](const std::unique_ptr<Scene>& held) { return held.get() == scene; });
}

bool SceneManager::IsScheduledForDeletion(const Scene* scene) const {
    return Contains(pendingDelete_, scene);
}

std::vector<Scene*> SceneManager::GetScenes() const {
    std::vector<Scene*> scenes;
    scenes.reserve(scenes_.size());
    for (const std::unique_ptr<Scene>& held : scenes_) scenes.push_back(held.get());
    return scenes;
}

void SceneManager::Adopt(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    pendingLoad_.push_back(scene.get());
    scenes_.push_back(std::move(scene));
}

std::unique_ptr<Scene> SceneManager::Release(const Scene* scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(),
                           [scene](const std::unique_ptr<Scene>& held) { return held.get() == scene; });
    if (it == scenes_.end()) return nullptr;
    std::unique_ptr<Scene> released = std::move(*it);
    scenes_.erase(it);
    return released;
}

void SceneManager::ScheduleDelete(Scene* scene) {
    if (!scene || !IsRegistered(scene) || IsScheduledForDeletion(scene)) return;
    pendingDelete_.push_back(scene);
}

void SceneManager::SwitchTo(Scene* from, Scene* to) {
    if (from) from->Leave();
    if (to) to->Enter();
    current_ = to;
    InputBridge::Get().Disable();
}

void SceneManager::ProcessDeletions() {
    const bool deleting = !pendingDelete_.empty();
    // Unload may schedule further scenes; they are deleted in this same pass.
    for (std::size_t i = 0; i < pendingDelete_.size(); ++i) {
        Scene* scene = pendingDelete_[i];
        if (!IsRegistered(scene)) continue;  // already gone
        scene->Unload();
        Erase(pendingLoad_, scene);
        std::unique_ptr<Scene> going = Release(scene);
        // A scene deleted while current would leave a dangling current scene.
        if (current_ == scene) current_ = nullptr;
        // Deleted out of the list, so that what its destructor does finds the lists whole.
        going.reset();
    }
    pendingDelete_.clear();
    Parts::ObjectManager::SetCurrent(current_ ? &current_->GetObjectManager() : nullptr);
    // A screen that goes frees its pictures, sounds and texts at once: the pages they took go
    // back to the system now, so that the next screen does not stand on the last one's peak.
    if (deleting) platform::memory::GiveBackFreePages();
}

int SceneManager::Update() {
    // A Load may register further scenes; they are loaded in the same pass. A Load may also empty
    // the list (an opener that loads its new scene itself), which ends the pass.
    for (std::size_t i = 0; i < pendingLoad_.size(); ++i) pendingLoad_[i]->Load();
    pendingLoad_.clear();

    if (!current_) return 0;
    InputBridge& input = InputBridge::Get();
    // Nothing under a fading picture can be clicked. Deciding it here, before the scene runs,
    // covers the controls a screen updates ahead of its fade step as well.
    if (Scene::IsPrevSceneFading(current_)) input.Disable();
    int result = current_->Update();

    if (current_ && input.IsEnabled()) {
        if (input.IsTriggered(InputBridge::KeyControl)) {
            current_->OnControlKey();
        } else if (input.IsEnabled() && input.IsTriggered(InputBridge::KeyF1)) {
            current_->OnHelpKey();
        }
    }

    ProcessDeletions();
    return result;
}

int SceneManager::Draw() {
    if (!current_) return 0;
    current_->Draw();
    return 1;
}

void SceneManager::Shutdown() {
    // Work on a snapshot: a scene's teardown must not disturb the walk.
    std::vector<std::unique_ptr<Scene>> scenes;
    scenes.swap(scenes_);
    pendingLoad_.clear();
    pendingDelete_.clear();
    for (std::unique_ptr<Scene>& scene : scenes) {
        scene->Leave();
        scene->Unload();
        if (current_ == scene.get()) current_ = nullptr;
        scene.reset();
    }
    // Scenes made during the teardown are not loaded; they are deleted with the rest.
    while (!scenes_.empty()) {
        std::vector<std::unique_ptr<Scene>> late;
        late.swap(scenes_);
        pendingLoad_.clear();
        for (std::unique_ptr<Scene>& scene : late) scene.reset();
    }
    pendingLoad_.clear();
    pendingDelete_.clear();
    current_ = nullptr;
}

}  // namespace Scenes
