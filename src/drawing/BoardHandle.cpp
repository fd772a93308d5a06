/*
 * Swaps the board a handle holds and gives the old one back to the manager.
 */
#include "drawing/BoardHandle.h"

#include "drawing/TextureBoardManager.h"

namespace Drawing {

void BoardHandle::reset(TextureBoard* board) noexcept {
    TextureBoard* held = board_;
    board_ = board;
    // Resetting to the board already held must not destroy it.
    if (held == nullptr || held == board) return;
    if (TextureBoardManager* manager = TextureBoardManager::GetInstance()) manager->DestroyBoard(held);
}

}  // namespace Drawing
