// The settings screen over a host screen, driven by the pointer with the manual clock: the slide-in,
// each option group changing its field, the portraits following the voice switches, the seven
// volume steps and the click at the new volume, the questions on leaving (yes, no, nothing
// changed), the reset and the display mode, a stored volume between two steps, the help line
// during and after the opening fade, the openings from the scenario menu and the way to the title,
// and the settings reaching the system file and coming back from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio/Sound.h"
#include "audio/SoundFixture.h"
#include "conductor/ConductorFixture.h"
#include "constants/SystemSounds.h"
#include "control/Button.h"
#include "control/ControlFixture.h"
#include "control/MessageBoxDialog.h"
#include "control/MultiSelect.h"
#include "control/VolumeSlider.h"
#include "effect/EffectManager.h"
#include "history/BackLogger.h"
#include "parts/BoardImages.h"
#include "platform/mbcs.h"
#include "rpdpack/rpdpack.h"
#include "scenes/settings/ConfigScene.h"
#include "scenes/GameStateWiring.h"
#include "scenes/savedata/SaveManager.h"
#include "scenes/story/ScenarioScene.h"
#include "scenes/SceneFixture.h"
#include "scenes/SceneManager.h"
#include "support/overlay_slot.h"
#include "variable/Preference.h"
#include "support/edges.h"

namespace scenetest {
namespace {

using Audio::SoundManager;
using Scenes::ConfigScene;
using Variable::Preference;

Log* g_log = nullptr;
std::unique_ptr<Scenes::Scene> MakeTitle(Scenes::SceneManager* manager) { return std::make_unique<RecordingScene>(manager, "title", g_log); }

std::vector<std::string>* g_display = nullptr;
void FullScreen() { g_display->push_back("full"); }
void Windowed() { g_display->push_back("window"); }

struct Spot {
    int x;
    int y;
};
// The middle of an option button at rest: "On" of an on/off group at y, "Off" beside it.
constexpr Spot OnAt(int y) { return {217, y + 12}; }
constexpr Spot OffAt(int y) { return {273, y + 11}; }
// The voice switch N's buttons.
constexpr int kVoiceX[5] = {511, 606, 702, 798, 894};
constexpr Spot VoiceOn(int n) { return {kVoiceX[(n - 1) % 5] + 16, (n <= 5 ? 194 : 294) + 12}; }
constexpr Spot VoiceOff(int n) { return {kVoiceX[(n - 1) % 5] + 59, (n <= 5 ? 194 : 294) + 12}; }
// Step i of the slider at row y.
Spot VolumeStep(int y, int i) {
    const platform::Point offset = Control::VolumeSlider::STEP_OFFSETS[i];
    const int half = i % 3 == 0 ? 12 : 8;
    return {295 + offset.x + half, y + offset.y + half};
}
constexpr int kBgmY = 419;
constexpr int kSeY = 443;
constexpr Spot kReturn = {968, 512};
constexpr Spot kTitle = {902, 35};
constexpr Spot kReset = {943, 346};

class ConfigSceneTest : public conductortest::ConductorTest {
protected:
    void SetUp() override {
        ConductorTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        conductor.reset();
        screen.SetConductor(nullptr);

        // The screen's sheets and the yes/no box's in a texture archive of this test's own.
        ReplaceArchive("texture.rpd", {
            {"texture/config/config_a00.png", controltest::SheetPng(1024, 512)},
            {"texture/config/config_a01.png", controltest::SheetPng(1024, 512)},
            {"texture/config/config_bg_a.png", controltest::SheetPng(1024, 576)},
            {"texture/ui/dialog_a.png", controltest::SheetPng(768, 352)},
        });
        std::vector<rpdpack::Entry> sounds;
        for (const std::string& key : {Constants::SE_002, Constants::SE_003, Constants::SE_004, Constants::SE_016})
            sounds.push_back({"sound/se/" + platform::mbcs::ToLowerAscii(key) + ".ogg", soundtest::CachedOgg(1, 8000, 400)});
        SoundArchive(sounds);  // reloads every archive

        preference->ScreenFade = 0;
        Preference::SetDisplayMode({&FullScreen, &Windowed});
        Preference::SetVolumeSetter(&Scenes::GameStateWiring::SetChannelVolumes);
        g_display = &display;
        g_log = &log;
        Scenes::Scene::SetTitleSceneFactory(&MakeTitle);
        preference->ApplyPreference();
        display.clear();
    }
    void TearDown() override {
        manager.Shutdown();
        Scenes::Scene::SetTitleSceneFactory(nullptr);
        Preference::SetDisplayMode({});
        Preference::SetVolumeSetter(nullptr);
        g_display = nullptr;
        g_log = nullptr;
        if (soundManager) soundManager->ClearAll();
        Parts::ObjectManager::SetCurrent(objects.get());
        ConductorTest::TearDown();
    }

    // The settings screen over a host screen, loaded, its slide over (unless told not to wait).
    ConfigScene* Open(bool settle = true) {
        if (!host) {
            host = scenetest::MakeScene<RecordingScene>(&manager, "host", &log);
            manager.SetCurrentScene(host);
            manager.ClearPendingLoads();
        }
        auto* config = scenetest::MakeScene<ConfigScene>(&manager);
        config->SetPrevScene(host);
        Scenes::Scene::CapturePrevScene(config);
        manager.SwitchTo(host, config);
        Parts::ObjectManager::SetCurrent(&config->GetObjectManager());
        SceneFrame();
        for (int i = 0; settle && i < 60 && !config->GetMover().IsDone(); ++i) SceneFrame();
        return config;
    }
    void SceneFrame() {
        Frame([&] {
            if (overlay.overlay) overlay.overlay->Update();
            else manager.Update();
        });
    }
    // A left click on the spot: pressed in one frame, confirmed in the next.
    void ClickAt(Spot spot) {
        PointAt(spot.x, spot.y);
        Click();
        SceneFrame();
        SceneFrame();
    }
    // A screen button: its flash ends before it reports.
    void PressAt(Spot spot) {
        ClickAt(spot);
        for (int i = 0; i < 20 && !Box(); ++i) SceneFrame();
    }
    Parts::MessageBoxDialog* Box() { return dynamic_cast<Parts::MessageBoxDialog*>(overlay.overlay.get()); }
    std::string Asked() { return Box() ? Box()->GetId() : ""; }
    void Answer(int yes) {
        Parts::MessageBoxDialog* box = Box();
        ASSERT_NE(box, nullptr);
        box->OnControlEvent(yes ? &box->GetYesButton() : &box->GetNoButton(), 1);
        SceneFrame();  // the answered box goes
    }
    std::string Selected(ConfigScene* config, const std::string& group) {
        Control::MultiSelect* select = config->FindSelect(group);
        return select ? select->GetSelectedName() : "(none)";
    }
    int SoundVolume(int channel, const std::string& key) {
        SoundManager::Locked held = soundManager->Lock();
        Audio::Sound* sound = held.FindSound(channel, key);
        return sound ? sound->GetVolume() : 1;
    }

    testsupport::ScopedOverlaySlot overlay;
    Scenes::SceneManager manager;
    Log log;
    std::vector<std::string> display;
    RecordingScene* host = nullptr;
};

TEST_F(ConfigSceneTest, EverythingButTheStillPicturesSlidesInFromTheLeftOver30Frames) {
    ConfigScene* config = Open(false);
    Control::Button* portrait = config->FindPortrait("CharaButton1");
    Control::VolumeSlider* slider = config->FindSlider(ConfigScene::SliderSe);
    Control::Button* fast = config->FindSelect("SelectAutoModeSpeed")->GetMembers()[0];
    ASSERT_TRUE(portrait && slider && fast);
    Parts::BoardImages* label = nullptr;  // the message-speed row's label
    Control::Button* reset = nullptr;
    std::vector<Parts::Object*> ui;
    config->GetObjectManager().CopyLayer(ConfigScene::UiLayer, ui);
    for (Parts::Object* object : ui) {
        if (auto* image = dynamic_cast<Parts::BoardImages*>(object); image && image->GetY() == 103 && !label) label = image;
        if (auto* button = dynamic_cast<Control::Button*>(object); button && button->GetName() == ConfigScene::ResetButtonName)
            reset = button;
    }
    ASSERT_TRUE(label && reset);

    // The first frame shows them 20 pixels left of their places at alpha 66.
    EXPECT_EQ(portrait->GetX(), 514 - 20);
    EXPECT_EQ(label->GetX(), 46 - 20);
    EXPECT_EQ(slider->GetStepButtons()[0].GetX(), 295 - 20);
    EXPECT_EQ(fast->GetX(), 200 - 20);
    EXPECT_EQ(portrait->GetAlpha(), 66);
    int last = portrait->GetX();
    for (int frame = 2; frame <= 31; ++frame) {
        SceneFrame();
        EXPECT_GE(portrait->GetX(), last) << frame;  // only rightwards
        last = portrait->GetX();
        EXPECT_EQ(reset->GetX(), 901);
        EXPECT_EQ(config->GetHelpText().x, 501);
    }
    // In place after the 30 steps that follow the first frame; the fade ends two frames later.
    EXPECT_EQ(portrait->GetX(), 514);
    EXPECT_EQ(label->GetX(), 46);
    EXPECT_EQ(slider->GetStepButtons()[0].GetX(), 295);
    EXPECT_EQ(fast->GetX(), 200);
    EXPECT_LT(portrait->GetAlpha(), 255);
    SceneFrame();
    SceneFrame();
    EXPECT_TRUE(config->GetMover().IsDone());
    EXPECT_EQ(portrait->GetAlpha(), 255);
    EXPECT_EQ(label->GetAlpha(), 255);
    EXPECT_EQ(portrait->GetX(), 514);
    EXPECT_EQ(label->GetX(), 46);

    // At rest the screen's four buttons hit from their left and top edges to the pixel before
    // their right and bottom edges.
    const struct {
        const char* name;
        int x, y, width, height;
    } buttons[] = {
        {"ResetButton", 901, 330, 84, 32}, {"ReturnButton", 940, 484, 56, 56},
        {"TitleButton", 874, 7, 56, 56},   {"EndButton", 939, 7, 56, 56},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        const Control::Button* button = nullptr;
        for (Parts::Object* object : ui)
            if (auto* found = dynamic_cast<Control::Button*>(object); found && found->GetName() == b.name) button = found;
        ASSERT_NE(button, nullptr);
        const std::vector<testsupport::EdgeProbe> points = testsupport::EdgeProbes(b.x, b.y, b.x + b.width, b.y + b.height);
        for (const auto& p : points) EXPECT_EQ(button->HitTest({p.x, p.y}), p.inside) << p.x << "," << p.y;
    }
}

TEST_F(ConfigSceneTest, EachOptionGroupChangesItsFieldOnceSaved) {
    using Field = std::int32_t Preference::*;
    const struct {
        const char* group;
        Spot spot;
        const char* choice;
        Field field;
        int value;
        bool atOnce;  // in the record before the question
    } cases[] = {
        {"SelectMessageSpeed", {433, 112}, "Slow", &Preference::MessageSpeed, 3, false},
        {"SelectMessageSpeed", {221, 114}, "All", &Preference::MessageSpeed, 0, false},
        {"SelectAutoModeSpeed", {224, 145}, "Fast", &Preference::AutoModeSpeed, 0, false},
        {"SelectAutoModeSpeed", {377, 144}, "Slow", &Preference::AutoModeSpeed, 2, false},
        {"SelectSkipMode", {288, 178}, "All", &Preference::SkipMode, 1, false},
        {"SelectJumpMode", OffAt(197), "Off", &Preference::JumpMode, 0, false},
        {"SelectSelectStop", OffAt(230), "Off", &Preference::SelectStop, 0, false},
        {"SelectFullScreen", OnAt(262), "On", &Preference::FullScreen, 1, true},
        {"SelectHeroineFace", OffAt(294), "Off", &Preference::HeroineFace, 0, false},
        {"SelectCursorAutoMode", OnAt(326), "On", &Preference::CursorAutoMode, 1, true},
        {"SelectDesignCursor", OnAt(359), "On", &Preference::DesignCursor, 1, true},
        {"SelectScreenFade", OnAt(392), "On", &Preference::ScreenFade, 1, false},
        {"SelectVoice1", VoiceOff(1), "Off", &Preference::Voice1, 0, false},
        {"SelectVoice10", VoiceOff(10), "Off", &Preference::Voice10, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " " + c.choice);
        preference->SetDefaults();
        preference->ScreenFade = 0;  // so that no cross-fade holds the clicks back
        ConfigScene* config = Open();
        const int before = preference.get()->*c.field;
        ClickAt(c.spot);
        EXPECT_EQ(Selected(config, c.group), c.choice);
        EXPECT_EQ(preference.get()->*c.field, c.atOnce ? c.value : before);
        PressAt(kReturn);
        ASSERT_EQ(Asked(), ConfigScene::SaveToReturnId);
        Answer(1);
        EXPECT_EQ(preference.get()->*c.field, c.value);
        EXPECT_EQ(manager.GetCurrentScene(), host);
    }
}

TEST_F(ConfigSceneTest, PortraitsAndTheirBadgesToggleTheVoiceTheirSwitchShows) {
    preference->Voice2 = 0;
    ConfigScene* config = Open();
    Control::Button* first = config->FindPortrait("CharaButton1");
    Control::Button* second = config->FindPortrait("CharaButton2");
    EXPECT_EQ(first->GetEnabled(), 1);
    EXPECT_EQ(first->GetSelected(), 1);
    EXPECT_EQ(second->GetEnabled(), 0);
    EXPECT_EQ(second->GetSelected(), 0);
    EXPECT_EQ(Selected(config, "SelectVoice2"), "Off");

    ClickAt(VoiceOff(1));  // the switch: the portrait follows
    EXPECT_EQ(first->GetSelected(), 0);
    EXPECT_EQ(first->GetEnabled(), 0);
    ClickAt({551, 165});  // the portrait, even in its disabled look
    EXPECT_EQ(Selected(config, "SelectVoice1"), "On");
    EXPECT_EQ(first->GetSelected(), 1);
    ClickAt({513, 145});  // badge 1's button, where the portrait is not
    EXPECT_EQ(Selected(config, "SelectVoice1"), "Off");
    EXPECT_EQ(first->GetSelected(), 0);
    ClickAt({608, 145});  // badge 2's
    EXPECT_EQ(Selected(config, "SelectVoice2"), "On");
    EXPECT_EQ(second->GetEnabled(), 1);
    EXPECT_EQ(preference->Voice1, 1);  // nothing committed yet
    EXPECT_EQ(preference->Voice2, 0);
}

TEST_F(ConfigSceneTest, EachVolumeStepTakesTheClicksOfItsOwnPixels) {
    ConfigScene* config = Open();
    Control::VolumeSlider* slider = config->FindSlider(ConfigScene::SliderSe);
    ASSERT_NE(slider, nullptr);
    // The effects slider at (295, 443): steps 0, 3, 6 are 24 x 24 at x 0, 53, 108; steps 1, 2, 4,
    // 5 are 16 x 16 at (22, 4), (39, 4), (76, 4), (93, 4). Where two overlap the earlier step
    // takes the click. Offsets from the slider -> the level a click there sets (-1: none; just above and below lie the music and voice sliders).
    struct Case {
        int dx, dy, level;
    };
    const Case cases[] = {
        // Along the middle row, every left and right edge.
        {-1, 12, -1}, {0, 12, 0}, {23, 12, 0}, {24, 12, 1}, {37, 12, 1}, {38, 12, -1}, {39, 12, 2},
        {54, 12, 2},  {55, 12, 3}, {76, 12, 3}, {77, 12, 4}, {91, 12, 4}, {92, 12, -1}, {93, 12, 5},
        {108, 12, 5}, {109, 12, 6}, {131, 12, 6}, {132, 12, -1},
        // Top and bottom edges of a large and of a small step.
        {12, 0, 0},   {12, 23, 0}, {65, 0, 3},  {65, 23, 3}, {120, 0, 6}, {120, 23, 6},
        {30, 3, -1},  {30, 4, 1},  {30, 19, 1}, {30, 20, -1}, {100, 3, -1}, {100, 4, 5}, {100, 19, 5},
        {100, 20, -1}, {12, -1, -1}, {12, 24, -1}, {120, -1, -1}, {120, 24, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at +" << c.dx << ",+" << c.dy);
        slider->SetLevel(9);  // no step's
        ClickAt({295 + c.dx, 443 + c.dy});
        EXPECT_EQ(slider->GetLevel(), c.level < 0 ? 9 : c.level);
    }
}

TEST_F(ConfigSceneTest, EachVolumeStepSetsItsChannelAndTheClickPlaysAtTheNewVolume) {
    ConfigScene* config = Open();
    // Level -> the channel's volume and the click's volume in hundredths of a decibel.
    struct Step {
        double volume;
        int decibels;
    };
    const Step steps[] = {{0.0, -10000}, {0.2, -2400}, {0.4, -1800}, {0.5, -1500}, {0.6, -1200}, {0.8, -600}, {1.0, 0}};
    for (int level = 6; level >= 0; --level) {
        SCOPED_TRACE(level);
        ClickAt(VolumeStep(kSeY, level));
        EXPECT_EQ(config->FindSlider(ConfigScene::SliderSe)->GetLevel(), level);
        EXPECT_EQ(soundManager->GetChannelVolume(SoundManager::Se), steps[level].volume);
        EXPECT_TRUE(SoundPlaying(Constants::SE_003));
        EXPECT_EQ(SoundVolume(SoundManager::Se, Constants::SE_003), steps[level].decibels);
    }
    EXPECT_EQ(preference->SeVolume, 0.5);  // only previewed
    ClickAt(VolumeStep(kBgmY, 5));
    EXPECT_EQ(soundManager->GetChannelVolume(SoundManager::Bgm), 0.8);
    EXPECT_EQ(soundManager->GetChannelVolume(SoundManager::Se), 0.0);

    PressAt(kReturn);
    Answer(1);
    EXPECT_EQ(preference->SeVolume, 0.0);
    EXPECT_EQ(preference->BgmVolume, 0.8);
    EXPECT_EQ(preference->VoiceVolume, 0.5);
}

TEST_F(ConfigSceneTest, NoPutsBackWhatActedAtOnceAndKeepsWhatWasCommittedWithIt) {
    ConfigScene* config = Open();
    ClickAt({433, 112});  // message speed "Slow": only the control
    EXPECT_EQ(preference->MessageSpeed, 2);
    ClickAt(OffAt(262));  // full screen's "Off", already chosen: switched again, all committed
    EXPECT_EQ(display, std::vector<std::string>({"window"}));
    EXPECT_EQ(preference->MessageSpeed, 3);
    ClickAt({355, 113});  // "Normal" again, then the design cursor commits it
    ClickAt(OnAt(359));
    EXPECT_EQ(preference->MessageSpeed, 2);
    EXPECT_EQ(preference->DesignCursor, 1);
    ClickAt({433, 112});
    ClickAt(OnAt(262));  // full screen at once
    EXPECT_EQ(display, std::vector<std::string>({"window", "full"}));
    ClickAt(VolumeStep(kSeY, 6));
    EXPECT_EQ(soundManager->GetChannelVolume(SoundManager::Se), 1.0);
    EXPECT_EQ(config->IsChanged(), 1);

    RightClick();
    SceneFrame();
    ASSERT_EQ(Asked(), ConfigScene::SaveToReturnId);
    Answer(0);
    EXPECT_EQ(manager.GetCurrentScene(), host);
    EXPECT_EQ(preference->MessageSpeed, 3);  // committed with full screen
    EXPECT_EQ(preference->DesignCursor, 0);
    EXPECT_EQ(preference->FullScreen, 0);
    EXPECT_EQ(preference->SeVolume, 0.5);
    EXPECT_EQ(soundManager->GetChannelVolume(SoundManager::Se), 0.5);
    // The screen was deleted at once, and its Unload applied the record: back to a window.
    EXPECT_TRUE(manager.GetPendingDeletes().empty());
    EXPECT_EQ(display, std::vector<std::string>({"window", "full", "window"}));
}

TEST_F(ConfigSceneTest, LeavingUntouchedAsksNothingAndStillAppliesTheRecord) {
    soundManager->SetChannelVolume(SoundManager::Bgm, 0.2);  // unlike the record's 0.5
    ConfigScene* config = Open();
    EXPECT_EQ(config->FindSlider(ConfigScene::SliderBgm)->GetLevel(), 1);
    RightClick();
    SceneFrame();
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(manager.GetCurrentScene(), host);
    SceneFrame();  // the frame's deletions
    EXPECT_FALSE(manager.IsRegistered(config));
    EXPECT_EQ(soundManager->GetChannelVolume(SoundManager::Bgm), 0.5);
    EXPECT_EQ(display, std::vector<std::string>({"window"}));
}

TEST_F(ConfigSceneTest, AVolumeBetweenStepsShowsTheNearestAndIsKeptUntilTouched) {
    for (double* field : {&preference->BgmVolume, &preference->SeVolume}) *field = 0.33;
    preference->VoiceVolume = 0.75;
    preference->ApplyPreference();
    ConfigScene* config = Open();
    EXPECT_EQ(config->FindSlider(ConfigScene::SliderBgm)->GetLevel(), 2);    // 0.4
    EXPECT_EQ(config->FindSlider(ConfigScene::SliderVoice)->GetLevel(), 5);  // 0.8
    EXPECT_EQ(config->IsChanged(), 0);

    // Another change saved: the untouched volumes stay as they were, the touched one takes its step.
    ClickAt({433, 112});
    ClickAt(VolumeStep(kSeY, 2));
    PressAt(kReturn);
    Answer(1);
    EXPECT_EQ(preference->MessageSpeed, 3);
    EXPECT_EQ(preference->BgmVolume, 0.33);
    EXPECT_EQ(preference->SeVolume, 0.4);
    EXPECT_EQ(preference->VoiceVolume, 0.75);
    EXPECT_EQ(soundManager->GetChannelVolume(SoundManager::Bgm), 0.33);

    // Untouched, leaving asks nothing and changes nothing.
    config = Open();
    RightClick();
    SceneFrame();
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(preference->BgmVolume, 0.33);
    EXPECT_EQ(soundManager->GetChannelVolume(SoundManager::Voice), 0.75);
}

TEST_F(ConfigSceneTest, ResetSwitchesToAWindowAtOnceAndNoBringsTheStoredModeBack) {
    preference->FullScreen = 1;
    preference->MessageSpeed = 0;
    preference->Voice4 = 0;
    preference->CursorAutoMode = 1;
    ConfigScene* config = Open();
    ClickAt(VolumeStep(kSeY, 6));
    PressAt(kReset);
    ASSERT_EQ(Asked(), ConfigScene::ResetQuestionId);
    Answer(0);  // no: nothing
    EXPECT_EQ(Selected(config, "SelectMessageSpeed"), "All");
    display.clear();

    PressAt(kReset);
    Answer(1);
    EXPECT_EQ(display, std::vector<std::string>({"window"}));
    EXPECT_EQ(preference->FullScreen, 0);
    EXPECT_EQ(Selected(config, "SelectFullScreen"), "Off");
    EXPECT_EQ(Selected(config, "SelectMessageSpeed"), "Normal");
    EXPECT_EQ(Selected(config, "SelectCursorAutoMode"), "Off");
    EXPECT_EQ(preference->CursorAutoMode, 1);  // only the control
    EXPECT_EQ(Selected(config, "SelectVoice4"), "On");
    EXPECT_EQ(config->FindPortrait("CharaButton4")->GetSelected(), 1);
    EXPECT_EQ(config->FindSlider(ConfigScene::SliderSe)->GetLevel(), 3);
    EXPECT_EQ(soundManager->GetChannelVolume(SoundManager::Se), 0.5);  // heard as shown

    PressAt(kReturn);
    ASSERT_EQ(Asked(), ConfigScene::SaveToReturnId);
    Answer(0);
    EXPECT_EQ(preference->FullScreen, 1);
    EXPECT_EQ(preference->MessageSpeed, 0);
    EXPECT_EQ(display, std::vector<std::string>({"window", "full"}));
}

TEST_F(ConfigSceneTest, TheHelpLineWaitsForTheOpeningFade) {
    preference->ScreenFade = 1;
    ConfigScene* config = Open(false);
    Control::Button* frame = nullptr;  // the message-speed row's
    for (auto& [control, help] : config->GetHelpTexts())
        if (control->GetY() == 103) frame = dynamic_cast<Control::Button*>(control);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(Scenes::Scene::IsPrevSceneFading(config));
    PointAt(150, 113);
    SceneFrame();
    config->ShowHelpText(frame);
    EXPECT_TRUE(config->GetHelpText().text.empty());

    for (int i = 0; i < 40 && Scenes::Scene::IsPrevSceneFading(config); ++i) SceneFrame();
    PointAt(150, 300);  // the heroine-face row, then straight up to the first row
    SceneFrame();
    EXPECT_EQ(config->GetHelpText().text, "ヒロインフェイスの表示を設定します。");
    PointAt(150, 113);
    SceneFrame();
    EXPECT_EQ(config->GetHelpText().text, "メッセージ表示速度を設定します。");
    PointAt(700, 380);  // off every frame
    SceneFrame();
    EXPECT_TRUE(config->GetHelpText().text.empty());
}

TEST_F(ConfigSceneTest, TheTitleAsksWhetherToSaveOnlyWhenSomethingDiffers) {
    Open();
    PressAt(kTitle);
    ASSERT_EQ(Asked(), Scenes::Scene::TitleQuestionId);
    Answer(0);
    EXPECT_NE(dynamic_cast<ConfigScene*>(manager.GetCurrentScene()), nullptr);

    ClickAt(OffAt(197));
    PressAt(kTitle);
    Answer(1);
    ASSERT_EQ(Asked(), ConfigScene::SaveToTitleId);
    Answer(1);
    EXPECT_EQ(preference->JumpMode, 0);
    // The title replaces the screen, and the game behind it goes too.
    auto* title = dynamic_cast<RecordingScene*>(manager.GetCurrentScene());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetPrevScene(), nullptr);
    EXPECT_FALSE(manager.IsRegistered(host));
    host = nullptr;
}

TEST_F(ConfigSceneTest, TheScenarioMenuOpensItAndTheSettingsReachTheSystemFile) {
    auto effects = std::make_unique<Effect::EffectManager>();
    auto backlog = std::make_unique<History::BackLogger>();
    auto* scenario = scenetest::MakeScene<Scenes::ScenarioScene>(&manager);
    manager.SetCurrentScene(scenario);
    Parts::ObjectManager::SetCurrent(&scenario->GetObjectManager());
    SceneFrame();
    Control::Button menu;
    menu.SetCommandName("Config");
    scenario->OnControlEvent(&menu, 1);
    auto* config = dynamic_cast<ConfigScene*>(manager.GetCurrentScene());
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->GetPrevScene(), scenario);
    SceneFrame();  // its Load
    for (int i = 0; i < 60 && !config->GetMover().IsDone(); ++i) SceneFrame();

    ClickAt({405 + 28, 112});  // message speed "Slow"
    ClickAt(VoiceOff(7));
    ClickAt(VolumeStep(kBgmY, 1));
    EXPECT_EQ(config->FindSlider(ConfigScene::SliderBgm)->GetLevel(), 1);
    EXPECT_EQ(soundManager->GetChannelVolume(SoundManager::Bgm), 0.2);
    PressAt(kReturn);
    Answer(1);
    EXPECT_EQ(manager.GetCurrentScene(), scenario);
    ASSERT_TRUE(IO::SaveManager::SaveSystem());

    // The next start reads them back over the defaults.
    preference->SetDefaults();
    ASSERT_TRUE(IO::SaveManager::LoadSystem());
    EXPECT_EQ(preference->MessageSpeed, 3);
    EXPECT_EQ(preference->Voice7, 0);
    EXPECT_EQ(preference->BgmVolume, 0.2);
    EXPECT_EQ(preference->SeVolume, 0.5);
    manager.Shutdown();
}

}  // namespace
}  // namespace scenetest
