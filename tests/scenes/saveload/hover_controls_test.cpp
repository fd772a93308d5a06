// The save slot, the quick-load row and the button share one hover tracker: driven along the
// same pointer path they report the same events in the same frames.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "control/Button.h"
#include "control/ControlFixture.h"
#include "platform/geometry.h"
#include "scenes/saveload/PlayDataParts.h"
#include "scenes/saveload/QuickLoadPlayData.h"

namespace {

using Control::QuarnControl;

struct Recorder : QuarnControl::IControlListener {
    void OnControlEvent(QuarnControl*, int event) override { events.push_back(event); }
    std::vector<int> events;
};

class HoverControls : public controltest::ControlTest {
protected:
    struct Step {
        bool inside;
        bool click;
        std::vector<int> events;
        const char* what;
    };

    // Runs the path on the control, whose hit rectangle is area, and checks every frame.
    void Walk(QuarnControl& control, const platform::Rect& area, const char* name) {
        Recorder recorder;
        control.AddListener(&recorder);
        const int clicked = QuarnControl::Clicked, entered = QuarnControl::PointerEntered,
                  left = QuarnControl::PointerLeft;
        const Step path[] = {
            {false, false, {}, "outside"},
            {true, false, {entered}, "enters"},
            {true, false, {}, "stays"},
            {true, true, {left}, "pressed: no longer merely over it"},
            {true, false, {clicked, entered}, "released over it"},
            {false, false, {left}, "leaves"},
            {true, true, {}, "pressed on arrival"},
            {false, false, {clicked}, "released outside still clicks"},
            {false, false, {}, "stays outside"},
        };
        // The pixels just inside the left-top corner and just outside the right-bottom one.
        const platform::Point in{area.left, area.top};
        const platform::Point out{area.right, area.bottom};
        for (const Step& s : path) {
            const platform::Point at = s.inside ? in : out;
            PointAt(at.x, at.y);
            if (s.click) Click();
            recorder.events.clear();
            Frame([&] { control.Update(); });
            EXPECT_EQ(recorder.events, s.events) << name << ": " << s.what;
        }
    }
};

}  // namespace

TEST_F(HoverControls, TheSlotTheRowAndTheButtonReportTheSameEdges) {
    Scenes::PlayDataParts slot;
    slot.SetPosition({66, 99});
    slot.Load();
    Walk(slot, {66, 99, 66 + slot.GetWidth(), 99 + slot.GetHeight()}, "save slot");

    Scenes::QuickLoadPlayData row;
    row.SetPosition({0, 40});
    row.Load();
    Walk(row, {486, 110, 958, 150}, "quick-load row");

    Control::Button button;
    button.SetPosition({400, 300});
    button.SetWidth(96);
    button.SetHeight(40);
    Control::Button::SetPressedImage(&button, testSheet, 96, 40, 0, 0);
    Control::Button::SetHoverImage(&button, testSheet, 96, 40, 0, 40);
    Control::Button::SetNormalImage(&button, testSheet, 96, 40, 0, 80);
    Walk(button, {400, 300, 496, 340}, "button");
}
