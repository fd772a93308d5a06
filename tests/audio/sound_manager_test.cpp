/*
 * Checks the sound manager's rules for loading, playing, volume, ducking, fading, listeners and
 * saved music. The fixture packs short generated sounds into an archive and creates the manager
 * over it. Most tests then alternate device.RenderMs, which moves the playback position, with
 * timers->Tick, which lets the manager do its periodic work: step fades, call listeners and remove
 * finished sounds. Neither replaces the other, so a sound that has played out stays loaded until
 * the next tick. The last tests bring in a second thread, first ticking by hand against a held
 * lock and then with the real timer.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "audio/SoundFixture.h"

using Audio::SoundManager;

namespace {

struct Recorder : SoundManager::IGainListener {
    // The manager keeps a raw pointer to the listener, so a recorder that leaves scope has to take
    // itself off. GetInstance returns null once the manager is gone, and then there is nothing to
    // undo.
    ~Recorder() override {
        if (auto* m = SoundManager::GetInstance()) m->RemoveGainListener(this);
    }
    void OnGain(unsigned short level, int positionMs) override { calls.emplace_back(level, positionMs); }
    std::vector<std::pair<int, int>> calls;
};

class SoundManagerTest : public soundtest::SoundTest {
protected:
    // The archive entries come first, because the manager loads sounds out of them. The lengths
    // matter to the tests below: 2000 ms for music, 200 ms for effects and 300 ms for voices.
    SoundManagerTest() {
        AddSound(SoundManager::Bgm, "bgm01", 2000);
        AddSound(SoundManager::Bgm, "bgm02", 2000);
        AddSound(SoundManager::Se, "click", 200);
        AddSound(SoundManager::Se, "S_wj_246", 200);
        AddSound(SoundManager::Voice, "ZAL_0001", 300);
        AddSound(SoundManager::Voice, "MRN_0001", 300);
        AddSound(SoundManager::Voice, "XYZ_0001", 300);
        m = std::make_unique<SoundManager>();
        m->Initialize();
    }
    // The manager is destroyed while the base class's folder table, archives, preferences and
    // timers still exist.
    ~SoundManagerTest() override { m.reset(); }

    // The accessor is a temporary, so its lock is released when this returns. The pointer stays
    // usable because this fixture ticks by hand. It must not be used after a tick or an unload
    // that removes the sound.
    Audio::Sound* Find(int ch, const std::string& key) {
        return m->Lock().FindSound(ch, key);
    }
    bool Loaded(int ch, const std::string& key) { return Find(ch, key) != nullptr; }
    int Volume(int ch, const std::string& key) {
        Audio::Sound* s = Find(ch, key);
        // 12345 lies outside the range of real volumes, -10000 to 0, so a sound that is not loaded
        // fails any comparison with an expected volume.
        return s ? s->GetVolume() : 12345;
    }
    // False for a sound that is stopped and also for one that is not loaded. Where the difference
    // matters, a test asks Loaded as well.
    bool Playing(int ch, const std::string& key) {
        Audio::Sound* s = Find(ch, key);
        return s && s->GetBuffer()->IsPlaying();
    }
    void StartMusic(const std::string& key = "bgm01") {
        // A failed ASSERT leaves this helper but not the calling test, which goes on with its own
        // checks.
        ASSERT_EQ(m->LoadSound(SoundManager::Bgm, key, key), 1);
        m->PlaySound(SoundManager::Bgm, key);
    }

    std::unique_ptr<SoundManager> m;
};

}  // namespace

TEST(SoundManagerFormula, VolumeToDecibels) {
    const std::pair<double, int> cases[] = {{0.0, -10000}, {0.5, -1500}, {1.0, 0},     {0.6, -1200},
                                            {0.3, -2100},  {0.2, -2400}, {0.0002, -2999}};
    for (auto [v, db] : cases) EXPECT_EQ(SoundManager::VolumeToDecibels(v), db) << v;
}

TEST(SoundManagerFormula, SpeakerIndex) {
    // The prefix before the underscore decides, and a folder in front of it is ignored. Case
    // counts, so "zal_1" is unknown although "ZAL_SYS_0010" is 0. An unknown or empty name gives
    // 9.
    const std::pair<const char*, int> cases[] = {{"ZAL_SYS_0010", 0}, {"VKO_1", 1}, {"BNA_2", 8},   {"ORG", 7},
                                                 {"zal_1", 9},        {"XX_1", 9},  {"Sub\\MRN_3", 2}, {"", 9}};
    for (auto [name, index] : cases) EXPECT_EQ(SoundManager::GetSpeakerIndex(name), index) << name;
}

TEST_F(SoundManagerTest, InitializeSetsFullVolumesAndStartsTheTimer) {
    EXPECT_TRUE(m->IsTimerRunning());
    EXPECT_EQ(timers->Running(), 1);
    for (double v : m->channelVolumes) EXPECT_EQ(v, 1.0);
    EXPECT_EQ(m->bgmBaseVolume, 1.0);
    // Destroying the manager has to stop its timer as well as clear the instance pointer.
    m.reset();
    EXPECT_EQ(timers->Running(), 0);
    EXPECT_EQ(SoundManager::GetInstance(), nullptr);
}

TEST_F(SoundManagerTest, WithoutADeviceNothingLoads) {
    m.reset();
    // The second argument leaves this scope without a device. Initialize then starts no timer and
    // leaves the channel volumes at 0.0 instead of 1.0.
    platform::audio::ScopedManualDevice none(44100, false);
    SoundManager bare;
    bare.Initialize();
    EXPECT_FALSE(bare.IsTimerRunning());
    EXPECT_EQ(bare.channelVolumes[0], 0.0);
    EXPECT_EQ(bare.LoadSound(SoundManager::Se, "click", "click"), 0);
}

TEST_F(SoundManagerTest, LoadingPlayingAndRefusals) {
    EXPECT_EQ(m->LoadSound(SoundManager::Se, "click", "click"), 1);
    EXPECT_EQ(m->LoadSound(SoundManager::Se, "click", "click"), 0);  // already loaded
    // A failed load returns 0, the same value as a duplicate key, so the next check makes sure
    // that no empty entry was left behind.
    EXPECT_EQ(m->LoadSound(SoundManager::Se, "nothing", "nothing"), 0);
    EXPECT_FALSE(Loaded(SoundManager::Se, "nothing"));
    EXPECT_FALSE(Playing(SoundManager::Se, "click"));  // silent until played
    m->PlaySound(SoundManager::Se, "click");
    EXPECT_TRUE(Playing(SoundManager::Se, "click"));
    EXPECT_EQ(Find(SoundManager::Se, "click")->looping, 0);
    // Playing an unknown key is quietly ignored, whereas a channel number outside 0 to 2 throws in
    // the calls further down.
    m->PlaySound(SoundManager::Se, "not loaded");

    // Refused while another application is active, on any channel.
    active = false;
    EXPECT_EQ(m->LoadSound(SoundManager::Se, "S_wj_246", "S_wj_246"), 0);
    active = true;
    EXPECT_EQ(m->LoadSound(SoundManager::Se, "S_wj_246", "S_wj_246"), 1);

    EXPECT_THROW(m->Lock().FindSound(3, "click"), std::invalid_argument);
    EXPECT_THROW(m->PauseChannel(3), std::invalid_argument);
    EXPECT_THROW(m->LoadSound(-2, "x", "x"), std::invalid_argument);
    m->ClearChannel(7);  // ignored
    EXPECT_TRUE(Loaded(SoundManager::Se, "click"));
}

TEST_F(SoundManagerTest, ChannelVolumes) {
    ASSERT_EQ(m->LoadSound(SoundManager::Se, "click", "click"), 1);
    m->SetChannelVolume(SoundManager::Se, 0.0);
    EXPECT_EQ(Volume(SoundManager::Se, "click"), -10000);
    m->SetChannelVolume(SoundManager::Se, 0.5);
    EXPECT_EQ(Volume(SoundManager::Se, "click"), -1500);
    // Values outside 0.0 to 1.0 are refused, not clamped. Clamping would have left the effect at
    // -10000 after the second call, but it keeps the -1500 of 0.5.
    m->SetChannelVolume(SoundManager::Se, 1.5);
    m->SetChannelVolume(SoundManager::Se, -0.1);
    EXPECT_EQ(Volume(SoundManager::Se, "click"), -1500);
    EXPECT_EQ(m->channelVolumes[SoundManager::Se], 0.5);
    // A sound loaded later gets the channel's volume.
    m->SetChannelVolume(SoundManager::Bgm, 0.5);
    EXPECT_EQ(m->bgmBaseVolume, 0.5);
    StartMusic();
    EXPECT_EQ(Volume(SoundManager::Bgm, "bgm01"), -1500);
}

TEST_F(SoundManagerTest, VoiceDucksMusicUntilItEndsByItself) {
    StartMusic();
    EXPECT_EQ(Volume(SoundManager::Bgm, "bgm01"), 0);
    // Loading the voice is enough to duck the music; it has not been played yet. The new volume
    // comes from 0.6 of the base 1.0, and 3000 * (0.6 - 1) = -1200.
    ASSERT_EQ(m->LoadSound(SoundManager::Voice, "ZAL_0001", "ZAL_0001"), 1);
    EXPECT_EQ(Volume(SoundManager::Bgm, "bgm01"), -1200);  // 0.6 of the volume
    Recorder mouth;
    m->AddGainListener("ZAL_0001", &mouth);
    m->PlaySound(SoundManager::Voice, "ZAL_0001");

    device.RenderMs(100);
    timers->Tick();
    ASSERT_EQ(mouth.calls.size(), 1u);
    EXPECT_NEAR(mouth.calls[0].second, 100, 1);
    EXPECT_GT(mouth.calls[0].first, 0);
    EXPECT_EQ(Volume(SoundManager::Bgm, "bgm01"), -1200);

    // With the 100 ms before, 400 ms are now rendered for a 300 ms voice. One tick then sends a
    // level, sends the closing call with 0 and -1, removes the voice and its listener, and
    // restores the music.
    device.RenderMs(300);  // the voice ends
    timers->Tick();
    EXPECT_FALSE(Loaded(SoundManager::Voice, "ZAL_0001"));
    ASSERT_EQ(mouth.calls.size(), 3u);  // one more level, then the last call
    EXPECT_EQ(mouth.calls.back(), std::make_pair(0, -1));
    EXPECT_EQ(m->ListenerCount(), 0u);
    EXPECT_EQ(Volume(SoundManager::Bgm, "bgm01"), 0);
    EXPECT_TRUE(Playing(SoundManager::Bgm, "bgm01"));  // looping music is never removed
    timers->Tick();
    EXPECT_EQ(mouth.calls.size(), 3u);
}

TEST_F(SoundManagerTest, MusicComesBackWheneverNoVoiceIsLoaded) {
    StartMusic();
    // A voice that cannot be decoded ducked the music before it failed.
    EXPECT_EQ(m->LoadSound(SoundManager::Voice, "missing", "ZAL_missing"), 0);
    EXPECT_EQ(Volume(SoundManager::Bgm, "bgm01"), 0);

    ASSERT_EQ(m->LoadSound(SoundManager::Voice, "ZAL_0001", "ZAL_0001"), 1);
    Recorder r;
    m->AddGainListener("ZAL_0001", &r);
    // The music has to come back within this call, since no tick follows before the check.
    m->UnloadSound(SoundManager::Voice, "ZAL_0001");
    EXPECT_EQ(Volume(SoundManager::Bgm, "bgm01"), 0);
    EXPECT_TRUE(r.calls.empty());  // unloading sends no last call
    EXPECT_EQ(m->ListenerCount(), 0u);

    ASSERT_EQ(m->LoadSound(SoundManager::Voice, "ZAL_0001", "ZAL_0001"), 1);
    ASSERT_EQ(m->LoadSound(SoundManager::Voice, "MRN_0001", "MRN_0001"), 1);
    m->UnloadSound(SoundManager::Voice, "ZAL_0001");
    EXPECT_EQ(Volume(SoundManager::Bgm, "bgm01"), -1200);  // one voice is still loaded
    m->ClearChannel(SoundManager::Voice);
    EXPECT_EQ(Volume(SoundManager::Bgm, "bgm01"), 0);

    // Music loaded while a voice is loaded is ducked within one tick.
    ASSERT_EQ(m->LoadSound(SoundManager::Voice, "ZAL_0001", "ZAL_0001"), 1);
    StartMusic("bgm02");
    // Loading music does not look for voices, so it starts at the channel's full volume. The timer
    // applies the ducking at its next tick.
    EXPECT_EQ(Volume(SoundManager::Bgm, "bgm02"), 0);
    timers->Tick();
    EXPECT_EQ(Volume(SoundManager::Bgm, "bgm02"), -1200);
    m->ClearAll();
    EXPECT_FALSE(Loaded(SoundManager::Bgm, "bgm02"));
}

TEST_F(SoundManagerTest, VoiceSwitchOffRefusesTheVoiceWithoutDucking) {
    StartMusic();
    // The switch number is the speaker index plus one. MRN has index 2 and so uses Voice3, while
    // unknown prefixes such as XYZ have index 9 and use Voice10.
    preference->Voice3 = 0;   // MRN
    preference->Voice10 = 0;  // everyone else
    EXPECT_EQ(m->LoadSound(SoundManager::Voice, "MRN_0001", "MRN_0001"), 0);
    EXPECT_EQ(m->LoadSound(SoundManager::Voice, "XYZ_0001", "XYZ_0001"), 0);
    EXPECT_EQ(Volume(SoundManager::Bgm, "bgm01"), 0);
    EXPECT_EQ(m->LoadSound(SoundManager::Voice, "ZAL_0001", "ZAL_0001"), 1);
}

TEST_F(SoundManagerTest, FinishedEffectsAndVoicesAreRemoved) {
    ASSERT_EQ(m->LoadSound(SoundManager::Se, "click", "click"), 1);
    ASSERT_EQ(m->LoadSound(SoundManager::Se, "S_wj_246", "S_wj_246"), 1);  // never played
    ASSERT_EQ(m->LoadSound(SoundManager::Voice, "ZAL_0001", "ZAL_0001"), 1);
    m->PlaySound(SoundManager::Se, "click");
    m->PlaySound(SoundManager::Voice, "ZAL_0001");
    device.RenderMs(100);
    timers->Tick();
    EXPECT_TRUE(Loaded(SoundManager::Se, "click"));
    // 350 ms are now rendered, past the 200 ms effect and the 300 ms voice. The other effect is
    // not playing either, but it stays because it was never started.
    device.RenderMs(250);
    timers->Tick();
    EXPECT_FALSE(Loaded(SoundManager::Se, "click"));
    EXPECT_FALSE(Loaded(SoundManager::Voice, "ZAL_0001"));
    EXPECT_TRUE(Loaded(SoundManager::Se, "S_wj_246"));

    // A stopped effect that has been played goes too; stopped music stays.
    ASSERT_EQ(m->LoadSound(SoundManager::Se, "click", "click"), 1);
    m->PlaySound(SoundManager::Se, "click");
    m->StopSound(SoundManager::Se, "click");
    StartMusic();
    m->StopSound(SoundManager::Bgm, "bgm01");
    // Stopping rewinds to the start, while pausing keeps the position. Stopped music is still
    // marked as looping, which is what keeps it loaded through the next tick.
    EXPECT_EQ(Find(SoundManager::Bgm, "bgm01")->GetBuffer()->GetPosition(), 0u);
    timers->Tick();
    EXPECT_FALSE(Loaded(SoundManager::Se, "click"));
    EXPECT_TRUE(Loaded(SoundManager::Bgm, "bgm01"));
}

TEST_F(SoundManagerTest, PauseAndResumeMusic) {
    StartMusic();
    device.RenderMs(300);
    m->PauseSound("bgm01");
    EXPECT_FALSE(Playing(SoundManager::Bgm, "bgm01"));
    Audio::Sound* s = Find(SoundManager::Bgm, "bgm01");
    EXPECT_EQ(s->paused, 1);
    std::uint32_t at = s->GetBuffer()->GetPosition();
    // The position is in bytes: 8000 frames a second, 2 bytes for each mono frame, times 0.3
    // seconds is 4800. The tolerance of 4 bytes is two frames.
    EXPECT_NEAR(static_cast<double>(at), 8000 * 2 * 0.3, 4);
    device.RenderMs(300);
    timers->Tick(3);
    ASSERT_TRUE(Loaded(SoundManager::Bgm, "bgm01"));  // paused sounds are never removed
    EXPECT_EQ(s->GetBuffer()->GetPosition(), at);
    m->PlayChannel(SoundManager::Bgm);
    EXPECT_TRUE(Playing(SoundManager::Bgm, "bgm01"));
    EXPECT_EQ(s->paused, 0);
    // Resuming counts as another play: StartMusic made it 1, PlayChannel makes it 2.
    EXPECT_EQ(s->playCount, 2);
    device.RenderMs(100);
    // This shows that the music went on from where it was held. 100 ms add about 1600 bytes, so a
    // restart from zero would still be below the 4800 stored in at.
    EXPECT_GT(s->GetBuffer()->GetPosition(), at);

    m->PauseChannel(SoundManager::Bgm);
    EXPECT_FALSE(Playing(SoundManager::Bgm, "bgm01"));
    m->PauseSound("not loaded");
}

TEST_F(SoundManagerTest, SecondMusicStopsTheFirstAtOnce) {
    StartMusic("bgm01");
    StartMusic("bgm02");
    Audio::Sound* first = Find(SoundManager::Bgm, "bgm01");
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->GetBuffer()->IsPlaying());
    // Clearing the loop flag is what lets the next tick remove this music. Music stopped with
    // StopSound keeps the flag and stays loaded.
    EXPECT_EQ(first->looping, 0);
    EXPECT_EQ(first->paused, 0);
    EXPECT_EQ(m->FadeCount(), 0u);
    timers->Tick();
    EXPECT_FALSE(Loaded(SoundManager::Bgm, "bgm01"));
    EXPECT_TRUE(Playing(SoundManager::Bgm, "bgm02"));
}

TEST_F(SoundManagerTest, FadesStepEveryTick) {
    // A voice at full volume over 100 ms: two steps of -1500, then it stops; the next tick
    // removes it with the last listener call.
    ASSERT_EQ(m->LoadSound(SoundManager::Voice, "ZAL_0001", "ZAL_0001"), 1);
    Recorder r;
    m->AddGainListener("ZAL_0001", &r);
    m->PlaySound(SoundManager::Voice, "ZAL_0001");
    // A tick stands for 50 ms, so 100 ms make two steps. The fade runs down to -3000, which gives
    // -1500 a step.
    m->FadeOutSound(SoundManager::Voice, "ZAL_0001", 100);
    timers->Tick();
    EXPECT_EQ(Volume(SoundManager::Voice, "ZAL_0001"), -1500);
    EXPECT_TRUE(Playing(SoundManager::Voice, "ZAL_0001"));
    timers->Tick();
    EXPECT_EQ(Volume(SoundManager::Voice, "ZAL_0001"), -3000);
    EXPECT_FALSE(Playing(SoundManager::Voice, "ZAL_0001"));
    EXPECT_EQ(m->FadeCount(), 0u);
    timers->Tick();
    EXPECT_FALSE(Loaded(SoundManager::Voice, "ZAL_0001"));
    ASSERT_FALSE(r.calls.empty());
    EXPECT_EQ(r.calls.back(), std::make_pair(0, -1));

    // Music over 500 ms: ten steps of -300; it stays loaded once stopped.
    StartMusic();
    // The voice is already gone, so the music is not ducked and fades from 0. Ten steps share the
    // 3000, and after nine of them it is at -2700 and still playing.
    m->FadeOutChannel(SoundManager::Bgm, 500);
    for (int i = 1; i <= 9; ++i) {
        timers->Tick();
        EXPECT_EQ(Volume(SoundManager::Bgm, "bgm01"), -300 * i);
    }
    EXPECT_TRUE(Playing(SoundManager::Bgm, "bgm01"));
    timers->Tick();
    EXPECT_FALSE(Playing(SoundManager::Bgm, "bgm01"));
    // A finished fade clears the loop flag, unlike StopSound, so the following tick removes the
    // music.
    EXPECT_EQ(Find(SoundManager::Bgm, "bgm01")->looping, 0);
    timers->Tick();
    EXPECT_FALSE(Loaded(SoundManager::Bgm, "bgm01"));  // a faded music has stopped for good
}

TEST_F(SoundManagerTest, ShortAndEmptyFades) {
    ASSERT_EQ(m->LoadSound(SoundManager::Se, "click", "click"), 1);
    m->PlaySound(SoundManager::Se, "click");
    // 49 ms hold no whole 50 ms tick, so there are no steps to take. The effect stops inside this
    // call and no fade is recorded.
    m->FadeOutSound(SoundManager::Se, "click", 49);  // under one tick: at once
    EXPECT_FALSE(Playing(SoundManager::Se, "click"));
    EXPECT_EQ(m->FadeCount(), 0u);
    m->FadeOutSound(SoundManager::Se, "not loaded", 500);
    EXPECT_EQ(m->FadeCount(), 0u);
    // Takes the stopped effect off its channel. Otherwise the loads in the loop below would return
    // 0 for a key that is still in use.
    timers->Tick();

    // A sound at or barely above the floor is stopped at the next tick, its volume untouched.
    const std::pair<double, int> cases[] = {{0.0, -10000}, {0.0002, -2999}};
    for (auto [volume, db] : cases) {
        SCOPED_TRACE(volume);
        m->SetChannelVolume(SoundManager::Se, volume);
        ASSERT_EQ(m->LoadSound(SoundManager::Se, "click", "click"), 1);
        m->PlaySound(SoundManager::Se, "click");
        m->FadeOutSound(SoundManager::Se, "click", 100);
        EXPECT_TRUE(Playing(SoundManager::Se, "click"));
        timers->Tick();
        EXPECT_FALSE(Playing(SoundManager::Se, "click"));
        EXPECT_EQ(Volume(SoundManager::Se, "click"), db);
        timers->Tick();
        EXPECT_FALSE(Loaded(SoundManager::Se, "click"));
    }
}

TEST_F(SoundManagerTest, ListenerRegistrations) {
    Recorder a, b;
    m->AddGainListener("ZAL_0001", &a);  // not loaded: nothing
    EXPECT_EQ(m->ListenerCount(), 0u);
    ASSERT_EQ(m->LoadSound(SoundManager::Voice, "ZAL_0001", "ZAL_0001"), 1);
    ASSERT_EQ(m->LoadSound(SoundManager::Voice, "MRN_0001", "MRN_0001"), 1);
    m->AddGainListener("ZAL_0001", &a);
    m->AddGainListener("ZAL_0001", &a);
    m->AddGainListener("MRN_0001", &a);
    m->AddGainListener("ZAL_0001", &b);
    // Four calls leave three registrations, because the repeated pair of voice and listener counts
    // once. The same listener may watch several voices.
    EXPECT_EQ(m->ListenerCount(), 3u);
    timers->Tick();
    // One tick calls the listener once for each voice it watches, here two.
    ASSERT_EQ(a.calls.size(), 2u);
    EXPECT_EQ(a.calls[0].second, 0);  // loaded but not played yet
    // Removes the listener from both voices at once, leaving only b's registration.
    m->RemoveGainListener(&a);
    EXPECT_EQ(m->ListenerCount(), 1u);
    timers->Tick();
    EXPECT_EQ(a.calls.size(), 2u);
    EXPECT_EQ(b.calls.size(), 2u);
}

TEST_F(SoundManagerTest, SaveRecordHoldsTheMusicKeys) {
    StartMusic("bgm02");
    m->StopSound(SoundManager::Bgm, "bgm02");  // stays loaded
    ASSERT_EQ(m->LoadSound(SoundManager::Bgm, "bgm01", "bgm01"), 1);
    m->PlaySound(SoundManager::Bgm, "bgm01");
    ASSERT_EQ(m->LoadSound(SoundManager::Se, "click", "click"), 1);

    platform::Archive out;
    m->Serialize(out);
    platform::Archive expect;
    // The record is a count followed by the keys. They come in key order and not in load order:
    // bgm02 was loaded first but is written second.
    expect << std::int32_t(2) << std::string("bgm01") << std::string("bgm02");
    EXPECT_EQ(out.Bytes(), expect.Bytes());

    platform::Archive in(out.Bytes());
    // Reading clears the channels, then loads and starts the keys one after another. As a second
    // music stops the first, the last key in the record is the one left playing.
    m->Serialize(in);
    EXPECT_FALSE(Loaded(SoundManager::Se, "click"));  // every channel was cleared
    ASSERT_TRUE(Loaded(SoundManager::Bgm, "bgm01"));
    EXPECT_FALSE(Playing(SoundManager::Bgm, "bgm01"));  // started, then stopped by the second
    EXPECT_TRUE(Playing(SoundManager::Bgm, "bgm02"));
    EXPECT_EQ(Find(SoundManager::Bgm, "bgm02")->looping, 1);
    timers->Tick();
    EXPECT_FALSE(Loaded(SoundManager::Bgm, "bgm01"));

    platform::Archive none;
    // A negative count is read as no music. The channels are still cleared, and nothing after the
    // count is consumed.
    none << std::int32_t(-3);
    platform::Archive noneIn(none.Bytes());
    m->Serialize(noneIn);
    EXPECT_FALSE(Loaded(SoundManager::Bgm, "bgm02"));
    EXPECT_EQ(noneIn.BytesLeft(), 0u);

    platform::Archive shortRecord;
    // The count promises five keys but one follows, so reading the second runs out of data and
    // throws.
    shortRecord << std::int32_t(5) << std::string("bgm01");
    platform::Archive shortIn(shortRecord.Bytes());
    EXPECT_THROW(m->Serialize(shortIn), platform::EndOfData);
}

TEST_F(SoundManagerTest, ASoundHeldThroughTheAccessorOutlivesTheTimersWork) {
    ASSERT_EQ(m->LoadSound(SoundManager::Se, "click", "click"), 1);
    m->PlaySound(SoundManager::Se, "click");
    device.RenderMs(250);  // finished: the next tick removes it
    std::atomic<bool> ticked{false};
    std::thread timerThread;
    {
        // The accessor is held for the whole block, with the listeners and the fades locked too,
        // so the tick on the other thread cannot remove the effect.
        SoundManager::Locked held = m->Lock(SoundManager::Locked::kListeners | SoundManager::Locked::kFades);
        Audio::Sound* click = held.FindSound(SoundManager::Se, "click");
        ASSERT_NE(click, nullptr);
        timerThread = std::thread([&] {
            timers->Tick();
            ticked = true;
        });
        // Gives the other thread many chances to run, without a sleep, before checking that its
        // tick has not finished.
        for (int i = 0; i < 1000; ++i) std::this_thread::yield();
        // The tick waits for the accessor: the sound is still there to be read.
        EXPECT_FALSE(ticked);
        EXPECT_FALSE(click->GetBuffer()->IsPlaying());
        EXPECT_EQ(held.SoundCount(SoundManager::Se), 1u);
        // Counting on a channel that does not exist gives 0, whereas FindSound throws for it.
        EXPECT_EQ(held.SoundCount(3), 0u);
    }
    // The join has to come after the block. Inside it, this thread would wait for a tick that is
    // itself waiting for the accessor.
    timerThread.join();
    EXPECT_TRUE(ticked);
    EXPECT_FALSE(Loaded(SoundManager::Se, "click"));
}

// The real timer thread against the main thread's calls (the thread sanitizer's case): the test
// waits on the timer's own calls, never on a sleep, and checks that the timer did its work.
class SoundManagerThreads : public soundtest::SoundTest {
protected:
    // Dropping the manual timers before a manager is created lets Initialize start a real one. The
    // device is still rendered by hand.
    SoundManagerThreads() { timers.reset(); }

    // A voice's gain listener that the main thread can wait on, tick by tick.
    struct TickWitness : SoundManager::IGainListener {
        // Runs on the timer's thread, so the counters are changed under the mutex. Notifying after
        // it is released spares the woken thread a second wait for it.
        void OnGain(unsigned short, int positionMs) override {
            {
                std::lock_guard<std::mutex> g(mutex);
                ++calls;
                ended |= positionMs == -1;
            }
            wake.notify_all();
        }
        // Until the timer's next call; false when none comes (the bound is for failures only).
        bool Next() {
            std::unique_lock<std::mutex> l(mutex);
            // The count is read under the same mutex the wait uses, so a call cannot slip in
            // between unnoticed. Calls made before Next do not satisfy it; it needs a new one.
            int seen = calls;
            return wake.wait_for(l, std::chrono::seconds(10), [&] { return calls > seen; });
        }
        bool Ended() {
            std::lock_guard<std::mutex> g(mutex);
            return ended;
        }
        std::mutex mutex;
        std::condition_variable wake;
        int calls = 0;
        bool ended = false;
    };

    bool Loaded(SoundManager& m, int channel, const std::string& key) {
        return m.Lock().FindSound(channel, key) != nullptr;
    }
};

TEST_F(SoundManagerThreads, TheTimerThreadFadesAndReapsWhileTheMainThreadWorks) {
    AddSound(SoundManager::Voice, "ZAL_1", 300);
    AddSound(SoundManager::Bgm, "m", 300);
    AddSound(SoundManager::Se, "click", 100);
    AddSound(SoundManager::Se, "rain", 2000);
    SoundManager m;
    m.Initialize();
    ASSERT_TRUE(m.IsTimerRunning());
    ASSERT_EQ(m.LoadSound(SoundManager::Bgm, "m", "m"), 1);
    m.PlaySound(SoundManager::Bgm, "m");
    ASSERT_EQ(m.LoadSound(SoundManager::Se, "rain", "rain"), 1);
    m.PlaySound(SoundManager::Se, "rain");
    ASSERT_EQ(m.LoadSound(SoundManager::Voice, "ZAL_1", "ZAL_1"), 1);
    TickWitness witness;
    m.AddGainListener("ZAL_1", &witness);
    m.PlaySound(SoundManager::Voice, "ZAL_1");

    // Loads, plays, volume changes and unloads on this thread between the timer's ticks.
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(m.LoadSound(SoundManager::Se, "click", "click"), 1);
        m.PlaySound(SoundManager::Se, "click");
        m.SetChannelVolume(SoundManager::Bgm, (i % 2) ? 0.5 : 1.0);
        // Six rounds render 60 ms in all, well within the 300 ms voice. The voice therefore stays
        // loaded, and its listener keeps receiving the calls that Next waits for.
        device.RenderMs(10);
        ASSERT_TRUE(witness.Next());
        // Frees the key for the next round, because loading a key that is still loaded returns 0.
        m.UnloadSound(SoundManager::Se, "click");
    }

    // The timer fades the effect out, stops it and then takes it off its channel. (Music is
    // held at its ducked volume while a voice is loaded, so it would not fade here.)
    m.FadeOutSound(SoundManager::Se, "rain", 100);
    EXPECT_EQ(m.FadeCount(), 1u);
    // Only 60 ms of the 2000 ms effect have been rendered, so it cannot have ended by itself. Two
    // ticks fade it out and a later one removes it; the limit of 100 keeps a failure from looping
    // forever.
    for (int tick = 0; tick < 100 && Loaded(m, SoundManager::Se, "rain"); ++tick) ASSERT_TRUE(witness.Next());
    EXPECT_FALSE(Loaded(m, SoundManager::Se, "rain"));
    EXPECT_EQ(m.FadeCount(), 0u);

    // The voice plays to its end: the timer sends its last call and takes it away.
    device.RenderMs(400);
    // 460 ms are rendered by now, more than the voice's 300 ms, so one of the next ticks finds it
    // finished.
    for (int tick = 0; tick < 100 && !witness.Ended(); ++tick) ASSERT_TRUE(witness.Next());
    EXPECT_TRUE(witness.Ended());
    EXPECT_FALSE(Loaded(m, SoundManager::Voice, "ZAL_1"));
    // With the registration gone, the manager no longer points to the witness, which is destroyed
    // before it.
    EXPECT_EQ(m.ListenerCount(), 0u);
    // The music is also just 300 ms long, so it has already passed its end once and started over.
    EXPECT_TRUE(Loaded(m, SoundManager::Bgm, "m"));  // music loops: the timer leaves it
}
