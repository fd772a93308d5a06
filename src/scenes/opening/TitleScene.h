// The title menu: the reset point of every playthrough.
//
// Its Load writes the system file and starts a new playthrough from nothing: no scene-back files,
// an empty backlog, reset variables, no sounds and no effects. It plays the system music and a
// random title call, slides its pictures in over 30 frames, reveals the five menu items from the
// last to the first, one every 4 frames, and then lets the pointer pick an item: the hovered
// item's panel and tab rise by 90 px and its button becomes active, so a click flashes it and the
// end of the flash makes the choice. Start opens name entry, Load the load screen, Config the
// settings, Special the extras menu, GameEnd asks the quit question through the main window.
//
// 130 s after its Load or its last Enter, whatever the player does, it plays the attract movie;
// the movie screen comes back to a new title screen. Every screen it opens gets no previous scene
// and this screen deletes itself after switching, so each return to the title resets again.
// Once it has switched away it does nothing more in that frame or later.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "control/Button.h"
#include "parts/MessageBoxListener.h"
#include "platform/clock.h"
#include "platform/region.h"
#include "scenes/Scene.h"

namespace Parts {
class BoardImages;
class BoardImagesMover;
}  // namespace Parts

namespace Scenes {

class TitleScene : public Scene,
                   public Control::QuarnControl::IControlListener,
                   public Parts::IMessageBoxListener,
                   public Audio::SoundManager::IGainListener {
public:
    static constexpr int ItemCount = 5;
    enum Item { ItemStart = 0, ItemLoad = 1, ItemConfig = 2, ItemSpecial = 3, ItemGameEnd = 4 };
    enum IntroState { SlidingIn = 0, Revealing = 1, MenuActive = 2 };
    // Frames between two reveals; the counter starts here so the first reveal is immediate.
    static constexpr int RevealInterval = 4;
    // How far a hovered item's panel and tab rise.
    static constexpr int HoverRise = 90;
    static constexpr std::uint32_t AttractDelayMs = 130000;
    static constexpr int MusicFadeMs = 2000;
    static constexpr int VoiceFadeMs = 100;

    static constexpr const char* Folder = "Title\\";
    static constexpr const char* Sheet = "title_a01.png";
    static constexpr const char* Background = "title_a_bg1.png";
    static constexpr const char* Music = "BGM01_system";
    static constexpr const char* AttractMovie = "HLC_PV_FIX";
    static constexpr int ButtonWidth = 228;
    static constexpr int ButtonHeight = 60;
    static constexpr int MenuLayer = 18;

    // The occasions of a title call; each has one call per speaker.
    enum CallList { CallOnLoad = 0, CallStart = 1, CallLoad = 2, CallConfig = 3, CallSpecial = 4 };
    static constexpr int CallListCount = 5;
    static constexpr int SpeakerCount = 9;
    // "<speaker>_SYS_00<10..50>": the speaker codes of the sound manager in their order.
    static std::string CallId(int list, int speaker);

    static const char* const ItemNames[ItemCount];

    explicit TitleScene(SceneManager* manager);
    // The maker the scene framework uses for every new title screen.
    static std::unique_ptr<Scene> Make(SceneManager* manager) { return std::make_unique<TitleScene>(manager); }
    ~TitleScene() override;

    void Load() override;
    void Unload() override;
    int Update() override;
    void Draw() override;
    void Leave() override {}
    // The 130 s start again.
    void Enter() override;

    // The menu dispatch: a menu button's event 1.
    using Scene::OnControlEvent;
    void OnControlEvent(Control::QuarnControl* sender, int event) override;
    // The framework's answer to "MessageBoxTitle".
    void OnMessageBoxResult(const std::string& id, int result) override;
    void OnGain(unsigned short, int) override {}

    // A random speaker's call of the list on the voice channel, after the voice before it fades.
    void PlayRandomSystemVoice(int list);

    // The item whose region holds the point, keeping `hovered` while the point is in its taller
    // hold region; -1 for none.
    int HitItem(int hovered, int x, int y) const;

    // What the screen shows, for the tests and the drivers that wait on it.
    std::int32_t GetIntroState() const { return introState; }
    std::int32_t GetRevealIndex() const { return revealIndex; }
    std::int32_t GetHoveredItem() const { return hoveredItem; }
    std::size_t GetMoverCount() const { return movers.size(); }
    const Parts::BoardImages* GetPanel(int item) const { return panels.at(item); }
    const Parts::BoardImages* GetTab(int item) const { return tabs.at(item); }
    // Where an item's panel and tab stand while it is not hovered.
    platform::Point GetPanelPosition(int item) const { return panelPositions[item]; }
    platform::Point GetTabPosition(int item) const { return tabPositions[item]; }
    const Control::Button& GetMenuButton(int item) const { return *buttons[item]; }
    // When the 130 s to the attract movie began.
    platform::clock::Millis GetIdleStart() const { return idleStart; }

private:
    std::int32_t introState = SlidingIn;
    std::int32_t revealIndex = ItemCount - 1;
    std::int32_t revealCounter = RevealInterval;
    std::int32_t hoveredItem = -1;
    std::vector<std::unique_ptr<Parts::BoardImagesMover>> movers;
    std::vector<Parts::BoardImages*> panels;       // the object manager's
    std::vector<Parts::BoardImages*> tabs;         // the object manager's
    platform::Region itemRegions[ItemCount];
    platform::Region holdRegions[ItemCount];
    platform::Point panelPositions[ItemCount] = {};
    platform::Point tabPositions[ItemCount] = {};
    // The object manager's, from Load to Unload; null outside.
    std::array<Control::Button*, ItemCount> buttons{};
    platform::clock::Millis idleStart = 0;

    void AddMenuButton(int item);
    void StepIntro();
    void RevealMenuItems();
    void UpdateMenu();
    // Switches to a screen that replaces this one: the manager takes it, then capture, no
    // previous scene, the switch, this screen's deletion. Only the first switch of the screen's
    // life happens; a screen refused then goes at once.
    bool Replace(std::unique_ptr<Scene> next);

    // The screen that replaced this one; null while it is still the title.
    Scene* leftFor_ = nullptr;
};

}  // namespace Scenes
