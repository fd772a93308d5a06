// Base of the in-game dialogs: an answer and a back board. Dialogs are shown as the engine's modal
// overlay object: while one is set, the engine scene manager updates only it (the scene stands
// still) and draws it over the scene. The engine scene manager hands the dialogs the slot it
// reads the overlay from.
#pragma once

#include <cstdint>
#include <memory>

#include "drawing/BoardHandle.h"
#include "parts/Object.h"

namespace Parts {

class Dialog : public Object {
public:
    Dialog() = default;
    ~Dialog() override;

    void Load() override {}
    void Unload() override {}
    void Update() override {}
    // The back board, when there is one.
    void Draw() override;

    // The slot of the modal overlay object, handed by the engine scene manager while it exists;
    // null takes it back. Without a slot there is no overlay and setting one does nothing.
    static void SetOverlaySlot(Object** slot);
    static bool HasOverlaySlot();
    // The modal overlay object; null when none is open.
    static Object* GetModalOverlay();
    static void SetModalOverlay(Object* overlay);
    // Clears it when it is the given object.
    static void ClearModalOverlay(Object* overlay);
    // Deletes an overlay that has closed while its own update is still running, once that is
    // safe: after the update pass of the object manager current now (or with that manager).
    // Without a current manager it waits here and goes when the next closed overlay comes, at
    // DeleteRetired, or at the program's end.
    static void Retire(std::unique_ptr<Object> closed);
    static void DeleteRetired();

    // The answer (1 yes, 0 no) and the back board, read-only.
    std::int32_t GetResult() const { return result; }
    Drawing::TextureBoard* GetBackBoard() const { return backBoard.get(); }

protected:
    // Each dialog sets its own answer and back board.
    std::int32_t result = 0;  // 1 yes, 0 no
    Drawing::BoardHandle backBoard;
};

}  // namespace Parts
