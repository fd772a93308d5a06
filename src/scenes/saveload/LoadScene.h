// The load screen: continues a game saved in one of the 100 slots, ten to a page. Opened from the
// title (no previous scene) or in front of the scenario screen. Only slots with a readable save
// can be clicked; "このデータを<br>ロードしますか？" asks first, and a yes hands the slot to
// QuickLoadScene::LoadGame. When the slot cannot be restored the screen stays and shows the page
// as the files now are.
#pragma once

#include "scenes/saveload/SlotPages.h"

namespace Scenes {

class LoadScene : public SlotPagesScene {
public:
    static constexpr const char* Background = "SaveLoad\\save_load_bg_A2.png";
    static constexpr int LabelCellX = 0;
    static constexpr const char* LoadQuestion = "このデータを<br>ロードしますか？";

    explicit LoadScene(SceneManager* manager) : SlotPagesScene(manager, Background, LabelCellX, false) {}

protected:
    void OnSlotClicked(int slot) override;
    void OnSlotAnswer(int slot) override;
};

}  // namespace Scenes
