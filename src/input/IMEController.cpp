/*
 * Draws the input method's text into a memory picture and turns that picture into texels with
 * transparency. Open allocates the picture, and until then DrawComposition and CopyToTexture
 * return at once. DrawComposition repaints the whole picture from the input method's current
 * strings and leaves the same text in compositionText; CopyToTexture then carries the last drawn
 * picture to a board, so it must follow a redraw to show new text.
 */
#include "input/IMEController.h"

#include <algorithm>

#include "parts/Boards.h"
#include "platform/glyph.h"
#include "platform/ime.h"
#include "platform/mbcs.h"

namespace Utility {

const char* const IMEController::FACE = "ＭＳ ゴシック";

namespace {

// At most `limit` bytes, never ending inside a double-byte character.
std::string Truncate(const std::string& s, std::size_t limit) {
    if (s.size() <= limit) return s;
    std::size_t end = 0;
    // The test against end keeps the result an unbroken prefix: once one character does not fit,
    // no later one is taken. With a limit of 259, 130 double-byte characters (260 bytes) are cut
    // to 258.
    platform::mbcs::ForEachChar(s, [&](std::size_t pos, std::size_t n) {
        if (pos + n <= limit && pos == end) end = pos + n;
    });
    return s.substr(0, end);
}

}  // namespace

IMEController::~IMEController() {
    if (open) Close();
}

void IMEController::Open() {
    platform::ime::Open();
    bitmap.assign(std::size_t(WIDTH) * HEIGHT * 4, 0);
    FillWhite();
    open = true;
}

void IMEController::Close() {
    bitmap.clear();
    bitmap.shrink_to_fit();
    open = false;
}

void IMEController::FillWhite() { std::fill(bitmap.begin(), bitmap.end(), std::uint8_t{255}); }

void IMEController::DrawComposition() {
    if (!open) return;
    FillWhite();
    platform::glyph::Bitmap picture{bitmap.data(), WIDTH, HEIGHT, WIDTH * 4};
    const std::string composition = Truncate(platform::ime::CompositionString(), MAX_BYTES);
    if (composition.empty()) {
        const std::string result = Truncate(platform::ime::ResultString(), MAX_BYTES);
        platform::glyph::DrawPlainText(picture, 0, 0, FACE, FONT_PIXELS, result, 0x000000);
        // What the owner takes at the end of the composition is what was committed: nothing
        // when the composition was cancelled or erased.
        compositionText = result;
        return;
    }

    std::vector<std::uint8_t> attributes = platform::ime::CompositionAttributes();
    // One attribute per byte of the possibly truncated string, so an index into either is valid
    // for both. Padding counts as plain input and never starts a target clause.
    attributes.resize(composition.size(), platform::ime::kAttrInput);
    // A start equal to the size means no target clause; end then has the same value and no line is
    // drawn. Attributes input, input, target, target, input, input give start 2 and end 4.
    std::size_t start = composition.size();
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        if (attributes[i] == platform::ime::kAttrTargetConverted ||
            attributes[i] == platform::ime::kAttrTargetNotConverted) {
            start = i;
            break;
        }
    }
    std::size_t end = composition.size();
    if (start < composition.size()) {
        for (std::size_t i = start + 1; i < attributes.size(); ++i) {
            if (attributes[i] != attributes[start]) {
                end = i;
                break;
            }
        }
    }

    platform::glyph::DrawPlainText(picture, 0, 0, FACE, FONT_PIXELS, composition, 0x000000);
    if (start < end) {
        const int h = platform::glyph::MeasureTextPixels(FACE, FONT_PIXELS, composition).cy;
        const int x0 = platform::glyph::MeasureTextPixels(FACE, FONT_PIXELS, composition.substr(0, start)).cx;
        const int w = platform::glyph::MeasureTextPixels(FACE, FONT_PIXELS, composition.substr(start, end - start)).cx;
        // A one-pixel red line from (x0, h) up to, not including, (x0 + w, h).
        if (h >= 0 && h < HEIGHT) {
            // Clipped to the picture's width, since long text can measure wider than 256 pixels
            // and would otherwise write into the next row.
            for (int px = std::max(x0, 0); px < std::min(x0 + w, WIDTH); ++px) {
                std::uint8_t* p = &bitmap[(std::size_t(h) * WIDTH + px) * 4];
                p[0] = 0;
                p[1] = 0;
                p[2] = 255;
                p[3] = 255;
            }
        }
    }
    compositionText = composition;
}

void IMEController::CopyToTexture(Drawing::TextureBoard* image) {
    if (!open || !image) return;
    Control::Boards::WriteTexels(image, [&](std::uint8_t* bits, int width, int height, int pitch) {
        const int rows = std::min(height, HEIGHT), columns = std::min(width, WIDTH);
        for (int row = 0; row < rows; ++row) {
            const std::uint8_t* src = &bitmap[std::size_t(row) * WIDTH * 4];
            std::uint8_t* dst = bits + std::size_t(row) * pitch;
            for (int px = 0; px < columns; ++px, src += 4, dst += 4) {
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
                // Alpha comes from the colour alone; the picture's own alpha byte is not read. The
                // red underline has blue and green 0, so it stays opaque.
                dst[3] = (src[0] == 255 && src[1] == 255 && src[2] == 255) ? 0 : 255;
            }
        }
    });
}

void IMEController::PlaceCandidateWindow(int x, int y) const {
    const platform::glyph::Extent extent =
        platform::glyph::MeasureTextPixels(FACE, FONT_PIXELS, platform::ime::CompositionString());
    // The minimums keep the rectangle from being empty when there is no composition: at least 1
    // wide and 16 high.
    platform::ime::SetCandidateRect(x, y, std::max(extent.cx, 1), std::max(extent.cy, FONT_PIXELS));
}

}  // namespace Utility
