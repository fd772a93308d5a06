// The modal overlay slot for dialog tests without the engine scene manager, which hands the
// dialogs its own while it exists. It owns the open overlay and deletes one still open with it.
// Declare it before the object manager that deletes the closed boxes, so that it outlives them.
#pragma once

#include <memory>

#include "parts/Dialog.h"

namespace testsupport {

struct ScopedOverlaySlot {
    ScopedOverlaySlot() { Parts::Dialog::SetOverlaySlot(&overlay); }
    ~ScopedOverlaySlot() { Parts::Dialog::SetOverlaySlot(nullptr); }
    ScopedOverlaySlot(const ScopedOverlaySlot&) = delete;
    ScopedOverlaySlot& operator=(const ScopedOverlaySlot&) = delete;

    std::unique_ptr<Parts::Object> overlay;
};

}  // namespace testsupport
