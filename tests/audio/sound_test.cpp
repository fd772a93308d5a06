/*
 * Opens Ogg files through Sound and checks the resulting buffer: its size, how much of it is
 * filled, its wave format and the level at the play position. Tests put a file in place with
 * AddFile, open it by its SoundPath and look at HasBuffer, since a refused file shows up as a
 * missing buffer. Short streams are complete when Open returns, while long ones are finished by a
 * worker thread, so those tests poll DecodedBytes or call Close. The last test leaves Sound aside
 * and drives the in-memory file reader directly, with seek calls in the style of C stdio.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "audio/OggMemoryFileMediator.h"
#include "audio/Sound.h"
#include "audio/SoundFixture.h"

using Audio::OggMemoryFileMediator;
using Audio::Sound;
using Audio::SoundManager;

namespace {

// The manager is initialised in the constructor, so it is ready before the test body runs. Sounds
// are given its address and must go before the fixture does, which holds for locals of a test
// body.
class SoundDecode : public soundtest::SoundTest {
protected:
    SoundDecode() { manager.Initialize(); }
    ~SoundDecode() override = default;

    // Hands back the Sound even when opening failed; the caller has to check HasBuffer before
    // using the buffer.
    std::unique_ptr<Sound> Open(const std::string& path) {
        auto s = std::make_unique<Sound>(&manager);
        s->Open(path);
        return s;
    }

    SoundManager manager;
};

// Waits for a decode worker to write the whole sound; fails after a generous bound.
bool WaitDecoded(const Sound& s, std::uint32_t bytes) {
    // The bound counts yields, not time, so a stuck worker ends the wait instead of hanging the
    // test run.
    for (int i = 0; i < 2000000 && s.DecodedBytes() < bytes; ++i) std::this_thread::yield();
    return s.DecodedBytes() >= bytes;
}

}  // namespace

TEST_F(SoundDecode, ShortStreamsDecodeToTheirExactLength) {
    struct Case {
        int channels, rate, ms;
    };
    const Case cases[] = {{1, 22050, 1000}, {2, 22050, 700}, {1, 44100, 300}, {2, 44100, 1500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " ch " << c.rate << " Hz " << c.ms << " ms");
        AddFile("x.ogg", soundtest::CachedOgg(c.channels, c.rate, c.ms));
        auto s = Open(SoundPath("x.ogg"));
        ASSERT_TRUE(s->HasBuffer());
        EXPECT_FALSE(s->IsDecoding());
        // Multiplying before dividing keeps the part of the rate below 1000: 22050 * 700 / 1000 is
        // 15435 frames, where 22050 / 1000 * 700 would give 15400. In stereo that makes 15435 * 2
        // * 2 = 61740 bytes.
        const std::uint32_t frames = static_cast<std::uint32_t>(static_cast<long long>(c.rate) * c.ms / 1000);
        EXPECT_EQ(s->DecodedBytes(), frames * 2 * c.channels);
        EXPECT_EQ(s->GetBuffer()->Size(), frames * 2 * c.channels);
        // Filled has to reach Size too: a buffer of the right length with an unwritten tail would
        // pass the size check alone.
        EXPECT_EQ(s->GetBuffer()->Filled(), s->GetBuffer()->Size());
        const Audio::WaveFormat& wf = s->GetWaveFormat();
        EXPECT_EQ(wf.formatTag, 1);
        EXPECT_EQ(wf.channels, c.channels);
        EXPECT_EQ(wf.samplesPerSec, static_cast<std::uint32_t>(c.rate));
        EXPECT_EQ(wf.bitsPerSample, 16);
        EXPECT_EQ(wf.blockAlign, 2 * c.channels);
        EXPECT_EQ(wf.avgBytesPerSec, static_cast<std::uint32_t>(2 * c.channels * c.rate));
        s->Close();
        EXPECT_FALSE(s->HasBuffer());
        s->Close();  // twice is harmless
    }
}

TEST_F(SoundDecode, LongStreamIsFinishedByTheWorkerWhilePlaying) {
    // 40 s of mono 8 kHz: 30 s are decoded before Open returns, the worker adds the rest.
    AddFile("long.ogg", soundtest::CachedOgg(1, 8000, 40000));
    auto s = Open(SoundPath("long.ogg"));
    ASSERT_TRUE(s->HasBuffer());
    const std::uint32_t total = 8000u * 40 * 2;
    // The buffer has its full 640000 bytes from the start, though about 480000 are decoded at this
    // point; the worker fills in the rest without resizing it.
    EXPECT_EQ(s->GetBuffer()->Size(), total);
    ASSERT_TRUE(s->IsDecoding());
    s->GetBuffer()->Play(false);
    // The play position moves as the device renders, so half a second is rendered before looking
    // at it.
    device.RenderMs(500);
    EXPECT_GT(s->GetBuffer()->GetPosition(), 0u);
    ASSERT_TRUE(WaitDecoded(*s, total));
    EXPECT_EQ(s->DecodedBytes(), total);
    std::int16_t last[1] = {0};
    // A mono frame is 2 bytes, so this is the frame 100 before the end, at byte 639800, in the
    // part the worker wrote.
    EXPECT_TRUE(s->GetBuffer()->ReadFrame(total - 2 * 100, last));
    s->Close();
    EXPECT_FALSE(s->IsDecoding());
}

TEST_F(SoundDecode, CloseWhileTheWorkerDecodesWaitsForIt) {
    AddFile("long.ogg", soundtest::CachedOgg(1, 8000, 40000));
    auto s = Open(SoundPath("long.ogg"));
    ASSERT_TRUE(s->IsDecoding());
    s->Close();
    EXPECT_FALSE(s->IsDecoding());
    EXPECT_FALSE(s->HasBuffer());
    // The count may be anything up to the full 640000 bytes, as the worker can be stopped early or
    // may just have finished; it must not run past the end.
    EXPECT_LT(s->DecodedBytes(), 8000u * 40 * 2 + 1);
}

TEST_F(SoundDecode, RefusesMissingUndecodableAndTooSlowStreams) {
    EXPECT_FALSE(Open(SoundPath("missing.ogg"))->HasBuffer());
    AddFile("text.ogg", {'n', 'o', 't', ' ', 'o', 'g', 'g'});
    EXPECT_FALSE(Open(SoundPath("text.ogg"))->HasBuffer());
    AddFile("empty.ogg", {});
    EXPECT_FALSE(Open(SoundPath("empty.ogg"))->HasBuffer());
    // A copy, so cutting it short leaves the cached stream whole for other tests.
    std::vector<std::uint8_t> cut = soundtest::CachedOgg(1, 8000, 500);
    cut.resize(cut.size() / 20);  // headers only, or less
    AddFile("cut.ogg", cut);
    EXPECT_FALSE(Open(SoundPath("cut.ogg"))->HasBuffer());

    // Mono at 400 Hz has 800 bytes a second: less than one a millisecond, so play positions in
    // ms cannot be worked out. Stereo at the same rate has 1.6 and is fine.
    std::vector<std::uint8_t> slowMono = soundtest::CachedOgg(1, 8000, 300);
    // The audio stays as encoded at 8000 Hz; the stream is just made to state 400 Hz, which is
    // what the check on bytes per second goes by.
    encoders::PatchOggRate(slowMono, 400);
    AddFile("slow1.ogg", slowMono);
    EXPECT_FALSE(Open(SoundPath("slow1.ogg"))->HasBuffer());
    std::vector<std::uint8_t> slowStereo = soundtest::CachedOgg(2, 8000, 300);
    encoders::PatchOggRate(slowStereo, 400);
    AddFile("slow2.ogg", slowStereo);
    auto ok = Open(SoundPath("slow2.ogg"));
    ASSERT_TRUE(ok->HasBuffer());
    // 400 frames a second * 2 channels * 2 bytes.
    EXPECT_EQ(ok->GetWaveFormat().avgBytesPerSec, 1600u);
}

// Two streams one after the other: the buffer holds both; a second link of another layout cannot
// share it and leaves its part silent.
TEST_F(SoundDecode, AChainedStreamIsDecodedFromItsFirstLink) {
    struct Case {
        int channels2, rate2;
        std::uint32_t decoded;
    };
    // The first link has 4000 mono frames and the second 2000. With the same layout both are
    // decoded, 12000 bytes; with a stereo second link decoding ends after the first, at 8000.
    const Case cases[] = {{1, 8000, (4000 + 2000) * 2}, {2, 8000, 4000 * 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels2 << " ch " << c.rate2 << " Hz second");
        std::vector<std::uint8_t> ogg = encoders::EncodeOgg(soundtest::Tone(1, 8000, 4000, 440, 9000), 1, 8000, 0.0f, 1);
        std::vector<std::uint8_t> second = encoders::EncodeOgg(
            soundtest::Tone(c.channels2, c.rate2, 2000, 440, 9000), c.channels2, c.rate2, 0.0f, 2);
        // Chaining is plain concatenation: the second stream's bytes follow the first's, headers
        // included.
        ogg.insert(ogg.end(), second.begin(), second.end());
        AddFile("chain.ogg", ogg);
        auto s = Open(SoundPath("chain.ogg"));
        ASSERT_TRUE(s->HasBuffer());
        // The size counts the frames of both links in the first link's format, so the stereo case
        // leaves the last 4000 of 12000 bytes undecoded.
        EXPECT_EQ(s->GetBuffer()->Size(), (4000u + 2000u) * 2);
        EXPECT_EQ(s->DecodedBytes(), c.decoded);
    }
}

TEST_F(SoundDecode, NoDeviceNoBuffer) {
    AddFile("x.ogg", soundtest::CachedOgg(1, 8000, 300));
    // The file itself is good, so the missing buffer can be put down to the null manager.
    Sound orphan(nullptr);
    orphan.Open(SoundPath("x.ogg"));
    EXPECT_FALSE(orphan.HasBuffer());
}

TEST_F(SoundDecode, LevelAtThePlayPosition) {
    // A full-scale square wave decodes with clipped flat tops: frames of exactly -32768.
    const int rate = 8000, frames = 4000;
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        std::vector<std::int16_t> pcm(static_cast<std::size_t>(frames * channels));
        for (int i = 0; i < frames; ++i) {
            // The sign flips every 400 frames: frames 800 to 1199 are at -32768, 1200 to 1599 at
            // 32767, and so on. The next line silences the first two runs.
            std::int16_t v = (i / 400) % 2 ? 32767 : -32768;
            if (i < 800) v = 0;  // a silent start
            for (int c = 0; c < channels; ++c) pcm[static_cast<std::size_t>(i * channels + c)] = v;
        }
        AddFile("sq.ogg", encoders::EncodeOgg(pcm, channels, rate, 1.0f));
        auto s = Open(SoundPath("sq.ogg"));
        ASSERT_TRUE(s->HasBuffer());
        platform::audio::Buffer* b = s->GetBuffer();
        const std::uint32_t block = static_cast<std::uint32_t>(2 * channels);
        // Positions are in bytes and must fall on a whole frame: frame 100 is byte 200 in mono and
        // 400 in stereo, well inside the silent 800 frames.
        EXPECT_TRUE(b->SetPosition(100 * block));
        EXPECT_EQ(s->GetCurrentLevel(), 0);
        // The loudest frame: every channel at -32768.
        std::int32_t found = -1;
        // Encoding is lossy, so the frame is searched for in the decoded data and not assumed to
        // be where the input had it.
        for (std::uint32_t f = 800; f < static_cast<std::uint32_t>(frames) && found < 0; ++f) {
            std::int16_t smp[2];
            ASSERT_TRUE(b->ReadFrame(f * block, smp));
            bool all = true;
            for (int c = 0; c < channels; ++c) all &= smp[c] == -32768;
            if (all) found = static_cast<std::int32_t>(f);
        }
        ASSERT_GE(found, 0);
        EXPECT_TRUE(b->SetPosition(static_cast<std::uint32_t>(found) * block));
        // 32768 does not fit a 16-bit sample, and two such samples add up to -65536, so the level
        // needs a wider type.
        EXPECT_EQ(s->GetCurrentLevel(), 32768);  // no wrap-around when two full-scale samples add up
    }
    Sound none(&manager);
    EXPECT_EQ(none.GetCurrentLevel(), 0);
}

TEST(OggMemoryFileMediator, ReadsSeeksAndTellsLikeAFile) {
    std::unique_ptr<std::uint8_t[]> data(new std::uint8_t[10]);
    for (int i = 0; i < 10; ++i) data[i] = static_cast<std::uint8_t>(i + 1);
    OggMemoryFileMediator m(std::move(data), 10);

    std::uint8_t buf[8];
    EXPECT_EQ(m.Read(buf, 1, 4), 4u);
    EXPECT_EQ(buf[3], 4);
    EXPECT_EQ(m.Tell(), 4);
    // The filler makes the zeroing visible: buf[6] can be 0 later only if Read wrote it.
    std::memset(buf, 0xEE, sizeof buf);
    // Asks for 2 * 4 = 8 bytes with 6 left. The result counts bytes, not items as fread would,
    // which would be 3.
    EXPECT_EQ(m.Read(buf, 2, 4), 6u);  // the rest; the remainder is zeroed
    EXPECT_EQ(buf[5], 10);
    EXPECT_EQ(buf[6], 0);
    EXPECT_EQ(m.Read(buf, 1, 8), 0u);

    struct SeekCase {
        std::int64_t offset;
        int whence;
        int result;
        long position;
    };
    // The rows run in order on one reader, each starting where the last one left it: -3 from 10
    // gives 7, then +3 gives 10 again. Position 10, just past the last byte, is allowed; a refused
    // seek, or an unknown whence such as 7, leaves the position as it was.
    const SeekCase seeks[] = {
        {0, SEEK_SET, 0, 0},   {10, SEEK_SET, 0, 10}, {11, SEEK_SET, -1, 10}, {-1, SEEK_SET, -1, 10},
        {-3, SEEK_CUR, 0, 7},  {3, SEEK_CUR, 0, 10},  {1, SEEK_CUR, -1, 10},  {0, SEEK_END, 0, 10},
        {-10, SEEK_END, 0, 0}, {1, SEEK_END, -1, 0},  {-11, SEEK_END, -1, 0}, {0, 7, -1, 0},
    };
    for (const SeekCase& c : seeks) {
        SCOPED_TRACE(testing::Message() << c.offset << " " << c.whence);
        EXPECT_EQ(m.Seek(c.offset, c.whence), c.result);
        EXPECT_EQ(m.Tell(), c.position);
    }

    // A missing entry: nothing to read, seeks that do not move, and no position.
    OggMemoryFileMediator empty;
    EXPECT_EQ(empty.Read(buf, 1, 4), 0u);
    EXPECT_EQ(empty.Seek(0, SEEK_SET), 0);
    EXPECT_EQ(empty.Tell(), -1);
}
