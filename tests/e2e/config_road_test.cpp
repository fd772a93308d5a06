// The settings screen in the real program on the demo: opened from the title's menu, full screen
// turned on through the program's own display switch (a display that refuses it leaves the game in
// a window with the setting off), saved on the way back, and written into the system file by the
// title that the screen returns to. A picture of the screen with a row's help line goes to
// <build>/screenshots for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "control/Button.h"
#include "control/MultiSelect.h"
#include "drawing/DirectXGraphics.h"
#include "platform/image.h"
#include "platform/mbcs.h"
#include "scenes/settings/ConfigScene.h"
#include "scenes/savedata/SaveManager.h"
#include "scenes/opening/TitleScene.h"
#include "support/demo_road.h"
#include "support/gl_fixture.h"
#include "variable/Preference.h"

namespace {

using Scenes::ConfigScene;
using Scenes::TitleScene;
using testsupport::DemoRoad;

class ConfigRoad : public ::testing::Test {
protected:
    void SetUp() override {
        if (!gltest::SharedWindow()) GTEST_SKIP() << "no window: " << platform::window::Window::LastError();
        ASSERT_TRUE(road.Start());
    }
    void TearDown() override {
        if (Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance()) graphics->SwitchToWindowed();
        road.Stop();
        if (platform::window::Window* shared = gltest::SharedWindow()) shared->MakeContextCurrent();
        int shown = platform::window::ShowCursor(true);
        while (shown < 0) shown = platform::window::ShowCursor(true);
        while (shown > 0) shown = platform::window::ShowCursor(false);
    }
    bool Windowed() const { return Drawing::DirectXGraphics::GetInstance()->presentParameters.windowed != 0; }

    DemoRoad road;
};

TEST_F(ConfigRoad, FullScreenFromTheTitlesSettingsIsSavedIntoTheSystemFile) {
    ASSERT_TRUE(road.ToTitle());
    ASSERT_TRUE(road.ClickTitleItem(TitleScene::ItemConfig));
    ASSERT_TRUE(road.RunUntil([&] { return road.Current<ConfigScene>() != nullptr; }, 60));
    ConfigScene* config = road.Current<ConfigScene>();
    EXPECT_EQ(config->GetPrevScene(), nullptr);
    ASSERT_TRUE(road.RunUntil(
        [&] { return config->GetMover().IsDone() && !Scenes::Scene::IsPrevSceneFading(config); }, 120));
    road.MoveTo(120, 113);  // the message-speed row: its help line
    road.Frames(2);
    EXPECT_FALSE(config->GetHelpText().text.empty());
    {
        const std::filesystem::path folder = std::filesystem::path(HLC_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        const std::vector<std::uint8_t> picture = DemoRoad::Picture();
        ASSERT_EQ(picture.size(), static_cast<std::size_t>(DemoRoad::Width) * DemoRoad::Height * 4);
        const std::string path = *platform::mbcs::FromUtf8((folder / "config.png").string());
        EXPECT_TRUE(platform::image::SavePng(path, picture.data(), DemoRoad::Width, DemoRoad::Height, DemoRoad::Width * 4));
    }

    Control::MultiSelect* fullScreen = config->FindSelect("SelectFullScreen");
    ASSERT_NE(fullScreen, nullptr);
    Control::Button* on = fullScreen->GetMembers()[0];
    Variable::Preference* settings = Variable::Preference::GetInstance();

    // A display that refuses: still a window, and the setting and the group say so.
    road.Hooks().SetRefuseFullScreen(true);
    road.Click(*on);
    road.Frames(2);
    EXPECT_TRUE(Windowed());
    EXPECT_EQ(settings->FullScreen, 0);
    EXPECT_EQ(fullScreen->GetSelectedName(), "Off");

    road.Hooks().SetRefuseFullScreen(false);
    road.Hooks().SetDisplayModes(std::vector<platform::window::DisplayMode>{{1024, 576, 60, 0}});
    road.Click(*on);
    road.Frames(2);
    EXPECT_FALSE(Windowed());
    EXPECT_EQ(settings->FullScreen, 1);
    EXPECT_EQ(fullScreen->GetSelectedName(), "On");

    // Back: the changed setting is asked about, kept, and the new title writes it.
    road.Click(512, 20, platform::window::kButtonRight);
    ASSERT_TRUE(road.RunUntil([] { return DemoRoad::OpenQuestion() != nullptr; }, 60));
    EXPECT_EQ(DemoRoad::OpenQuestion()->GetId(), ConfigScene::SaveToReturnId);
    road.Frames(10);
    road.Click(DemoRoad::OpenQuestion()->GetYesButton());
    ASSERT_TRUE(road.RunUntil([&] { return road.Current<TitleScene>() != nullptr; }, 60));
    road.Frames(2);
    EXPECT_FALSE(Windowed());
    settings->FullScreen = 0;
    ASSERT_TRUE(IO::SaveManager::LoadSystem());
    EXPECT_EQ(settings->FullScreen, 1);
}

}  // namespace
