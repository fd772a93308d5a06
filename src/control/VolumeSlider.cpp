/*
 * Turns seven buttons into one level control. The slider listens to its own steps: a click on one
 * comes back through OnControlEvent, which sets the level, repaints the selection and passes the
 * click on to the slider's listeners. Position and alpha set on the slider are spread over all
 * steps.
 */
#include "control/VolumeSlider.h"

#include "parts/Resources.h"

namespace Control {

const char* const VolumeSlider::SHEET = "Config\\config_a00.png";

// Small steps sit 4 lower than large ones, which centres them on the row: (24 - 16) / 2 = 4.
const QuarnControl::Point VolumeSlider::STEP_OFFSETS[STEP_COUNT] = {
    {0, 0}, {22, 4}, {39, 4}, {53, 0}, {76, 4}, {93, 4}, {108, 0},
};

// Level 0 already selects step 0, because 0 >= 0.
VolumeSlider::VolumeSlider() { RefreshButtons(); }

void VolumeSlider::Load() {
    const std::string sheet = Parts::Resources::TextureFolder() + SHEET;
    for (int i = 0; i < STEP_COUNT; ++i) {
        Button& step = stepButtons[i];
        // Steps 0, 3 and 6 are the large ones.
        const bool large = i % 3 == 0;
        const int size = large ? 24 : 16;
        step.SetWidth(size);
        step.SetHeight(size);
        step.SetPosition({x + STEP_OFFSETS[i].x, y + STEP_OFFSETS[i].y});
        // Hover and pressed use the same part of the sheet, so pressing a hovered step does not
        // change its picture.
        if (large) {
            Button::SetNormalImage(&step, sheet, size, size, 760, 120);
            Button::SetHoverImage(&step, sheet, size, size, 864, 40);
            Button::SetPressedImage(&step, sheet, size, size, 864, 40);
        } else {
            Button::SetNormalImage(&step, sheet, size, size, 1008, 120);
            Button::SetHoverImage(&step, sheet, size, size, 496, 152);
            Button::SetPressedImage(&step, sheet, size, size, 496, 152);
        }
        step.Load();
        step.AddListener(this);
    }
}

void VolumeSlider::Update() {
    for (Button& step : stepButtons) step.Update();
}

void VolumeSlider::Draw() {
    for (Button& step : stepButtons) step.Draw();
}

void VolumeSlider::SetPosition(const Point& point) {
    QuarnControl::SetPosition(point);
    for (int i = 0; i < STEP_COUNT; ++i) {
        stepButtons[i].SetPosition({point.x + STEP_OFFSETS[i].x, point.y + STEP_OFFSETS[i].y});
    }
}

// SetAlpha gives all steps the same value, so the first can speak for the row.
std::uint8_t VolumeSlider::GetAlpha() const { return stepButtons[0].GetAlpha(); }

void VolumeSlider::SetAlpha(std::uint8_t alpha) {
    for (Button& step : stepButtons) step.SetAlpha(alpha);
}

void VolumeSlider::RefreshButtons() {
    // Level 2 selects steps 0, 1 and 2 and clears 3 to 6.
    for (int i = 0; i < STEP_COUNT; ++i) stepButtons[i].SetSelected(level >= i ? 1 : 0);
}

void VolumeSlider::OnControlEvent(QuarnControl* sender, int event) {
    if (event != Clicked) return;
    for (int i = 0; i < STEP_COUNT; ++i) {
        if (sender == &stepButtons[i]) {
            // Level and selection are updated before the listeners hear of the click, so a
            // listener that calls GetLevel reads the new value.
            level = i;
            RefreshButtons();
            NotifyListeners(Clicked);
            return;
        }
    }
}

}  // namespace Control
