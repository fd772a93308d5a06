/*
 * Drives the software mixer by hand and compares the 16-bit stereo samples it renders. A mixer
 * creates buffers and streams, the test fills and starts them, and each call to Mix moves them on,
 * so positions, ends and resampling can be checked to the frame. The device tests at the end cover
 * how the shared device is acquired and how a manual one stands in for the system's.
 */
#include "platform/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numeric>

using namespace platform::audio;

namespace {

// Makes a buffer exactly as large as the samples and fills it; sizes are in bytes, two per sample.
std::shared_ptr<Buffer> Filled(Mixer& mixer, Format f, const std::vector<std::int16_t>& pcm) {
    auto b = mixer.CreateBuffer(f, static_cast<std::uint32_t>(pcm.size() * 2));
    EXPECT_TRUE(b);
    EXPECT_TRUE(b->Write(0, pcm.data(), static_cast<std::uint32_t>(pcm.size() * 2)));
    return b;
}

// Frame i holds (i + 1) * 100 on the left and its negative on the right, so Ramp(4, 2) runs 100,
// -100 up to 400, -400. No sample is zero, which tells data from silence. More than 327 frames
// would not fit in 16 bits.
std::vector<std::int16_t> Ramp(int frames, int channels) {
    std::vector<std::int16_t> v(static_cast<std::size_t>(frames * channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) v[static_cast<std::size_t>(i * channels + c)] = static_cast<std::int16_t>((i + 1) * 100 * (c ? -1 : 1));
    return v;
}

}  // namespace

TEST(AudioMixer, SameRatePlaysSamplesUnchangedAndStopsAtTheEnd) {
    Mixer mixer(8000);
    auto mono = Filled(mixer, {1, 8000}, Ramp(10, 1));
    auto stereo = Filled(mixer, {2, 8000}, Ramp(4, 2));
    stereo->Play(false);
    // The output is interleaved stereo: six frames take 12 samples, two frames more than the
    // buffer holds.
    std::vector<std::int16_t> out(2 * 6);
    mixer.Mix(out.data(), 6);
    const std::vector<std::int16_t> expectStereo = {100, -100, 200, -200, 300, -300, 400, -400, 0, 0, 0, 0};
    EXPECT_EQ(out, expectStereo);
    EXPECT_FALSE(stereo->IsPlaying());
    EXPECT_EQ(stereo->GetPosition(), 0u);  // a buffer played once rewinds at its end

    mono->Play(false);
    mixer.Mix(out.data(), 3);
    EXPECT_EQ(out[0], 100);
    EXPECT_EQ(out[1], 100);  // mono goes to both sides
    EXPECT_EQ(out[4], 300);
    EXPECT_EQ(out[5], 300);
    // Positions count bytes, so three mono frames are 6.
    EXPECT_EQ(mono->GetPosition(), 3u * 2);
    EXPECT_TRUE(mono->IsPlaying());
    mono->Stop();
    mixer.Mix(out.data(), 3);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(mono->GetPosition(), 3u * 2);  // stopping keeps the position
}

TEST(AudioMixer, LoopingWrapsAround) {
    Mixer mixer(8000);
    auto b = Filled(mixer, {1, 8000}, Ramp(3, 1));
    b->Play(true);
    std::vector<std::int16_t> out(2 * 7);
    mixer.Mix(out.data(), 7);
    const int expect[] = {100, 200, 300, 100, 200, 300, 100};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(out[static_cast<std::size_t>(2 * i)], expect[i]) << i;
    EXPECT_TRUE(b->IsPlaying());
    // Seven frames over a loop of three end one frame in, at byte 2.
    EXPECT_EQ(b->GetPosition(), 2u);
}

TEST(AudioMixer, VolumeInHundredthsOfADecibel) {
    EXPECT_EQ(VolumeToGain(0), 1.0f);
    EXPECT_EQ(VolumeToGain(-10000), 0.0f);
    // The gain is 10^(v / 2000): -600 gives 10^-0.3, about 0.501. At -10000 the formula would
    // still leave 0.00001, so exact silence there is a case of its own.
    EXPECT_NEAR(VolumeToGain(-600), 0.501f, 0.001f);
    EXPECT_NEAR(VolumeToGain(-2000), 0.1f, 0.0001f);

    Mixer mixer(8000);
    auto b = Filled(mixer, {1, 8000}, std::vector<std::int16_t>(100, 10000));
    // A volume outside -10000 to 0 is refused and the old one stays.
    EXPECT_FALSE(b->SetVolume(1));
    EXPECT_FALSE(b->SetVolume(-10001));
    EXPECT_EQ(b->GetVolume(), 0);
    ASSERT_TRUE(b->SetVolume(-2000));
    b->Play(false);
    std::vector<std::int16_t> out(2 * 10);
    mixer.Mix(out.data(), 10);
    EXPECT_EQ(out[0], 1000);
    ASSERT_TRUE(b->SetVolume(kVolumeSilent));
    mixer.Mix(out.data(), 10);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t s) { return s == 0; }));
    EXPECT_EQ(b->GetPosition(), 20u * 2);  // a silent buffer still plays on
}

TEST(AudioMixer, ResamplesToTheOutputRate) {
    Mixer mixer(44100);
    auto b = Filled(mixer, {1, 22050}, {0, 1000, 2000, 3000});
    b->Play(false);
    std::vector<std::int16_t> out(2 * 10);
    mixer.Mix(out.data(), 10);
    // Each source step spans two output frames with linear blending: 0, 500, 1000. The last sample
    // has no successor to blend with, so 3000 is held once more before the silence.
    const int expect[] = {0, 500, 1000, 1500, 2000, 2500, 3000, 3000, 0, 0};
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(out[static_cast<std::size_t>(2 * i)], expect[i], 1) << i;
    EXPECT_FALSE(b->IsPlaying());

    // One second of a 48 kHz stream takes one second of 44.1 kHz output.
    auto fast = mixer.CreateBuffer({2, 48000}, 48000 * 4 * 2);
    ASSERT_TRUE(fast);
    fast->Play(false);
    std::vector<std::int16_t> second(2 * 44100);
    mixer.Mix(second.data(), 44100);
    // 48000 frames of 4 bytes are 192000, with two frames of slack for rounding. The buffer lasts
    // two seconds, so the position does not reach the end and rewind.
    EXPECT_NEAR(static_cast<double>(fast->GetPosition()), 48000.0 * 4, 8.0);
}

TEST(AudioMixer, PlaysWhatIsWrittenAndSilenceAfterIt) {
    Mixer mixer(8000);
    auto b = mixer.CreateBuffer({1, 8000}, 10 * 2);
    ASSERT_TRUE(b);
    std::vector<std::int16_t> first = {5, 6, 7};
    std::uint32_t copied = 0;
    ASSERT_TRUE(b->Write(0, first.data(), 6, &copied));
    EXPECT_EQ(copied, 6u);
    EXPECT_EQ(b->Filled(), 6u);
    b->Play(false);
    std::vector<std::int16_t> out(2 * 5);
    mixer.Mix(out.data(), 5);
    EXPECT_EQ(out[4], 7);
    EXPECT_EQ(out[6], 0);  // not decoded yet
    EXPECT_EQ(out[8], 0);
    std::vector<std::int16_t> rest = {8, 9, 10, 11, 12, 13, 14};
    ASSERT_TRUE(b->Write(6, rest.data(), 14));
    // Playing went on through the unwritten frames, so the next one is frame 5. The second write
    // put 8 at frame 3, hence 10 here.
    mixer.Mix(out.data(), 2);
    EXPECT_EQ(out[0], 10);  // position 5 now holds written data
    std::int16_t frame[1];
    // Frame 9 at byte 18 is the last; byte 20 is the end.
    EXPECT_TRUE(b->ReadFrame(9 * 2, frame));
    EXPECT_EQ(frame[0], 14);
    EXPECT_FALSE(b->ReadFrame(10 * 2, frame));
}

TEST(AudioMixer, RefusesWhatABufferCannotHold) {
    Mixer mixer(8000);
    EXPECT_FALSE(mixer.CreateBuffer({0, 8000}, 4));
    EXPECT_FALSE(mixer.CreateBuffer({1, 0}, 4));
    EXPECT_FALSE(mixer.CreateBuffer({2, 8000}, 0));
    EXPECT_FALSE(mixer.CreateBuffer({2, 8000}, 6));  // not whole frames
    EXPECT_FALSE(mixer.CreateBuffer({2, 8000}, kMaxBufferBytes + 1));
    // Room for two stereo frames of 4 bytes. A write at byte 4 fits 4 of its 12 bytes and still
    // succeeds, while one that starts at the end fails and sets the count to 0.
    auto b = mixer.CreateBuffer({2, 8000}, 8);
    ASSERT_TRUE(b);
    std::uint8_t bytes[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    std::uint32_t copied = 99;
    EXPECT_TRUE(b->Write(4, bytes, 12, &copied));
    EXPECT_EQ(copied, 4u);  // clipped at the end
    EXPECT_FALSE(b->Write(8, bytes, 1, &copied));
    EXPECT_EQ(copied, 0u);
    // The end itself is a valid position.
    EXPECT_TRUE(b->SetPosition(8));
    EXPECT_FALSE(b->SetPosition(9));
}

TEST(AudioMixer, StreamsDrainAtTheirRateAndHoldWhilePaused) {
    Mixer mixer(8000);
    auto s = mixer.CreateStream({2, 4000}, 4);
    ASSERT_TRUE(s);
    std::vector<std::int16_t> frames = {100, -100, 300, -300, 500, -500, 700, -700, 900, -900};
    EXPECT_EQ(s->Push(frames.data(), 5), 4u);  // capacity
    s->SetPaused(true);
    std::vector<std::int16_t> out(2 * 4);
    mixer.Mix(out.data(), 4);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(s->Queued(), 4u);
    s->SetPaused(false);
    mixer.Mix(out.data(), 4);
    // At half the output rate, four output frames use up two queued ones. The last pair is the
    // midpoint of 300 and 500, so the mixer looks at the third frame while leaving it queued.
    const std::vector<std::int16_t> expect = {100, -100, 200, -200, 300, -300, 400, -400};
    EXPECT_EQ(out, expect);
    EXPECT_EQ(s->Queued(), 2u);
    s->Clear();
    EXPECT_EQ(s->Queued(), 0u);
}

TEST(AudioDevice, ManualDeviceRendersOnlyWhenAsked) {
    {
        // With false the device counts as absent, and Acquire returns nothing.
        ScopedManualDevice none(44100, false);
        EXPECT_FALSE(Device::Acquire());
    }
    ScopedManualDevice manual(8000);
    auto device = Device::Acquire();
    ASSERT_TRUE(device);
    EXPECT_EQ(device, Device::Acquire());
    auto b = device->GetMixer().CreateBuffer({1, 8000}, 8000 * 2);
    b->Play(false);
    EXPECT_EQ(b->GetPosition(), 0u);
    manual.RenderMs(250);
    // 250 ms at 8000 Hz are 2000 frames of two bytes.
    EXPECT_EQ(b->GetPosition(), 2000u * 2);
}

TEST(AudioDevice, OpensTheSystemDevice) {
    // The test run uses SDL's dummy driver, which always has a device.
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (!driver || std::string(driver) != "dummy") GTEST_SKIP() << "needs SDL_AUDIODRIVER=dummy";
    auto device = Device::Acquire();
    ASSERT_TRUE(device);
    EXPECT_EQ(device, Device::Acquire());  // shared while held
    EXPECT_GT(device->GetMixer().OutputRate(), 0);
    auto b = device->GetMixer().CreateBuffer({2, 44100}, 44100 * 4);
    ASSERT_TRUE(b);
    b->Play(true);
    b->Stop();
}
