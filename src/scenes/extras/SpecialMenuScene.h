// The extras menu, opened from the title: eight slanted bookmark tabs stacked down the right of the
// picture, each a section of the extras. A tab under the pointer slides out (with its sound) and a
// click while it is out opens its section in front of the menu, which stays alive behind it and
// shows again as it was left when the section goes back. Only three sections exist (the CG
// gallery, the glossary and the information page); the other five tabs are locked: the pointer
// still shows the hand over them, but they never slide and a click on one only plays the refusal
// sound. The menu carries the extras frame (return, title and end buttons, caption strip) and,
// each time it loads, sets the heroine's given name from the settings record, so the extras show
// the stored name whatever a playthrough left in the variable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "control/QuarnControl.h"
#include "parts/MessageBoxListener.h"
#include "parts/Object.h"
#include "platform/region.h"
#include "scenes/Scene.h"

namespace Parts {
class BoardImages;
}

namespace Scenes {

class SpecialMenuScene : public Scene,
                         public Control::QuarnControl::IControlListener,
                         public Parts::IMessageBoxListener {
public:
    static constexpr const char* Folder = "Special\\Menu\\";
    static constexpr const char* Sheet = "sp_menu_a01.png";
    static constexpr const char* Background = "sp_menu_a_bg.png";
    static constexpr int TabCount = 8;
    static constexpr int TabWidth = 512;
    static constexpr int TabHeight = 116;
    static constexpr int TabLayer = 18;
    // The sections that exist; every other tab is locked.
    enum Section { SectionGallery = 0, SectionWords = 3, SectionInfo = 7 };
    static bool IsOpenSection(int section) {
        return section == SectionGallery || section == SectionWords || section == SectionInfo;
    }

    // One tab: its picture at rest or slid out by its offset, and the two regions the pointer is
    // tested against (the resting shape while in, the longer one while out).
    class Bookmarker : public Parts::Object {
    public:
        Bookmarker() = default;
        // The image belongs to the object manager; only the regions go here.
        ~Bookmarker() override = default;

        void Load() override {}
        void Unload() override {}
        // Slides out, back in, and asks for the pointer's shape, from the pointer's place.
        void Update() override;
        void Draw() override {}

        // Stores the rest position and slide offset, puts the tab's picture (the sheet's
        // TabWidth x TabHeight cell) at rest, then the picture on the current object manager's
        // tab layer, and makes the two regions. The tab's owner puts the tab on that layer next,
        // above its picture.
        virtual void Setup(platform::Point cell, platform::Point rest,
                           platform::Point offset, const platform::Point* retractedPoints,
                           int retractedCount, const platform::Point* extendedPoints, int extendedCount,
                           const std::string& sheet);

        // What it holds, read-only (tests look inside through these).
        const platform::Region& GetExtendedRegion() const { return extendedRegion; }
        std::int32_t GetHover() const { return hover; }
        Parts::BoardImages* GetImage() const { return image; }
        const Control::QuarnControl::Point& GetRestPosition() const { return restPosition; }
        std::int32_t GetRetracted() const { return retracted; }
        const platform::Region& GetRetractedRegion() const { return retractedRegion; }
        const Control::QuarnControl::Point& GetSlideOffset() const { return slideOffset; }

    private:
        // The menu enables the tabs and reads which one is out or hovered.
        friend class SpecialMenuScene;
        std::int32_t retracted = 1;
        platform::Point slideOffset;
        platform::Point restPosition;
        std::int32_t enabled = 1;
        std::int32_t hover = 0;
        Parts::BoardImages* image = nullptr;  // the object manager's
        platform::Region retractedRegion;
        platform::Region extendedRegion;
    };

    explicit SpecialMenuScene(SceneManager* manager);
    // The tab list only; the tabs are the object manager's.
    ~SpecialMenuScene() override;

    void Load() override;
    void Unload() override;
    int Update() override;
    void Draw() override;
    void Leave() override {}
    void Enter() override {}

    // The extras frame's buttons, as every screen handles them.
    using Scene::OnControlEvent;
    void OnControlEvent(Control::QuarnControl* sender, int event) override;
    void OnMessageBoxResult(const std::string& id, int result) override;

    // Opens a section's screen in front of the menu, with the click and the opening sounds. A
    // section without a screen opens nothing.
    void OpenSection(int section);

    // What the screen holds, read-only (tests look inside through these).
    const std::vector<Bookmarker*>& GetTabs() const { return tabs_; }  // on the tab layer, which owns them

private:
    std::vector<Bookmarker*> tabs_;
};

}  // namespace Scenes
