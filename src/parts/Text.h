// A run of text laid out as one Parts::Letter per character, left to right from a pen position,
// "<br>" starting a new line. Filled at once (every letter visible) or letter by letter (each new
// letter invisible), then revealed one letter at a time at the pace of the text-speed setting,
// each revealed letter fading in. Not a screen object: its owner draws it and runs FadeStep and
// RevealStep (in that order) from its own update.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace Drawing {
struct Matrix;
}  // namespace Drawing

namespace Parts {

class Letter;

class Text {
public:
    static constexpr const char* LINE_BREAK = "<br>";

    // Fields at their defaults; lastRevealTime is now.
    Text();
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    virtual ~Text();

    // One character (or "<br>") added for letter-by-letter display: the new letter has alpha 0
    // and a shadow.
    void AppendLetter(const std::string& character, const std::string& fontKey, std::uint32_t colour);
    // The whole text laid out after the letters already there, every letter at alpha 255; the
    // text string becomes the given text.
    void SetText(const std::string& text, const std::string& fontKey, std::uint32_t colour, bool shadow);
    // Every letter deleted; revealed, lastRevealTime and the pen at 0; the string emptied.
    void Clear();
    // Back to the layout defaults without deleting letters: nothing revealed, the reveal clock
    // now, the pen at 0, the default fade step, spacing and line height, placed at (x, y).
    void ResetLayout(int atX = 0, int atY = 0);
    // The last letter taken away, the pen moved back and the string's last character removed.
    void RemoveLastLetter();
    // Reveals one more letter when the text-speed interval has passed (all at the fastest).
    void RevealStep();
    // Raises the alpha of every revealed letter by fadeStep, up to 255.
    void FadeStep();
    void Draw(const Drawing::Matrix* parent);
    void SetAlpha(std::uint8_t alpha);
    // Alpha of the first letter; 0 when there is none or it has no board.
    std::uint8_t GetAlpha() const;
    void SetColor(std::uint32_t rgb);

    // The reveal interval of a text-speed setting in ms; 0 for "everything at once".
    static std::uint32_t RevealInterval(int messageSpeed);

    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t revealed = 0;
    platform::clock::Millis lastRevealTime = 0;
    std::int32_t penX = 0;
    std::int32_t penY = 0;
    std::string text;
    std::uint8_t fadeStep = 24;
    std::int32_t spacing = -8;
    std::int32_t lineHeight = 30;
    // The letters in order, to read and restyle: a view of the ones the text owns.
    std::vector<Letter*> letters;

private:
    Letter* Place(const std::string& character, const std::string& fontKey, std::uint32_t colour, bool shadow,
                  std::uint8_t alpha);

    // Owns what letters shows, entry for entry.
    std::vector<std::unique_ptr<Letter>> owned_;
};

}  // namespace Parts
