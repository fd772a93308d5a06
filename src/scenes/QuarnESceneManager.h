// The composition root of the engine: the scene manager that also owns the drawing camera. The
// render view creates it; its Initialize creates the program-wide managers in a fixed order and
// makes the first screen current, its Update and Draw run each frame (from the idle pump), and
// its Shutdown deletes everything again in a fixed order.
//
// It also serves the modal overlay: while an overlay object is set (the in-game yes/no box, the
// backlog's monologue viewer), that object is updated instead of the scene and drawn over it.
#pragma once

#include <cstdint>

#include "drawing/Camera.h"
#include "scenes/SceneManager.h"

namespace Audio {
class SoundManager;
}
namespace Drawing {
class TextureBoardManager;
}
namespace Effect {
class EffectManager;
}
namespace History {
class BackLogger;
}
namespace Input {
class MouseDecorater;
}
namespace IO {
class FileManager;
class PackedFileManager;
}
namespace Parts {
class Object;
}
namespace Scenario {
class AlreadyReadTextManager;
}
namespace Tips {
class TipsManager;
}
namespace Variable {
class AchievementManager;
class Preference;
class SystemVariableManager;
class VariableManager;
}

namespace Scenes {

class QuarnESceneManager : public SceneManager {
public:
    static constexpr std::uint32_t ClearColour = 0xFFFFFF;

    // Clears the modal overlay object.
    QuarnESceneManager();
    // Unloads and deletes a modal overlay object still set; deletes no scene.
    ~QuarnESceneManager() override;

    // Start-up: the camera, the managers, the first screen.
    void Initialize() override;
    // Deletes every scene and manager, in the fixed order.
    void Shutdown() override;
    // One frame's logic: cursor reset, the overlay or the scene framework, the cursor, and the
    // end-of-frame input snapshot. Returns the scene framework's result (1 with an overlay).
    int Update() override;
    // One frame's picture: clear to white, the scene, the overlay, the cursor, the letterbox bands,
    // present; a failed present resets the device. 0 when there is no scene, no device, or the
    // scene could not begin.
    int Draw() override;

    // The modal overlay object (owned while set; null when none).
    static Parts::Object* GetModalOverlay();
    // Opening an overlay replaces the pointer (the previous overlay closes itself).
    static void SetModalOverlay(Parts::Object* object);
    // When the object is the overlay, the pointer becomes null; the object is untouched.
    static void ClearModalOverlay(Parts::Object* object);

    Drawing::Camera& GetCamera() { return camera_; }

private:
    Drawing::Camera camera_;
    // What start-up made, so that Shutdown deletes exactly that.
    IO::FileManager* files_ = nullptr;  // null when the folder table was made before start-up
    bool started_ = false;
    IO::PackedFileManager* archives_ = nullptr;
    Drawing::TextureBoardManager* boards_ = nullptr;
    Input::MouseDecorater* cursor_ = nullptr;
    Variable::Preference* preference_ = nullptr;
    Audio::SoundManager* sound_ = nullptr;
    Variable::SystemVariableManager* systemVariables_ = nullptr;
    Variable::VariableManager* variables_ = nullptr;
    Scenario::AlreadyReadTextManager* alreadyRead_ = nullptr;
    History::BackLogger* backlog_ = nullptr;
    Variable::AchievementManager* achievements_ = nullptr;
    Tips::TipsManager* tips_ = nullptr;
    Effect::EffectManager* effects_ = nullptr;
};

}  // namespace Scenes
