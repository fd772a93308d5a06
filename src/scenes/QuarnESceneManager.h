// The composition root of the engine: the scene manager that also owns the drawing camera. The
// render view creates it; its Initialize creates the program-wide managers in a fixed order and
// makes the first screen current, its Update and Draw run each frame (from the idle pump), and
// its Shutdown deletes everything again in a fixed order.
//
// It also serves the modal overlay: while an overlay object is set (the in-game yes/no box, the
// backlog's monologue viewer), that object is updated instead of the scene and drawn over it.
#pragma once

#include <cstdint>
#include <memory>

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
    // What Shutdown has not done: a modal overlay object still set is unloaded and deleted, then
    // the scenes and the managers still held go (no Leave, no Unload, no saving).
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

    // The modal overlay object (owned by the slot while set; null when none).
    static Parts::Object* GetModalOverlay();
    // Opening an overlay hands it to the slot; one still set is retired (Dialog::Retire), as it
    // may be inside its own update.
    static void SetModalOverlay(std::unique_ptr<Parts::Object> object);
    // When the object is the overlay, the slot empties and hands it back untouched; null otherwise.
    [[nodiscard]] static std::unique_ptr<Parts::Object> ClearModalOverlay(const Parts::Object* object);

    Drawing::Camera& GetCamera() { return camera_; }

private:
    // The managers start-up made, in the fixed order of Shutdown's deletions.
    void DeleteManagers();

    Drawing::Camera camera_;
    bool started_ = false;
    // What start-up made, so that Shutdown deletes exactly that. Declared in the reverse of the
    // order Shutdown deletes them in, so that going with the scene manager keeps that order too.
    std::unique_ptr<Variable::Preference> preference_;  // null when made before start-up
    std::unique_ptr<IO::FileManager> files_;            // null when made before start-up
    std::unique_ptr<IO::PackedFileManager> archives_;
    std::unique_ptr<Audio::SoundManager> sound_;
    std::unique_ptr<Drawing::TextureBoardManager> boards_;
    std::unique_ptr<Variable::SystemVariableManager> systemVariables_;
    std::unique_ptr<Variable::VariableManager> variables_;
    std::unique_ptr<Scenario::AlreadyReadTextManager> alreadyRead_;
    std::unique_ptr<History::BackLogger> backlog_;
    std::unique_ptr<Effect::EffectManager> effects_;
    std::unique_ptr<Tips::TipsManager> tips_;
    std::unique_ptr<Input::MouseDecorater> cursor_;
    std::unique_ptr<Variable::AchievementManager> achievements_;
};

}  // namespace Scenes
