// One row of the quick-load screen: the row number, day, date and time of one quick save, cut
// from the quick-load sheet, with a fixed frame. The screen fills the row (ClearData, then
// SetDay, SetNumber, SetDate, SetTime) whenever its scroll position changes; the row itself only
// draws and reports the pointer: event 2 when it enters the hit rectangle, 3 when it leaves, and
// 1 one frame after a left click (a click sends 3 in its own frame).
//
// Every board is laid out in row coordinates and drawn translated by the row's position. The row
// owns its boards and gives them back to the board manager in Unload (and ClearData for the data
// boards). A value that is not a day, date or time (negative, a month 13, 25 o'clock) is shown as
// an empty slot's zeros rather than cut from outside the digit tables.
#pragma once

#include <cstdint>
#include <vector>

#include "control/HoverTracker.h"
#include "control/QuarnControl.h"
#include "drawing/BoardHandle.h"

namespace Drawing {
class TextureBoard;
}

namespace Scenes {

class QuickLoadPlayData : public Control::QuarnControl {
public:
    // Under the texture folder.
    static constexpr const char* Sheet = "QuickLoad\\quick_Load_a00.png";
    enum HoverState {
        Outside = Control::HoverTracker::Outside,
        Over = Control::HoverTracker::Over,
        ClickedNow = Control::HoverTracker::Pressed
    };

    QuickLoadPlayData() = default;
    // Unload.
    ~QuickLoadPlayData() override;

    // The frame boards, and the hit rectangle (486, y + 70) .. (958, y + 110) from the current y.
    void Load() override;
    // The data boards, then the frame boards, back to the board manager.
    void Unload() override;
    void Update() override;
    // Frame boards, then data boards, translated by (x, y).
    void Draw() override;
    // The screen fades rows through SetRowAlpha.
    void SetAlpha(std::uint8_t) override {}

    void ClearData();
    // -1 (or any value that is not a day) shows digit 0.
    void SetDay(int day);
    // The three label pieces and three digits; the screen passes the ring position + 1.
    void SetNumber(int number);
    // yyyymmdd; -1 or an impossible date shows 0000/00/00.
    void SetDate(int date);
    // hhmm; -1 or an impossible time shows 00:00.
    void SetTime(int time);

    // Every frame and data board of the row at the alpha.
    static void SetRowAlpha(QuickLoadPlayData* row, std::uint8_t alpha);

    // What the row holds, read-only (tests look inside through these).
    std::vector<Drawing::TextureBoard*> GetDataBoards() const;
    std::vector<Drawing::TextureBoard*> GetFrameBoards() const;
    int GetHitBottom() const { return hitBottom; }
    int GetHitLeft() const { return hitLeft; }
    int GetHitRight() const { return hitRight; }
    int GetHitTop() const { return hitTop; }
    int GetHoverState() const { return hoverState; }

private:
    int hoverState = Outside;
    int hitLeft = 0;
    int hitTop = 0;
    int hitRight = 0;
    int hitBottom = 0;
    std::vector<Drawing::BoardHandle> frameBoards;
    std::vector<Drawing::BoardHandle> dataBoards;

    void AddData(int cellWidth, int cellHeight, int cellX, int cellY, int x, int y);
    void SmallDigit(int digit, int x, int y);
    void DateBoards(int year, int month, int day);
    void TimeBoards(int hours, int minutes);
};

}  // namespace Scenes
