/*
 * Lays a string out as individually drawn letters and uncovers them over time. Place builds a
 * letter at the pen and moves the pen on; AppendLetter hands it one invisible letter per call,
 * SetText opaque ones for a whole string. RevealStep raises the revealed count by the clock, and
 * FadeStep brightens the letters under that count. letters and owned_ must grow and shrink
 * together, because one points into the other.
 */
#include "parts/Text.h"

#include <algorithm>

#include "parts/Letter.h"
#include "platform/mbcs.h"
#include "variable/Preference.h"

namespace Parts {

Text::Text() : lastRevealTime(platform::clock::Now()) {}

Text::~Text() { Clear(); }

// Letters already placed keep their position and alpha, and text stays; only letters added later
// follow the new pen.
void Text::ResetLayout(int atX, int atY) {
    revealed = 0;
    lastRevealTime = platform::clock::Now();
    penX = 0;
    penY = 0;
    fadeStep = 24;
    spacing = -8;
    lineHeight = 30;
    x = atX;
    y = atY;
}

Letter* Text::Place(const std::string& character, const std::string& fontKey, std::uint32_t colour, bool shadow,
                    std::uint8_t alpha) {
    Letter* letter = owned_.emplace_back(std::make_unique<Letter>()).get();
    letter->shadow = shadow;
    letter->Create(fontKey, character, colour);
    letter->x = penX;
    letter->y = penY;
    letter->SetAlpha(alpha);
    letters.push_back(letter);
    // With the default spacing a letter 32 wide moves the pen by 24, so neighbours overlap their
    // boxes.
    penX += letter->GetWidth() + spacing;
    return letter;
}

void Text::AppendLetter(const std::string& character, const std::string& fontKey, std::uint32_t colour) {
    // A break moves only the pen; it enters neither letters nor text.
    if (character == LINE_BREAK) {
        penX = 0;
        penY += lineHeight;
        return;
    }
    Place(character, fontKey, colour, true, 0);
    text += character;
}

void Text::SetText(const std::string& value, const std::string& fontKey, std::uint32_t colour, bool shadow) {
    text = value;
    const std::string_view breakTag(LINE_BREAK);
    // The tag is tested only where a character starts. "A<br>B" places A, skips bytes 1 to 4 and
    // places B at the start of the next line.
    for (std::size_t pos = 0; pos < value.size();) {
        if (value.compare(pos, breakTag.size(), breakTag) == 0) {
            penX = 0;
            penY += lineHeight;
            pos += breakTag.size();
            continue;
        }
        // A lone lead byte at the very end is a character of its own.
        std::size_t n = platform::mbcs::CharLength(value, pos);
        Place(value.substr(pos, n), fontKey, colour, shadow, 255);
        pos += n;
    }
}

void Text::Clear() {
    letters.clear();
    owned_.clear();
    revealed = 0;
    lastRevealTime = 0;
    penX = 0;
    penY = 0;
    text.clear();
}

void Text::RemoveLastLetter() {
    if (letters.empty()) return;
    // The width has to be read before the pops, which destroy the letter.
    penX -= spacing + letters.back()->GetWidth();
    letters.pop_back();
    owned_.pop_back();
    // The string's last character, delimited from its start with the lead-byte rule.
    std::size_t lastStart = 0;
    // Tells an empty string from one whose only character starts at 0.
    bool any = false;
    platform::mbcs::ForEachChar(text, [&](std::size_t pos, std::size_t) {
        lastStart = pos;
        any = true;
    });
    if (any) text.erase(lastStart);
}

std::uint32_t Text::RevealInterval(int messageSpeed) {
    switch (messageSpeed) {
        case 1: return 20;
        case 2: return 100;
        case 3: return 200;
        default: return 0;
    }
}

void Text::RevealStep() {
    auto* preference = Variable::Preference::GetInstance();
    const int speed = preference ? preference->MessageSpeed : 2;
    const std::uint32_t interval = RevealInterval(speed);
    const auto count = static_cast<std::int32_t>(letters.size());
    if (interval == 0) {
        revealed = count;
        lastRevealTime = 0;
        return;
    }
    platform::clock::Millis now = platform::clock::Now();
    // One letter at most per call, timed from now: at interval 100, calls 250 ms apart reveal one
    // letter each and do not catch up.
    if (static_cast<std::uint32_t>(now - lastRevealTime) >= interval && revealed < count) {
        ++revealed;
        lastRevealTime = now;
    }
}

void Text::FadeStep() {
    // revealed can exceed the letter count, since RemoveLastLetter does not lower it.
    const std::size_t shown = std::min<std::size_t>(std::max(revealed, 0), letters.size());
    for (std::size_t i = 0; i < shown; ++i) {
        Letter* letter = letters[i];
        if (!letter->board) continue;
        int alpha = letter->GetAlpha();
        if (alpha == 255) continue;
        // Added as int before narrowing: 240 + 24 is capped at 255, where a byte would wrap to 8.
        letter->SetAlpha(static_cast<std::uint8_t>(std::min(255, alpha + fadeStep)));
    }
}

void Text::Draw(const Drawing::Matrix* parent) {
    // The text's translation applies before the parent's, so it folds into each letter's own.
    for (Letter* letter : letters) letter->DrawOffset(x, y, parent);
}

void Text::SetAlpha(std::uint8_t alpha) {
    for (Letter* letter : letters) letter->SetAlpha(alpha);
}

std::uint8_t Text::GetAlpha() const {
    if (letters.empty()) return 0;
    return letters.front()->GetAlpha();
}

void Text::SetColor(std::uint32_t rgb) {
    for (Letter* letter : letters) letter->SetColor(rgb);
}

}  // namespace Parts
