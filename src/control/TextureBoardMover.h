// Brings a group of image boards and controls in together: Start puts every item at its resting
// place plus an offset with a start alpha, and each Update moves it along a decelerating path
// from its resting place while its alpha rises toward its own resting alpha; the move ends when
// an item's alpha is back at rest. The items are not owned; their resting place and alpha are
// taken when they are added. A horizontal bias shifts every x of the move: with the bias equal
// to a leftward offset, the items slide from the offset into their resting places.
#pragma once

#include <cstdint>
#include <map>

#include "utility/IncrementCalculator.h"

namespace Parts {
class BoardImages;
}  // namespace Parts
namespace Control {
class QuarnControl;
}  // namespace Control

namespace Drawing {

class TextureBoardMover {
public:
    struct Offset {
        int x = 0;
        int y = 0;
    };
    struct Resting {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::uint8_t alpha = 0;
    };

    TextureBoardMover() = default;
    TextureBoardMover(const TextureBoardMover&) = delete;
    TextureBoardMover& operator=(const TextureBoardMover&) = delete;
    virtual ~TextureBoardMover() = default;

    // Null or already added: nothing. Otherwise the item's place and alpha are its resting ones.
    void AddImage(Parts::BoardImages* image);
    void AddControl(Control::QuarnControl* control);
    void Start(const Offset& offset, std::uint8_t startAlpha, int frames);
    void Update();
    // Forgets every item (the owner's screen is going, or starting again): nothing moves then.
    void Clear();
    // Added to every x that Update places.
    void SetBiasX(std::int32_t bias) { biasX = bias; }

    bool IsDone() const { return done != 0; }
    // The count the step calculators were last given.
    std::int32_t GetStepCount() const { return stepCount; }
    const std::map<Parts::BoardImages*, Resting>& GetImages() const { return images; }
    const std::map<Control::QuarnControl*, Resting>& GetControls() const { return controls; }

private:
    std::int32_t stepCount = 0;
    std::int32_t frames = 0;
    std::int32_t done = 1;
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    std::uint8_t startAlpha = 0;
    std::int32_t biasX = 0;
    std::map<Parts::BoardImages*, Resting> images;
    std::map<Control::QuarnControl*, Resting> controls;
    Utility::IncrementCalculator xCalculator;
    Utility::IncrementCalculator yCalculator;
};

}  // namespace Drawing
