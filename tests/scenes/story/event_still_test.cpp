// The event still screen and the gallery's still viewer over a real scenario screen, run by the
// engine scene manager with the manual clock, real pointer input and the sound manager on a
// device rendered by hand: the still the Skinship button opens, its hotspots (the hand, a click's
// voice under "eg_voice", a second click while it plays, a new voice once it has been unloaded,
// the first of two overlapping hotspots), an index outside the table and a missing picture; the
// exit button's voice fade and the right click without it. The viewer's variants, its paging
// with the 16-frame cross-fade (also over a fade still running, and onto a missing picture),
// leaving at either end and on an unseen variant, a name outside the table, hiding and showing
// the buttons (also during a page change) and its voice mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "audio/SoundFixture.h"
#include "conductor/ConductorFixture.h"
#include "constants/StillHotspotTable.h"
#include "constants/SystemSounds.h"
#include "control/Button.h"
#include "control/ControlInput.h"
#include "effect/EffectManager.h"
#include "history/BackLogger.h"
#include "io/io_test_support.h"
#include "parts/BoardImages.h"
#include "platform/mbcs.h"
#include "rpdpack/rpdpack.h"
#include "scenes/story/EventGraphicScene.h"
#include "scenes/extras/EventGraphicSpecialScene.h"
#include "scenes/QuarnESceneManager.h"
#include "scenes/SceneFixture.h"
#include "scenes/savedata/SaveManager.h"
#include "scenes/savedata/save_progress_test_hooks.h"
#include "scenes/story/ScenarioScene.h"

namespace scenetest {
namespace {

namespace fs = std::filesystem;
using Audio::SoundManager;
using Constants::StillHotspotTable;
using Scenes::EventGraphicScene;
using Scenes::EventGraphicSpecialScene;

constexpr int kPro05b = 7;  // two hotspots that overlap at x 620-649, y 260-379
constexpr int kPro10 = 17;  // its picture is left out of the archive
// The voices of the test's sound archive, by length so a test can tell which one is loaded.
constexpr const char* kFirstVoice = "KES_SYS_0021";   // pro05b's first hotspot
constexpr const char* kSecondVoice = "KES_CG_0020";   // pro05b's second hotspot
constexpr const char* kViewerVoice = "MRN_BG_0030";   // pro04's hotspot
constexpr int kFirstMs = 300;
constexpr int kSecondMs = 600;

class EventStillTest : public conductortest::ConductorTest {
protected:
    void SetUp() override {
        ConductorTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        conductor.reset();
        screen.SetConductor(nullptr);
        env = std::make_unique<iotest::ScopedEnv>("XDG_DATA_HOME", (folder / "data").c_str());

        std::vector<rpdpack::Entry> textures;
        for (const controltest::Sheet& sheet : controltest::kSheets)
            textures.push_back({sheet.entry, controltest::SheetPng(sheet.width, sheet.height)});
        textures.push_back({"texture/special/graphics/sp_graphic_a01.png", controltest::SheetPng(512, 64)});
        for (int i = 0; i < StillHotspotTable::kCount; ++i) {
            if (i == kPro10) continue;
            textures.push_back({std::string("texture/event/") + StillHotspotTable::Row(i)->image + ".png",
                                controltest::SheetPng(16, 16)});
        }
        ReplaceArchive("texture.rpd", textures);
        SoundArchive({
            VoiceEntry(kFirstVoice, kFirstMs),
            VoiceEntry(kSecondVoice, kSecondMs),
            VoiceEntry(kViewerVoice, kFirstMs),
            {"sound/se/" + platform::mbcs::ToLowerAscii(Constants::SE_003) + ".ogg", soundtest::CachedOgg(1, 8000, 100)},
        });
        Scripts({{"s", "<name value=\"ザルファ\">\n一ページ<pb>\n"}});

        effects = std::make_unique<Effect::EffectManager>();
        backlog = std::make_unique<History::BackLogger>();
        IO::test::SetBackSceneCounter(-1);
        engine = std::make_unique<Scenes::QuarnESceneManager>();
        IO::SaveManager::InstallSceneBackHook(engine.get());
        story = scenetest::MakeScene<Scenes::ScenarioScene>(engine.get());
        engine->SetCurrentScene(story);
        Parts::ObjectManager::SetCurrent(&story->GetObjectManager());
        SceneFrame();  // the scenario screen's Load
    }
    void TearDown() override {
        if (engine) engine->Shutdown();
        engine.reset();
        IO::SaveManager::InstallSceneBackHook(nullptr);
        IO::SaveManager::ClearBackScenes();
        if (soundManager) soundManager->ClearAll();
        effects.reset();
        backlog.reset();
        Parts::ObjectManager::SetCurrent(objects.get());
        env.reset();
        ConductorTest::TearDown();
    }

    static rpdpack::Entry VoiceEntry(const char* id, int ms) {
        return {std::string("sound/voice/") + platform::mbcs::ToLowerAscii(id) + ".ogg", soundtest::CachedOgg(1, 8000, ms)};
    }
    static std::uint32_t Bytes(int ms) { return static_cast<std::uint32_t>(8000 * ms / 1000 * 2); }

    void SceneFrame() {
        Frame([&] { engine->Update(); });
        BeginFrame();
        engine->SceneManager::Draw();
        EndFrame(false);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) SceneFrame();
    }
    // Loaded, with the scenario screen's picture faded out from over it.
    void Settle(Scenes::Scene* scene) {
        SceneFrame();
        for (int i = 0; i < 40 && Scenes::Scene::IsPrevSceneFading(scene); ++i) SceneFrame();
    }
    // The event still screen opened by the scenario screen's Skinship button.
    EventGraphicScene* OpenStill(int index) {
        variables->SetVariable("CWLastEventGraphicID", index);
        Control::Button skinship;
        skinship.SetCommandName("Skinship");
        story->OnControlEvent(&skinship, Control::QuarnControl::Clicked);
        auto* still = dynamic_cast<EventGraphicScene*>(engine->GetCurrentScene());
        if (still) Settle(still);
        return still;
    }
    // The viewer opened as the gallery opens it.
    EventGraphicSpecialScene* OpenViewer(const std::string& name) {
        auto* viewer = scenetest::MakeScene<EventGraphicSpecialScene>(engine.get(), name);
        viewer->SetPrevScene(story);
        Scenes::Scene::CapturePrevScene(viewer);
        engine->SwitchTo(story, viewer);
        Settle(viewer);
        return viewer;
    }
    // The pointer there for a frame of the current screen alone; the cursor it asked for, before
    // the engine's cursor update takes the request.
    int HoverAt(int x, int y) {
        PointAt(x, y);
        Frame([&] { engine->GetCurrentScene()->Update(); });
        return Cursor();
    }
    void ClickAt(int x, int y) {
        PointAt(x, y);
        SceneFrame();
        Click();
        SceneFrame();
    }
    // A real click on a flashing button: its event comes when the flash has ended, in the frame
    // after which done() holds.
    template <class Done>
    void ClickOn(const Control::Button* button, Done done) {
        ASSERT_NE(button, nullptr);
        ClickAt(button->GetX() + button->GetWidth() / 2, button->GetY() + button->GetHeight() / 2);
        for (int i = 0; i < 20 && !done(); ++i) SceneFrame();
        ASSERT_TRUE(done());
    }
    void ClickToLeave(const Control::Button* button) {
        ClickOn(button, [&] { return engine->GetCurrentScene() == story; });
    }
    // The size of the voice loaded under "eg_voice" (0: none), whether it plays, its play count.
    struct Voice {
        std::uint32_t bytes = 0;
        bool playing = false;
        int plays = 0;
    };
    Voice HotspotVoice() {
        SoundManager::Locked held = soundManager->Lock();
        Voice v;
        if (Audio::Sound* s = held.FindSound(SoundManager::Voice, EventGraphicScene::VoiceKey)) {
            v.bytes = s->GetBuffer()->Size();
            v.playing = s->GetBuffer()->IsPlaying();
            v.plays = s->playCount;
        }
        return v;
    }
    // The voice plays to its end and the sound timer unloads it.
    void EndVoice(int ms) {
        soundDevice->RenderMs(ms + 50);
        soundTimers->Tick();
    }
    bool Registered(const Scenes::Scene* scene) const { return engine->IsRegistered(scene); }
    int SystemInt(const char* name) const { return systemVariables->GetSystemInt(name); }

    std::unique_ptr<iotest::ScopedEnv> env;
    std::unique_ptr<Effect::EffectManager> effects;
    std::unique_ptr<History::BackLogger> backlog;
    std::unique_ptr<Scenes::QuarnESceneManager> engine;
    Scenes::ScenarioScene* story = nullptr;
};

TEST(StillHotspotTable, RowsHotspotsAndNames) {
    ASSERT_EQ(StillHotspotTable::Row(-1), nullptr);
    ASSERT_EQ(StillHotspotTable::Row(StillHotspotTable::kCount), nullptr);
    EXPECT_STREQ(StillHotspotTable::Row(0)->image, "pro02");
    EXPECT_STREQ(StillHotspotTable::Row(19)->image, "pro11");
    EXPECT_EQ(StillHotspotTable::IndexOf("pro04c"), 5);
    EXPECT_EQ(StillHotspotTable::IndexOf("pro0"), -1);
    EXPECT_EQ(StillHotspotTable::IndexOf("PRO04"), -1);
    EXPECT_EQ(StillHotspotTable::Row(3)->HotspotCount(), 1);
    EXPECT_EQ(StillHotspotTable::Row(19)->HotspotCount(), 9);

    const Constants::StillRow& pro05b = *StillHotspotTable::Row(kPro05b);
    const struct {
        int x, y;
        const char* voice;  // null: no hotspot
    } points[] = {
        {620, 260, kFirstVoice}, {649, 379, kFirstVoice},  // where the two overlap the first answers
        {610, 300, kSecondVoice}, {400, 100, kSecondVoice}, {769, 409, kFirstVoice},
        {770, 300, nullptr},  {399, 200, nullptr},  {500, 380, nullptr},  // right and bottom edges are outside
    };
    for (const auto& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        const Constants::StillHotspot* spot = pro05b.HotspotAt(p.x, p.y);
        if (!p.voice) {
            EXPECT_EQ(spot, nullptr);
        } else {
            ASSERT_NE(spot, nullptr);
            EXPECT_STREQ(spot->voice, p.voice);
        }
    }
    // Every row's hotspots (x, y, width, height, voice): the pixel just inside each edge answers
    // with the first listed hotspot that holds it, the pixel just outside (right and bottom
    // exclusive) likewise, which is none where no other hotspot lies there.
    struct Spot {
        int x, y, width, height;
        const char* voice;
    };
    struct Row {
        const char* image;
        std::vector<Spot> spots;
    };
    const Row rows[] = {
        {"pro02", {{650, 200, 100, 100, "ZAL_CG_0010"}, {200, 100, 200, 200, "ZAL_CG_0020"}}},
        {"pro02b", {{150, 370, 400, 200, "ZAL_BG_0030"}, {420, 150, 350, 200, "ZAL_SYS_0021"}}},
        {"pro03", {{80, 250, 300, 200, "VKO_CG_0010"}, {550, 120, 100, 200, "VKO_CG_0020"}, {20, 20, 150, 150, "VKO_BG_0030"}, {800, 320, 150, 150, "VKO_SYS_0021"}}},
        {"pro04", {{270, 180, 200, 250, "MRN_BG_0030"}}},
        {"pro04b", {{320, 180, 400, 300, "MRN_SYS_0021"}}},
        {"pro04c", {{440, 400, 400, 150, "MRN_CG_0010"}, {710, 180, 150, 130, "MRN_CG_0020"}}},
        {"pro05", {{780, 400, 100, 100, "KES_CG_0010"}, {400, 100, 250, 280, "KES_BG_0030"}}},
        {"pro05b", {{620, 260, 150, 150, "KES_SYS_0021"}, {400, 100, 250, 280, "KES_CG_0020"}}},
        {"pro06", {{590, 130, 220, 220, "FAR_CG_0010"}}},
        {"pro06b", {{480, 160, 180, 180, "FAR_BG_0030"}}},
        {"pro06c", {{480, 160, 180, 180, "FAR_SYS_0021"}, {20, 100, 380, 140, "FAR_CG_0020"}}},
        {"pro07", {{500, 80, 150, 180, "DUR_CG_0020"}, {100, 240, 300, 300, "DUR_BG_0030"}}},
        {"pro07b", {{480, 450, 160, 100, "DUR_SYS_0021"}, {120, 50, 120, 130, "DUR_CG_0010"}}},
        {"pro08", {{100, 380, 520, 180, "RUP_CG_0020"}, {340, 50, 200, 180, "RUP_BG_0030"}}},
        {"pro08b", {{100, 380, 520, 180, "RUP_CG_0010"}, {340, 50, 200, 180, "RUP_SYS_0021"}}},
        {"pro09", {{660, 150, 180, 220, "ORG_SYS_0021"}, {200, 100, 300, 320, "ORG_BG_0030"}}},
        {"pro09b", {{380, 260, 100, 180, "ORG_CG_0020"}, {280, 40, 220, 100, "ORG_CG_0010"}}},
        {"pro10", {{400, 20, 220, 180, "BNA_BG_0030"}, {400, 300, 220, 180, "BNA_SYS_0021"}}},
        {"pro10b", {{840, 20, 120, 240, "BNA_CG_0010"}, {400, 20, 220, 180, "BNA_CG_0020"}}},
        {"pro11", {{0, 200, 100, 80, "ZAL_CG_0030"}, {180, 280, 70, 100, "VKO_CG_0030"}, {30, 410, 70, 80, "MRN_CG_0030"}, {510, 180, 70, 80, "KES_CG_0030"}, {280, 360, 70, 80, "FAR_CG_0030"}, {760, 200, 80, 70, "DUR_CG_0030"}, {670, 240, 80, 60, "RUP_CG_0030"}, {740, 330, 80, 90, "ORG_CG_0030"}, {940, 150, 60, 70, "BNA_CG_0030"}}},
    };
    ASSERT_EQ(StillHotspotTable::kCount, 20);
    for (int i = 0; i < 20; ++i) {
        const Row& expected = rows[i];
        const Constants::StillRow& row = *StillHotspotTable::Row(i);
        SCOPED_TRACE(expected.image);
        EXPECT_STREQ(row.image, expected.image);
        ASSERT_EQ(row.HotspotCount(), static_cast<int>(expected.spots.size()));
        auto first = [&](int px, int py) -> const char* {
            for (const Spot& s : expected.spots)
                if (px >= s.x && px < s.x + s.width && py >= s.y && py < s.y + s.height) return s.voice;
            return nullptr;
        };
        for (const Spot& s : expected.spots) {
            const int midX = s.x + s.width / 2, midY = s.y + s.height / 2;
            const std::pair<int, int> at[] = {
                {s.x, midY},     {s.x - 1, midY},         {s.x + s.width - 1, midY}, {s.x + s.width, midY},
                {midX, s.y},     {midX, s.y - 1},         {midX, s.y + s.height - 1}, {midX, s.y + s.height},
            };
            for (auto [px, py] : at) {
                const Constants::StillHotspot* spot = row.HotspotAt(px, py);
                const char* voice = first(px, py);
                EXPECT_EQ(spot ? std::string(spot->voice) : "-", voice ? std::string(voice) : "-") << px << "," << py;
            }
        }
    }

    // Every name is a registered system int at 0.
    Variable::SystemVariableManager system;
    system.ResetSystemVariables();
    for (int i = 0; i < StillHotspotTable::kCount; ++i)
        EXPECT_TRUE(system.HasVariable(StillHotspotTable::Row(i)->image, 0)) << StillHotspotTable::Row(i)->image;
}

TEST_F(EventStillTest, SkinshipOpensTheLastStillAndItsHotspotsPlayOneVoiceAtATime) {
    EventGraphicScene* still = OpenStill(kPro05b);
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->GetPrevScene(), story);
    EXPECT_EQ(still->GetStillIndex(), kPro05b);
    const auto& stillLayer = still->GetObjectManager().GetLayer(14);
    ASSERT_EQ(stillLayer.size(), 1u);
    EXPECT_EQ(stillLayer[0], still->GetStill());
    EXPECT_NE(still->GetStill()->GetBoard(), nullptr);
    Control::Button* exit = still->GetExitButton();
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->GetX(), 960);
    EXPECT_EQ(exit->GetY(), 471);
    EXPECT_NE(exit->GetFlashImage(), nullptr);
    // It hits [960, 1016) x [471, 527).
    for (auto [x, y, inside] : {std::tuple{960, 500, true}, std::tuple{959, 500, false}, std::tuple{1015, 500, true},
                                std::tuple{1016, 500, false}, std::tuple{990, 471, true}, std::tuple{990, 470, false},
                                std::tuple{990, 526, true}, std::tuple{990, 527, false}})
        EXPECT_EQ(exit->HitTest({x, y}), inside) << x << "," << y;

    // Hovering only shows the hand; away from the hotspots the arrow stays.
    EXPECT_EQ(HoverAt(630, 300), Control::ControlInput::CursorHand);
    EXPECT_EQ(HotspotVoice().bytes, 0u);
    EXPECT_EQ(HoverAt(100, 100), Control::ControlInput::CursorArrow);

    // The overlap plays the first hotspot's voice, which the screen listens to.
    ClickAt(630, 300);
    Voice v = HotspotVoice();
    EXPECT_EQ(v.bytes, Bytes(kFirstMs));
    EXPECT_TRUE(v.playing);
    EXPECT_EQ(v.plays, 1);
    EXPECT_EQ(soundManager->ListenerCount(), 1u);

    // A second hotspot while it plays: the first goes on from where it is.
    soundDevice->RenderMs(100);
    const std::uint32_t position = [&] {
        SoundManager::Locked held = soundManager->Lock();
        return held.FindSound(SoundManager::Voice, EventGraphicScene::VoiceKey)->GetBuffer()->GetPosition();
    }();
    ASSERT_GT(position, 0u);
    ClickAt(450, 150);
    v = HotspotVoice();
    EXPECT_EQ(v.bytes, Bytes(kFirstMs));
    EXPECT_TRUE(v.playing);
    {
        SoundManager::Locked held = soundManager->Lock();
        EXPECT_GE(held.FindSound(SoundManager::Voice, EventGraphicScene::VoiceKey)->GetBuffer()->GetPosition(), position);
    }

    // Once the timer has unloaded it, a click starts the next.
    EndVoice(kFirstMs);
    EXPECT_EQ(HotspotVoice().bytes, 0u);
    ClickAt(450, 150);
    v = HotspotVoice();
    EXPECT_EQ(v.bytes, Bytes(kSecondMs));
    EXPECT_TRUE(v.playing);
    EXPECT_EQ(v.plays, 1);
}

TEST_F(EventStillTest, TheExitFadesTheVoiceOverTwoSecondsAndARightClickLeavesItPlaying) {
    for (const bool exitButton : {true, false}) {
        SCOPED_TRACE(exitButton ? "exit button" : "right click");
        EventGraphicScene* still = OpenStill(kPro05b);
        ASSERT_NE(still, nullptr);
        ClickAt(630, 300);
        ASSERT_TRUE(HotspotVoice().playing);
        if (exitButton) {
            ClickToLeave(still->GetExitButton());
        } else {
            RightClick();
            SceneFrame();
        }
        EXPECT_EQ(engine->GetCurrentScene(), story);
        EXPECT_FALSE(Registered(still));
        EXPECT_EQ(soundManager->ListenerCount(), 0u);
        EXPECT_EQ(soundManager->FadeCount(), exitButton ? 1u : 0u);
        // 2 s are 40 ticks of the sound timer: after one the voice still sounds.
        soundTimers->Tick();
        EXPECT_TRUE(HotspotVoice().playing);
        if (exitButton) {
            // Still fading after 39 ticks (a shorter fade would be over), done by the 42nd (the
            // step's truncation may add one tick).
            for (int i = 0; i < 38; ++i) soundTimers->Tick();
            EXPECT_EQ(soundManager->FadeCount(), 1u);
            EXPECT_TRUE(HotspotVoice().playing);
            for (int i = 0; i < 3; ++i) soundTimers->Tick();
            EXPECT_EQ(soundManager->FadeCount(), 0u);
            EXPECT_FALSE(HotspotVoice().playing);
        }
        soundManager->ClearAll();
        Frames(20);  // the still's picture fades out over the scenario screen
    }
}

TEST_F(EventStillTest, AnIndexOutsideTheTableShowsNothingToTouchAndTheExitStillWorks) {
    for (const int index : {-1, StillHotspotTable::kCount}) {
        SCOPED_TRACE(index);
        EventGraphicScene* still = OpenStill(index);
        ASSERT_NE(still, nullptr);
        EXPECT_TRUE(still->GetObjectManager().GetLayer(14).empty());
        // Where row 0's and row 19's hotspots lie.
        for (const auto& at : {std::pair{650, 200}, std::pair{0, 200}}) {
            EXPECT_EQ(HoverAt(at.first, at.second), Control::ControlInput::CursorArrow);
            ClickAt(at.first, at.second);
        }
        EXPECT_EQ(HotspotVoice().bytes, 0u);
        ClickToLeave(still->GetExitButton());
        EXPECT_FALSE(Registered(still));
        Frames(20);
    }
}

TEST_F(EventStillTest, AStillWithoutItsPictureKeepsItsHotspots) {
    EventGraphicScene* still = OpenStill(kPro10);
    ASSERT_NE(still, nullptr);
    ASSERT_NE(still->GetStill(), nullptr);
    EXPECT_EQ(still->GetStill()->GetBoard(), nullptr);
    EXPECT_EQ(HoverAt(500, 100), Control::ControlInput::CursorHand);
}

TEST_F(EventStillTest, TheViewerPagesThroughTheVariantsWithASixteenFrameCrossFade) {
    systemVariables->SetSystemInt("pro04", 2);
    systemVariables->SetSystemInt("pro04b", 1);
    systemVariables->SetSystemInt("pro04c", 1);
    EventGraphicSpecialScene* viewer = OpenViewer("pro04");
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->GetVariants(), (std::vector<std::string>{"pro04", "pro04b", "pro04c"}));
    ASSERT_EQ(viewer->GetButtons().size(), 4u);
    const char* const order[] = {EventGraphicSpecialScene::LeftButtonName, EventGraphicSpecialScene::RightButtonName,
                                 EventGraphicSpecialScene::VoiceButtonName, EventGraphicSpecialScene::CloseButtonName};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(viewer->GetButtons()[static_cast<std::size_t>(i)]->GetName(), order[i]);
        EXPECT_NE(viewer->GetButtons()[static_cast<std::size_t>(i)]->GetFlashImage(), nullptr);
    }
    Parts::BoardImages* first = viewer->GetCurrentStill();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetAlpha(), 255);

    // Right: the next variant fades in over the first, the buttons without their look meanwhile.
    ClickOn(viewer->FindButton(EventGraphicSpecialScene::RightButtonName),
            [&] { return viewer->GetStillName() == "pro04b"; });
    EXPECT_EQ(SystemInt("pro04b"), 2);
    EXPECT_EQ(SystemInt("pro04c"), 1);
    Parts::BoardImages* second = viewer->GetCurrentStill();
    ASSERT_NE(second, first);
    EXPECT_EQ(viewer->GetOldStill(), first);
    const auto& layer = viewer->GetObjectManager().GetLayer(14);
    ASSERT_EQ(layer.size(), 2u);
    EXPECT_EQ(layer[1], second);  // drawn above
    EXPECT_EQ(second->GetAlpha(), 0);
    for (int frame = 1; frame < 16; ++frame) {
        SceneFrame();
        SCOPED_TRACE(frame);
        EXPECT_EQ(second->GetAlpha(), 16 * frame);
        ASSERT_EQ(viewer->GetOldStill(), first);
        for (Control::Button* button : viewer->GetButtons()) EXPECT_EQ(button->GetEnabled(), 0);
    }
    SceneFrame();
    EXPECT_EQ(second->GetAlpha(), 255);
    EXPECT_EQ(viewer->GetOldStill(), nullptr);
    EXPECT_EQ(layer.size(), 1u);
    for (Control::Button* button : viewer->GetButtons()) EXPECT_EQ(button->GetEnabled(), 1);

    // Left: back to the first.
    ClickOn(viewer->FindButton(EventGraphicSpecialScene::LeftButtonName),
            [&] { return viewer->GetStillName() == "pro04"; });
    Frames(16);
    EXPECT_EQ(viewer->GetOldStill(), nullptr);
    EXPECT_EQ(viewer->GetCurrentStill()->GetAlpha(), 255);

    // Left again, past the first: the viewer goes back to the screen under it.
    ClickToLeave(viewer->FindButton(EventGraphicSpecialScene::LeftButtonName));
    EXPECT_FALSE(Registered(viewer));
}

TEST_F(EventStillTest, APageChangeOverAnotherOrOntoAMissingPictureStillEnds) {
    for (const char* name : {"pro04", "pro04b", "pro04c"}) systemVariables->SetSystemInt(name, 1);
    EventGraphicSpecialScene* viewer = OpenViewer("pro04");
    ASSERT_NE(viewer, nullptr);
    Control::Button* right = viewer->FindButton(EventGraphicSpecialScene::RightButtonName);
    const auto& layer = viewer->GetObjectManager().GetLayer(14);

    // A second page before the first has faded in: only the still it covers stays under it.
    viewer->OnControlEvent(right, Control::QuarnControl::Clicked);
    Frames(4);
    Parts::BoardImages* covered = viewer->GetCurrentStill();
    viewer->OnControlEvent(right, Control::QuarnControl::Clicked);
    EXPECT_EQ(viewer->GetStillName(), "pro04c");
    ASSERT_EQ(layer.size(), 2u);
    EXPECT_EQ(layer[0], covered);
    EXPECT_EQ(viewer->GetOldStill(), covered);
    Frames(16);
    EXPECT_EQ(layer.size(), 1u);

    // Past the last variant: gone.
    viewer->OnControlEvent(right, Control::QuarnControl::Clicked);
    SceneFrame();
    ASSERT_EQ(engine->GetCurrentScene(), story);
    Frames(20);

    // pro10's picture is not in the archive: paging back onto it ends in the next frame.
    systemVariables->SetSystemInt("pro10", 1);
    systemVariables->SetSystemInt("pro10b", 1);
    viewer = OpenViewer("pro10");
    ASSERT_NE(viewer, nullptr);
    viewer->OnControlEvent(viewer->FindButton(EventGraphicSpecialScene::RightButtonName), Control::QuarnControl::Clicked);
    Frames(16);
    ASSERT_EQ(viewer->GetStillName(), "pro10b");
    viewer->OnControlEvent(viewer->FindButton(EventGraphicSpecialScene::LeftButtonName), Control::QuarnControl::Clicked);
    ASSERT_EQ(viewer->GetStillName(), "pro10");
    EXPECT_EQ(viewer->GetCurrentStill()->GetBoard(), nullptr);
    SceneFrame();
    EXPECT_EQ(viewer->GetOldStill(), nullptr);
    for (Control::Button* button : viewer->GetButtons()) EXPECT_EQ(button->GetEnabled(), 1);
}

TEST_F(EventStillTest, TheViewerLeavesAtEitherEndAndOnAVariantTheStoryHasNotShown) {
    const struct {
        const char* open;
        const char* seen;  // a variant the story has shown, or null
        std::vector<const char*> presses;
        const char* shownBeforeLeaving;  // the still on screen before the last press
    } cases[] = {
        {"pro02", nullptr, {EventGraphicSpecialScene::LeftButtonName}, "pro02"},
        {"pro02", nullptr, {EventGraphicSpecialScene::RightButtonName}, "pro02"},  // pro02b unseen
        {"pro02", "pro02b", {EventGraphicSpecialScene::RightButtonName, EventGraphicSpecialScene::RightButtonName},
         "pro02b"},
        {"pro03", nullptr, {EventGraphicSpecialScene::RightButtonName}, "pro03"},
        {"pro11", nullptr, {EventGraphicSpecialScene::LeftButtonName}, "pro11"},
        {"pro11", nullptr, {EventGraphicSpecialScene::RightButtonName}, "pro11"},
        // A name outside the table has no variants: neither arrow pages anywhere.
        {"pro0", nullptr, {EventGraphicSpecialScene::RightButtonName}, "pro0"},
        {"pro99", nullptr, {EventGraphicSpecialScene::LeftButtonName}, "pro99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.open << " " << c.presses.size() << " " << c.presses.back());
        for (int i = 0; i < StillHotspotTable::kCount; ++i) systemVariables->SetSystemInt(StillHotspotTable::Row(i)->image, 0);
        systemVariables->SetSystemInt(c.open, 2);
        if (c.seen) systemVariables->SetSystemInt(c.seen, 1);
        EventGraphicSpecialScene* viewer = OpenViewer(c.open);
        ASSERT_NE(viewer, nullptr);
        for (std::size_t i = 0; i + 1 < c.presses.size(); ++i) {
            viewer->OnControlEvent(viewer->FindButton(c.presses[i]), Control::QuarnControl::Clicked);
            Frames(16);
            ASSERT_EQ(engine->GetCurrentScene(), viewer);
        }
        EXPECT_EQ(viewer->GetStillName(), c.shownBeforeLeaving);
        viewer->OnControlEvent(viewer->FindButton(c.presses.back()), Control::QuarnControl::Clicked);
        SceneFrame();
        EXPECT_EQ(engine->GetCurrentScene(), story);
        EXPECT_FALSE(Registered(viewer));
        EXPECT_EQ(SystemInt("pro02b"), c.seen ? 2 : 0);
        Frames(20);
    }
}

TEST_F(EventStillTest, HiddenButtonsComeBackOnAnyLeftClickWhichDoesNothingElse) {
    systemVariables->SetSystemInt("pro04", 2);
    systemVariables->SetSystemInt("pro04b", 1);
    EventGraphicSpecialScene* viewer = OpenViewer("pro04");
    ASSERT_NE(viewer, nullptr);
    viewer->OnControlEvent(viewer->FindButton(EventGraphicSpecialScene::VoiceButtonName), Control::QuarnControl::Clicked);
    ASSERT_TRUE(viewer->VoiceMode());

    // Hidden in the middle of a page change: the old still stays under the new one while hidden.
    viewer->OnControlEvent(viewer->FindButton(EventGraphicSpecialScene::RightButtonName), Control::QuarnControl::Clicked);
    SceneFrame();
    viewer->OnControlEvent(viewer->FindButton(EventGraphicSpecialScene::CloseButtonName), Control::QuarnControl::Clicked);
    ASSERT_TRUE(viewer->ButtonsHidden());
    for (Control::Button* button : viewer->GetButtons()) {
        EXPECT_EQ(button->GetActive(), 0);
        EXPECT_EQ(button->GetPassive(), 1);
        EXPECT_EQ(button->GetEnabled(), 0);
    }
    Frames(20);
    EXPECT_EQ(viewer->GetCurrentStill()->GetAlpha(), 255);
    EXPECT_NE(viewer->GetOldStill(), nullptr);
    // An event while hidden is ignored.
    viewer->OnControlEvent(viewer->FindButton(EventGraphicSpecialScene::LeftButtonName), Control::QuarnControl::Clicked);
    EXPECT_EQ(viewer->GetStillName(), "pro04b");

    // A left click on pro04b's hotspot, in voice mode: the buttons come back, the old still goes,
    // and no voice plays; the hotspots answer again from the next frame.
    ClickAt(500, 200);
    EXPECT_FALSE(viewer->ButtonsHidden());
    for (Control::Button* button : viewer->GetButtons()) {
        EXPECT_EQ(button->GetActive(), 1);
        EXPECT_EQ(button->GetPassive(), 0);
        EXPECT_EQ(button->GetEnabled(), 1);
    }
    EXPECT_EQ(viewer->GetOldStill(), nullptr);
    EXPECT_EQ(viewer->GetObjectManager().CountOnLayer(14), 1u);
    EXPECT_EQ(HotspotVoice().bytes, 0u);
    EXPECT_EQ(HoverAt(500, 200), Control::ControlInput::CursorHand);
}

TEST_F(EventStillTest, TheViewersHotspotsAnswerOnlyInVoiceModeAndLeavingFadesTheVoice) {
    systemVariables->SetSystemInt("pro04", 2);
    EventGraphicSpecialScene* viewer = OpenViewer("pro04");
    ASSERT_NE(viewer, nullptr);
    // pro04's hotspot: 270, 180, 200 x 250.
    EXPECT_EQ(HoverAt(300, 300), Control::ControlInput::CursorArrow);
    ClickAt(300, 300);
    EXPECT_EQ(HotspotVoice().bytes, 0u);

    Control::Button* voice = viewer->FindButton(EventGraphicSpecialScene::VoiceButtonName);
    ClickOn(voice, [&] { return viewer->VoiceMode(); });
    EXPECT_EQ(voice->GetSelected(), 1);
    EXPECT_EQ(HoverAt(300, 300), Control::ControlInput::CursorHand);
    ClickAt(300, 300);
    EXPECT_TRUE(HotspotVoice().playing);
    EXPECT_EQ(soundManager->ListenerCount(), 1u);

    // Off again: the hotspots keep still.
    ClickOn(voice, [&] { return !viewer->VoiceMode(); });
    EXPECT_EQ(voice->GetSelected(), 0);
    EXPECT_EQ(HoverAt(300, 300), Control::ControlInput::CursorArrow);

    // Paging past the only variant leaves, fading the voice.
    ClickToLeave(viewer->FindButton(EventGraphicSpecialScene::RightButtonName));
    EXPECT_EQ(soundManager->ListenerCount(), 0u);
    EXPECT_EQ(soundManager->FadeCount(), 1u);
}

}  // namespace
}  // namespace scenetest
