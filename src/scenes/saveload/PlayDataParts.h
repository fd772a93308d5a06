// One save slot on a page of the save or load screen: its number, thumbnail, story day, date,
// time, route icon and the mark of the slot saved last, cut from the save/load sheet. It reports
// the pointer entering (2), leaving (3) and a click (1) to its listeners.
//
// The page builder fills the header values and the thumbnail path, calls Load, then sets the
// position, slot number and command name. Every board is laid out for the first slot's place
// (66, 99); Draw moves the whole slot to its own position.
//
// The control never reads the disk after Load: the last-saved mark follows
// the save manager's last saved slot, which only a save (or the page's own check when it is
// built) changes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "control/HoverTracker.h"
#include "control/QuarnControl.h"
#include "drawing/BoardHandle.h"

namespace Drawing {
class TextureBoard;
}

namespace Scenes {

class PlayDataParts : public Control::QuarnControl {
public:
    static constexpr const char* SheetName = "SaveLoad\\save_load_a00.png";
    // The first slot's place, the one every board is laid out for.
    static constexpr int LayoutX = 66;
    static constexpr int LayoutY = 99;
    static constexpr int Width = 176;
    static constexpr int Height = 160;

    // Glyph board indices beyond the ten digits.
    static constexpr int GlyphSeparator = 10;
    static constexpr int GlyphColon = 11;
    static constexpr int GlyphDash = 12;
    static constexpr int GlyphCount = 13;
    static constexpr int IconCount = 12;
    static constexpr int EmptyIcon = 11;

    enum HoverState {
        Outside = Control::HoverTracker::Outside,
        Over = Control::HoverTracker::Over,
        ClickedNow = Control::HoverTracker::Pressed
    };

    // The sheet cells of the slot-number digits (16 x 24), the small glyphs and the route icons
    // (48 x 56).
    static const std::array<platform::Cell, 10> NumberCells;
    static const std::array<platform::Cell, GlyphCount> GlyphCells;
    static const std::array<platform::Cell, IconCount> IconCells;

    // One glyph of the day, date and time, where Draw puts it (in the first slot's layout).
    struct GlyphPlace {
        int glyph;
        int x;
        int y;
    };

    PlayDataParts() = default;
    // Gives every board back to the board manager.
    ~PlayDataParts() override;
    PlayDataParts(const PlayDataParts&) = delete;
    PlayDataParts& operator=(const PlayDataParts&) = delete;

    // Copies a slot header's day, date, time and icon; a value the slot cannot show (a negative
    // day, a date that is not eight digits or fewer, a time that is not a clock time, an icon
    // outside the table) is kept as -1 and shown empty.
    void SetHeader(std::int32_t headerDay, std::int32_t headerDate, std::int32_t headerTime,
                   std::int32_t headerIcon);
    void SetThumbnailPath(const std::string& path) { thumbnailPath = path; }
    std::string GetThumbnailPath() const { return thumbnailPath; }
    // The save manager's number of the slot shown.
    void SetSlotNumber(std::int32_t slot) { slotNumber = slot; }
    std::int32_t GetSlotNumber() const { return slotNumber; }
    // What the slot shows, for the tests.
    std::int32_t GetDate() const { return date; }
    std::int32_t GetDay() const { return day; }
    const std::vector<Drawing::BoardHandle>& GetFixedBoards() const { return fixedBoards; }
    std::array<Drawing::TextureBoard*, GlyphCount> GetGlyphBoards() const;
    std::int32_t GetHoverState() const { return hoverState; }
    std::int32_t GetIcon() const { return icon; }
    Drawing::TextureBoard* GetIconBoard() const { return iconBoard.get(); }
    std::int32_t GetLastSaved() const { return lastSaved; }
    Drawing::TextureBoard* GetMarkBoard() const { return markBoard.get(); }
    std::array<Drawing::TextureBoard*, 3> GetNumberBoards() const;
    Drawing::TextureBoard* GetThumbnailBoard() const { return thumbnailBoard; }
    std::int32_t GetTime() const { return time; }

    // Creates the boards; a cell or thumbnail that cannot be made is left out.
    void Load() override;
    void Unload() override {}
    // The last-saved flag, the hover state with the hand cursor (only while someone listens:
    // a slot that cannot be clicked keeps the arrow) and the events.
    void Update() override;
    void Draw() override;
    void SetAlpha(std::uint8_t) override {}

    // Where the day, date and time glyphs go, in drawing order.
    std::vector<GlyphPlace> GlyphPlaces() const;
    // The number-table digits of the slot number, hundreds first.
    std::array<int, 3> NumberDigits() const;
    // The icon-table entry drawn.
    int IconEntry() const { return icon >= 0 && icon < IconCount ? icon : EmptyIcon; }

private:
    std::int32_t hoverState = Outside;
    std::int32_t slotNumber = 0;
    std::int32_t day = -1;
    std::int32_t date = -1;
    std::int32_t time = -1;
    std::int32_t icon = -1;
    std::int32_t lastSaved = 0;
    std::string thumbnailPath;

    std::vector<Drawing::BoardHandle> fixedBoards;    // frame, thumbnail, three label pieces
    Drawing::TextureBoard* thumbnailBoard = nullptr;  // held in fixedBoards
    std::array<Drawing::BoardHandle, 3> numberBoards;
    std::array<Drawing::BoardHandle, GlyphCount> glyphBoards;
    Drawing::BoardHandle iconBoard;
    Drawing::BoardHandle markBoard;

    void DestroyBoards();
};

}  // namespace Scenes
