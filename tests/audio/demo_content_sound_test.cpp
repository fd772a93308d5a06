// The demo game's own sounds and opening movie, as the build lays them out.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "audio/SoundManager.h"
#include "io/FileManager.h"
#include "io/PackedFileManager.h"
#include "movie/MovieRenderer.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/mbcs.h"
#include "platform/timer.h"

using Audio::SoundManager;

namespace {

// Sets up the folder table and the archives over the built demo game. The device and the timers
// are moved by hand, so sound advances by exact amounts and no test depends on real playback time.
class DemoSoundAndMovie : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::string(HLC_GAME_DIR) + "/Resource/sound.rpd")) {
            GTEST_SKIP() << "the demo game is not built";
        }
        files = new IO::FileManager(*platform::mbcs::FromUtf8(std::string(HLC_GAME_DIR) + "/bin/HLC"));
        packs = new IO::PackedFileManager();
        packs->Load(files->GetPath(IO::FolderKind::Resource));
    }
    // This also runs after a skipped SetUp. Both pointers are still null then, and deleting null
    // does nothing.
    void TearDown() override {
        delete packs;
        delete files;
    }

    IO::FileManager* files = nullptr;
    IO::PackedFileManager* packs = nullptr;
    platform::audio::ScopedManualDevice device{44100};
    platform::ScopedManualTimers timers;
};

struct Levels : SoundManager::IGainListener {
    void OnGain(unsigned short level, int positionMs) override { calls.emplace_back(level, positionMs); }
    std::vector<std::pair<int, int>> calls;
};

}  // namespace

TEST_F(DemoSoundAndMovie, SoundsOfTheThreeChannelsLoadAndTheVoiceLevelMoves) {
    SoundManager m;
    m.Initialize();
    EXPECT_EQ(m.LoadSound(SoundManager::Bgm, "bgm_test", "bgm_test"), 1);
    EXPECT_EQ(m.LoadSound(SoundManager::Se, "Ｓ_se_003", "Ｓ_se_003"), 1);
    ASSERT_EQ(m.LoadSound(SoundManager::Voice, "ZAL_SYS_0010", "ZAL_SYS_0010"), 1);
    Levels mouth;
    m.AddGainListener("ZAL_SYS_0010", &mouth);
    m.PlaySound(SoundManager::Bgm, "bgm_test");
    m.PlaySound(SoundManager::Voice, "ZAL_SYS_0010");
    // Runs 80 rounds of 50 ms at most, so 4 seconds of sound. It stops early at the call with
    // position -1, which marks the voice's end.
    for (int i = 0; i < 80 && (mouth.calls.empty() || mouth.calls.back().second != -1); ++i) {
        device.RenderMs(50);
        timers.Tick();
    }
    ASSERT_FALSE(mouth.calls.empty());
    EXPECT_EQ(mouth.calls.back(), std::make_pair(0, -1));  // the voice ended by itself
    int loud = 0, quiet = 0;
    for (auto [level, position] : mouth.calls) {
        if (level > 5000) ++loud;  // a wide-open mouth
        // The final call carries level 0 with position -1. Without the position test it would
        // count as a quiet moment even if the voice never had one.
        if (position >= 0 && level < 1000) ++quiet;
    }
    EXPECT_GT(loud, 0);
    EXPECT_GT(quiet, 0);
    m.RemoveGainListener(&mouth);
}

TEST_F(DemoSoundAndMovie, OpeningMoviePlaysToItsEnd) {
    platform::clock::ScopedManualClock clock(0);
    // Declared before the renderer, which keeps a pointer to it, so the mutex is destroyed after
    // the renderer.
    std::recursive_mutex lock;
    Movie::MovieRenderer r;
    r.lock = &lock;
    ASSERT_EQ(r.OpenMovie(nullptr, files->GetPath(IO::FolderKind::Movie) + "HLC_PV_FIX.dat"), 1);
    EXPECT_EQ(r.width, 1024);
    EXPECT_EQ(r.height, 576);
    EXPECT_NEAR(r.mediaPosition->GetDuration(), 2.0, 0.05);
    r.basicAudio->SetVolume(-1200);
    r.mediaControl->Run();
    // Three seconds take the manual clock past the end of a movie lasting about two.
    clock.Advance(3000);
    ASSERT_TRUE(r.GetPlayer().WaitForEnd(20000));  // the bound is for failures only
    ASSERT_TRUE(r.writerFilter->IsEndOfStreamDelivered());
    EXPECT_EQ(r.writerFilter->framesDropped, 60u);  // no drawing device here
}
