#include "scenes/saveload/LoadScene.h"

#include <string>

#include "scenes/saveload/QuickLoadScene.h"

namespace Scenes {

void LoadScene::OnSlotClicked(int slot) {
    // The box plays its own sound.
    Parts::MessageBoxDialog::ShowMessageBox(LoadQuestion, std::string(1, static_cast<char>('0' + slot % SlotsPerPage)),
                                            this);
}

void LoadScene::OnSlotAnswer(int slot) {
    // True: this screen is gone.
    if (QuickLoadScene::LoadGame(this, slot)) return;
    // The answer comes from the box, not from a slot's update, so the page can be built now.
    RebuildSlots(CurrentPage());
}

}  // namespace Scenes
