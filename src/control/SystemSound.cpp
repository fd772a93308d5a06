#include "control/SystemSound.h"

#include "audio/SoundManager.h"

namespace Control::SystemSound {

void Play(const std::string& key) {
    auto* sound = Audio::SoundManager::GetInstance();
    if (!sound) return;
    // One step for the timer: it never sees the effect stopped but not yet played again.
    Audio::SoundManager::Locked held = sound->Lock();
    sound->StopSound(Audio::SoundManager::Se, key);
    sound->LoadSound(Audio::SoundManager::Se, key, key);
    sound->PlaySound(Audio::SoundManager::Se, key);
}

void Restart(const std::string& key) {
    auto* sound = Audio::SoundManager::GetInstance();
    if (!sound) return;
    // One step for the timer: it never sees the effect stopped but not yet played again.
    Audio::SoundManager::Locked held = sound->Lock();
    sound->StopSound(Audio::SoundManager::Se, key);
    sound->UnloadSound(Audio::SoundManager::Se, key);
    sound->LoadSound(Audio::SoundManager::Se, key, key);
    sound->PlaySound(Audio::SoundManager::Se, key);
}

}  // namespace Control::SystemSound
