#include "control/SystemSound.h"

#include <mutex>

#include "audio/SoundManager.h"

namespace Control::SystemSound {

void Play(const std::string& key) {
    auto* sound = Audio::SoundManager::GetInstance();
    if (!sound) return;
    std::lock_guard<std::recursive_mutex> lock(sound->channelLock);
    sound->StopSound(Audio::SoundManager::Se, key);
    sound->LoadSound(Audio::SoundManager::Se, key, key);
    sound->PlaySound(Audio::SoundManager::Se, key);
}

void Restart(const std::string& key) {
    auto* sound = Audio::SoundManager::GetInstance();
    if (!sound) return;
    std::lock_guard<std::recursive_mutex> lock(sound->channelLock);
    sound->StopSound(Audio::SoundManager::Se, key);
    sound->UnloadSound(Audio::SoundManager::Se, key);
    sound->LoadSound(Audio::SoundManager::Se, key, key);
    sound->PlaySound(Audio::SoundManager::Se, key);
}

}  // namespace Control::SystemSound
