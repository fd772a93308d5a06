// Keeps every live screen: loads new scenes at the start of the next frame, updates only the
// current one, switches between scenes and deletes closed scenes at the end of the frame. The
// engine scene manager is the one instance, derived from it.
#pragma once

#include <memory>
#include <vector>

#include "scenes/Scene.h"

namespace Scenes {

class SceneManager {
public:
    SceneManager() = default;
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;
    // Deletes the scenes still held without Leave or Unload (Shutdown runs those first).
    virtual ~SceneManager();

    virtual void Initialize() {}
    // Every registered scene, in registration order: Leave, Unload, deletion.
    virtual void Shutdown();
    // Pending Loads, the current scene's Update (with input disabled while its "PrevScene"
    // cross-fade runs), the Ctrl or F1 hook, the deletion pass.
    virtual int Update();
    // The current scene's Draw and 1; 0 without a current scene.
    virtual int Draw();

    // Takes the scene into the manager's keeping: it is loaded at the start of the next frame and
    // deleted by the manager alone (ScheduleDelete, Shutdown). Gives it back as a reference that
    // stays valid until then. Null is ignored and gives null.
    template <class T>
    T* RegisterScene(std::unique_ptr<T> scene) {
        T* held = scene.get();
        Adopt(std::unique_ptr<Scene>(std::move(scene)));
        return held;
    }
    // The scene is unloaded and deleted at the end of the frame. Null, a scene that is already
    // scheduled, and a scene that is not registered here are ignored, so no scene is deleted
    // twice.
    void ScheduleDelete(Scene* scene);
    // from's Leave, to's Enter, to becomes current, and input is disabled for the rest of the
    // frame. The current object manager follows at the end of the scene update.
    void SwitchTo(Scene* from, Scene* to);
    // Unloads and deletes the scheduled scenes, then points the current object manager at the
    // current scene's.
    void ProcessDeletions();
    // For openers that call the new scene's Load themselves.
    void ClearPendingLoads() { pendingLoad_.clear(); }

    Scene* GetCurrentScene() const { return current_; }
    // Makes a scene current directly, without Leave or Enter (the first scene).
    void SetCurrentScene(Scene* scene) { current_ = scene; }

    // The live scenes in registration order (the manager keeps them).
    std::vector<Scene*> GetScenes() const;
    const std::vector<Scene*>& GetPendingLoads() const { return pendingLoad_; }
    const std::vector<Scene*>& GetPendingDeletes() const { return pendingDelete_; }
    bool IsRegistered(const Scene* scene) const;
    bool IsScheduledForDeletion(const Scene* scene) const;

protected:
    // Deletes every scene still held, with no Leave or Unload, and empties the lists.
    void DeleteAllScenes();

private:
    void Adopt(std::unique_ptr<Scene> scene);
    // Takes the scene out of the list and gives it to the caller to delete; null when absent.
    std::unique_ptr<Scene> Release(const Scene* scene);

    Scene* current_ = nullptr;
    std::vector<std::unique_ptr<Scene>> scenes_;  // registration order
    std::vector<Scene*> pendingLoad_;    // Load still due
    std::vector<Scene*> pendingDelete_;  // deleted at the end of the frame
};

}  // namespace Scenes
