/*
 * Keeps the open modal overlay in a slot owned elsewhere and puts off the deletion of closed ones,
 * which may still be inside their own update. Closed overlays go to the current object manager or,
 * without one, to a single waiting place here.
 */
#include "parts/Dialog.h"

#include <utility>

#include "parts/BoardOps.h"
#include "parts/ObjectManager.h"

namespace Parts {

namespace {
std::unique_ptr<Object>* g_overlaySlot = nullptr;

std::unique_ptr<Object>& Retired() {
    static std::unique_ptr<Object> retired;
    return retired;
}
}  // namespace

Dialog::~Dialog() = default;

void Dialog::Draw() {
    if (backBoard) BoardOps::DrawPlain(backBoard.get());
}

void Dialog::SetOverlaySlot(std::unique_ptr<Object>* slot) { g_overlaySlot = slot; }

bool Dialog::HasOverlaySlot() { return g_overlaySlot != nullptr; }

Object* Dialog::GetModalOverlay() { return g_overlaySlot ? g_overlaySlot->get() : nullptr; }

void Dialog::SetModalOverlay(std::unique_ptr<Object> overlay) {
    if (g_overlaySlot == nullptr) return;
    Retire(std::exchange(*g_overlaySlot, std::move(overlay)));
}

std::unique_ptr<Object> Dialog::ClearModalOverlay(const Object* overlay) {
    // The comparison keeps a dialog that was already replaced from taking its successor out of the
    // slot.
    if (g_overlaySlot == nullptr || overlay == nullptr || g_overlaySlot->get() != overlay) return nullptr;
    return std::move(*g_overlaySlot);
}

void Dialog::Retire(std::unique_ptr<Object> closed) {
    if (closed == nullptr) return;
    if (ObjectManager* manager = ObjectManager::GetCurrent()) {
        manager->DeleteAfterUpdate(std::move(closed));
        return;
    }
    // The one waiting before goes first; this one is still inside its update.
    std::unique_ptr<Object> previous = std::exchange(Retired(), std::move(closed));
}

void Dialog::DeleteRetired() { Retired().reset(); }

}  // namespace Parts
