/*
 * Runs the movie player without a drawing device or a sound card, on a manual clock, so frames are
 * decoded and counted but not drawn. The fixture encodes small movies into a temporary movie
 * folder, and the renderer opens them by path and exposes its control, position, audio and writer
 * parts. A test opens a movie, calls Run, advances the clock and waits for the player to reach the
 * end. The remaining checks cover which names and paths may be opened, and closing while the owner
 * holds the shared lock.
 */
#include "movie/MovieRenderer.h"

#include <gtest/gtest.h>

#include "io/FileManager.h"
#include "io/io_test_support.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "support/MovieEncode.h"

using Movie::MovieRenderer;

namespace {

constexpr int kWait = 20000;  // ms; a bound for failures only, the waits end on the player's progress

// The renderer is a local of each test, so it is destroyed before the clock, audio device and lock
// it works with.
class MovieRendererTest : public ::testing::Test {
protected:
    // Uses dir, so dir has to stay declared before files: members are built in declaration order,
    // whatever the initializer list says.
    MovieRendererTest() : files(new IO::FileManager(dir.Engine() + "/bin/HLC")) {
        std::filesystem::create_directories(dir.Disk() + "/Resource/Movie");
    }
    ~MovieRendererTest() override { delete files; }

    // A movie in the movie folder; returns the path an owner opens.
    std::string Make(const std::string& name, const testsupport::MovieParams& params = {}) {
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a string.
        EXPECT_TRUE(testsupport::EncodeMovie(dir.Disk() + "/Resource/Movie/" + name + ".dat", params));
        return files->GetPath(IO::FolderKind::Movie) + name + ".dat";
    }

    iotest::TempDir dir;
    IO::FileManager* files;
    platform::clock::ScopedManualClock clock{100};
    platform::audio::ScopedManualDevice device{44100};
    std::recursive_mutex lock;
};

}  // namespace

TEST(MovieNames, PlainNamesOnly) {
    const std::pair<const char*, bool> cases[] = {
        {"op01", true},      {"Halvo_logo", true}, {"ムービー", true}, {"", false},        {".", false},
        {"..", false},       {"a\\b", false},      {"a/b", false},     {"c:op", false},    {"..\\op", false},
        {"\x83\x5C", true},  // a double-byte character whose trail byte is "\"
    };
    for (auto [name, plain] : cases) EXPECT_EQ(MovieRenderer::IsPlainName(name), plain) << name;
    // The path ends in the movie folder, yet the ".." on the way there is enough to refuse it.
    EXPECT_FALSE(MovieRenderer::IsAllowedPath("/games/x/../Resource/Movie/op.dat"));
    EXPECT_TRUE(MovieRenderer::IsAllowedPath("/games/x/Resource/Movie/op.dat"));  // no folder table
}

TEST_F(MovieRendererTest, OpensOnlyPlainNamesInTheMovieFolder) {
    Make("op");
    std::filesystem::create_directories(dir.Disk() + "/Resource/Movie/sub");
    // Real movies are placed in the subfolder and above the movie folder, so those refusals come
    // from the path and not from an absent file.
    testsupport::EncodeMovie(dir.Disk() + "/Resource/Movie/sub/op.dat", {});
    testsupport::EncodeMovie(dir.Disk() + "/Resource/op.dat", {});
    MovieRenderer r;
    r.lock = &lock;
    EXPECT_EQ(r.OpenMovie(nullptr, files->GetPath(IO::FolderKind::Movie) + "sub\\op.dat"), 0);
    EXPECT_EQ(r.OpenMovie(nullptr, files->GetPath(IO::FolderKind::Movie) + "..\\op.dat"), 0);
    EXPECT_EQ(r.OpenMovie(nullptr, dir.Engine() + "/Resource/op.dat"), 0);
    EXPECT_EQ(r.OpenMovie(nullptr, files->GetPath(IO::FolderKind::Movie) + "missing.dat"), 0);
    EXPECT_EQ(r.mediaControl, nullptr);
    // Four failed opens leave the same renderer usable.
    EXPECT_EQ(r.OpenMovie(nullptr, files->GetPath(IO::FolderKind::Movie) + "op.dat"), 1);
    EXPECT_NE(r.mediaControl, nullptr);
}

TEST_F(MovieRendererTest, PlaysToItsEndAndLoopsWhenSetBack) {
    MovieRenderer r;
    r.lock = &lock;
    ASSERT_EQ(r.OpenMovie(nullptr, Make("loop")), 1);
    EXPECT_EQ(r.width, 64);
    EXPECT_EQ(r.height, 48);
    // Three bytes per pixel: 64 x 3 = 192, already a multiple of 4.
    EXPECT_EQ(r.stride, 192);
    ASSERT_NE(r.basicAudio, nullptr);
    EXPECT_EQ(r.basicAudio->GetVolume(), 0);
    ASSERT_NE(r.writerFilter, nullptr);
    EXPECT_EQ(r.writerFilter->texture, nullptr);  // no drawing device here: frames are dropped
    EXPECT_FALSE(r.writerFilter->IsEndOfStreamDelivered());

    r.mediaControl->Run();
    clock.Advance(1000);
    ASSERT_TRUE(r.GetPlayer().WaitForEnd(kWait));
    EXPECT_TRUE(r.writerFilter->IsEndOfStreamDelivered());
    // The default movie has 10 frames, and without a texture each one is counted as dropped.
    EXPECT_EQ(r.writerFilter->framesDropped, 10u);
    // The movie board's loop: once the stop time is not beyond the position, back to 0.
    EXPECT_LE(r.mediaPosition->GetStopTime(), r.mediaPosition->GetCurrentPosition());
    r.mediaPosition->SetCurrentPosition(0);
    EXPECT_FALSE(r.writerFilter->IsEndOfStreamDelivered());
    EXPECT_LT(r.mediaPosition->GetCurrentPosition(), r.mediaPosition->GetStopTime());
    clock.Advance(1000);
    ASSERT_TRUE(r.GetPlayer().WaitForEnd(kWait));
    EXPECT_TRUE(r.writerFilter->IsEndOfStreamDelivered());
    // Setting the position neither clears the counter nor needs a second Run: 10 + 10 = 20.
    EXPECT_EQ(r.writerFilter->framesDropped, 20u);

    r.CloseMovie();
    EXPECT_EQ(r.mediaControl, nullptr);
    EXPECT_EQ(r.writerFilter, nullptr);
    r.CloseMovie();  // a second close does nothing
}

TEST_F(MovieRendererTest, ClosingWhileTheOwnerHoldsItsLock) {
    MovieRenderer r;
    r.lock = &lock;
    ASSERT_EQ(r.OpenMovie(nullptr, Make("held")), 1);
    // Declared after r, so the lock is released before r is destroyed. The mutex is recursive, so
    // this thread may lock it again inside CloseMovie, while another thread would block.
    std::lock_guard<std::recursive_mutex> g(lock);
    r.mediaControl->Run();
    clock.Advance(1000);
    r.CloseMovie();  // must not wait for a frame that waits for the lock
    EXPECT_EQ(r.mediaControl, nullptr);
}
