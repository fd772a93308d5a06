// The information page of the extras: a full-screen picture with three slanted hotspots. The
// hotspot under the pointer lights up (where two overlap, the later one); a click on it opens its
// web address in the desktop's browser and leaves the page as it was, whether or not the browser
// could be started. The three addresses are fixed in the program and handed to the opener as one
// argument, never through a shell, so nothing the game reads can change what is opened.
#pragma once

#include <string>

#include "control/QuarnControl.h"
#include "parts/MessageBoxListener.h"
#include "platform/region.h"
#include "scenes/Scene.h"

namespace Parts {
class BoardImages;
}

namespace Scenes {

class SpecialInfoScene : public Scene,
                         public Control::QuarnControl::IControlListener,
                         public Parts::IMessageBoxListener {
public:
    static constexpr const char* Folder = "Special\\Info\\";
    static constexpr const char* Sheet = "sp_info_a01.png";
    static constexpr const char* Background = "sp_info_bg01a.png";
    static constexpr int HotspotCount = 3;
    static constexpr int HighlightLayer = 18;
    // The addresses the hotspots open, in hotspot order.
    static const char* const Addresses[HotspotCount];

    explicit SpecialInfoScene(SceneManager* manager);
    ~SpecialInfoScene() override = default;

    void Load() override;
    void Unload() override;
    int Update() override;
    void Draw() override;
    void Leave() override {}
    void Enter() override {}

    using Scene::OnControlEvent;
    void OnControlEvent(Control::QuarnControl* sender, int event) override;
    void OnMessageBoxResult(const std::string& id, int result) override;

    // The hotspot whose region holds the point, the last of those that do; -1 for none.
    int HitHotspot(int x, int y) const;

    // What the screen holds, read-only (tests look inside through these).
    Parts::BoardImages* GetHighlight(int i) const { return highlights[i]; }
    const platform::Region& GetRegion(int i) const { return regions[i]; }
    // Test hook: a hotspot's region replaced, so a test can make two overlap.
    void SetRegionForTest(int i, const platform::Region& region) { regions[i] = region; }

private:
    // The lit pictures, the object manager's; null before Load and after Unload.
    Parts::BoardImages* highlights[HotspotCount] = {};
    platform::Region regions[HotspotCount];
};

}  // namespace Scenes
