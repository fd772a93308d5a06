// A row of seven buttons of growing size that shows a level from 0 to 6 as a bar of selected
// steps; clicking step i sets the level to i and reports event 1.
#pragma once

#include <array>

#include "control/Button.h"

namespace Control {

class VolumeSlider : public QuarnControl, public QuarnControl::IControlListener {
public:
    static constexpr int STEP_COUNT = 7;
    static const char* const SHEET;  // under the texture folder
    // Each step's place relative to the slider's position.
    static const Point STEP_OFFSETS[STEP_COUNT];

    VolumeSlider();
    ~VolumeSlider() override = default;

    // Builds the seven steps from the settings sheet and listens to them.
    void Load() override;
    // The steps release their images when the slider is destroyed.
    void Unload() override {}
    void Update() override;
    void Draw() override;
    // Moves the steps to their offsets from the point.
    void SetPosition(const Point& point) override;
    // The first step's alpha.
    std::uint8_t GetAlpha() const override;
    void SetAlpha(std::uint8_t alpha) override;

    // Step i is selected when level >= i.
    void RefreshButtons();

    void OnControlEvent(QuarnControl* sender, int event) override;

    // 0..STEP_COUNT - 1; RefreshButtons shows it.
    std::int32_t GetLevel() const { return level; }
    void SetLevel(std::int32_t value) { level = value; }
    const std::array<Button, STEP_COUNT>& GetStepButtons() const { return stepButtons; }

private:
    std::int32_t level = 0;
    std::array<Button, STEP_COUNT> stepButtons;
};

}  // namespace Control
