// Fades a group of image boards and controls in together from alpha 0 to a target alpha in 60
// equal steps, one step per Update (the owner's frame). The items are not owned.
#pragma once

#include <cstdint>
#include <vector>

namespace Parts {
class BoardImages;
}  // namespace Parts
namespace Control {
class QuarnControl;
}  // namespace Control

namespace Drawing {

class ImageFader {
public:
    static constexpr int STEPS = 60;

    ImageFader() = default;
    ImageFader(const ImageFader&) = delete;
    ImageFader& operator=(const ImageFader&) = delete;
    virtual ~ImageFader() { Clear(); }

    // Appended unless null or already added.
    void AddImage(Parts::BoardImages* image);
    void AddControl(Control::QuarnControl* control);
    void Clear();
    // Every item to alpha 0, then the fade runs toward the target.
    void Start(std::uint8_t targetAlpha);
    // One step: each item's alpha rises by |target - start| / 60, up to the target; done once an
    // item has reached it.
    void Update();

    bool IsDone() const { return done != 0; }
    const std::vector<Parts::BoardImages*>& GetImages() const { return images; }
    const std::vector<Control::QuarnControl*>& GetControls() const { return controls; }

private:
    std::int32_t steps = -1;
    std::int32_t done = 0;
    std::int32_t startAlpha = 0;
    std::int32_t targetAlpha = 0;
    std::int32_t rising = 0;
    std::vector<Parts::BoardImages*> images;
    std::vector<Control::QuarnControl*> controls;
};

}  // namespace Drawing
