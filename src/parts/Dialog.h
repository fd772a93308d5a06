// Base of the in-game dialogs: an answer and a back board. Dialogs are shown as the engine's modal
// overlay object: while one is set, the engine scene manager updates only it (the scene stands
// still) and draws it over the scene. The engine scene manager hands the dialogs the slot it
// reads the overlay from; the slot owns the open overlay. An overlay that closes is taken out of
// the slot and retired, since it closes inside its own update and may not be deleted before that
// returns.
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
    // null takes it back. Without a slot there is no overlay and setting one deletes the object.
    static void SetOverlaySlot(std::unique_ptr<Object>* slot);
    static bool HasOverlaySlot();
    // The modal overlay object; null when none is open.
    static Object* GetModalOverlay();
    // Opens the overlay: the slot owns it from here on. One still set is retired (Retire), since
    // it may be the answered box whose listener opens this one from inside the old box's update.
    static void SetModalOverlay(std::unique_ptr<Object> overlay);
    // Takes the overlay out of the slot when it is the given object and hands it back; null (the
    // slot untouched) otherwise.
    [[nodiscard]] static std::unique_ptr<Object> ClearModalOverlay(const Object* overlay);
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
