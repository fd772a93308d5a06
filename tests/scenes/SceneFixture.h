// Scenes that record what the framework does to them, and an input bridge whose hits a test sets
// frame by frame.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "scenes/InputBridge.h"
#include "scenes/Scene.h"
#include "scenes/SceneManager.h"

namespace scenetest {

using Log = std::vector<std::string>;

// A scene made for the manager and handed to it at once, as the screens open one another: the
// manager keeps it and loads it at the start of the next frame.
template <class T, class... Args>
T* MakeScene(Scenes::SceneManager* manager, Args&&... args) {
    return manager->RegisterScene(std::make_unique<T>(manager, std::forward<Args>(args)...));
}

class RecordingScene : public Scenes::Scene {
public:
    RecordingScene(Scenes::SceneManager* manager, std::string label, Log* log)
        : Scene(manager), label_(std::move(label)), log_(log) {}
    ~RecordingScene() override {
        Note("delete");
        if (onDelete) onDelete();
    }

    void Load() override { Note("Load"); if (onLoad) onLoad(); }
    void Unload() override { Note("Unload"); }
    int Update() override {
        Note("Update");
        if (onUpdate) onUpdate();
        return updateResult;
    }
    void Draw() override { Note("Draw"); }
    void Leave() override { Note("Leave"); }
    void Enter() override { Note("Enter"); }
    void OnHelpKey() override { Note("Help"); }
    void OnControlKey() override { Note("Control"); }

    std::function<void()> onLoad;
    std::function<void()> onUpdate;
    std::function<void()> onDelete;
    int updateResult = 7;

private:
    void Note(const char* what) { log_->push_back(label_ + "." + what); }
    std::string label_;
    Log* log_;
};

class FakeInput : public Scenes::InputBridge {
public:
    bool IsEnabled() override { return enabled; }
    void Disable() override { enabled = false; }
    bool IsTriggered(int code) override { return enabled && triggered.count(code) != 0; }
    void Poll() override { ++polls; }
    void BeginFrame() override {
        enabled = true;
        triggered.clear();
        ++frames;
    }

    bool enabled = true;
    std::set<int> triggered;
    int polls = 0;
    int frames = 0;
};

}  // namespace scenetest
