// Base of every screen. Whoever opens a scene makes it and hands it to the scene manager, which
// keeps it from then on and runs its Load at the start of the next frame. Each
// scene has its own display list (20 layers of screen objects) and knows the scene to return to.
//
// The static helpers are the behaviours the screens share: the "PrevScene" cross-fade that shows
// the outgoing picture fading out over the incoming screen, going back on a right click, placing
// an image from a layout record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "control/MessageBoxDialog.h"
#include "control/QuarnControl.h"
#include "parts/ObjectManager.h"

namespace Parts {
class BoardImages;
}

namespace Scenes {

class SceneManager;

class Scene {
public:
    // One image of a screen's static layout table: where it goes, which sheet it is cut from,
    // the cell and its size.
    struct LayoutRecord {
        std::int32_t x;
        std::int32_t y;
        const char* file;
        std::int32_t sourceX;
        std::int32_t sourceY;
        std::int32_t width;
        std::int32_t height;
    };

    // The buttons and the question every screen handles alike.
    static constexpr const char* ReturnButtonName = "ReturnButton";
    static constexpr const char* TitleButtonName = "TitleButton";
    static constexpr const char* EndButtonName = "EndButton";
    static constexpr const char* TitleQuestionId = "MessageBoxTitle";
    static constexpr const char* TitleQuestionText = "タイトルに戻りますか？";
    static constexpr int ExtrasButtonSize = 56;

    // Name of the capture object on layer 19 and its alpha step per frame.
    static constexpr const char* PrevSceneName = "PrevScene";
    static constexpr int PrevSceneLayer = 19;
    static constexpr int PrevSceneFadeStep = 16;

    explicit Scene(SceneManager* manager);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    // Destroys the display list, which unloads and deletes its objects.
    virtual ~Scene();

    // Builds the scene's objects; called once, at the start of the first frame after construction.
    virtual void Load() = 0;
    // Releases the scene's objects; called before deletion and at shutdown.
    virtual void Unload() = 0;
    // Per-frame step, only for the current scene.
    virtual int Update() = 0;
    virtual void Draw() = 0;
    // The scene stops being current.
    virtual void Leave() = 0;
    // The scene becomes current (possibly before its Load).
    virtual void Enter() = 0;
    // F1 or Ctrl was released this frame.
    virtual void OnHelpKey() {}
    virtual void OnControlKey() {}
    // Default handling of a clicked "TitleButton" (asks whether to return to the title, with the
    // given listener), "ReturnButton" (goes back, as a right click does) and "EndButton" (asks
    // the quit question through the main window). Screens call it from their control listener.
    virtual void OnControlEvent(Control::QuarnControl* sender, int event,
                                Parts::MessageBoxDialog::IMessageBoxListener* listener);
    // Default handling of a yes to "MessageBoxTitle": a new title screen replaces this one, which
    // is unloaded and deleted before this returns. Nothing may use the scene afterwards.
    virtual void OnMessageBoxResult(const std::string& id, int result);

    SceneManager* GetSceneManager() const { return manager_; }
    Scene* GetNextScene() const { return next_; }
    void SetNextScene(Scene* scene) { next_ = scene; }
    // The scene to return to; null means a new title screen.
    Scene* GetPrevScene() const { return previous_; }
    void SetPrevScene(Scene* scene) { previous_ = scene; }
    Parts::ObjectManager& GetObjectManager() { return objects_; }
    const Parts::ObjectManager& GetObjectManager() const { return objects_; }

    // With the screen-fade setting on, puts a copy of the picture on screen into the target's own
    // layer 19 as the image board "PrevScene". Off: nothing.
    static void CapturePrevScene(Scene* target);
    // One step of the cross-fade: while "PrevScene" stands on the scene's layer 19, input is
    // disabled for the frame and its alpha falls by 16; it is removed once it would reach 0.
    static void FadePrevScene(Scene* scene);
    // The scene's cross-fade is still running: the screen-fade setting is on and "PrevScene"
    // stands on its layer 19. The scene manager asks before the scene's Update, so every control
    // of the screen finds input disabled, whatever the order of its updates.
    static bool IsPrevSceneFading(const Scene* scene);
    // On a right click: captures, switches to the previous scene (or a new title screen) and
    // schedules this one's deletion. 1 when it switched.
    static int GoBackOnRightClick(Scene* scene);
    // An image board of folder + record file with one holding frame of the record's cell, at the
    // record's position on the current object manager's layer, which keeps it. Null record, no
    // current object manager, or a layer outside 0..19: null.
    static Parts::BoardImages* AddImage(int layer, const std::string& folder,
                                        const LayoutRecord* record);

    // Takes the object off the layer and, when that was its last one and the layers owned it,
    // deletes it at once (no Unload). Null is ignored.
    static void DeleteFromLayer(Parts::ObjectManager& objects, Parts::Object* object, int layer);

    // The common frame of the extras pages on the current object manager: three images cut from
    // the sheet along the bottom edge at baseX, and the return, title and end buttons (in that
    // order of cells), 56 x 56, flashing on click, reporting to the listener. A button's cell
    // gives the top-left of its row of looks (normal, hover, pressed side by side).
    static void AddExtrasFrame(const std::string& sheet, int baseX,
                               Control::QuarnControl::IControlListener* listener,
                               const platform::Cell images[3], const platform::Point cells[3]);

    // A new title screen with no previous scene, held by the manager: where every road back to
    // the title ends.
    static Scene* NewTitleScene(SceneManager* manager);
    // Gives this screen and the game behind it up for a new title screen: the picture captured,
    // the title made current with input off for the rest of the frame, the previous scene (a
    // scenario screen nothing could return to) and this screen deleted before it returns, so
    // nothing may use the screen afterwards. False, with nothing changed, when no title can be made.
    bool GiveUpForNewTitle();
    // Makes a title screen for the manager, which NewTitleScene then hands it to.
    using SceneFactory = std::unique_ptr<Scene> (*)(SceneManager* manager);
    // Replaces the maker of title screens; nullptr restores the default.
    static void SetTitleSceneFactory(SceneFactory factory);
    static bool HasTitleSceneFactory() { return GetTitleSceneFactory() != nullptr; }
    static SceneFactory GetTitleSceneFactory();

protected:
    // The closing half shared by every road back: previous scene or a new title screen with the
    // capture, the switch, and this scene scheduled for deletion.
    // False (and nothing changes) when there is neither a previous scene nor a title screen.
    bool ReturnToPrevious();

private:
    SceneManager* manager_;
    Scene* next_ = nullptr;
    Scene* previous_ = nullptr;
    Parts::ObjectManager objects_;
};

}  // namespace Scenes
