#include "parts/Dialog.h"

#include "parts/BoardOps.h"

namespace Parts {

namespace {

// Until the engine scene manager holds the overlay pointer, it lives here.
Object* g_overlay = nullptr;

}  // namespace

Dialog::~Dialog() { BoardOps::Destroy(backBoard); }

void Dialog::Draw() {
    if (backBoard) BoardOps::DrawPlain(backBoard);
}

Object* Dialog::GetModalOverlay() { return g_overlay; }

void Dialog::SetModalOverlay(Object* overlay) { g_overlay = overlay; }

void Dialog::ClearModalOverlay(Object* overlay) {
    if (g_overlay == overlay) g_overlay = nullptr;
}

}  // namespace Parts
