// Applying the settings reaches the sound manager and the device holder; it lives apart from the
// record so that the record's reader builds without them.
#include "audio/SoundManager.h"
#include "variable/Preference.h"

namespace Variable {

namespace {
Preference::DisplayMode displayMode;
}

void Preference::SetDisplayMode(const DisplayMode& mode) { displayMode = mode; }

void Preference::ApplyPreference() {
    if (Audio::SoundManager* sound = Audio::SoundManager::GetInstance()) {
        sound->SetChannelVolume(Audio::SoundManager::Bgm, BgmVolume);
        sound->SetChannelVolume(Audio::SoundManager::Se, SeVolume);
        sound->SetChannelVolume(Audio::SoundManager::Voice, VoiceVolume);
    }
    if (FullScreen != 0) {
        if (displayMode.SwitchToFullScreen) displayMode.SwitchToFullScreen();
    } else if (displayMode.SwitchToWindowed) {
        displayMode.SwitchToWindowed();
    }
}

}  // namespace Variable
