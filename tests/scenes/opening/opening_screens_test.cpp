// The screens of the opening road run by a scene manager with injected input and clock: the logo
// movie skipped or played out into the notice, the notice's fades and hold into the opening movie,
// and the movie screen's ends (a click, Enter, numpad Enter, the movie's end) back to the scene
// that opened it or to a new title screen, with and without a playable file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "drawing/Vertex.h"
#include "encoders/image.h"
#include "input/InputManager.h"
#include "parts/BoardImages.h"
#include "parts/ObjectsGlFixture.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "scenes/opening/FictionScene.h"
#include "scenes/opening/LogoScene.h"
#include "scenes/opening/MovieScene.h"
#include "scenes/SceneFixture.h"
#include "support/MovieEncode.h"

namespace scenetest {
namespace {

using Scenes::FictionScene;
using Scenes::InputBridge;
using Scenes::LogoScene;
using Scenes::MovieScene;
using Scenes::Scene;

constexpr int kEnter = Input::InputManager::kEnter;
constexpr int kNumpadEnter = Input::InputManager::kNumpadEnter;
constexpr int kClick = InputBridge::ButtonLeft;
constexpr std::uint8_t kNoticeGrey = 0x40;

Log g_titleLog;
std::unique_ptr<Scene> MakeTitle(Scenes::SceneManager* manager) { return std::make_unique<RecordingScene>(manager, "title", &g_titleLog); }

class OpeningScreens : public objectstest::ObjectsGlTest {
protected:
    void SetUp() override {
        ObjectsGlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::filesystem::create_directories(dir.Disk() + "/Resource/Movie");
        Scene::SetTitleSceneFactory(&MakeTitle);
        g_titleLog.clear();
    }
    void TearDown() override {
        manager.Shutdown();
        Scene::SetTitleSceneFactory(nullptr);
        ObjectsGlTest::TearDown();
    }

    // A short movie (5 frames at 25 fps, with sound) in the movie folder.
    void WriteMovie(const std::string& file) {
        testsupport::MovieParams params;
        params.frames = 5;
        ASSERT_TRUE(testsupport::EncodeMovie(dir.Disk() + "/Resource/Movie/" + file, params));
    }
    void AddNoticeImage() {
        std::vector<std::uint8_t> grey(1024 * 576, kNoticeGrey);
        AddEntry(std::string("Texture\\") + FictionScene::ImageFile, encoders::EncodeJpeg(1024, 576, 1, grey));
    }
    // One frame as the engine runs it; the codes are triggered in it.
    void SceneFrame(std::initializer_list<int> codes = {}) {
        input.triggered.insert(codes.begin(), codes.end());
        manager.Update();
        BeginFrame(0xFFFFFF);
        manager.Draw();
        EndFrame();
        input.BeginFrame();
    }
    // Lets the current movie screen's movie play to its end.
    void PlayOut(Scenes::MoviePlayback& playback) {
        clock.Advance(5000);
        ASSERT_TRUE(playback.GetRenderer().GetPlayer().WaitForEnd(20000));
    }
    Scene* Current() const { return manager.GetCurrentScene(); }
    bool Alive(const Scene* scene) const { return manager.IsRegistered(scene); }
    static bool HasCapture(Scene* scene) {
        return scene->GetObjectManager().FindObject(Scene::PrevSceneLayer, Scene::PrevSceneName) != nullptr;
    }

    platform::clock::ScopedManualClock clock{100};
    platform::audio::ScopedManualDevice audio{44100};
    FakeInput input;
    Scenes::ScopedInputBridge bridge{input};
    Log log;
    Scenes::SceneManager manager;
};

// From the Load to the hand-over, with and without its picture: the same alphas, the same hold.
TEST_F(OpeningScreens, NoticeFadesInHoldsTwoSecondsAndFadesOutIntoTheOpeningMovie) {
    for (bool withImage : {false, true}) {
        SCOPED_TRACE(withImage ? "with its picture" : "without its picture");
        if (withImage) AddNoticeImage();
        auto* notice = scenetest::MakeScene<FictionScene>(&manager);
        manager.SetCurrentScene(notice);
        notice->Load();
        manager.ClearPendingLoads();
        ASSERT_NE(notice->GetImage(), nullptr);
        EXPECT_EQ(notice->GetImage()->GetBoard() != nullptr, withImage);
        auto shown = [&] { return withImage ? notice->GetImage()->GetAlpha() : notice->GetAlpha(); };
        EXPECT_EQ(shown(), 0);

        // Fading in: clicks and keys change nothing.
        std::vector<int> alphas;
        while (notice->GetState() == FictionScene::FadingIn && alphas.size() < 40) {
            SceneFrame({kClick, kEnter, kNumpadEnter});
            alphas.push_back(shown());
        }
        std::vector<int> expected;
        for (int a = 10; a <= 250; a += 10) expected.push_back(a);
        expected.push_back(255);
        EXPECT_EQ(alphas, expected);
        ASSERT_EQ(notice->GetState(), FictionScene::Holding);
        if (withImage) {
            EXPECT_TRUE(PixelIs(512, 288, kNoticeGrey * 0x010101, 3));
        }

        // The hold ends once more than 2 s have passed.
        clock.Advance(2000);
        SceneFrame();
        EXPECT_EQ(notice->GetState(), FictionScene::Holding);
        clock.Advance(1);
        SceneFrame();
        EXPECT_EQ(notice->GetState(), FictionScene::FadingOut);
        EXPECT_EQ(shown(), 255);

        // Fading out by 10 down to 5, never to 0; the next frame hands over.
        int last = shown();
        int frames = 0;
        while (Current() == notice && frames < 40) {
            last = shown();
            SceneFrame();
            ++frames;
        }
        EXPECT_EQ(frames, 26);
        EXPECT_EQ(last, 5);
        EXPECT_FALSE(Alive(notice));
        auto* movie = dynamic_cast<MovieScene*>(Current());
        ASSERT_NE(movie, nullptr);
        EXPECT_EQ(movie->GetMovieName(), FictionScene::NextMovie);
        EXPECT_EQ(movie->GetPrevScene(), nullptr);
        EXPECT_TRUE(HasCapture(movie));
        manager.Shutdown();
    }
}

TEST_F(OpeningScreens, ClickEnterOrNumpadEnterEndTheNoticeHoldAtOnce) {
    for (int code : {kClick, kEnter, kNumpadEnter}) {
        SCOPED_TRACE(code);
        auto* notice = scenetest::MakeScene<FictionScene>(&manager);
        manager.SetCurrentScene(notice);
        for (int i = 0; i < 26; ++i) SceneFrame();
        ASSERT_EQ(notice->GetState(), FictionScene::Holding);
        SceneFrame({InputBridge::ButtonRight});
        EXPECT_EQ(notice->GetState(), FictionScene::Holding);
        SceneFrame({code});
        EXPECT_EQ(notice->GetState(), FictionScene::FadingOut);
        EXPECT_EQ(notice->GetAlpha(), 255);
        SceneFrame();
        EXPECT_EQ(notice->GetAlpha(), 245);
        manager.Shutdown();
    }
}

TEST_F(OpeningScreens, LogoSkippedWithEnterInItsFirstFrameStillShowsTheNotice) {
    WriteMovie(LogoScene::MovieFile);
    AddNoticeImage();
    auto* logo = scenetest::MakeScene<LogoScene>(&manager);
    manager.SetCurrentScene(logo);  // as the engine makes its first screen: no Enter
    SceneFrame({kEnter});
    EXPECT_FALSE(Alive(logo));
    auto* notice = dynamic_cast<FictionScene*>(Current());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->GetPrevScene(), nullptr);
    EXPECT_TRUE(HasCapture(notice));

    // The Enter was spent on the logo: the notice loads and fades in.
    SceneFrame();
    ASSERT_NE(notice->GetImage(), nullptr);
    ASSERT_NE(notice->GetImage()->GetBoard(), nullptr);
    EXPECT_EQ(notice->GetImage()->GetAlpha(), 10);
    EXPECT_EQ(notice->GetState(), FictionScene::FadingIn);
}

TEST_F(OpeningScreens, LogoPlaysItsMovieToTheEndThenShowsTheNotice) {
    WriteMovie(LogoScene::MovieFile);
    auto* logo = scenetest::MakeScene<LogoScene>(&manager);
    manager.SetCurrentScene(logo);
    SceneFrame();
    ASSERT_NE(logo->GetPlayback().GetBoard(), nullptr);
    EXPECT_EQ(Current(), logo);
    // The logo's sound is lowered as the movie screen's is; a fall from there ends silent rather
    // than one step above silence.
    EXPECT_EQ(logo->GetPlayback().GetVolume(), Scenes::MoviePlayback::LoweredVolume);
    for (int i = 0; i < 18; ++i) logo->GetPlayback().LowerVolume(500);
    EXPECT_EQ(logo->GetPlayback().GetVolume(), Scenes::MoviePlayback::SilentVolume);
    PlayOut(logo->GetPlayback());
    SceneFrame();
    EXPECT_FALSE(Alive(logo));
    EXPECT_NE(dynamic_cast<FictionScene*>(Current()), nullptr);
}

TEST_F(OpeningScreens, LogoWithoutItsMovieWaitsForAClick) {
    auto* logo = scenetest::MakeScene<LogoScene>(&manager);
    manager.SetCurrentScene(logo);
    for (int i = 0; i < 5; ++i) {
        SceneFrame({InputBridge::ButtonRight});
        clock.Advance(5000);
    }
    EXPECT_EQ(Current(), logo);
    EXPECT_EQ(logo->GetPlayback().GetBoard(), nullptr);
    SceneFrame({kClick});
    EXPECT_FALSE(Alive(logo));
    EXPECT_NE(dynamic_cast<FictionScene*>(Current()), nullptr);
}

TEST_F(OpeningScreens, MovieEndsOnAClickEnterNumpadEnterOrItsEndAndHandsBack) {
    WriteMovie("clip.dat");
    struct Case {
        int code;  // 0: the movie plays to its end
        bool opened;
    };
    const Case cases[] = {{kClick, true}, {kEnter, false}, {kNumpadEnter, true}, {0, false}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << (c.opened ? ", opened by a scene" : ", no scene"));
        auto* opener = c.opened ? scenetest::MakeScene<RecordingScene>(&manager, "opener", &log) : nullptr;
        auto* movie = scenetest::MakeScene<MovieScene>(&manager, "clip");
        movie->SetPrevScene(opener);
        manager.SetCurrentScene(movie);
        SceneFrame();
        Scenes::MoviePlayback& playback = movie->GetPlayback();
        ASSERT_NE(playback.GetBoard(), nullptr);
        ASSERT_NE(playback.GetRenderer().basicAudio, nullptr);
        EXPECT_EQ(playback.GetRenderer().basicAudio->GetVolume(), -1200);

        // The movie fills the screen: red above, blue below.
        clock.Advance(50);
        ASSERT_TRUE(playback.GetRenderer().GetPlayer().WaitForFrames(1, 20000));
        SceneFrame({InputBridge::ButtonRight});
        EXPECT_EQ(Current(), movie);
        EXPECT_GT(Pixel(512, 100) >> 16 & 0xFF, 200u);
        EXPECT_GT(Pixel(512, 500) & 0xFF, 200u);

        g_titleLog.clear();
        if (c.code == 0) {
            PlayOut(playback);
            SceneFrame();
        } else {
            SceneFrame({c.code});
        }
        EXPECT_FALSE(Alive(movie));
        if (c.opened) {
            EXPECT_EQ(Current(), opener);
            EXPECT_TRUE(g_titleLog.empty());
        } else {
            ASSERT_FALSE(g_titleLog.empty());
            EXPECT_EQ(g_titleLog.front(), "title.Enter");
        }
        manager.Shutdown();
    }
}

TEST_F(OpeningScreens, MovieScreenWithoutAPlayableFileStaysUntilAClick) {
    WriteMovie("clip.dat");
    dir.Write("Resource/Movie/broken.dat", {1, 2, 3, 4});
    struct Case {
        const char* name;
        std::string said;  // on standard error when the screen loads
    };
    const Case cases[] = {
        {"missing", "HLC: the movie " + dir.Disk() + "/Resource/Movie/missing.dat is missing; a click goes on\n"},
        {"broken", "HLC: the movie " + dir.Disk() + "/Resource/Movie/broken.dat cannot be played; a click goes on\n"},
        {"..\\Movie\\clip", ""},
        {"Movie\\clip", ""},
    };
    for (const Case& c : cases) {
        const char* name = c.name;
        SCOPED_TRACE(name);
        auto* opener = scenetest::MakeScene<RecordingScene>(&manager, "opener", &log);
        auto* movie = scenetest::MakeScene<MovieScene>(&manager, name);
        movie->SetPrevScene(opener);
        manager.SetCurrentScene(movie);
        testing::internal::CaptureStderr();
        SceneFrame({InputBridge::ButtonRight});
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
        for (int i = 0; i < 5; ++i) {
            SceneFrame({InputBridge::ButtonRight});
            clock.Advance(5000);
        }
        EXPECT_EQ(Current(), movie);
        EXPECT_EQ(movie->GetPlayback().GetBoard(), nullptr);
        EXPECT_EQ(movie->GetPlayback().GetRenderer().mediaControl, nullptr);
        SceneFrame({kClick});
        EXPECT_EQ(Current(), opener);
        EXPECT_FALSE(Alive(movie));
        manager.Shutdown();
    }
}

// The picture of the screen before fades out over the movie, and nothing skips the movie while it
// does.
TEST_F(OpeningScreens, MovieScreenShowsTheFadingCaptureOverTheMovieAndSwallowsClicksMeanwhile) {
    WriteMovie("clip.dat");
    auto* opener = scenetest::MakeScene<RecordingScene>(&manager, "opener", &log);
    auto* movie = scenetest::MakeScene<MovieScene>(&manager, "clip");
    movie->SetPrevScene(opener);
    // The picture on screen: green.
    Drawing::TextureBoard* green = boards->CreateColorBoard(1024, 576);
    green->vertex->colour = 0x00FF00;
    BeginFrame();
    green->Draw();
    EndFrame();
    boards->DestroyBoard(green);
    Scene::CapturePrevScene(movie);
    manager.SetCurrentScene(movie);
    SceneFrame({kClick});
    EXPECT_EQ(Current(), movie);
    // The capture is drawn over the movie (still mostly green after one step).
    EXPECT_GT(Pixel(512, 288) >> 8 & 0xFF, 200u);
    int frames = 1;
    while (HasCapture(movie) && frames < 40) {
        SceneFrame({kClick});
        ++frames;
    }
    EXPECT_EQ(Current(), movie);
    EXPECT_FALSE(HasCapture(movie));
    SceneFrame({kClick});
    EXPECT_EQ(Current(), opener);
}

}  // namespace
}  // namespace scenetest
