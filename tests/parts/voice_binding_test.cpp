/*
 * Binds a loaded voice to a layer given by name and counts the listeners the sound manager holds
 * afterwards. The voice has to be loaded before the binding, and the count is expected to fall
 * when the listening object is deleted.
 */
#include <gtest/gtest.h>

#include <memory>

#include "audio/SoundFixture.h"
#include "parts/BoardImages.h"
#include "parts/Character.h"
#include "parts/ObjectManager.h"

using Audio::SoundManager;

namespace {

class VoiceBinding : public soundtest::SoundTest {
protected:
    VoiceBinding() {
        AddSound(SoundManager::Voice, "ZAL_0001", 300);
        sound = std::make_unique<SoundManager>();
        sound->Initialize();
    }
    // Objects are released before the manager they listen to, the same order member destruction
    // would give.
    ~VoiceBinding() override {
        objects.reset();
        sound.reset();
    }
    std::unique_ptr<SoundManager> sound;
    std::unique_ptr<Parts::ObjectManager> objects = std::make_unique<Parts::ObjectManager>();
};

}  // namespace

TEST_F(VoiceBinding, OnlyLevelListenersOfTheNamedLayerFollowTheVoice) {
    ASSERT_EQ(sound->LoadSound(SoundManager::Voice, "ZAL_0001", "ZAL_0001"), 1);
    objects->AddObject(9, std::make_unique<Parts::Character>());
    // Shares layer 9 with the character, yet the count below stays at 1.
    objects->AddObject(9, std::make_unique<Parts::BoardImages>());
    objects->AddObject(10, std::make_unique<Parts::Character>());  // elsewhere
    objects->BindVoiceToLayer("立ち絵中", "ZAL_0001");
    EXPECT_EQ(sound->ListenerCount(), 1u);
    objects->BindVoiceToLayer("立ち絵中", "ZAL_0001");  // once per voice
    EXPECT_EQ(sound->ListenerCount(), 1u);
    objects->BindVoiceToLayer("立ち絵中", "no such voice");
    EXPECT_EQ(sound->ListenerCount(), 1u);

    // A deleted character no longer listens.
    objects->ClearLayer(9);
    EXPECT_EQ(sound->ListenerCount(), 0u);
}
