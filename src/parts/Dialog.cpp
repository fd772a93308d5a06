#include "parts/Dialog.h"

#include "parts/BoardOps.h"

namespace Parts {

namespace {
Object** g_overlaySlot = nullptr;
}  // namespace

Dialog::~Dialog() { BoardOps::Destroy(backBoard); }

void Dialog::Draw() {
    if (backBoard) BoardOps::DrawPlain(backBoard);
}

void Dialog::SetOverlaySlot(Object** slot) { g_overlaySlot = slot; }

bool Dialog::HasOverlaySlot() { return g_overlaySlot != nullptr; }

Object* Dialog::GetModalOverlay() { return g_overlaySlot ? *g_overlaySlot : nullptr; }

void Dialog::SetModalOverlay(Object* overlay) {
    if (g_overlaySlot) *g_overlaySlot = overlay;
}

void Dialog::ClearModalOverlay(Object* overlay) {
    if (g_overlaySlot && overlay && *g_overlaySlot == overlay) *g_overlaySlot = nullptr;
}

}  // namespace Parts
