// The ending and the map walk run by a scene manager over a scene that stands for the scenario
// screen, with real input, drawing, sound and the manual clock: the ending's skip, its still and
// prompt times on a long generated movie, the click spot, a movie that ends before the still's
// time; the map walk's frames on a known path, the group's offsets, the balloon and values
// outside the map's tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "conductor/ConductorFixture.h"
#include "constants/SystemSounds.h"
#include "audio/SoundFixture.h"
#include "parts/Animator.h"
#include "parts/BoardImages.h"
#include "parts/BoardOps.h"
#include "platform/image.h"
#include "platform/mbcs.h"
#include "rpdpack/rpdpack.h"
#include "scenes/story/AreaMapScene.h"
#include "scenes/opening/EndingScene.h"
#include "scenes/SceneFixture.h"
#include "scenes/SceneManager.h"
#include "support/MovieEncode.h"

namespace scenetest {
namespace {

using Scenes::AreaMapScene;
using Scenes::EndingScene;
using Scenes::Scene;

std::vector<std::uint8_t> SolidPng(int width, int height, std::uint32_t argb) {
    std::vector<std::uint8_t> texels(std::size_t(width) * height * 4);
    for (std::size_t i = 0; i < texels.size(); i += 4) {
        texels[i] = argb & 0xFF;
        texels[i + 1] = (argb >> 8) & 0xFF;
        texels[i + 2] = (argb >> 16) & 0xFF;
        texels[i + 3] = argb >> 24;
    }
    return *platform::image::EncodePng(texels.data(), width, height, width * 4);
}

Log g_titleLog;
std::unique_ptr<Scene> MakeTitle(Scenes::SceneManager* manager) { return std::make_unique<RecordingScene>(manager, "title", &g_titleLog); }

class SubScreensB : public conductortest::ConductorTest {
protected:
    void SetUp() override {
        ConductorTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        conductor.reset();
        screen.SetConductor(nullptr);
        std::filesystem::create_directories(folder / "Resource" / "Movie");

        // The stills of endings 0 to 2 (the others are missing) and the map's pictures.
        const std::filesystem::path textures = folder / "Resource" / "texture.rpd";
        std::filesystem::remove(textures);
        const std::vector<std::uint8_t> image = rpdpack::Build({
            {"texture/ed/ed_a_01a.png", SolidPng(1024, 576, 0xFF2080C0)},
            {"texture/ed/ed_a_02a.png", SolidPng(1024, 576, 0xFF2080C0)},
            {"texture/ed/ed_a_03a.png", SolidPng(1024, 576, 0xFF2080C0)},
            {"texture/map/map_bg0.png", SolidPng(1024, 576, 0xFF306030)},
            {"texture/map/map_00.png", SolidPng(1024, 912, 0xFFC0C0C0)},
        });
        std::ofstream(textures, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        SoundArchive({{"sound/se/" + platform::mbcs::ToLowerAscii(Constants::SE_014) + ".ogg",
                       soundtest::CachedOgg(1, 8000, 400)}});

        Scene::SetTitleSceneFactory(&MakeTitle);
        g_titleLog.clear();
        host = scenetest::MakeScene<RecordingScene>(&manager, "host", &log);
        manager.SetCurrentScene(host);
        manager.ClearPendingLoads();
    }
    void TearDown() override {
        manager.Shutdown();
        Scene::SetTitleSceneFactory(nullptr);
        if (soundManager) soundManager->ClearAll();
        Parts::ObjectManager::SetCurrent(objects.get());
        ConductorTest::TearDown();
    }

    // A movie of the movie folder: 64 x 48, no sound.
    void WriteMovie(const std::string& name, int frames, int fps) {
        testsupport::MovieParams params;
        params.frames = frames;
        params.fps = fps;
        params.audio = false;
        params.container = "avi";
        ASSERT_TRUE(testsupport::EncodeMovie((folder / "Resource" / "Movie" / (name + ".dat")).string(), params));
    }
    // Opens the screen in front of the host as the script commands do.
    template <class S>
    S* Open(S* opened) {
        opened->SetPrevScene(host);
        Scene::CapturePrevScene(opened);
        manager.SwitchTo(host, opened);
        return opened;
    }
    // One frame as the engine runs it: update, then draw.
    void SceneFrame() {
        Frame([&] {
            manager.Update();
            BeginFrame(0xFFFFFF);
            manager.Draw();
            EndFrame();
        });
    }
    // Frames until the outgoing picture has faded from the screen (input comes through again).
    void PassCrossFade(Scene* scene) {
        for (int i = 0; i < 40 && scene->GetObjectManager().FindObject(Scene::PrevSceneLayer, Scene::PrevSceneName); ++i)
            SceneFrame();
        SceneFrame();
    }
    // Frames until the host is current again; the number run.
    int FramesUntilBack(int limit) {
        int frames = 0;
        while (manager.GetCurrentScene() != host && frames < limit) {
            SceneFrame();
            ++frames;
        }
        return frames;
    }
    bool Alive(const Scene* scene) const { return manager.IsRegistered(scene); }

    Log log;
    Scenes::SceneManager manager;
    RecordingScene* host = nullptr;
};

// --- Ending ---

TEST_F(SubScreensB, EndingPlaysAtFullVolumeAndItsSkipDarkensToBlackIn128FramesWhileTheSoundFallsSilent) {
    WriteMovie("HLC_SM_ED_01", 75, 25);
    auto* ending = Open(scenetest::MakeScene<EndingScene>(&manager, 0));
    SceneFrame();  // Load
    ASSERT_NE(ending->GetPlayback().GetBoard(), nullptr);
    PassCrossFade(ending);
    ASSERT_EQ(ending->GetState(), EndingScene::Movie);
    // The ending is not lowered as the logo and movie screens are.
    EXPECT_EQ(ending->GetPlayback().GetVolume(), 0);

    Click();
    SceneFrame();
    ASSERT_EQ(ending->GetState(), EndingScene::Skipping);
    std::vector<int> volumes;
    int frames = 0;
    int lastCover = 0;
    while (Alive(ending) && manager.GetCurrentScene() == ending && frames < 200) {
        SceneFrame();
        ++frames;
        if (manager.GetCurrentScene() == ending) {
            EXPECT_EQ(ending->GetCoverAlpha(), std::min(lastCover + 2, 255));
            lastCover = ending->GetCoverAlpha();
            volumes.push_back(ending->GetPlayback().GetVolume());
            // The cover lies over the movie and the layers.
            if (lastCover == 254) {
                EXPECT_TRUE(PixelIs(512, 288, 0x000000, 2));
            }
        }
    }
    EXPECT_EQ(frames, 128);
    EXPECT_EQ(manager.GetCurrentScene(), host);
    ASSERT_GE(volumes.size(), 20u);
    // From 0 by 500 a frame: silent at the 20th frame, and kept there.
    for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(volumes[i], -500 * int(i + 1)) << i;
    EXPECT_EQ(volumes.back(), Scenes::MoviePlayback::SilentVolume);
    SceneFrame();
    EXPECT_FALSE(Alive(ending));
}

TEST_F(SubScreensB, EndingStillFadesInAfter250SecondsAndThePromptComesAfter255) {
    // Ending 1: the second movie and route character 1's spot.
    WriteMovie("HLC_SM_ED_02", 260, 1);
    auto* ending = Open(scenetest::MakeScene<EndingScene>(&manager, 1));
    SceneFrame();  // Load; the movie runs from here
    PassCrossFade(ending);

    // Just before 250 s (a few ms of margin for the position's rounding): not yet.
    clock.Advance(static_cast<platform::clock::Millis>(250000 - 8 - ending->GetPlayback().PositionMs()));
    SceneFrame();
    EXPECT_LE(ending->GetPositionMs(), 250000);
    EXPECT_EQ(ending->GetStill(), nullptr);
    std::vector<int> alphas;
    for (int i = 0; i < 27; ++i) {
        SceneFrame();
        ASSERT_NE(ending->GetStill(), nullptr);
        alphas.push_back(ending->GetStill()->GetAlpha());
    }
    std::vector<int> expected;
    for (int a = 10; a <= 250; a += 10) expected.push_back(a);
    expected.push_back(255);
    expected.push_back(255);
    EXPECT_EQ(alphas, expected);
    EXPECT_EQ(ending->GetState(), EndingScene::Movie);
    EXPECT_EQ(Parts::BoardOps::Alpha(ending->GetPlayback().GetBoard()), 255);

    clock.Advance(static_cast<platform::clock::Millis>(255000 - 8 - ending->GetPlayback().PositionMs()));
    SceneFrame();
    EXPECT_LE(ending->GetPositionMs(), 255000);
    EXPECT_EQ(ending->GetState(), EndingScene::Movie);
    SceneFrame();
    ASSERT_EQ(ending->GetState(), EndingScene::Prompt);
    // The movie picture goes, the still stays, the prompt marks the spot's middle.
    EXPECT_EQ(Parts::BoardOps::Alpha(ending->GetPlayback().GetBoard()), 0);
    EXPECT_EQ(ending->GetStill()->GetAlpha(), 255);
    EXPECT_EQ(ending->GetPrompt().GetCentreX(), 162);
    EXPECT_EQ(ending->GetPrompt().GetCentreY(), 450);
}

TEST_F(SubScreensB, EndingPromptAnswersOnlyItsSpotAndTheStillFadesOutIn128Frames) {
    // Ending 5: route character 2, spot (110, 342) to (202, 492); its still is missing, so the
    // prompt is reached with no picture and a click leaves at once.
    // Ending 2 has the same spot and a still.
    for (int number : {2, 5}) {
        SCOPED_TRACE(number);
        WriteMovie("HLC_SM_ED_03", 260, 1);
        auto* ending = Open(scenetest::MakeScene<EndingScene>(&manager, number));
        SceneFrame();
        PassCrossFade(ending);
        clock.Advance(256000);
        SceneFrame();
        ASSERT_EQ(ending->GetState(), EndingScene::Prompt);
        EXPECT_EQ(ending->GetPrompt().GetCentreX(), 156);
        EXPECT_EQ(ending->GetPrompt().GetCentreY(), 417);

        // Clicks beside the spot do nothing; the arrow stays. The still finishes fading in.
        for (platform::Point at : {platform::Point{300, 300}, {202, 400}, {150, 492}, {109, 400}, {150, 341}}) {
            for (int i = 0; i < 8; ++i) {
                PointAt(at.x, at.y);
                Click();
                SceneFrame();
                EXPECT_EQ(Cursor(), Input::MouseDecorater::Arrow) << at.x << "," << at.y;
            }
        }
        ASSERT_EQ(ending->GetState(), EndingScene::Prompt);
        EXPECT_EQ(ending->GetStill()->GetAlpha(), number == 2 ? 255 : 0);
        for (platform::Point at : {platform::Point{110, 342}, {201, 491}, {156, 417}, {110, 491}, {201, 342}}) {
            PointAt(at.x, at.y);
            SceneFrame();
            EXPECT_EQ(Cursor(), Input::MouseDecorater::Hand) << at.x << "," << at.y;
        }

        Click();
        SceneFrame();
        ASSERT_EQ(ending->GetState(), EndingScene::Leaving);
        EXPECT_TRUE(SoundPlaying(Constants::SE_014));
        EXPECT_EQ(ending->GetGlitter().GetState(), Effect::GlitterFlower::Emitting);
        EXPECT_EQ(ending->GetGlitter().GetSheet(), 1);
        EXPECT_EQ(ending->GetGlitter().GetMaximumPerFrame(), 15);
        EXPECT_FLOAT_EQ(ending->GetGlitter().GetSpeed(), 3.0f);

        int frames = 0;
        int stoppedBelow = -1;
        while (manager.GetCurrentScene() == ending && frames < 200) {
            SceneFrame();
            ++frames;
            if (manager.GetCurrentScene() == ending && stoppedBelow < 0 &&
                ending->GetGlitter().GetState() == Effect::GlitterFlower::Stopping)
                stoppedBelow = ending->GetStill()->GetAlpha();
        }
        EXPECT_EQ(manager.GetCurrentScene(), host);
        if (number == 2) {
            EXPECT_EQ(frames, 128);
            EXPECT_EQ(stoppedBelow, 149);
        } else {
            EXPECT_EQ(frames, 1);
        }
        SceneFrame();
        EXPECT_FALSE(Alive(ending));
    }
}

TEST_F(SubScreensB, EndingMovieShorterThanTheStillsTimeShowsTheStillAndPromptAtItsEnd) {
    WriteMovie("HLC_SM_ED_01", 25, 25);
    auto* ending = Open(scenetest::MakeScene<EndingScene>(&manager, 0));
    SceneFrame();
    PassCrossFade(ending);
    EXPECT_EQ(ending->GetStill(), nullptr);
    clock.Advance(2000);
    ASSERT_TRUE(ending->GetPlayback().GetRenderer().GetPlayer().WaitForEnd(20000));
    SceneFrame();
    ASSERT_EQ(ending->GetState(), EndingScene::Prompt);
    ASSERT_NE(ending->GetStill(), nullptr);
    EXPECT_EQ(ending->GetStill()->GetAlpha(), 10);
    // The still goes on fading in under the prompt.
    for (int i = 0; i < 30; ++i) SceneFrame();
    EXPECT_EQ(ending->GetStill()->GetAlpha(), 255);
    EXPECT_EQ(ending->GetState(), EndingScene::Prompt);
}

TEST_F(SubScreensB, EndingNumberOutsideTheTableHandsBackAtOnce) {
    for (int number : {-1, 9, 100}) {
        SCOPED_TRACE(number);
        auto* ending = Open(scenetest::MakeScene<EndingScene>(&manager, number));
        EXPECT_EQ(FramesUntilBack(10), 1);
        EXPECT_FALSE(Alive(ending));
    }
}

// --- Map walk ---

platform::Point At(const Parts::Animator* a) { return {a->GetX(), a->GetY()}; }

TEST_F(SubScreensB, MapWalksAKnownPathInItsFramesAndIgnoresInput) {
    auto* map = Open(scenetest::MakeScene<AreaMapScene>(&manager));
    map->SetStartPlace(0);  // (496, 227)
    map->SetEndPlace(7);    // (464, 474)
    for (int i = 0; i < 3; ++i) map->AddCharacter("w", i, 3);
    ASSERT_EQ(map->GetWalkers().size(), 3u);
    ASSERT_NE(map->GetPulse(), nullptr);
    EXPECT_EQ(map->GetPulse()->GetX(), 462);
    EXPECT_EQ(map->GetPulse()->GetY(), 442);
    EXPECT_EQ(map->GetPulse()->FrameCount(), 14u);

    SceneFrame();  // Load and the first step
    const platform::Point walkerOffsets[] = {{0, -100}, {60, -100}, {120, -100}};
    const platform::Point footOffsets[] = {{27, -10}, {87, -10}, {147, -10}};
    for (std::size_t i = 0; i < 3; ++i) {
        const AreaMapScene::Walker& w = map->GetWalkers()[i];
        EXPECT_TRUE(At(w.animator) == (platform::Point{496, 227}));
        EXPECT_EQ(w.animator->GetOffsetX(), walkerOffsets[i].x);
        EXPECT_EQ(w.animator->GetOffsetY(), walkerOffsets[i].y);
        EXPECT_EQ(w.foot->GetX(), 496);
        EXPECT_EQ(w.foot->GetOffsetX(), footOffsets[i].x);
        EXPECT_EQ(w.foot->GetOffsetY(), footOffsets[i].y);
    }

    // Clicks and keys every frame change nothing.
    int frames = 1;
    int waitFrames = 1;
    int walkFrames = 0;
    std::vector<platform::Point> walk;
    while (manager.GetCurrentScene() == map && frames < 1000) {
        Click();
        RightClick();
        SceneFrame();
        ++frames;
        if (manager.GetCurrentScene() != map) break;
        if (map->GetPhase() == AreaMapScene::WaitingAtStart) ++waitFrames;
        if (map->GetPhase() == AreaMapScene::Walking) {
            walk.push_back(At(map->GetWalkers()[0].animator));
            walkFrames = map->GetWalkFrames();
        }
    }
    // The 181st step at the start begins the walk without a move.
    EXPECT_EQ(waitFrames, 180);
    EXPECT_EQ(walkFrames, 124);
    ASSERT_EQ(walk.size(), 125u);
    EXPECT_TRUE(walk[0] == (platform::Point{496, 227}));
    EXPECT_TRUE(walk[1] == (platform::Point{496, 228}));
    EXPECT_TRUE(walk.back() == (platform::Point{464, 474}));
    // 181 at the start, 125 walking, 181 at the end.
    EXPECT_EQ(frames, 487);
    EXPECT_EQ(manager.GetCurrentScene(), host);
    EXPECT_FALSE(Alive(map));
}

TEST_F(SubScreensB, MapIgnoresPlacesBalloonsAndWalkersOutsideItsTables) {
    auto* map = scenetest::MakeScene<AreaMapScene>(&manager);
    for (int place : {19, -1, 20}) {
        map->SetStartPlace(place);
        map->SetEndPlace(place);
    }
    EXPECT_EQ(map->GetStartPlace(), -1);
    EXPECT_EQ(map->GetEndPlace(), -1);
    EXPECT_TRUE(map->GetMarkers().empty());
    EXPECT_EQ(map->GetPulse(), nullptr);

    struct Walker {
        int index, count;
    };
    for (Walker w : {Walker{0, 6}, {0, 0}, {2, 2}, {-1, 3}, {5, 5}}) map->AddCharacter("w", w.index, w.count);
    EXPECT_TRUE(map->GetWalkers().empty());

    struct Balloon {
        int place, position;
    };
    for (Balloon b : {Balloon{15, 0}, {20, 0}, {-1, 0}, {3, 6}, {3, -1}}) map->ShowDestination(b.place, b.position);
    EXPECT_TRUE(map->GetDestinationPieces().empty());
    EXPECT_EQ(map->GetDestinationPlace(), -1);
    EXPECT_EQ(map->GetBalloonPosition(), -1);

    // The last place of the command's table has a balloon, though no point.
    map->ShowDestination(19, 5);
    EXPECT_EQ(map->GetDestinationPieces().size(), 7u);
    EXPECT_EQ(map->GetDestinationPlace(), 19);
}

TEST_F(SubScreensB, MapWithOneKnownPlaceStandsThereAndWithNoneShowsNoGroup) {
    // A start outside the table: the group stands at the end, and the walk takes no frame.
    auto* map = Open(scenetest::MakeScene<AreaMapScene>(&manager));
    map->SetStartPlace(19);
    map->SetEndPlace(7);
    for (int i = 0; i < 5; ++i) map->AddCharacter("w", i, 5);
    SceneFrame();
    const platform::Point offsets[] = {{0, -8}, {60, -8}, {120, -8}, {30, -100}, {90, -100}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(At(map->GetWalkers()[i].animator) == (platform::Point{464, 474})) << i;
        EXPECT_EQ(map->GetWalkers()[i].animator->GetOffsetX(), offsets[i].x) << i;
        EXPECT_EQ(map->GetWalkers()[i].animator->GetOffsetY(), offsets[i].y) << i;
    }
    EXPECT_EQ(1 + FramesUntilBack(1000), 181 + 1 + 181);
    SceneFrame();

    // Neither: the group is taken off the map.
    map = Open(scenetest::MakeScene<AreaMapScene>(&manager));
    map->SetStartPlace(19);
    map->AddCharacter("w", 0, 1);
    ASSERT_EQ(map->GetWalkers().size(), 1u);
    SceneFrame();
    EXPECT_EQ(map->GetWalkers()[0].animator, nullptr);
    EXPECT_EQ(map->GetWalkers()[0].foot, nullptr);
    for (int layer : {2, 3}) {
        std::vector<Parts::Object*> standing;
        map->GetObjectManager().CopyLayer(layer, standing);
        EXPECT_TRUE(standing.empty()) << layer;
    }
}

TEST_F(SubScreensB, MapBalloonPiecesByPositionAndPlace) {
    struct Case {
        int place, position;
        platform::Point at[7];
        int captionSourceX;
    };
    const Case cases[] = {
        {3, 0, {{63, 28}, {69, 167}, {78, 48}, {62, 118}, {55, 150}, {77, 169}, {78, 177}}, 696},
        {12, 4, {{746, 196}, {752, 335}, {761, 216}, {745, 286}, {738, 318}, {760, 337}, {761, 353}}, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        auto* map = scenetest::MakeScene<AreaMapScene>(&manager);
        map->ShowDestination(c.place, c.position);
        ASSERT_EQ(map->GetDestinationPieces().size(), 7u);
        for (std::size_t i = 0; i < 7; ++i) {
            EXPECT_EQ(map->GetDestinationPieces()[i]->GetX(), c.at[i].x) << i;
            EXPECT_EQ(map->GetDestinationPieces()[i]->GetY(), c.at[i].y) << i;
        }
        EXPECT_EQ(map->GetDestinationPieces()[6]->FrameAt(0).sourceX, c.captionSourceX);
    }
}

TEST_F(SubScreensB, MapThatNothingOpenedEndsOnANewTitleScreen) {
    auto* map = scenetest::MakeScene<AreaMapScene>(&manager);
    manager.SwitchTo(host, map);
    map->SetStartPlace(0);
    map->SetEndPlace(0);
    int frames = 0;
    while (manager.GetCurrentScene() == map && frames < 1000) {
        SceneFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 363);
    EXPECT_NE(manager.GetCurrentScene(), host);
    EXPECT_FALSE(g_titleLog.empty());
}

}  // namespace
}  // namespace scenetest
