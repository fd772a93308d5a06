/*
 * Turns a click on a slot into a write. An empty slot is written at once and a readable one after
 * a yes; both paths end in SaveToSlot, which raises a flag that the next Update spends before the
 * slots are updated.
 */
#include "scenes/saveload/SaveScene.h"

#include <string>

#include "constants/SystemSounds.h"
#include "control/SystemSound.h"
#include "scenes/savedata/SaveManager.h"

namespace Scenes {

int SaveScene::Update() {
    if (rebuild) {
        RebuildSlots(CurrentPage());
        rebuild = 0;
    }
    return SlotPagesScene::Update();
}

void SaveScene::OnSlotClicked(int slot) {
    Control::SystemSound::Restart(Constants::SE_003);
    IO::SaveManager::Data header;
    // Whatever can be read is a save the player may want to keep.
    if (IO::SaveManager::ReadSlotHeader(slot, header)) {
        // The digit is the box's id: slot 37 asks with "7".
        Parts::MessageBoxDialog::ShowMessageBox(OverwriteQuestion,
                                                std::string(1, static_cast<char>('0' + slot % SlotsPerPage)), this);
        return;
    }
    SaveToSlot(slot);
}

void SaveScene::SaveToSlot(int slot) {
    Control::SystemSound::Restart(Constants::SE_017);
    if (!IO::SaveManager::SaveToSlot(slot, this))
        Parts::MessageBoxDialog::ShowMessageBox(SaveFailedText, SaveFailedId, this);
    rebuild = 1;
}

}  // namespace Scenes
