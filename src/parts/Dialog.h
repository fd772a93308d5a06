// Base of the in-game dialogs: an answer and a back board. Dialogs are shown as the engine's modal
// overlay object: while one is set, the engine scene manager updates only it (the scene stands
// still) and draws it over the scene. The engine scene manager hands the dialogs the slot it
// reads the overlay from.
#pragma once

#include <cstdint>

#include "parts/Object.h"

namespace Drawing {
class TextureBoard;
}  // namespace Drawing

namespace Parts {

class Dialog : public Object {
public:
    Dialog() = default;
    // Destroys the back board.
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

    // The answer (1 yes, 0 no) and the back board, read-only.
    std::int32_t GetResult() const { return result; }
    Drawing::TextureBoard* GetBackBoard() const { return backBoard; }

protected:
    // Each dialog sets its own answer and back board.
    std::int32_t result = 0;  // 1 yes, 0 no
    Drawing::TextureBoard* backBoard = nullptr;
};

}  // namespace Parts
