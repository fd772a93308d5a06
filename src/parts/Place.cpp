/*
 * Runs the banner as a small state machine stepped by Update. Show builds the strip, tiles and
 * text and notes the start time; the showing step rolls the tiles in, then raises the letters'
 * alpha, and gives way to the fading step on elapsed time alone. The fading step lowers every
 * alpha and finally asks the object manager for deletion. Movement and fades advance per update,
 * while the display time is measured by the clock.
 */
#include "parts/Place.h"

#include <algorithm>

#include "parts/BoardOps.h"
#include "parts/Boards.h"
#include "parts/Letter.h"
#include "parts/ObjectManager.h"
#include "parts/Resources.h"
#include "parts/Text.h"

namespace Parts {

const char* const Place::SHEET = "Adv\\ADV_a00.png";
const char* const Place::FONT = "メイリオ22";

Place::~Place() { Place::Unload(); }

void Place::Unload() {
    boards.clear();
    for (const auto& tile : tiles) tile->board.reset();
    tiles.clear();
    text.reset();
    alpha = 0;
    startTime = 0;
}

void Place::Show(const std::string& placeName) {
    if (placeName.empty()) return;
    state = Showing;
    alpha = 255;
    const std::string sheet = Resources::TextureFolder() + SHEET;

    for (Drawing::TextureBoard* strip : {BoardOps::CreateCell(sheet, 196, 20, 556, 404, 0, 19), BoardOps::CreateCell(sheet, 52, 16, 504, 408, 0, 19)}) {
        if (strip) boards.emplace_back(strip);
    }

    // One tile per double-byte character.
    const int count = static_cast<int>(placeName.size() / 2);
    for (int i = 0; i < count; ++i) {
        auto tile = std::make_unique<Tile>();
        tile->board.reset(BoardOps::CreateCell(sheet, 28, 28, 920, 200, -32, 5));
        // Tile 1 has target 62, so it rolls 94 pixels from -32: 94 / 4 gives 23 full steps of 20
        // degrees, 460 in all, and it starts at 260. After 23 updates it is upright at 60, and the
        // 24th clamps it to 62.
        tile->targetX = 40 + 22 * i;
        // So that the tile has turned a whole number of times when it lands.
        tile->angle = 360 - (((tile->targetX + 32) / 4 * 20) % 360);
        tiles.push_back(std::move(tile));
    }

    text = std::make_unique<Text>();
    text->spacing = -12;
    text->SetText(placeName, FONT, 0xFFFFFF, true);
    for (Letter* letter : text->letters) letter->SetAlpha(0);
    text->fadeStep = 0;
    text->x = 40;
    text->y = 4;

    startTime = platform::clock::Now();
}

void Place::Update() {
    if (state == Showing) {
        UpdateShowing();
    } else if (state == FadingOut) {
        UpdateFading();
    }
}

void Place::UpdateShowing() {
    bool allArrived = true;
    for (const auto& tile : tiles) {
        if (!tile->board) continue;
        int tx = Control::Boards::X(tile->board.get());
        if (tx >= tile->targetX) continue;
        allArrived = false;
        tile->angle = (tile->angle + 20) % 360;
        tx += 4;
        if (tx >= tile->targetX) {
            tx = tile->targetX;
            tile->angle = 0;
        }
        BoardOps::SetPosition(tile->board.get(), tx, Control::Boards::Y(tile->board.get()));
        Control::Boards::SetRotation(tile->board.get(), static_cast<float>(tile->angle) * DEGREE);
    }
    // An update that still moves a tile, even onto its target, leaves allArrived false, so the
    // letters start one update later. In steps of 16 they are opaque after 16 updates.
    if (allArrived && text && !text->letters.empty()) {
        const int first = text->letters.front()->GetAlpha();
        if (first < 255) {
            const auto next = static_cast<std::uint8_t>(std::min(255, first + 16));
            for (Letter* letter : text->letters) letter->SetAlpha(next);
        }
    }
    if (static_cast<std::uint32_t>(platform::clock::Now() - startTime) > DISPLAY_MS) state = FadingOut;
}

void Place::UpdateFading() {
    if (text && !text->letters.empty()) {
        const auto next = static_cast<std::uint8_t>(std::max(0, text->letters.front()->GetAlpha() - 14));
        for (Letter* letter : text->letters) letter->SetAlpha(next);
    }
    // The subtraction is done in int, so 7 - 8 is held at 0 instead of wrapping to 255. From 255
    // this takes 32 updates; the letters, losing 14 each time, are gone after 19.
    alpha = static_cast<std::uint8_t>(std::max(0, alpha - 8));
    for (const Drawing::BoardHandle& board : boards) BoardOps::SetAlpha(board.get(), alpha);
    for (const auto& tile : tiles) {
        if (tile->board) BoardOps::SetAlpha(tile->board.get(), alpha);
    }
    if (alpha == 0) {
        // Only queued, because this object is still inside its own Update.
        ObjectManager::DeferDeleteFromUpdate(this);
    }
}

void Place::Draw() {
    for (const Drawing::BoardHandle& board : boards) BoardOps::DrawPlain(board.get());
    for (const auto& tile : tiles) {
        if (tile->board) BoardOps::DrawPlain(tile->board.get());
    }
    if (text) text->Draw(nullptr);
}

}  // namespace Parts
