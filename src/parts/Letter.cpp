/*
 * Turns a font key and one character into a tinted quad over a slot of the shared LetterAtlas.
 * Create splits the key, settles the face, measures the cell, takes a share of the slot and lays a
 * board of that cell over it. The picture itself is drawn later, when DrawOffset or ReadTexels
 * commits the atlas. Prepare measures the same way ahead of time, so its arguments have to match
 * what Create will use. Without a board, drawing and the setters do nothing.
 */
#include "parts/Letter.h"

#include <algorithm>

#include "parts/Boards.h"
#include "drawing/Matrix.h"
#include "drawing/TextureBoard.h"
#include "parts/BoardOps.h"
#include "platform/glyph.h"
#include "variable/Preference.h"

namespace Parts {

const std::string Letter::FALLBACK_FACE = "ＭＳ ゴシック";

namespace {

// The number the leading decimal digits of two bytes spell; 0 when the first is no digit.
int ReadTwoDigits(const std::string& key, std::size_t pos) {
    // The result lies in 0 to 99, and 0 doubles as "no size": "22" gives 22, "7a" gives 7, "a7"
    // and "00" give 0.
    int value = 0;
    for (std::size_t i = pos; i < pos + 2 && i < key.size(); ++i) {
        char c = key[i];
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

Letter::~Letter() {
    // The board goes first: giving back a page's last share makes the atlas drop the page and its
    // hold on the texture.
    board.reset();
    LetterAtlas::Instance().Release(slot_);
}

void Letter::SplitFontKey(const std::string& key, std::string& face, int& size) {
    if (key.size() >= 2) {
        if (int n = ReadTwoDigits(key, key.size() - 2); n != 0) {
            size = n;
            face = key.substr(0, key.size() - 2);
            return;
        }
    }
    // In a key ending in 22 and a double-byte character, the last two bytes read as 0 and this try
    // finds the 22; the trailing character is dropped along with the digits.
    if (key.size() >= 4) {
        if (int n = ReadTwoDigits(key, key.size() - 4); n != 0) {
            size = n;
            face = key.substr(0, key.size() - 4);
            return;
        }
    }
    // No size to read: nothing outside the key is looked at.
    face = key;
    size = DEFAULT_SIZE;
}

std::string Letter::ApplyFontFallback(const std::string& face) {
    // The given face is not looked at: a missing preferred font replaces whatever name comes in,
    // and without a settings record the name stays.
    auto* preference = Variable::Preference::GetInstance();
    if (preference && !preference->FontInstalled) return FALLBACK_FACE;
    return face;
}

platform::Size Letter::MeasureLetter(int size, const std::string& character, const std::string& face) {
    platform::glyph::Extent extent = platform::glyph::MeasureText(face, size, character);
    platform::Size result;
    // Integer division rounds the margins down: an extent of 10 x 22 gives 10 + 2 + 5 = 17 by 24
    // for a one-byte character, 12 by 24 for a double-byte one.
    result.width = extent.cx + extent.cx / 5;
    if (character.size() == 1) result.width += extent.cx / 2;
    result.height = extent.cy + extent.cy / 10;
    return result;
}

bool Letter::Prepare(const std::string& face, int size, const std::string& character, bool shadow) {
    if (character.empty()) return false;
    // Measured with the preparing threads' glyph state, as the picture is made.
    platform::glyph::PreparingScope scope;
    const platform::Size cell = MeasureLetter(size, character, face);
    // The atlas draws a slot's picture from its top-left corner.
    return platform::glyph::PrepareOutlinedText(cell.width, cell.height, 0, 0, face, size, character, shadow);
}

void Letter::Create(const std::string& fontKey, const std::string& character, std::uint32_t colour) {
    if (character.empty()) return;
    std::string face;
    int size = DEFAULT_SIZE;
    SplitFontKey(fontKey, face, size);
    face = ApplyFontFallback(face);

    platform::Size cell = MeasureLetter(size, character, face);
    LetterAtlas& atlas = LetterAtlas::Instance();
    // The shadow flag is read here, so it must be set before Create; changing it later leaves the
    // picture as it is.
    slot_ = atlas.Acquire({face, size, character, shadow, cell.width, cell.height});
    if (!slot_) return;
    board.reset(BoardOps::CreateColor(cell.width, cell.height));
    if (!board) {
        // Release also empties the handle, so the destructor's own Release then does nothing and
        // the share is not counted off twice.
        atlas.Release(slot_);
        return;
    }
    board->SetTexture(atlas.TextureOf(slot_));
    BoardOps::SetSource(board.get(), atlas.SlotX(slot_), atlas.SlotY(slot_));
    BoardOps::SetColour(board.get(), colour & 0xFFFFFF);
}

std::vector<std::uint8_t> Letter::ReadTexels() const {
    if (!board || !slot_) return {};
    LetterAtlas& atlas = LetterAtlas::Instance();
    atlas.Commit();
    std::shared_ptr<Drawing::Texture> page = atlas.TextureOf(slot_);
    if (!page || !page->texture) return {};
    const std::vector<std::uint8_t> all = page->texture->ReadTexels();
    const int w = Control::Boards::Width(board.get()), h = Control::Boards::Height(board.get());
    const std::size_t pitch = static_cast<std::size_t>(page->texture->Pitch());
    // Four bytes per texel: with a pitch of 2048, a slot at (28, 2) starts at byte 2 * 2048 + 112
    // = 4208. The copy drops the page's pitch, leaving rows of w * 4 bytes back to back.
    const std::size_t x0 = static_cast<std::size_t>(atlas.SlotX(slot_)) * 4;
    const std::size_t y0 = static_cast<std::size_t>(atlas.SlotY(slot_));
    std::vector<std::uint8_t> out(std::size_t(w) * h * 4);
    for (int row = 0; row < h; ++row) {
        std::copy_n(&all[(y0 + row) * pitch + x0], std::size_t(w) * 4, &out[std::size_t(row) * w * 4]);
    }
    return out;
}

void Letter::Draw(const Drawing::Matrix* parent) { DrawOffset(0, 0, parent); }

void Letter::DrawOffset(int dx, int dy, const Drawing::Matrix* parent) {
    if (!board) return;
    // Pictures made since the last frame go into their pages before the page is drawn.
    LetterAtlas::Instance().Commit();
    // The letter's own translation applies first, then the parent's transform.
    Drawing::Matrix world;
    Drawing::MatrixTranslation(&world, static_cast<float>(x + dx), static_cast<float>(y + dy), 0.0f);
    if (parent) world = world * *parent;
    board->Draw(&world);
}

int Letter::GetWidth() const { return board ? Control::Boards::Width(board.get()) : 0; }

std::uint8_t Letter::GetAlpha() const { return board ? BoardOps::Alpha(board.get()) : 0; }

void Letter::SetAlpha(std::uint8_t alpha) {
    if (board) BoardOps::SetAlpha(board.get(), alpha);
}

void Letter::SetColor(std::uint32_t rgb) {
    if (board) BoardOps::SetColour(board.get(), rgb);
}

}  // namespace Parts
