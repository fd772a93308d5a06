/*
 * Shares letter pictures between letters and packs them into page textures. Acquire looks the
 * glyph up by key, then tries free shelf space, then an unused slot of the same cell, then a new
 * page; a new picture is only scheduled, and Commit draws it later, so Commit has to run before a
 * page is drawn or read. User counts on slots and pages decide what may be reused or freed, which
 * is why each successful Acquire needs exactly one Release. Handles stay valid while other letters
 * come and go, because pages are held by pointer and slots are never removed from a living page.
 */
#include "parts/LetterAtlas.h"

#include <algorithm>
#include <cstring>

#include "drawing/Texture.h"
#include "platform/glyph.h"

namespace Parts {

LetterAtlas& LetterAtlas::Instance() {
    static LetterAtlas atlas;
    return atlas;
}

LetterAtlas::~LetterAtlas() = default;

std::string LetterAtlas::KeyOf(const Glyph& glyph) {
    std::string key = glyph.face;
    // The zero byte keeps a face ending in digits apart from the size: face "A1" at size 2 would
    // otherwise begin like face "A" at size 12. The character comes last, so it needs no end mark.
    key += '\0';
    key += std::to_string(glyph.size);
    key += glyph.shadow ? 's' : 'p';
    key += std::to_string(glyph.width) + 'x' + std::to_string(glyph.height) + ':';
    key += glyph.character;
    return key;
}

int LetterAtlas::PlaceOnShelf(Page& page, int w, int h) {
    // Only the right and lower gutters are added, as the left and upper ones belong to the
    // neighbour or the page's edge. On an empty page a 24 x 24 picture lands at (2, 2), the next
    // one at (28, 2), and the next shelf starts at y = 28.
    const int cellW = w + kGutter, cellH = h + kGutter;
    // The lowest shelf it fits on wastes the least height.
    Shelf* best = nullptr;
    for (Shelf& shelf : page.shelves) {
        if (shelf.height < h || shelf.nextX + cellW > page.width) continue;
        if (!best || shelf.height < best->height) best = &shelf;
    }
    // A shelf far taller than the picture is kept for taller ones while a new shelf still fits.
    if (best && best->height > h + h / 2 && page.nextShelfY + cellH <= page.height) best = nullptr;
    // For a picture 20 high, a shelf taller than 30 is passed over only while a new shelf has room
    // below; on a full page it is used after all.
    if (!best) {
        if (page.nextShelfY + cellH > page.height || kGutter + cellW > page.width) return -1;
        page.shelves.push_back({page.nextShelfY, h, kGutter});
        page.nextShelfY += cellH;
        // Taken after push_back, which may move the shelves and leave older pointers dangling.
        best = &page.shelves.back();
    }
    Slot slot;
    slot.x = best->nextX;
    slot.y = best->y;
    slot.glyph.width = w;
    slot.glyph.height = h;
    best->nextX += cellW;
    page.slots.push_back(std::move(slot));
    return static_cast<int>(page.slots.size()) - 1;
}

int LetterAtlas::ReuseSlot(Page& page, int w, int h) {
    for (std::size_t i = 0; i < page.slots.size(); ++i) {
        const Slot& slot = page.slots[i];
        if (slot.users == 0 && slot.glyph.width == w && slot.glyph.height == h) {
            // The old key must go before Schedule overwrites it, or a later lookup would hand out
            // this slot for the picture it no longer holds. If the old picture was still waiting
            // to be drawn, it never is.
            page.byKey.erase(slot.key);
            return static_cast<int>(i);
        }
    }
    return -1;
}

LetterAtlas::Page* LetterAtlas::NewPage(int w, int h) {
    auto page = std::make_unique<Page>();
    // The gutters on both sides are included, so a picture 600 wide gets a page 604 wide and
    // PlaceOnShelf has room for it.
    page->width = std::max(kPageSize, w + 2 * kGutter);
    page->height = std::max(kPageSize, h + 2 * kGutter);
    page->texture = std::make_shared<Drawing::Texture>();
    // A blank texture starts fully transparent: every gutter stays so.
    if (!page->texture->CreateBlank(page->width, page->height)) return nullptr;
    pages_.push_back(std::move(page));
    return pages_.back().get();
}

void LetterAtlas::Schedule(Page& page, int index, const Glyph& glyph, const std::string& key) {
    Slot& slot = page.slots[static_cast<std::size_t>(index)];
    slot.glyph = glyph;
    slot.key = key;
    slot.pending = true;
    // Acquire gets here only when no page knows the key, so a key stands on one page at most.
    page.byKey[key] = index;
    page.pending = true;
    pending_ = true;
}

LetterAtlas::Handle LetterAtlas::Acquire(const Glyph& glyph) {
    Handle handle;
    if (glyph.width <= 0 || glyph.height <= 0) return handle;
    const std::string key = KeyOf(glyph);
    for (auto& page : pages_) {
        auto it = page->byKey.find(key);
        if (it == page->byKey.end()) continue;
        handle = {page.get(), it->second};
        break;
    }
    // Fresh space first, so that kept pictures stay findable as long as possible; then the slot
    // of a picture nobody shows; then a new page.
    for (auto place : {&LetterAtlas::PlaceOnShelf, &LetterAtlas::ReuseSlot}) {
        // Every page is tried for shelf space before any slot is reused. Once the handle is set,
        // by the lookup or by a placement, the remaining passes stop at their first page.
        for (auto& page : pages_) {
            if (handle) break;
            const int index = place(*page, glyph.width, glyph.height);
            if (index < 0) continue;
            Schedule(*page, index, glyph, key);
            handle = {page.get(), index};
        }
    }
    if (!handle) {
        Page* page = NewPage(glyph.width, glyph.height);
        if (!page) return handle;
        const int index = PlaceOnShelf(*page, glyph.width, glyph.height);
        if (index < 0) return handle;
        Schedule(*page, index, glyph, key);
        handle = {page, index};
    }
    // A kept picture that had no users comes back into use here without being drawn again.
    ++handle.page->slots[static_cast<std::size_t>(handle.slot)].users;
    ++handle.page->users;
    return handle;
}

void LetterAtlas::Release(Handle& handle) {
    if (!handle) return;
    Page* page = handle.page;
    --page->slots[static_cast<std::size_t>(handle.slot)].users;
    handle = Handle();
    // The page's count is the sum of its slots' counts, so at 0 no handle from Acquire still
    // points to it. Its kept pictures and any still scheduled go with it.
    if (--page->users > 0) return;
    // Nobody shows the page: it goes (the device draws what it recorded of it first).
    pages_.erase(std::remove_if(pages_.begin(), pages_.end(), [&](const auto& p) { return p.get() == page; }),
                 pages_.end());
}

std::shared_ptr<Drawing::Texture> LetterAtlas::TextureOf(const Handle& handle) const {
    return handle ? handle.page->texture : nullptr;
}

int LetterAtlas::SlotX(const Handle& handle) const {
    return handle ? handle.page->slots[static_cast<std::size_t>(handle.slot)].x : 0;
}

int LetterAtlas::SlotY(const Handle& handle) const {
    return handle ? handle.page->slots[static_cast<std::size_t>(handle.slot)].y : 0;
}

void LetterAtlas::Commit() {
    if (!pending_) return;
    pending_ = false;
    for (auto& page : pages_) {
        if (!page->pending) continue;
        page->pending = false;
        platform::gfx::Texture* texture = page->texture->texture.get();
        if (!texture) continue;
        // Only the rows of the new letters go up to the GL texture, not the whole page.
        int top = texture->Height();
        // The range starts out empty and grows around the pending slots: one at y = 2, 24 high,
        // and one at y = 28, 20 high, give rows 2 to 47, a lock of 46 rows.
        int bottom = 0;
        for (const Slot& slot : page->slots) {
            if (!slot.pending) continue;
            top = std::min(top, slot.y);
            bottom = std::max(bottom, slot.y + slot.glyph.height);
        }
        if (bottom <= top) {
            for (Slot& slot : page->slots) slot.pending = false;
            continue;
        }
        platform::gfx::TexelLock lock(*texture, top, bottom - top);
        std::uint8_t* bits = lock.Texels();
        if (!bits) continue;
        const int pitch = lock.Pitch();
        for (Slot& slot : page->slots) {
            if (!slot.pending) continue;
            slot.pending = false;
            const Glyph& g = slot.glyph;
            // Slot positions count from the page's first row, not from the first locked one, so
            // top is not subtracted.
            std::uint8_t* origin = bits + static_cast<std::size_t>(slot.y) * pitch + std::size_t(slot.x) * 4;
            // A reused slot still holds its last picture.
            for (int row = 0; row < g.height; ++row) {
                std::memset(origin + static_cast<std::size_t>(row) * pitch, 0, std::size_t(g.width) * 4);
            }
            // The cell, the zero offset and the text arguments are those Letter::Prepare passes,
            // so a picture prepared ahead matches this one.
            platform::glyph::RenderOutlinedText({origin, g.width, g.height, pitch}, 0, 0, g.face, g.size,
                                                g.character, g.shadow);
        }
    }
}

}  // namespace Parts
