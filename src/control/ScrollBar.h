// A vertical scroll bar: a track and a draggable thumb whose value runs in whole steps from 0 at
// the track's top to `steps` at its bottom. Pressing on the track sets the value from the pointer
// every frame the button is held; a press that starts on the thumb drags it. Reports event 4 when
// the value changes (and at every frame the pointer is held beyond an end).
//
// Owners set the fields directly after construction.
#pragma once

#include "control/QuarnControl.h"
#include "drawing/BoardHandle.h"

namespace Drawing {
class TextureBoard;
}  // namespace Drawing

namespace Control {

class ScrollBar : public QuarnControl {
public:
    enum State { Idle = 0, Dragging = 1, Unloaded = 2 };

    ScrollBar() = default;
    // Unload.
    ~ScrollBar() override;

    // Back to idle.
    void Load() override;
    // Unless already unloaded: destroys the thumb and the track.
    void Unload() override;
    void Update() override;
    void Draw() override;

    // The value for a pointer at y, within 0..steps; event 4 as described above.
    void SetValueFromY(int y);
    // Centres the thumb on the track at the value's place.
    void PlaceThumb();
    // Track pixels per step (a steps of 0 counts as one).
    double Pitch() const;

    std::int32_t GetState() const { return state; }
    // An inactive bar neither updates nor draws.
    std::int32_t GetActive() const { return active; }
    void SetActive(std::int32_t v) { active = v; }
    // The position, 0..steps.
    std::int32_t GetValue() const { return value; }
    void SetValue(std::int32_t v) { value = v; }
    std::int32_t GetSteps() const { return steps; }
    void SetSteps(std::int32_t v) { steps = v; }
    // The track's span on screen, which the thumb's centre travels.
    std::int32_t GetTop() const { return top; }
    void SetTop(std::int32_t v) { top = v; }
    std::int32_t GetBottom() const { return bottom; }
    void SetBottom(std::int32_t v) { bottom = v; }
    std::int32_t GetThumbWidth() const { return thumbWidth; }
    void SetThumbWidth(std::int32_t v) { thumbWidth = v; }
    std::int32_t GetThumbHeight() const { return thumbHeight; }
    void SetThumbHeight(std::int32_t v) { thumbHeight = v; }
    // The bar takes the boards; Unload destroys them.
    const Drawing::TextureBoard* GetTrack() const { return track.get(); }
    // Takes the board over; a board set before is handed back.
    void SetTrack(Drawing::TextureBoard* board) { track.reset(board); }
    const Drawing::TextureBoard* GetThumb() const { return thumb.get(); }
    void SetThumb(Drawing::TextureBoard* board) { thumb.reset(board); }

private:
    std::int32_t state = Idle;
    std::int32_t active = 1;
    std::int32_t value = 0;
    std::int32_t steps = 0;
    std::int32_t top = 0;
    std::int32_t bottom = 0;
    std::int32_t thumbWidth = 0;
    std::int32_t thumbHeight = 0;
    Drawing::BoardHandle track;
    Drawing::BoardHandle thumb;
};

}  // namespace Control
