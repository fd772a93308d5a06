// The glossary popup of the scenario screen: a 552 x 336 panel with a word's title and body,
// opened by a click on a glossary word in the text box and closed by the next click (either
// button), wheel movement or Enter, which it consumes.
#pragma once

#include <string>
#include <vector>

#include "drawing/BoardHandle.h"
#include "parts/Object.h"
#include "parts/Text.h"

namespace Drawing {
class TextureBoard;
}  // namespace Drawing

namespace Parts {

class TipsBox : public Object {
public:
    enum State { Closed = 0, Opened = 1, Open = 2, Closing = 3 };

    static const char* const SHEET;  // under the texture folder
    static const char* const FONT;
    static const char* const CLOSE_SOUND;

    TipsBox() = default;
    // The boards are released by Unload, which the owner calls first.
    ~TipsBox() override;

    // Closed; builds the panel and places the texts.
    void Load() override;
    // Clears both texts and destroys the panel.
    void Unload() override;
    void Update() override;
    void Draw() override;

    // Ignored unless closed; otherwise shows the title and body and opens.
    void Show(const std::string& titleText, const std::string& bodyText);

    std::int32_t GetState() const { return state; }
    // Puts the popup straight into a state, for a test that repeats an opening.
    void SetStateForTest(std::int32_t value) { state = value; }
    const std::vector<Drawing::BoardHandle>& GetBoards() const { return boards; }
    const Text& GetTitle() const { return title; }
    const Text& GetBody() const { return body; }

private:
    std::int32_t state = Closed;
    std::vector<Drawing::BoardHandle> boards;
    Text title;
    Text body;
};

}  // namespace Parts
