/*
 * Checks the Ogg decoder against streams encoded here from a generated tone, so that frame counts,
 * formats and link boundaries are known beforehand. Tone makes the samples, EncodeOgg turns them
 * into bytes, and OpenBytes hands those to the decoder through BytesSource, which plays the part
 * of a file. ReadAll then drains the decoder for comparison. BytesSource also counts its own
 * destruction, which shows when the decoder lets go of a source it was given.
 */
#include "platform/ogg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "encoders/ogg.h"

namespace {

namespace ogg = platform::ogg;

// Bytes in memory read as a file; says when it is freed.
class BytesSource : public ogg::Source {
public:
    // The counter may be null, and then nothing is counted; otherwise it must outlive the source,
    // since the destructor writes to it.
    BytesSource(std::vector<std::uint8_t> bytes, int* freed) : bytes_(std::move(bytes)), freed_(freed) {}
    ~BytesSource() override {
        if (freed_) ++*freed_;
    }
    std::size_t Read(void* buffer, std::size_t size, std::size_t count) override {
        // Gives bytes, not whole items as fread does: with 10 bytes left, a request for 3 items of
        // 4 returns 10. At the end it returns 0.
        std::size_t n = std::min(size * count, bytes_.size() - position_);
        // An empty vector may hand out a null pointer, which memcpy must not get even for zero
        // bytes.
        if (n != 0) std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        return n;
    }
    int Seek(std::int64_t offset, int whence) override {
        std::int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? std::int64_t(position_) : std::int64_t(bytes_.size());
        std::int64_t to = base + offset;
        // The end itself is a valid position, one past it is not. This keeps position_ within the
        // size, so the subtraction in Read cannot wrap around.
        if (to < 0 || to > std::int64_t(bytes_.size())) return -1;
        position_ = static_cast<std::size_t>(to);
        return 0;
    }
    long Tell() override { return static_cast<long>(position_); }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
    int* freed_;
};

// Interleaved samples, the same value in each channel of a frame. 6.283 stands near two pi, so
// this is a 440 Hz sine: at 16000 frames a second one wave takes about 36 frames.
std::vector<std::int16_t> Tone(int channels, int frames, int rate) {
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            pcm[static_cast<std::size_t>(i) * channels + c] = static_cast<std::int16_t>(9000 * std::sin(i * 440.0 * 6.283 / rate));
    return pcm;
}

std::unique_ptr<ogg::Decoder> OpenBytes(std::vector<std::uint8_t> bytes, int* freed = nullptr) {
    return ogg::Decoder::Open(std::make_unique<BytesSource>(std::move(bytes), freed));
}

// Everything the decoder gives until the end.
std::vector<std::uint8_t> ReadAll(ogg::Decoder& d) {
    std::vector<std::uint8_t> out;
    char chunk[4096];
    int link = -1;
    for (long got; (got = d.Read(chunk, sizeof chunk, &link)) != 0;) {
        EXPECT_GT(got, 0);
        // A negative result is an error, already reported by the line above; leaving here keeps a
        // lasting error from looping forever and a negative length out of the insert.
        if (got < 0) break;
        out.insert(out.end(), chunk, chunk + got);
    }
    return out;
}

TEST(OggDecoder, DecodesTheWholeStreamAndSeeksBack) {
    const int frames = 6000;
    auto d = OpenBytes(encoders::EncodeOgg(Tone(2, frames, 16000), 2, 16000));
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->GetInfo());
    EXPECT_EQ(d->GetInfo()->channels, 2);
    EXPECT_EQ(d->GetInfo()->rate, 16000);
    EXPECT_FALSE(d->GetInfo(1));  // one link only
    EXPECT_EQ(d->TotalFrames(), frames);
    std::vector<std::uint8_t> pcm = ReadAll(*d);
    ASSERT_EQ(pcm.size(), std::size_t{frames} * 2 * 2);  // 16-bit, two channels
    // Signed 16-bit little-endian: the loudest sample is near the tone's amplitude.
    int peak = 0;
    // The low byte comes first, and the cast brings back the sign: 0xFF, 0xFF makes 65535, which
    // becomes -1.
    for (std::size_t i = 0; i + 1 < pcm.size(); i += 2)
        peak = std::max(peak, std::abs(static_cast<int>(static_cast<std::int16_t>(pcm[i] | pcm[i + 1] << 8))));
    EXPECT_NEAR(peak, 9000, 1500);

    ASSERT_TRUE(d->SeekFrame(0));
    EXPECT_EQ(ReadAll(*d), pcm);  // a looping sound starts again with the same samples
    EXPECT_FALSE(d->SeekFrame(frames * 2));
}

// Two streams one after the other, the second with another layout.
TEST(OggDecoder, AChainedStreamIsReadFromItsFirstLinkAndEachReadSaysItsLink) {
    std::vector<std::uint8_t> chained = encoders::EncodeOgg(Tone(1, 3000, 8000), 1, 8000, 0.0f, 1);
    std::vector<std::uint8_t> second = encoders::EncodeOgg(Tone(2, 2000, 11025), 2, 11025, 0.0f, 2);
    chained.insert(chained.end(), second.begin(), second.end());
    auto d = OpenBytes(chained);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->GetInfo()->channels, 1);  // the whole stream as its first link gives it
    ASSERT_TRUE(d->GetInfo(1));
    EXPECT_EQ(d->GetInfo(1)->channels, 2);
    EXPECT_EQ(d->GetInfo(1)->rate, 11025);
    EXPECT_EQ(d->TotalFrames(), 5000);

    std::vector<int> links;
    char chunk[4096];
    std::size_t bytes[2] = {0, 0};
    int link = -1;
    for (long got; (got = d->Read(chunk, sizeof chunk, &link)) > 0;) {
        // Must stop the test, not just report, because link indexes the two-element array below.
        ASSERT_TRUE(link == 0 || link == 1) << link;
        if (!links.empty()) {
            EXPECT_GE(link, links.back());  // in order, never back
        }
        links.push_back(link);
        bytes[link] += static_cast<std::size_t>(got);
    }
    // Frames times channels times two bytes: 6000 for the mono link, 8000 for the stereo one.
    EXPECT_EQ(bytes[0], 3000u * 2);
    EXPECT_EQ(bytes[1], 2000u * 2 * 2);
}

TEST(OggDecoder, TheSourceIsFreedWithTheDecoderOrAtOnceWhenRefused) {
    const std::vector<std::uint8_t> good = encoders::EncodeOgg(Tone(1, 800, 8000), 1, 8000);
    std::vector<std::uint8_t> cut = good;
    cut.resize(cut.size() / 20);  // part of the headers
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool opens;
    };
    const Case cases[] = {
        {"a stream", good, true},
        {"no bytes", {}, false},
        {"text", {'n', 'o', 't', ' ', 'o', 'g', 'g'}, false},
        {"headers cut short", cut, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int freed = 0;
        auto d = OpenBytes(c.bytes, &freed);
        EXPECT_EQ(d != nullptr, c.opens);
        // A refused source is already freed when Open returns. The reset below then acts on a null
        // pointer, so a count still at 1 also rules out a second free.
        EXPECT_EQ(freed, c.opens ? 0 : 1);
        d.reset();
        EXPECT_EQ(freed, 1);
    }
    EXPECT_FALSE(ogg::Decoder::Open(nullptr));
}

}  // namespace
