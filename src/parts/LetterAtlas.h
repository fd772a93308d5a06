// The pictures of letters, packed into shared textures (pages), so that the letters of a text
// line are quads of one texture drawn with the same state: the device can draw a line in one
// call instead of one call per letter.
//
// A picture is named by what decides its texels: the face, the size, the character and the
// shadow (the cell follows from these; colour and alpha are the quad's, not the picture's).
// Letters showing the same picture share one slot. Slots are packed on shelves; each keeps a
// transparent gutter of kGutter texels on every side, so that no sample of a letter, even one
// scaled or turned under point sampling, reaches a neighbour's texels. A slot nobody shows any
// more keeps its picture until its space is needed: a letter made again finds it drawn already,
// and a new picture of the same cell takes its place (cleared first). A page that no letter uses
// is freed at once, so nothing outlives the letters (nor the device).
//
// Pictures are drawn into the page when it is next committed (before a letter draws), so the
// letters made between two frames cost one upload of each page they touched.
//
// Drawing thread only, like the device.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Drawing {
class Texture;
}  // namespace Drawing

namespace Parts {

class LetterAtlas {
public:
    // Square pages of this many texels across; a picture too large for one gets a page of its own.
    static constexpr int kPageSize = 512;
    // Transparent texels kept around every slot.
    static constexpr int kGutter = 2;

    // What a letter's picture is drawn from.
    struct Glyph {
        std::string face;
        int size = 0;
        std::string character;
        bool shadow = false;
        int width = 0;
        int height = 0;
    };

    struct Page;
    // A letter's share of a slot; empty when it holds none.
    struct Handle {
        Page* page = nullptr;
        int slot = -1;
        explicit operator bool() const { return page != nullptr; }
    };

    static LetterAtlas& Instance();

    LetterAtlas() = default;
    LetterAtlas(const LetterAtlas&) = delete;
    LetterAtlas& operator=(const LetterAtlas&) = delete;
    ~LetterAtlas();

    // A share of the glyph's slot, made (and its drawing scheduled) when there is none; empty
    // when no page can be made (no device) or the glyph has no size.
    Handle Acquire(const Glyph& glyph);
    // Gives the share back; the handle becomes empty.
    void Release(Handle& handle);

    // The page's texture and the slot's top-left texel.
    std::shared_ptr<Drawing::Texture> TextureOf(const Handle& handle) const;
    int SlotX(const Handle& handle) const;
    int SlotY(const Handle& handle) const;

    // Draws every scheduled picture into its page and uploads each page touched. Cheap when
    // nothing is scheduled.
    void Commit();

    // Pages in use (tests and benchmarks).
    std::size_t PageCount() const { return pages_.size(); }

    struct Slot {
        Glyph glyph;
        std::string key;
        int x = 0;
        int y = 0;
        int users = 0;
        bool pending = false;  // its picture is still to be drawn
    };
    struct Shelf {
        int y = 0;
        int height = 0;
        int nextX = 0;
    };
    struct Page {
        std::shared_ptr<Drawing::Texture> texture;
        int width = 0;
        int height = 0;
        std::vector<Shelf> shelves;
        int nextShelfY = kGutter;
        std::vector<Slot> slots;
        std::unordered_map<std::string, int> byKey;
        int users = 0;
        bool pending = false;
    };

private:
    static std::string KeyOf(const Glyph& glyph);
    // A slot index of the page for a new picture of w x h: a fresh place on a shelf, or the
    // slot of a picture of the same cell that nobody shows; -1 when there is none.
    static int PlaceOnShelf(Page& page, int w, int h);
    static int ReuseSlot(Page& page, int w, int h);
    Page* NewPage(int w, int h);
    void Schedule(Page& page, int slot, const Glyph& glyph, const std::string& key);

    std::vector<std::unique_ptr<Page>> pages_;
    bool pending_ = false;
};

}  // namespace Parts
