// Test control of the save manager's progress, for the test programs and benchmarks only: no
// engine code includes this header. A test that needs the game to stand at a given save (a last
// saved slot, a place in the quick ring, a number of scene-back states) puts it there with this
// hook, instead of saving that many times.
#pragma once

#include <cstdint>

#include "scenes/savedata/SaveManager.h"

namespace IO {

struct SaveProgressTestAccess {
    static void Set(const SaveProgress& progress) { SaveManager::progress = progress; }
};

namespace test {

// The progress as the test needs it to stand.
inline void SetSaveProgress(const SaveProgress& progress) { SaveProgressTestAccess::Set(progress); }
inline void SetSaveProgress(std::int32_t lastSavedSlot, std::int32_t nextQuickSlot, std::int32_t backSceneCounter) {
    SetSaveProgress(SaveProgress(lastSavedSlot, nextQuickSlot, backSceneCounter));
}
// A fresh session's progress: nothing saved, the ring at its start, no scene-back state.
inline void ResetSaveProgress() { SetSaveProgress(SaveProgress()); }
// One of the three, the others as they stand.
inline void SetLastSavedSlot(std::int32_t slot) {
    const SaveProgress& now = SaveManager::Progress();
    SetSaveProgress(slot, now.NextQuickSlot(), now.BackSceneCounter());
}
inline void SetNextQuickSlot(std::int32_t slot) {
    const SaveProgress& now = SaveManager::Progress();
    SetSaveProgress(now.LastSavedSlot(), slot, now.BackSceneCounter());
}
inline void SetBackSceneCounter(std::int32_t counter) {
    const SaveProgress& now = SaveManager::Progress();
    SetSaveProgress(now.LastSavedSlot(), now.NextQuickSlot(), counter);
}

}  // namespace test

}  // namespace IO
