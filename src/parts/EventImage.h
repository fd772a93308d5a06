// A full-screen event picture on layer 14 or 15 that fades in or out by 16 a frame; showing one
// marks it as seen for the event-graphic gallery. The event command builds it.
#pragma once

#include <cstdint>
#include <string>

#include "drawing/BoardHandle.h"
#include "parts/Object.h"

namespace Drawing {
class TextureBoard;
}  // namespace Drawing

namespace Parts {

class EventImage : public Object {
public:
    enum State { Shown = 0, FadingIn = 1, FadingOut = 2 };

    ~EventImage() override;

    void Unload() override;
    void Update() override;
    void Draw() override;

    std::uint8_t GetAlpha() const;
    void SetAlpha(std::uint8_t alpha);
    // Shown, FadingIn or FadingOut.
    std::int32_t GetState() const { return state; }
    void SetState(std::int32_t next) { state = next; }
    // The picture's board, which the image deletes; null until one is given.
    Drawing::TextureBoard* GetBoard() const { return board.get(); }
    void SetBoard(Drawing::TextureBoard* picture) { board.reset(picture); }

    // Sets the gallery flag of the picture's row of the event-graphic table to 1 (registered flags
    // only); a picture not in the table sets nothing.
    static void MarkSeen(const std::string& fileName);
    // The gallery flag of a picture; empty when it has none.
    static std::string SeenVariableOf(const std::string& fileName);

private:
    std::int32_t state = Shown;
    Drawing::BoardHandle board;
};

}  // namespace Parts
