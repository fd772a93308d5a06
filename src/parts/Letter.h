// One displayed character: its picture, a bold outlined path with an optional soft shadow, is a
// slot of the shared letter atlas (parts/LetterAtlas.h), drawn once for every letter showing the
// same character in the same face, size and shadow; the letter itself is a quad over that slot,
// placed, tinted and faded like any board. The letters of a line share the atlas page and draw
// with the same state, so the device can draw them together. Letters are made, placed and
// deleted by Parts::Text.
//
// The font is named by a key: a face name and a two-digit size, optionally followed by one
// double-byte character with no effect ("メイリオ22", "メイリオ22白", "ＭＳ ゴシック18"). The size
// is the point size of the font that measures the character and the em size in pixels of the
// drawn path. When the settings record reports "メイリオ" missing, every key draws in
// "ＭＳ ゴシック" at its size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "drawing/BoardHandle.h"
#include "parts/LetterAtlas.h"
#include "platform/geometry.h"

namespace Drawing {
class TextureBoard;
struct Matrix;
}  // namespace Drawing

namespace Parts {

class Letter {
public:
    // The face that stands in when the settings record reports the preferred face missing.
    static const std::string FALLBACK_FACE;
    // The size of a key that holds no readable size.
    static constexpr int DEFAULT_SIZE = 22;

    Letter() = default;
    Letter(const Letter&) = delete;
    Letter& operator=(const Letter&) = delete;
    // Destroys the board (through the board manager) and gives back its share of the atlas.
    virtual ~Letter();

    // Builds the board over the character's atlas slot (one byte, or two for a double-byte
    // character) in the colour 0xRRGGBB (the high byte is ignored). An empty character builds
    // nothing.
    void Create(const std::string& fontKey, const std::string& character, std::uint32_t colour);
    // Draws the board at (x, y) under the parent transform when one is given.
    void Draw(const Drawing::Matrix* parent);
    // Draws the board at (x + dx, y + dy) under the parent transform: a text's own translation
    // folded into the letter's.
    void DrawOffset(int dx, int dy, const Drawing::Matrix* parent);

    // The letter's picture as the board shows it: width x height texels B, G, R, A, rows top
    // first (scheduled pictures are drawn first); empty without a board.
    std::vector<std::uint8_t> ReadTexels() const;

    // The advance width (the board's width); 0 without a board.
    int GetWidth() const;
    // 0 without a board.
    std::uint8_t GetAlpha() const;
    void SetAlpha(std::uint8_t alpha);
    void SetColor(std::uint32_t rgb);

    // Splits a font key into its face and size. The last two bytes are read as a decimal number
    // (their leading digits); when it is not 0 it is the size and the bytes before it the face.
    // Otherwise the two bytes before the last two are tried the same way (a key ending in a
    // double-byte character). A key with no readable size is all face, at DEFAULT_SIZE.
    static void SplitFontKey(const std::string& key, std::string& face, int& size);
    // The face a key's face name draws in: FALLBACK_FACE when the settings record reports the
    // preferred face missing, else the name itself.
    static std::string ApplyFontFallback(const std::string& face);
    // The texture size for a character: the measured cell (cx, cy) grown to
    // cx + cx / 5 (+ cx / 2 more for a one-byte character) by cy + cy / 10.
    static platform::Size MeasureLetter(int size, const std::string& character, const std::string& face);
    // Draws ahead, on any thread, the picture that a letter of this face (as ApplyFontFallback
    // gives it), size, character and shadow will show, into the glyph module's cache, so that
    // making the letter later only copies it; what is drawn is the same. Reads no engine state:
    // the parse-ahead worker calls it with faces copied on the main thread. True when a picture
    // was made (false: cached already, or nothing to draw).
    static bool Prepare(const std::string& face, int size, const std::string& character, bool shadow);

    std::int32_t x = 0;
    std::int32_t y = 0;
    bool shadow = false;
    Drawing::BoardHandle board;

private:
    LetterAtlas::Handle slot_;
};

}  // namespace Parts
