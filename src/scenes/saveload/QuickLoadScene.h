// The quick-load screen: a panel on the right of the picture over the still of the scenario
// screen it was opened from, showing eight rows of the quick-save ring (slots 100..199) at a
// scroll position, with a scroll bar, four scroll buttons and a return button. The panel fades in
// over 33 drawn frames while it already takes clicks. A click on a row of a readable quick save
// asks whether to load it; yes loads it into the scenario screen behind, which becomes current,
// and this screen is deleted.
//
// The rows are filled from the save files only when the scroll position changes (at Load, by a
// button or the scroll bar), never per frame; a click on a row reads its slot once more, so a
// save that went away meanwhile asks nothing.
//
// LoadGame is the one road from a slot to a running game, shared with the load screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "control/MessageBoxDialog.h"
#include "control/QuarnControl.h"
#include "control/ScrollBar.h"
#include "drawing/BoardHandle.h"
#include "scenes/Scene.h"

namespace Control {
class Button;
}
namespace Drawing {
class TextureBoard;
}

namespace Scenes {

class QuickLoadPlayData;

class QuickLoadScene : public Scene,
                       public Control::QuarnControl::IControlListener,
                       public Parts::MessageBoxDialog::IMessageBoxListener {
public:
    static constexpr int RowCount = 8;
    static constexpr int MaxScroll = 92;  // the ring's 100 slots, eight in view
    static constexpr int FadeStep = 8;
    static constexpr int PanelAlpha = 128;
    static constexpr const char* LoadQuestion = "このデータを<br>ロードしますか？";
    // The notice of a load that could not be made, and its id.
    static constexpr const char* LoadFailedText = "データを<br>ロードできませんでした。";
    static constexpr const char* LoadFailedId = "MessageBoxLoadFailed";

    explicit QuickLoadScene(SceneManager* manager);
    ~QuickLoadScene() override;

    // Turns slot (0..99 a save slot, 100..199 a quick save) into the running game: restores it
    // into screen's previous scenario screen, or a new one when screen has no previous scene,
    // switches to it and deletes screen before it returns (true). The file is read and checked
    // whole first: a slot that cannot be restored leaves everything as it was (no screen is made,
    // none is switched to), says so in the in-game box and returns false; screen is then still
    // alive.
    static bool LoadGame(Scene* screen, int slot);
    // Whether the slot's header can be read.
    static bool HasSlotData(int slot);

    void Load() override;
    void Unload() override;
    int Update() override;
    void Draw() override;
    void Leave() override {}
    void Enter() override {}

    // The rows from the ring at the scroll position.
    void RefreshRows();

    using Scene::OnControlEvent;
    void OnControlEvent(Control::QuarnControl* sender, int event) override;
    // Yes to the load question loads the row's quick save. Yes to the title question also deletes
    // the scenario screen behind, which nothing would return to.
    void OnMessageBoxResult(const std::string& id, int result) override;

    int GetScroll() const { return scroll_; }
    std::uint8_t GetFadeAlpha() const { return fadeAlpha_; }
    // The screen's rows and buttons, which it keeps.
    std::vector<QuickLoadPlayData*> GetRows() const;
    std::vector<Control::Button*> GetButtons() const;
    Control::Button* FindButton(const std::string& name) const;
    Control::ScrollBar& GetScrollBar() { return scrollBar_; }
    Drawing::TextureBoard* GetPanel() const { return panel_.get(); }
    Parts::Object* GetBackdrop() const { return backdrop_.get(); }
    const std::vector<Drawing::BoardHandle>& GetFrameBoards() const { return frameBoards_; }

private:
    void ScrollTo(int scroll);
    void GoToTitle();

    // The still of the scenario screen the opener captured, drawn under the panel.
    std::unique_ptr<Parts::Object> backdrop_;
    std::uint8_t fadeAlpha_ = 0;
    int scroll_ = 0;
    Drawing::BoardHandle panel_;
    std::vector<Drawing::BoardHandle> frameBoards_;
    std::vector<std::unique_ptr<Control::Button>> buttons_;
    std::vector<std::unique_ptr<QuickLoadPlayData>> rows_;
    Control::ScrollBar scrollBar_;
};

}  // namespace Scenes
