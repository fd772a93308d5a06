// The modal overlay slot for dialog tests without the engine scene manager, which hands the
// dialogs its own while it exists. Declare it before the object manager that deletes the boxes,
// so that it outlives them.
#pragma once

#include "parts/Dialog.h"

namespace testsupport {

struct ScopedOverlaySlot {
    ScopedOverlaySlot() { Parts::Dialog::SetOverlaySlot(&overlay); }
    ~ScopedOverlaySlot() { Parts::Dialog::SetOverlaySlot(nullptr); }
    ScopedOverlaySlot(const ScopedOverlaySlot&) = delete;
    ScopedOverlaySlot& operator=(const ScopedOverlaySlot&) = delete;

    Parts::Object* overlay = nullptr;
};

}  // namespace testsupport
