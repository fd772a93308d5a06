// The place-name banner at the top left of the scenario screen: a strip with one spinning tile
// per character of the name rolling in from the left, the name fading in over the tiles once they
// have landed, ten seconds of display, then a fade-out after which the banner deletes itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drawing/BoardHandle.h"
#include "parts/Object.h"
#include "platform/clock.h"

namespace Drawing {
class TextureBoard;
}  // namespace Drawing

namespace Parts {

class Text;

class Place : public Object {
public:
    enum State { Idle = 0, Showing = 1, FadingOut = 2 };

    static const char* const SHEET;  // under the texture folder
    static const char* const FONT;
    static constexpr platform::clock::Millis DISPLAY_MS = 10000;
    // Degrees to radians, as a single-precision constant.
    static constexpr float DEGREE = 0.017453292f;

    struct Tile {
        virtual ~Tile() = default;
        Drawing::BoardHandle board;
        std::int32_t targetX = 0;
        std::int32_t angle = 0;  // degrees
    };

    Place() = default;
    // Unload.
    ~Place() override;

    void Load() override {}
    // Destroys every board, deletes the tiles and the text; alpha and startTime back to 0.
    void Unload() override;
    void Update() override;
    void Draw() override;

    // Builds the banner for the name and starts it; an empty name does nothing.
    void Show(const std::string& placeName);

    // What the banner is doing and its alpha.
    std::int32_t GetState() const { return state; }
    std::uint8_t GetAlpha() const { return alpha; }
    // The strip boards, the tiles rolling in and the name's text; null before Show.
    const std::vector<Drawing::BoardHandle>& GetBoards() const { return boards; }
    const std::vector<std::unique_ptr<Tile>>& GetTiles() const { return tiles; }
    const Text* GetText() const { return text.get(); }

private:
    std::int32_t state = Idle;
    std::uint8_t alpha = 0;
    platform::clock::Millis startTime = 0;
    std::vector<Drawing::BoardHandle> boards;
    std::vector<std::unique_ptr<Tile>> tiles;
    std::unique_ptr<Text> text;

    void UpdateShowing();
    void UpdateFading();
};

}  // namespace Parts
