// Glyphs for letters: the face behind a family name, the measured cell of a character as a
// 96 dpi screen font reports it, and the character's outline path filled, shadowed and outlined
// anti-aliased into a 32-bit bitmap. Built on fontconfig (face lookup by family name, localised
// names included, in the program's one configuration that the font module owns) and FreeType
// (outlines, the grey rasteriser).
//
// Every string argument is code page 932, as the engine's strings are; the conversion to Unicode
// happens here. Safe to call from any thread: a lock guards the FreeType state, and the pictures
// a worker prepares ahead come from FreeType state of their own (see PrepareOutlinedText), so the
// drawing thread never waits for them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::glyph {

// The face that renders a family: the installed face of that family name when there is one,
// otherwise the face fontconfig substitutes for Japanese text (so text always renders).
struct Face {
    std::string file;     // font file on disk; empty when fontconfig knows no face at all
    int index = 0;        // face index inside a collection
    std::string family;   // the face's first family name, UTF-8
    bool exact = false;   // the face carries the requested family name
    bool boldFace = false;  // the face itself is of a bold weight (otherwise bold is synthesised)
};
Face ResolveFace(const std::string& family, bool bold = false);

// Width and height of a text's cell as a screen font reports them: a regular-weight font whose
// em height is `pointSize` points on a 96 dpi device (22 points -> 29 pixels), cx the sum of the
// advance widths, cy the line cell (ascent + descent). Zero for empty or unconvertible text.
struct Extent {
    int cx = 0;
    int cy = 0;
};
Extent MeasureText(const std::string& family, int pointSize, std::string_view text);

// The same for a font whose em height is given in pixels.
Extent MeasureTextPixels(const std::string& family, int emPixels, std::string_view text);

// The pixel em height of a `pointSize` point font on a 96 dpi device, rounded to nearest.
int PointsToPixels(int pointSize);

// A 32-bit bitmap: bytes blue, green, red, alpha per pixel, not premultiplied; rows `pitch`
// bytes apart, top row first.
struct Bitmap {
    std::uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

// Draws `text` as a bold outline path of em size `emSize` pixels laid out from the top-left
// point (x, y), composited over what the bitmap holds, bottom to top:
//   - with `shadow`, the path moved by emSize / 10 pixels right and down, filled grey 200 at
//     alpha 64;
//   - the path filled opaque white;
//   - the path outlined by a thin pen of grey 128 at alpha 192.
// Faces without a bold style are emboldened. Everything outside the bitmap is clipped.
void RenderOutlinedText(const Bitmap& target, int x, int y, const std::string& family, int emSize,
                        std::string_view text, bool shadow);

// The pictures of outlined texts are cached (the most recent 1024, whatever thread made them):
// a picture is rasterised once and copied whenever it is drawn again. A worker fills the cache
// ahead of the drawing: PrepareOutlinedText makes the picture that RenderOutlinedText with the
// same arguments would draw onto a fully transparent `width` x `height` bitmap, with FreeType
// state apart from the drawing thread's, so what is drawn later is the same, byte for byte, as
// without it. True when it made one; false when the cache held it already or there is nothing to
// draw.
bool PrepareOutlinedText(int width, int height, int x, int y, const std::string& family, int emSize,
                         std::string_view text, bool shadow);

// While one lives, its thread's glyph calls (measuring included) use the FreeType state of the
// preparing threads: a worker that measures what it prepares never holds up the drawing thread.
class PreparingScope {
public:
    PreparingScope();
    ~PreparingScope();
    PreparingScope(const PreparingScope&) = delete;
    PreparingScope& operator=(const PreparingScope&) = delete;
};

// Counts of the picture cache since it was last cleared (tests and benchmarks): pictures drawn
// from the cache, pictures drawn that had to be rasterised, pictures prepared ahead.
struct CacheStatistics {
    std::int64_t hits = 0;
    std::int64_t misses = 0;
    std::int64_t prepared = 0;
};
CacheStatistics GetCacheStatistics();
// Empties the picture cache and its counts (tests and benchmarks: the next pictures are cold).
void ClearCache();

// Draws `text` plainly filled in an opaque colour (0xRRGGBB), anti-aliased, over what the bitmap
// holds, its cell's top-left at (x, y), with a regular-weight face of `pixelHeight` em pixels.
// Used for the input method's composition picture.
void DrawPlainText(const Bitmap& target, int x, int y, const std::string& family, int pixelHeight,
                   std::string_view text, std::uint32_t rgb);

}  // namespace platform::glyph
