#include <gtest/gtest.h>

#include "control/ControlFixture.h"
#include "control/ControlInput.h"
#include "control/MultiSelect.h"
#include "control/ScrollBar.h"
#include "control/VolumeSlider.h"
#include "parts/BoardOps.h"

using Control::Button;
using Control::QuarnControl;

namespace {

struct Recorder : QuarnControl::IControlListener {
    void OnControlEvent(QuarnControl* sender, int event) override {
        events.push_back(event);
        if (onEvent) onEvent(sender, event);
    }
    std::vector<int> events;
    std::function<void(QuarnControl*, int)> onEvent;
};

class CompositeTest : public controltest::ControlTest {
protected:
    std::unique_ptr<Button> Member(const std::string& name, int x) {
        auto b = std::make_unique<Button>();
        b->SetPosition({x, 100});
        b->SetWidth(32);
        b->SetHeight(32);
        b->SetCommandName(name);
        Button::SetNormalImage(b.get(), testSheet, 32, 32, 0, 0);
        Button::SetHoverImage(b.get(), testSheet, 32, 32, 32, 0);
        Button::SetPressedImage(b.get(), testSheet, 32, 32, 64, 0);
        return b;
    }

    // A bar on the track 100..300 at x 50, 10 steps, with a 16 x 200 track and a 16 x 16 thumb.
    void BuildBar(Control::ScrollBar& bar) {
        bar.SetPosition({50, 100});
        bar.SetTop(100);
        bar.SetBottom(300);
        bar.SetSteps(10);
        bar.SetThumbWidth(16);
        bar.SetThumbHeight(16);
        bar.SetTrack(Parts::BoardOps::Create(16, 200, testSheet));
        bar.SetThumb(Parts::BoardOps::Create(16, 16, testSheet));
        bar.PlaceThumb();
        bar.AddListener(&recorder);
    }

    Recorder recorder;
};

}  // namespace

TEST_F(CompositeTest, MultiSelectSelectsTheClickedMemberThenReportsOnce) {
    Control::MultiSelect group;
    Button* a = group.AddButton(Member("A", 100));
    Button* b = group.AddButton(Member("B", 200));
    Button* c = group.AddButton(Member("B", 300));
    group.Select("B");
    EXPECT_EQ(group.GetSelection(), c);  // the last member of that name
    EXPECT_EQ(a->GetSelected() + b->GetSelected() + c->GetSelected(), 2);
    group.Select("none");
    EXPECT_EQ(a->GetSelected() + b->GetSelected() + c->GetSelected(), 0);
    EXPECT_EQ(group.GetSelectedName(), "B");  // the selection pointer stays

    std::vector<int> selectedWhenReported;
    recorder.onEvent = [&](QuarnControl*, int) {
        selectedWhenReported = {a->GetSelected(), b->GetSelected(), c->GetSelected()};
    };
    group.AddListener(&recorder);
    PointAt(110, 110);
    Click();
    Frame([&] { group.Update(); });
    Frame([&] { group.Update(); });
    Frame([&] { group.Update(); });
    EXPECT_EQ(recorder.events, std::vector<int>{1});
    EXPECT_EQ(selectedWhenReported, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(group.GetSelectedName(), "A");
    // The selected member shows its pressed image wherever the pointer is.
    PointAt(0, 0);
    Frame([&] { group.Update(); });
    EXPECT_EQ(a->GetCurrentImage(), a->GetPressedImage());
    group.Unload();
    EXPECT_TRUE(group.GetMembers().empty());
    EXPECT_EQ(group.GetSelectedName(), "");
}

TEST_F(CompositeTest, ScrollBarValueFromThePointer) {
    Control::ScrollBar bar;
    BuildBar(bar);
    struct Case { int y, value; };
    // Pitch 20: (y - 100) / 20 + 0.5 rounded down.
    const Case cases[] = {{100, 0}, {109, 0}, {110, 1}, {129, 1}, {130, 2}, {290, 10}, {300, 10}, {99, 0}, {301, 10}};
    for (const Case& c : cases) {
        bar.SetValue(5);
        bar.SetValueFromY(c.y);
        EXPECT_EQ(bar.GetValue(), c.value) << c.y;
    }
    // Beyond an end every call reports; inside only a change does.
    recorder.events.clear();
    bar.SetValueFromY(50);
    bar.SetValueFromY(50);
    bar.SetValueFromY(100);
    bar.SetValueFromY(150);
    bar.SetValueFromY(150);
    EXPECT_EQ(recorder.events, (std::vector<int>{4, 4, 4}));
}

TEST_F(CompositeTest, ScrollBarStaysInRangeOnDegenerateTracks) {
    Control::ScrollBar flat;
    flat.SetTop(200);
    flat.SetBottom(200);
    flat.SetSteps(10);
    flat.SetValue(3);
    flat.SetValueFromY(200);
    EXPECT_EQ(flat.GetValue(), 0);  // a track of no height has only the value 0
    Control::ScrollBar none;
    none.SetTop(100);
    none.SetBottom(300);
    none.SetSteps(0);
    none.SetValueFromY(250);
    EXPECT_EQ(none.GetValue(), 0);  // at most steps, even where the pointer lies far down
    none.SetValueFromY(400);
    EXPECT_EQ(none.GetValue(), 0);
}

TEST_F(CompositeTest, ScrollBarTrackPressAndThumbDrag) {
    Control::ScrollBar bar;
    BuildBar(bar);
    // Thumb at value 0: x = 50 + 8 - 8, y = 100 + 0 - 8.
    EXPECT_EQ(bar.GetThumb()->x, 50);
    EXPECT_EQ(bar.GetThumb()->y, 92);

    // Holding on the track away from the thumb follows the pointer, without dragging.
    PointAt(55, 200);
    Hold();
    Frame([&] { bar.Update(); });
    EXPECT_EQ(bar.GetValue(), 5);
    EXPECT_EQ(bar.GetState(), Control::ScrollBar::Idle);
    EXPECT_EQ(Cursor(), Control::ControlInput::CursorHand);
    EXPECT_EQ(bar.GetThumb()->y, 192);
    PointAt(55, 250);
    Frame([&] { bar.Update(); });
    EXPECT_EQ(bar.GetValue(), 8);
    EXPECT_EQ(bar.GetState(), Control::ScrollBar::Idle);
    Release();
    Frame([&] { bar.Update(); });

    // A press that starts on the thumb drags it, also beyond the track's end.
    PointAt(55, 260);  // the thumb at value 8 spans 252..268
    Hold();
    Frame([&] { bar.Update(); });
    EXPECT_EQ(bar.GetState(), Control::ScrollBar::Dragging);
    recorder.events.clear();
    PointAt(300, 301);
    Frame([&] { bar.Update(); });
    Frame([&] { bar.Update(); });
    EXPECT_EQ(bar.GetValue(), 10);
    EXPECT_EQ(recorder.events, (std::vector<int>{4, 4}));
    // Releasing outside the bar ends the drag and asks for the arrow.
    Release();
    Frame([&] { bar.Update(); });
    EXPECT_EQ(bar.GetState(), Control::ScrollBar::Idle);
    EXPECT_EQ(Cursor(), Control::ControlInput::CursorArrow);
    // Idle, y 301 lies outside the track: holding there changes nothing.
    bar.SetValue(4);
    Hold();
    Frame([&] { bar.Update(); });
    EXPECT_EQ(bar.GetValue(), 4);
    Release();
    Frame([&] { bar.Update(); });

    // The track [50, 66) x [100, 300) shows the hand, the thumb at value 8 ([50, 66) x [252, 268))
    // starts a drag: the pixel just inside each edge, and not the one just outside.
    struct Case {
        int x, y;
        bool inside;
    };
    const Case track[] = {
        {50, 200, true}, {49, 200, false}, {65, 200, true},  {66, 200, false},
        {58, 100, true}, {58, 99, false},  {58, 299, true},  {58, 300, false},
    };
    for (const Case& c : track) {
        PointAt(c.x, c.y);
        Frame([&] { bar.Update(); });
        EXPECT_EQ(Cursor(), c.inside ? Control::ControlInput::CursorHand : Control::ControlInput::CursorArrow)
            << c.x << "," << c.y;
    }
    const Case thumb[] = {
        {50, 260, true}, {49, 260, false}, {65, 260, true},  {66, 260, false},
        {58, 252, true}, {58, 251, false}, {58, 267, true},  {58, 268, false},
    };
    for (const Case& c : thumb) {
        bar.SetValue(8);
        bar.PlaceThumb();
        PointAt(c.x, c.y);
        Hold();
        Frame([&] { bar.Update(); });
        EXPECT_EQ(bar.GetState(), c.inside ? Control::ScrollBar::Dragging : Control::ScrollBar::Idle) << c.x << "," << c.y;
        Release();
        Frame([&] { bar.Update(); });
    }

    bar.Unload();
    EXPECT_EQ(bar.GetState(), Control::ScrollBar::Unloaded);
    EXPECT_EQ(bar.GetTrack(), nullptr);
    bar.Unload();
    bar.Load();
    EXPECT_EQ(bar.GetState(), Control::ScrollBar::Idle);
}

TEST_F(CompositeTest, VolumeSliderLevelsAndSteps) {
    Control::VolumeSlider slider;
    slider.SetPosition({600, 400});
    slider.Load();
    slider.AddListener(&recorder);
    EXPECT_EQ(slider.GetStepButtons()[3].GetX(), 653);
    EXPECT_EQ(slider.GetStepButtons()[3].GetWidth(), 24);
    EXPECT_EQ(slider.GetStepButtons()[4].GetY(), 404);
    EXPECT_EQ(slider.GetStepButtons()[4].GetWidth(), 16);
    ASSERT_NE(slider.GetStepButtons()[0].GetNormalImage(), nullptr);
    EXPECT_EQ(slider.GetStepButtons()[0].GetFlashImage(), nullptr);

    // The third step: level 2, steps 0..2 pressed.
    PointAt(645, 410);
    Click();
    for (int i = 0; i < 3; ++i) Frame([&] { slider.Update(); });
    EXPECT_EQ(slider.GetLevel(), 2);
    EXPECT_EQ(recorder.events, std::vector<int>{1});
    for (int i = 0; i < 7; ++i) {
        const Button& step = slider.GetStepButtons()[i];
        EXPECT_EQ(step.GetSelected(), i <= 2 ? 1 : 0) << i;
        EXPECT_EQ(step.GetCurrentImage() == step.GetPressedImage(), i <= 2) << i;
    }
    // Moving the slider moves its steps; alpha goes to every step.
    slider.SetPosition({0, 0});
    EXPECT_EQ(slider.GetStepButtons()[6].GetX(), 108);
    slider.SetAlpha(90);
    EXPECT_EQ(slider.GetAlpha(), 90);
    EXPECT_EQ(Parts::BoardOps::Alpha(slider.GetStepButtons()[5].GetCurrentImage()), 90);
    slider.SetLevel(6);
    slider.RefreshButtons();
    EXPECT_EQ(slider.GetStepButtons()[6].GetSelected(), 1);
}
