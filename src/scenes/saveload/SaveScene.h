// The save screen: writes the running game into one of the 100 slots, ten to a page. Opened in
// front of the scenario screen (its previous scene), whose state a save stores. An empty slot is
// written at once, a used one after "上書きしますか？"; the page is built again at the start of
// the next update, so the slot that reported the click is never deleted while it runs. A save
// that cannot be written is said in the in-game box and moves no mark.
#pragma once

#include "scenes/saveload/SlotPages.h"

namespace Scenes {

class SaveScene : public SlotPagesScene {
public:
    static constexpr const char* Background = "SaveLoad\\save_load_bg_A1.png";
    static constexpr int LabelCellX = 192;
    static constexpr const char* OverwriteQuestion = "上書きしますか？";
    static constexpr const char* SaveFailedText = "セーブできませんでした";
    static constexpr const char* SaveFailedId = "SaveFailed";

    explicit SaveScene(SceneManager* manager) : SlotPagesScene(manager, Background, LabelCellX, true) {}

    // The page rebuild a save asked for, then the common update.
    int Update() override;

    // Writes the game into the slot and asks for the page to be built again.
    void SaveToSlot(int slot);

private:
    int rebuild = 0;

protected:
    void OnSlotClicked(int slot) override;
    void OnSlotAnswer(int slot) override { SaveToSlot(slot); }
};

}  // namespace Scenes
