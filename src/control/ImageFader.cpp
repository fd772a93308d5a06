/*
 * Fades a group of images and controls in together, from transparent to a target alpha. Start must
 * follow the adding, since it sets the alpha of the listed members to 0; each Update then adds one
 * step until done is set.
 */
#include "control/ImageFader.h"

#include <algorithm>
#include <cstdlib>

#include "control/QuarnControl.h"
#include "parts/BoardImages.h"

namespace Drawing {

// The list only borrows the pointer, and a duplicate is refused because it would rise two steps
// per update.
void ImageFader::AddImage(Parts::BoardImages* image) {
    if (!image || std::find(images.begin(), images.end(), image) != images.end()) return;
    images.push_back(image);
}

void ImageFader::AddControl(Control::QuarnControl* control) {
    if (!control || std::find(controls.begin(), controls.end(), control) != controls.end()) return;
    controls.push_back(control);
}

void ImageFader::Clear() {
    images.clear();
    controls.clear();
}

void ImageFader::Start(std::uint8_t target) {
    startAlpha = 0;
    targetAlpha = target;
    steps = STEPS;
    rising = 1;
    for (Parts::BoardImages* image : images) image->SetAlpha(0);
    for (Control::QuarnControl* control : controls) control->SetAlpha(0);
    done = 0;
}

void ImageFader::Update() {
    if (done || steps <= 0) return;
    // The division drops the remainder: if steps were 10, a target of 255 would give 25, reach 250
    // after ten updates and be capped at 255 on the eleventh.
    const int step = std::abs((targetAlpha - startAlpha) / steps);
    for (Parts::BoardImages* image : images) {
        const int alpha = std::min(targetAlpha, image->GetAlpha() + step);
        image->SetAlpha(static_cast<std::uint8_t>(alpha));
        // An image without a board cannot end the fade. Setting done does not break the loop, so
        // the remaining members still get this step.
        if (image->GetBoard() && image->GetAlpha() >= targetAlpha) done = 1;
    }
    for (Control::QuarnControl* control : controls) {
        const int alpha = std::min(targetAlpha, control->GetAlpha() + step);
        control->SetAlpha(static_cast<std::uint8_t>(alpha));
        if (control->GetAlpha() >= targetAlpha) done = 1;
    }
}

}  // namespace Drawing
