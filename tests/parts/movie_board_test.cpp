#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "ObjectsGlFixture.h"
#include "parts/MovieBoard.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "support/MovieEncode.h"

namespace {

class MovieBoardTest : public objectstest::ObjectsGlTest {
protected:
    void SetUp() override {
        ObjectsGlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::filesystem::create_directories(dir.Disk() + "/Resource/Movie");
        testsupport::MovieParams params;
        params.frames = 5;
        ASSERT_TRUE(testsupport::EncodeMovie(dir.Disk() + "/Resource/Movie/bg.dat", params));
    }
    platform::clock::ScopedManualClock clock{100};
    platform::audio::ScopedManualDevice audio{44100};
};

}  // namespace

TEST_F(MovieBoardTest, ShowsTheMovieSilentlyAndLoops) {
    Parts::MovieBoard m;
    m.OpenNamed("bg");
    ASSERT_NE(m.GetBoard(), nullptr);
    ASSERT_NE(m.GetRenderer().basicAudio, nullptr);
    EXPECT_EQ(m.GetRenderer().basicAudio->GetVolume(), platform::audio::kVolumeSilent);
    m.GetRenderer().mediaControl->Run();
    clock.Advance(50);
    // The decode thread hands over the first frame (the bound is for failures only).
    ASSERT_TRUE(m.GetRenderer().GetPlayer().WaitForFrames(1, 20000));
    ASSERT_GT(m.GetRenderer().writerFilter->framesWritten, 0u);
    BeginFrame(0xFFFFFF);
    m.Draw();
    EndFrame();
    // The frame fills the screen: red above, blue below (plus a little green per frame).
    EXPECT_GT(Pixel(512, 100) >> 16 & 0xFF, 200u);
    EXPECT_GT(Pixel(512, 500) & 0xFF, 200u);

    clock.Advance(5000);
    ASSERT_TRUE(m.GetRenderer().GetPlayer().WaitForEnd(20000));
    ASSERT_TRUE(m.GetRenderer().writerFilter->IsEndOfStreamDelivered());
    m.Update();  // at its stop time: back to the start
    EXPECT_LT(m.GetRenderer().mediaPosition->GetCurrentPosition(), m.GetRenderer().mediaPosition->GetStopTime());
    m.Unload();
    EXPECT_EQ(m.GetBoard(), nullptr);
    EXPECT_EQ(m.GetRenderer().mediaControl, nullptr);
}

// A background loops for ever, also in Matroska, the container of the demo's movies, whose
// stream a byte seek left at its end: the first loop froze on its last frame.
TEST_F(MovieBoardTest, FramesKeepComingOverSeveralLoops) {
    testsupport::MovieParams params;
    params.frames = 6;
    params.container = "mkv";
    ASSERT_TRUE(testsupport::EncodeMovie(dir.Disk() + "/Resource/Movie/night.dat", params));
    Parts::MovieBoard m;
    m.OpenNamed("night");
    ASSERT_NE(m.GetBoard(), nullptr);
    m.GetRenderer().mediaControl->Run();
    const platform::movie::Player& player = m.GetRenderer().GetPlayer();
    for (int loop = 1; loop <= 4; ++loop) {
        SCOPED_TRACE(loop);
        clock.Advance(1000);  // the whole movie and more
        ASSERT_TRUE(player.WaitForEnd(20000));
        EXPECT_EQ(m.GetRenderer().writerFilter->framesWritten, 6u * loop);
        m.Update();  // at its end: back to the start
        EXPECT_FALSE(player.EndOfStream());
    }
}

TEST_F(MovieBoardTest, MissingOrUnsafeNamesGiveNoBoard) {
    for (const char* name : {"missing", "..\\bg", "sub\\bg", "c:bg", ""}) {
        Parts::MovieBoard m;
        m.OpenNamed(name);
        EXPECT_EQ(m.GetBoard(), nullptr) << name;
        EXPECT_EQ(m.GetRenderer().mediaControl, nullptr) << name;
        m.Update();
        m.Draw();
    }
    Parts::MovieBoard empty;
    empty.Open("");
    EXPECT_EQ(empty.GetBoard(), nullptr);
}
