// The CG gallery of the extras: one page of ten slanted thumbnails in two rows of five, one per
// event graphic. A thumbnail shows only once the story has shown its graphic in some playthrough
// (its system flag is 1 or more); a graphic never opened here (flag 1) also carries a small new
// mark. A click flashes the thumbnail; when the flash ends the mark goes, the flag becomes 2 (kept
// in the system file) and the still viewer opens on the graphic in front of the gallery, which
// stays alive behind it. The page is built once per Load: thumbnails never appear or go while it
// shows.
#pragma once

#include <string>

#include "control/QuarnControl.h"
#include "parts/MessageBoxListener.h"
#include "platform/region.h"
#include "scenes/Scene.h"

namespace Scenes {

class SpecialGraphicScene : public Scene,
                            public Control::QuarnControl::IControlListener,
                            public Parts::IMessageBoxListener {
public:
    static constexpr const char* Folder = "Special\\Graphics\\";
    static constexpr const char* Sheet = "sp_graphic_a01.png";
    static constexpr const char* Background = "sp_graphic_a_bg.png";
    static constexpr int ThumbnailCount = 10;
    static constexpr int ThumbnailLayer = 16;
    static constexpr int MarkLayer = 18;
    static constexpr int MarkSize = 32;
    static constexpr platform::Point MarkCell = {168, 56};
    // The mark of a graphic is named this + the graphic's id.
    static constexpr const char* MarkPrefix = "new_";

    // One thumbnail: its button's name, the graphic (also its system flag and the viewer's still
    // name), where it stands and its size, its two cells, where the new mark goes and the four
    // corners of its slanted hit area.
    struct Thumbnail {
        const char* buttonName;
        const char* graphicId;
        platform::Point position;
        int width;
        int height;
        platform::Point normalCell;
        platform::Point hoverCell;
        platform::Point markPosition;
        platform::Point polygon[4];
    };
    static const Thumbnail Thumbnails[ThumbnailCount];

    explicit SpecialGraphicScene(SceneManager* manager);
    ~SpecialGraphicScene() override = default;

    void Load() override;
    void Unload() override;
    int Update() override;
    void Draw() override;
    void Leave() override {}
    void Enter() override {}

    // The frame's buttons as every screen handles them, then a thumbnail's click.
    using Scene::OnControlEvent;
    void OnControlEvent(Control::QuarnControl* sender, int event) override;
    void OnMessageBoxResult(const std::string& id, int result) override;

    static std::string SheetPath();
};

}  // namespace Scenes
