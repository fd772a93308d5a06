// A movie played into its texture and drawn, on the real drawing path.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "io/FileManager.h"
#include "io/io_test_support.h"
#include "movie/MovieRenderer.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "support/MovieEncode.h"
#include "support/gl_fixture.h"

using Movie::MovieRenderer;
using Movie::MovieWriter;

namespace {

constexpr int kWait = 20000;  // a bound for failures only

// Polls about once a millisecond for at most kWait rounds. The condition is evaluated again after
// the loop, so one that turns true during the last sleep still counts; it must therefore stay true
// once met and have no side effects.
template <class F>
bool WaitUntil(F done) {
    for (int i = 0; i < kWait && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}

class MovieTexture : public gltest::GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        // A return or skip inside the base SetUp does not leave this one, so its outcome is
        // checked before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        files = new IO::FileManager(dir.Engine() + "/bin/HLC");
        std::filesystem::create_directories(dir.Disk() + "/Resource/Movie");
    }
    // GoogleTest calls TearDown even after a skipped or failed SetUp. files is then still null,
    // and deleting null does nothing.
    void TearDown() override {
        delete files;
        GlFixture::TearDown();
    }
    std::string Make(const std::string& name, const testsupport::MovieParams& params) {
        EXPECT_TRUE(testsupport::EncodeMovie(dir.Disk() + "/Resource/Movie/" + name + ".dat", params));
        // The folder returned here has to be the one just written to, or the open that follows
        // fails.
        return files->GetPath(3) + name + ".dat";
    }
    // The owner's draw: the board under the lock.
    void Draw(Drawing::TextureBoard* board) {
        BeginFrame(0x000000);
        {
            // This is the lock handed to the renderer, so the texture is not rewritten while the
            // board draws from it. The inner scope releases it before the frame is ended.
            std::lock_guard<std::recursive_mutex> g(lock);
            board->Draw();
        }
        EndFrame();
    }

    iotest::TempDir dir;
    IO::FileManager* files = nullptr;
    platform::clock::ScopedManualClock clock{100};
    platform::audio::ScopedManualDevice sound{44100};
    std::recursive_mutex lock;
};

}  // namespace

TEST_F(MovieTexture, PlaysIntoTheTextureToItsEndAndLoops) {
    testsupport::MovieParams params;
    params.width = 1024;
    params.height = 576;
    params.frames = 5;
    MovieRenderer r;
    r.lock = &lock;
    ASSERT_EQ(r.OpenMovie(graphics->GetDevice(), Make("op", params)), 1);
    EXPECT_EQ(r.stride, 3072);
    // Borrowed from the renderer: valid until CloseMovie, which resets writerFilter.
    MovieWriter* writer = r.writerFilter.get();
    ASSERT_NE(writer->texture, nullptr);
    EXPECT_EQ(writer->texture->Width(), 1024);
    EXPECT_EQ(writer->texture->Height(), 576);
    Drawing::TextureBoard* board = boards->CreateBoardFromTexture(1024, 576, 1024, 576, writer->texture);
    ASSERT_NE(board, nullptr);

    r.mediaControl->Run();
    // The clock has not moved yet, so the wait is for the opening frame alone; later ones become
    // due with the Advance below.
    ASSERT_TRUE(WaitUntil([&] { return writer->framesWritten >= 1; }));
    Draw(board);
    // Rows come out top-down: red on top, blue at the bottom; the first frame has no green.
    EXPECT_TRUE(PixelIs(512, 10, 0xDC0000, 24));
    EXPECT_TRUE(PixelIs(512, 566, 0x0000DC, 24));
    EXPECT_FALSE(writer->IsEndOfStreamDelivered());

    clock.Advance(1000);
    ASSERT_TRUE(WaitUntil([&] { return writer->IsEndOfStreamDelivered(); }));
    // The opening frame is included: 1 before the clock moved and 4 after it.
    EXPECT_EQ(writer->framesWritten, 5u);
    EXPECT_EQ(writer->framesDropped, 0u);
    Draw(board);
    // Green grows by 20 per frame, so frame index 4 gives 80, which is 0x50.
    EXPECT_TRUE(PixelIs(512, 10, 0xDC5000, 24));  // the last frame's green, 20 x 4

    // Looping as the movie board does it: back to the start once the end is reached.
    ASSERT_LE(r.mediaPosition->GetStopTime(), r.mediaPosition->GetCurrentPosition());
    r.mediaPosition->SetCurrentPosition(0);
    EXPECT_FALSE(writer->IsEndOfStreamDelivered());
    // The counter runs on across the loop, so the sixth write is the first frame again, and it
    // arrives without moving the clock.
    ASSERT_TRUE(WaitUntil([&] { return writer->framesWritten >= 6; }));
    Draw(board);
    EXPECT_TRUE(PixelIs(512, 10, 0xDC0000, 24));
    clock.Advance(1000);
    ASSERT_TRUE(WaitUntil([&] { return writer->IsEndOfStreamDelivered(); }));
    EXPECT_EQ(writer->framesWritten, 10u);

    // The renderer is closed first so that no frame is written into the texture once the board
    // that owns it is gone.
    r.CloseMovie();
    boards->DestroyBoard(board);  // the board took the texture over
}

// Drives the writer directly, without a player, so each frame's size and stride can be chosen
// freely.
TEST_F(MovieTexture, FramesOfAnotherSizeAreDropped) {
    MovieWriter writer(&lock, graphics->GetDevice(), nullptr);
    ASSERT_TRUE(writer.SetMediaType(6, 4));
    // The second call still reports success, but the texture keeps its 6 x 4 size.
    ASSERT_TRUE(writer.SetMediaType(100, 100));  // only the first call counts
    // No board takes this texture over, so the test has to free it.
    std::unique_ptr<platform::gfx::Texture> owned(writer.texture);
    EXPECT_EQ(owned->Width(), 6);
    // Rows of 3 bytes per pixel are rounded up to a multiple of 4: 6 x 3 = 18 becomes 20.
    EXPECT_EQ(writer.stride, 20);

    // Sized for the largest case, 32 x 5 = 160 bytes, so no row of the table reads past the end.
    std::vector<std::uint8_t> frame(8 * 5 * 4, 0x7F);
    struct Case {
        int width, height, stride;
        bool written;
    };
    // Frames arrive with 4 bytes per pixel, so a 6 pixel wide picture needs a stride of at least
    // 24. Width and height must both match exactly; a larger frame is dropped, not cropped.
    const Case cases[] = {{8, 5, 32, false}, {6, 5, 24, false}, {8, 4, 32, false},
                          {6, 4, 20, false},  // rows shorter than the picture
                          {6, 4, 32, true},   // wider rows than needed are fine
                          {6, 4, 24, true}};
    std::uint64_t written = 0, dropped = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " stride " << c.stride);
        writer.DoRenderSample({frame.data(), c.width, c.height, c.stride, 0.0});
        (c.written ? written : dropped)++;
        // Both counters are compared after each frame, so a wrong decision is reported with its
        // own case.
        EXPECT_EQ(writer.framesWritten, written);
        EXPECT_EQ(writer.framesDropped, dropped);
    }
    std::vector<std::uint8_t> texels = owned->ReadTexels();
    ASSERT_EQ(texels.size(), 6u * 4 * 4);
    EXPECT_EQ(texels[0], 0x7F);
    EXPECT_EQ(texels[3], 255);  // opaque whatever the frame's alpha

    MovieWriter odd(&lock, graphics->GetDevice(), nullptr);
    ASSERT_TRUE(odd.SetMediaType(1022, 2));
    std::unique_ptr<platform::gfx::Texture> oddTexture(odd.texture);
    // 1022 x 3 = 3066, rounded up to 3068.
    EXPECT_EQ(odd.stride, 3068);

    // Without a device there is no texture: SetMediaType fails, and a frame delivered anyway is
    // counted as dropped.
    MovieWriter none(&lock, nullptr, nullptr);
    EXPECT_FALSE(none.SetMediaType(6, 4));
    none.DoRenderSample({frame.data(), 6, 4, 24, 0.0});
    EXPECT_EQ(none.framesDropped, 1u);
}
