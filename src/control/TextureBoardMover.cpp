/*
 * Slides and fades a group of boards and controls together. Items are registered first; Start then
 * places them all from their recorded rest and sets up the two path calculators, and each Update
 * reads both at one shared step count, so the group moves as a whole. The items are held as plain
 * pointers, so Clear has to run before an item is destroyed if Start or Update can still follow.
 */
#include "control/TextureBoardMover.h"

#include <algorithm>
#include <cstdlib>

#include "control/QuarnControl.h"
#include "parts/BoardImages.h"

namespace Drawing {

void TextureBoardMover::AddImage(Parts::BoardImages* image) {
    // A second add must not replace the record: in mid-move the item's present place and alpha are
    // not its resting ones.
    if (!image || images.count(image)) return;
    images[image] = Resting{image->GetX(), image->GetY(), image->GetAlpha()};
}

void TextureBoardMover::AddControl(Control::QuarnControl* control) {
    if (!control || controls.count(control)) return;
    platform::Point at = control->GetPosition();
    controls[control] = Resting{at.x, at.y, control->GetAlpha()};
}

void TextureBoardMover::Start(const Offset& offset, std::uint8_t start, int frameCount) {
    offsetX = offset.x;
    offsetY = offset.y;
    startAlpha = start;
    frames = frameCount;
    stepCount = 0;
    for (auto& [image, rest] : images) {
        image->SetPosition(rest.x + offsetX, rest.y + offsetY);
        image->SetAlpha(startAlpha);
    }
    if (frames > 0) {
        // The path runs from the resting place by the offset's length; its sign is not kept.
        xCalculator.Initialize(Utility::IncrementCalculator::Decelerate, static_cast<float>(std::abs(offsetX)), frames);
        yCalculator.Initialize(Utility::IncrementCalculator::Decelerate, static_cast<float>(std::abs(offsetY)), frames);
    }
    for (auto& [control, rest] : controls) {
        control->SetPosition({rest.x + offsetX, rest.y + offsetY});
        control->SetAlpha(startAlpha);
    }
    done = 0;
}

void TextureBoardMover::Update() {
    // The frame check also guards the divisions by frames below.
    if (done || frames <= 0) return;
    const int px = static_cast<int>(xCalculator.GetValue(stepCount));
    const int py = static_cast<int>(yCalculator.GetValue(stepCount));
    for (auto& [image, rest] : images) {
        // The step is a whole number: from alpha 0 to 255 in 10 frames it is 25, so ten updates
        // reach 250 and the eleventh is capped at 255.
        const int step = (rest.alpha - startAlpha) / frames;
        image->SetPosition(px + rest.x + biasX, py + rest.y);
        const int alpha = std::min<int>(rest.alpha, image->GetAlpha() + step);
        image->SetAlpha(static_cast<std::uint8_t>(std::max(alpha, 0)));
        // An image without a board moves along but cannot end the move. The loop still finishes
        // after done is set, so the remaining items get this step too.
        if (image->GetBoard() && image->GetAlpha() >= rest.alpha) done = 1;
    }
    for (auto& [control, rest] : controls) {
        const int step = (rest.alpha - startAlpha) / frames;
        control->SetPosition({px + rest.x + biasX, py + rest.y});
        const int alpha = std::min<int>(rest.alpha, control->GetAlpha() + step);
        control->SetAlpha(static_cast<std::uint8_t>(std::max(alpha, 0)));
        if (control->GetAlpha() >= rest.alpha) done = 1;
    }
    ++stepCount;
}

void TextureBoardMover::Clear() {
    images.clear();
    controls.clear();
    done = 1;
}

}  // namespace Drawing
