// The "PrevScene" cross-fade swallows every click of its frames, also for a control that the
// screen updates before its fade step.
#include <gtest/gtest.h>

#include "control/Button.h"
#include "control/ControlFixture.h"
#include "parts/ObjectManager.h"
#include "scenes/Scene.h"
#include "scenes/SceneManager.h"
#include "scenes/SceneFixture.h"

using Control::Button;
using Control::QuarnControl;
using Scenes::Scene;

namespace {

struct Clicks : QuarnControl::IControlListener {
    void OnControlEvent(QuarnControl*, int event) override {
        if (event == QuarnControl::Clicked) ++count;
    }
    int count = 0;
};

// A screen whose button is updated with its objects, ahead of the fade step.
class ButtonScene : public Scene {
public:
    ButtonScene(Scenes::SceneManager* manager, const std::string& sheet, Clicks* clicks)
        : Scene(manager), sheet_(sheet), clicks_(clicks) {}
    void Load() override {
        auto* button = GetObjectManager().AddObject(18, std::make_unique<Button>());
        button->SetPosition({400, 300});
        button->SetWidth(96);
        button->SetHeight(40);
        Button::SetNormalImage(button, sheet_, 96, 40, 0, 80);
        Button::SetHoverImage(button, sheet_, 96, 40, 0, 40);
        Button::SetPressedImage(button, sheet_, 96, 40, 0, 0);
        button->AddListener(clicks_);
    }
    void Unload() override { GetObjectManager().ClearAllLayers(); }
    int Update() override {
        GetObjectManager().UpdateAll();
        FadePrevScene(this);
        return 1;
    }
    void Draw() override {}
    void Leave() override {}
    void Enter() override {}

private:
    std::string sheet_;
    Clicks* clicks_;
};

class PrevSceneInputTest : public controltest::ControlTest {
protected:
    void TearDown() override {
        manager.Shutdown();
        Parts::ObjectManager::SetCurrent(nullptr);
        ControlTest::TearDown();
    }
    Scenes::SceneManager manager;
};

}  // namespace

TEST_F(PrevSceneInputTest, AButtonUpdatedBeforeTheFadeStepTakesNoClickUntilTheFadeEnds) {
    if (IsSkipped()) return;
    Clicks clicks;
    auto* scene = scenetest::MakeScene<ButtonScene>(&manager, testSheet, &clicks);
    Scene::CapturePrevScene(scene);
    manager.SetCurrentScene(scene);
    PointAt(420, 310);

    // A click in each of the sixteen fade frames: a click the button took would be confirmed
    // in the frame after it.
    for (int frame = 1; frame <= 16; ++frame) {
        EXPECT_TRUE(Scene::IsPrevSceneFading(scene)) << "fade frame " << frame;
        Click();
        Frame([&] { manager.Update(); });
    }
    EXPECT_FALSE(Scene::IsPrevSceneFading(scene));
    Frame([&] { manager.Update(); });
    EXPECT_EQ(clicks.count, 0);

    // Once the picture is gone the button takes clicks again.
    Click();
    Frame([&] { manager.Update(); });
    Frame([&] { manager.Update(); });
    EXPECT_EQ(clicks.count, 1);
}
