// A message window and the voice of its page, on the sound manager's timer: the voice's end
// finishes the page and restarts the conductor's wait clock; clearing the page, unloading the box
// and changing its conductor stop it listening.
#include <gtest/gtest.h>

#include <memory>

#include "audio/SoundFixture.h"
#include "platform/clock.h"
#include "scenario/PlayFields.h"
#include "textbox/TextBox.h"

using Audio::SoundManager;

namespace {

class TextBoxVoice : public soundtest::SoundTest {
protected:
    TextBoxVoice() {
        AddSound(SoundManager::Voice, "ZAL_0001", 300);
        sound = std::make_unique<SoundManager>();
        sound->Initialize();
        box.SetConductor(&fields);
    }
    ~TextBoxVoice() override { sound.reset(); }
    // The voice command's part: the voice loaded, the box listening, the voice playing.
    void StartVoice() {
        ASSERT_EQ(sound->LoadSound(SoundManager::Voice, "ZAL_0001", "ZAL_0001"), 1);
        box.SetVoiceName("ZAL_0001");
        sound->AddGainListener("ZAL_0001", &box);
        sound->PlaySound(SoundManager::Voice, "ZAL_0001");
        ASSERT_EQ(sound->ListenerCount(), 1u);
    }

    platform::clock::ScopedManualClock clock{5000};
    Scenario::PlayFields fields;
    Parts::TextBox box;
    std::unique_ptr<SoundManager> sound;
};

}  // namespace

TEST_F(TextBoxVoice, TheVoiceEndingByItselfFinishesThePage) {
    StartVoice();
    device.RenderMs(100);
    timers->Tick();
    EXPECT_EQ(box.GetVoiceFinished(), 0);
    EXPECT_EQ(fields.waitStart.load(), 0u);
    clock.Advance(400);
    device.RenderMs(300);
    timers->Tick();
    EXPECT_EQ(box.GetVoiceFinished(), 1);
    EXPECT_EQ(fields.waitStart.load(), 5400u);
    EXPECT_EQ(sound->ListenerCount(), 0u);
}

TEST_F(TextBoxVoice, ClearingUnloadingOrChangingConductorStopsListening) {
    Scenario::PlayFields other;
    for (int way = 0; way < 3; ++way) {
        StartVoice();
        if (way == 0) box.ClearMessage();
        if (way == 1) box.Unload();
        if (way == 2) box.SetConductor(&other);
        EXPECT_EQ(sound->ListenerCount(), 0u) << way;
        device.RenderMs(400);
        timers->Tick();  // the voice ends unheard
        EXPECT_EQ(box.GetVoiceFinished(), 0) << way;
        EXPECT_EQ(fields.waitStart.load(), 0u) << way;
        EXPECT_EQ(other.waitStart.load(), 0u) << way;
        box.SetConductor(&fields);
    }
}
