/*
 * Encodes short movies, plays them on a manual clock and a manual sound device, and checks which
 * frames arrive, when, and in what colours. A test usually calls Make, Open, Watch and Run, then
 * advances the clock and waits for the frames that fall due. The sink set by Watch adds a sample
 * of each frame to `seen`, which is locked because frames can arrive while the test reads it. Time
 * moves only through clock.Advance, so results do not depend on the machine's speed.
 */
#include "platform/movie.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/audio.h"
#include "platform/clock.h"
#include "support/MovieEncode.h"

namespace fs = std::filesystem;
using platform::movie::Player;

namespace {

constexpr int kWait = 20000;  // a bound for failures only

struct Seen {
    double time;
    int width, height;
    std::uint8_t topB, topG, topR, topA, bottomB, bottomR;
};

class MoviePlayer : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        dir = fs::temp_directory_path() / ("hlc_movie_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Make(const std::string& name, const testsupport::MovieParams& params) {
        std::string path = (dir / name).string();
        EXPECT_TRUE(testsupport::EncodeMovie(path, params));
        return path;
    }
    void Watch(Player& p) {
        p.SetFrameSink([this](const platform::movie::FrameView& f) {
            // Samples the middle column a quarter and three quarters of the way down: rows 12 and
            // 36 of 48, byte 128 of the row. Rows are stepped by stride, which may exceed width *
            // 4.
            const std::uint8_t* top = f.bgra + (f.height / 4) * f.stride + 4 * (f.width / 2);
            const std::uint8_t* bottom = f.bgra + (3 * f.height / 4) * f.stride + 4 * (f.width / 2);
            std::lock_guard<std::mutex> g(lock);
            seen.push_back({f.time, f.width, f.height, top[0], top[1], top[2], top[3], bottom[0], bottom[2]});
        });
    }
    std::vector<Seen> Frames() {
        // Returns a copy, so a test can look through it without holding up the sink.
        std::lock_guard<std::mutex> g(lock);
        return seen;
    }

    fs::path dir;
    // As fixture members, the clock, the device, the lock and the list are made before a test's
    // Player and outlive it, which the sink relies on.
    platform::clock::ScopedManualClock clock{5000};
    platform::audio::ScopedManualDevice device{44100};
    std::mutex lock;
    std::vector<Seen> seen;
};

}  // namespace

TEST_F(MoviePlayer, PlaysFramesAtTheirTimesToTheEnd) {
    for (const char* container : {"mpeg", "avi"}) {
        SCOPED_TRACE(container);
        seen.clear();
        testsupport::MovieParams params;
        params.container = container;
        std::string path = Make(std::string("m_") + container + ".dat", params);
        Player p;
        ASSERT_TRUE(p.Open(path));
        EXPECT_EQ(p.Width(), 64);
        EXPECT_EQ(p.Height(), 48);
        EXPECT_TRUE(p.HasAudio());
        // Ten frames 40 ms apart end at 0.4 s; counting only to the start of the last would give
        // 0.36.
        EXPECT_GE(p.Duration(), 0.399);  // to the end of the last frame
        EXPECT_LT(p.Duration(), 0.46);
        EXPECT_EQ(p.GetState(), Player::Stopped);
        Watch(p);

        p.Run();
        ASSERT_TRUE(p.WaitForFrames(1, kWait));
        // Without this wait, a second frame sent too early could arrive after the count below and
        // go unnoticed.
        ASSERT_TRUE(p.WaitUntilIdle(kWait));  // holding the second frame, which is not due yet
        EXPECT_EQ(p.FramesDelivered(), 1u);
        clock.Advance(40);
        ASSERT_TRUE(p.WaitForFrames(2, kWait));
        EXPECT_NEAR(p.Position(), 0.04, 0.001);
        // Jumps past all remaining frames at once. They must still be delivered, not skipped,
        // which makes ten, and the position stops at the duration.
        clock.Advance(1000);
        ASSERT_TRUE(p.WaitForEnd(kWait));
        EXPECT_EQ(p.FramesDelivered(), 10u);
        EXPECT_DOUBLE_EQ(p.Position(), p.Duration());

        auto frames = Frames();
        ASSERT_EQ(frames.size(), 10u);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(frames[i].time, i * 0.04, 0.002);
            EXPECT_EQ(frames[i].width, 64);
            EXPECT_GT(frames[i].topR, 150);  // top-down rows: red on top, blue below
            EXPECT_LT(frames[i].topB, 60);
            EXPECT_GT(frames[i].bottomB, 150);
            EXPECT_LT(frames[i].bottomR, 60);
            EXPECT_EQ(frames[i].topA, 255);
            // Green rises by 20 a frame, so a tolerance of 12 cannot accept a neighbour: frame 3
            // passes from 48 to 72, while frames 2 and 4 are near 40 and 80.
            EXPECT_NEAR(frames[i].topG, 20 * i, 12);
        }
    }
}

TEST_F(MoviePlayer, SeekingBackLoopsAndPauseHoldsTheClock) {
    std::string path = Make("loop.dat", {});
    Player p;
    ASSERT_TRUE(p.Open(path));
    Watch(p);
    p.Run();
    clock.Advance(1000);
    ASSERT_TRUE(p.WaitForEnd(kWait));
    ASSERT_EQ(Frames().size(), 10u);

    // Seeking does not stop the player: the end flag clears and frame 11 comes without another
    // Run.
    p.Seek(0);
    EXPECT_FALSE(p.EndOfStream());
    EXPECT_DOUBLE_EQ(p.Position(), 0.0);
    ASSERT_TRUE(p.WaitForFrames(11, kWait));
    EXPECT_NEAR(Frames()[10].time, 0.0, 0.002);
    EXPECT_NEAR(Frames()[10].topG, 0, 12);

    // 120 ms makes three more frames due, at 0.04, 0.08 and 0.12 s, so 11 becomes 14.
    clock.Advance(120);
    ASSERT_TRUE(p.WaitForFrames(14, kWait));
    p.Pause();
    EXPECT_EQ(p.GetState(), Player::Paused);
    ASSERT_TRUE(p.WaitUntilIdle(kWait));
    double at = p.Position();
    clock.Advance(1000);
    EXPECT_DOUBLE_EQ(p.Position(), at);
    EXPECT_EQ(p.FramesDelivered(), 14u);
    p.Run();
    // The second spent paused must not count, so the next frame is still 40 ms away.
    clock.Advance(40);
    ASSERT_TRUE(p.WaitForFrames(15, kWait));

    // A seek into the middle shows the frame at that time next.
    p.Stop();
    p.Seek(0.2);
    p.Run();
    std::uint64_t before = p.FramesDelivered();
    ASSERT_TRUE(p.WaitForFrames(before + 1, kWait));
    EXPECT_NEAR(Frames()[before].time, 0.2, 0.002);
    clock.Advance(1000);
    ASSERT_TRUE(p.WaitForEnd(kWait));
    // 0.2 s is frame 5 of 0 to 9, leaving frames 5 to 9: five in all.
    EXPECT_EQ(Frames().size(), before + 5);
}

// Back to the start after the end, again and again, in each container the game meets (Matroska
// is the demo's): the first frame comes again each time.
TEST_F(MoviePlayer, SeekingToTheStartAfterTheEndPlaysAgainInEveryContainer) {
    for (const char* container : {"mpeg", "avi", "mkv"}) {
        SCOPED_TRACE(container);
        testsupport::MovieParams params;
        params.frames = 6;
        params.container = container;
        const std::string path = Make(std::string("again.") + container, params);
        Player p;
        ASSERT_TRUE(p.Open(path));
        Watch(p);
        p.Run();
        // Frames from every pass pile up in `seen`, so this marks where the current pass begins.
        std::size_t before = 0;
        for (int loop = 0; loop < 3; ++loop) {
            SCOPED_TRACE(loop);
            clock.Advance(1000);
            ASSERT_TRUE(p.WaitForEnd(kWait));
            const std::vector<Seen> frames = Frames();
            ASSERT_EQ(frames.size(), before + 6);
            EXPECT_NEAR(frames[before].time, 0.0, 0.002);
            EXPECT_NEAR(frames[before].topG, 0, 12);
            // The sixth frame has index 5, so its green is 5 * 20 = 100.
            EXPECT_NEAR(frames.back().topG, 100, 12);
            before = frames.size();
            p.Seek(0);
        }
        // The last Seek has already started another pass. Closing before the list is cleared keeps
        // its frames out of the next container's count.
        p.Close();
        std::lock_guard<std::mutex> guard(lock);
        seen.clear();
    }
}

TEST_F(MoviePlayer, SoundGoesThroughTheMixerAtItsVolume) {
    testsupport::MovieParams params;
    params.frames = 25;
    std::string path = Make("sound.dat", params);
    Player p;
    ASSERT_TRUE(p.Open(path));
    EXPECT_EQ(p.GetVolume(), 0);
    // Volume runs from -10000 to 0, both included. A value outside is refused and not clamped.
    EXPECT_FALSE(p.SetVolume(1));
    EXPECT_FALSE(p.SetVolume(-10001));
    p.Run();
    clock.Advance(2000);
    ASSERT_TRUE(p.WaitForEnd(kWait));
    // Renders 2205 samples, 50 ms at 44100 Hz, and returns the loudest. Widening to int first
    // matters because -32768 has no positive 16-bit counterpart.
    auto peak = [&] {
        device.Render(2205);
        int m = 0;
        for (std::int16_t s : device.Output()) m = std::max(m, std::abs(static_cast<int>(s)));
        return m;
    };
    EXPECT_GT(peak(), 3000);
    // The sound is still playing after the last frame, so a peak of 0 here comes from the volume,
    // as the peak above 3000 shows.
    ASSERT_TRUE(p.SetVolume(-10000));
    EXPECT_EQ(p.GetVolume(), -10000);
    EXPECT_EQ(peak(), 0);
}

TEST_F(MoviePlayer, RefusesWhatIsNotALocalMovie) {
    Player p;
    EXPECT_FALSE(p.Open((dir / "missing.dat").string()));
    EXPECT_FALSE(p.IsOpen());
    auto write = [&](const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Open reads it.
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    };
    EXPECT_FALSE(p.Open(write("text.dat", "this is not a movie at all, just some words\n")));
    // A playlist naming another file is not followed.
    Make("real.dat", {});
    // real.dat exists and is playable, so a refusal here cannot be blamed on a missing target.
    EXPECT_FALSE(p.Open(write("list.dat", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\nreal.dat\n#EXT-X-ENDLIST\n")));
    EXPECT_FALSE(p.Open(write("concat.dat", "ffconcat version 1.0\nfile real.dat\n")));
    EXPECT_FALSE(p.Open(""));
    // Closing twice with nothing open must be harmless, and the duration then reads 0.
    p.Close();
    p.Close();
    EXPECT_EQ(p.Duration(), 0.0);
    p.Run();  // nothing open: nothing happens
    EXPECT_EQ(p.GetState(), Player::Stopped);
}
