/*
 * Keeps loaded sounds in keyed maps, one per channel, and takes them through load, play, fade and
 * removal. Callers load and start sounds; a periodic timer then reports levels, deletes sounds
 * that have run out and steps the fades, so a stopped or faded sound is often removed on a later
 * tick. Listeners and fades hold raw Sound pointers, so removal goes through DestroySound, which
 * drops both before the sound is deleted. The music volume follows the voice map: DuckMusic lowers
 * it and RestoreMusicIfNoVoice brings it back. Initialize has to come before loading, since a load
 * needs the device.
 */
#include "audio/SoundManager.h"

#include <cstring>
#include <stdexcept>
#include <vector>

#include "audio/SoundEnvironment.h"
#include "platform/mbcs.h"

namespace Audio {

using Guard = std::lock_guard<std::recursive_mutex>;

const char* const SoundManager::kChannelFolders[kChannelCount] = {"BGM\\", "SE\\", "Voice\\"};
const char* const SoundManager::kSpeakerCodes[9] = {"ZAL", "VKO", "MRN", "KES", "FAR", "DUR", "RUP", "ORG", "BNA"};
const char* const SoundManager::kMutedWhileInactive[1] = {"S_wj_246"};

// The lock members are declared in locking order, so their destruction releases them in reverse.
SoundManager::Locked::Locked(SoundManager& manager, unsigned also)
    : manager_(manager), channels_(manager.channelLock) {
    if (also & kListeners) listeners_ = std::unique_lock<std::recursive_mutex>(manager.listenerLock);
    if (also & kFades) fades_ = std::unique_lock<std::recursive_mutex>(manager.fadeLock);
}

Sound* SoundManager::Locked::FindSound(int channel, const std::string& key) const {
    return manager_.FindSound(channel, key);
}

std::size_t SoundManager::Locked::SoundCount(int channel) const {
    if (channel < 0 || channel >= kChannelCount) return 0;
    return manager_.channels[channel].size();
}

SoundManager::SoundManager() = default;

SoundManager::~SoundManager() {
    // The timer goes first because its callback uses the maps and lists emptied below; the device
    // goes last, after the sounds whose buffers its mixer made.
    timer.Stop();
    {
        Guard f(fadeLock);
        fades.clear();
    }
    ClearChannel(AllChannels);
    device.reset();
}

void SoundManager::Initialize() {
    device = platform::audio::Device::Acquire();
    if (!device) return;
    // The volumes are set before the timer starts, so the first tick already finds them.
    for (int c = 0; c < kChannelCount; ++c) SetChannelVolume(c, 1.0);
    timer.Start(kTimerPeriodMs, [this] { TimerProc(); });
}

// Linear in hundredths of a decibel: 1.0 gives 0, 0.5 gives -1500, and values just above 0 come
// close to -3000. Only exactly 0 jumps to silence.
int SoundManager::VolumeToDecibels(double volume) {
    if (volume == 0.0) return platform::audio::kVolumeSilent;
    return static_cast<int>(volume * 3000.0 - 3000.0);
}

int SoundManager::GetSpeakerIndex(const std::string& fileName) {
    std::string title = fileName;
    // The search is multibyte-aware because the second byte of a double-byte character can equal a
    // backslash.
    std::size_t slash = platform::mbcs::FindLastChar(title, '\\');
    if (slash != std::string::npos) title = title.substr(slash + 1);
    std::size_t fwd = platform::mbcs::FindLastChar(title, '/');
    if (fwd != std::string::npos) title = title.substr(fwd + 1);
    for (int i = 0; i < 9; ++i) {
        // The comparison is case-sensitive and looks only at the start of the title:
        // "Voice\MRN_01" gives 2, while a title shorter than the code does not match.
        if (title.compare(0, std::strlen(kSpeakerCodes[i]), kSpeakerCodes[i]) == 0) return i;
    }
    return 9;
}

void SoundManager::CheckChannel(int channel) const {
    if (channel < 0 || channel >= kChannelCount) throw std::invalid_argument("SoundManager: channel out of range");
}

Sound* SoundManager::FindSound(int channel, const std::string& key) {
    CheckChannel(channel);
    auto it = channels[channel].find(key);
    return it == channels[channel].end() ? nullptr : it->second.get();
}

void SoundManager::StopAndRewind(Sound* sound) {
    if (platform::audio::Buffer* b = sound->GetBuffer()) {
        b->Stop();
        b->SetPosition(0);
    }
}

// Works from the base volume, not from what the buffers play at, so repeated calls do not lower
// the music further. A base of 1.0 becomes 0.6, or -1200.
void SoundManager::DuckMusic() {
    int volume = VolumeToDecibels(bgmBaseVolume * kDuckFactor);
    for (auto& [key, sound] : channels[Bgm]) sound->SetVolume(volume);
    musicDucked = true;
}

void SoundManager::RestoreMusicIfNoVoice() {
    if (musicDucked && channels[Voice].empty()) SetChannelVolume(Bgm, bgmBaseVolume);
}

int SoundManager::LoadSound(int channel, const std::string& key, const std::string& fileName) {
    CheckChannel(channel);
    if (!environment::IsMainWindowActive()) {
        for (const char* muted : kMutedWhileInactive) {
            if (key == muted) return 0;
        }
    }
    Guard c(channelLock);
    // A key already loaded keeps its sound; the new file is not opened.
    if (channels[channel].count(key)) return 0;
    if (channel == Voice) {
        // Checked before the music is lowered, so a switched-off voice leaves the music alone.
        if (environment::VoiceSwitch(GetSpeakerIndex(fileName)) == 0) return 0;
        bgmBaseVolume = channelVolumes[Bgm];
        DuckMusic();
    }
    // 10 ms is less than one 50 ms tick, so the fade has 0 steps and the old music stops at once.
    // Its looping flag is cleared too, which lets a later tick unload it if it has been played.
    if (channel == Bgm) FadeOutChannel(Bgm, 10);

    std::string path = environment::SoundFolder() + kChannelFolders[channel] + fileName + ".ogg";
    auto sound = std::make_unique<Sound>(this);
    sound->Open(path);
    if (!sound->HasBuffer()) {
        sound.reset();
        // The music was lowered for this voice; with no voice loaded it comes back.
        if (channel == Voice) RestoreMusicIfNoVoice();
        return 0;
    }
    sound->SetVolume(VolumeToDecibels(channelVolumes[channel]));
    channels[channel][key] = std::move(sound);
    return 1;
}

void SoundManager::PlaySound(int channel, const std::string& key) {
    Guard c(channelLock);
    Sound* s = FindSound(channel, key);
    if (!s || !s->HasBuffer()) return;
    s->looping = channel == Bgm ? 1 : 0;
    s->paused = 0;
    s->GetBuffer()->Play(s->looping != 0);
    // ReapFinishedSounds removes only sounds with a count above 0, so one that is loaded but not
    // yet started is kept.
    ++s->playCount;
}

void SoundManager::PlayChannel(int channel) {
    if (channel < 0 || channel >= kChannelCount) return;
    Guard c(channelLock);
    std::vector<std::string> keys;
    for (auto& [key, sound] : channels[channel]) keys.push_back(key);
    for (const auto& key : keys) PlaySound(channel, key);
}

void SoundManager::StopSound(int channel, const std::string& key) {
    Guard c(channelLock);
    Sound* s = FindSound(channel, key);
    if (!s) return;
    // With the pause flag gone, a stopped effect or voice that has been played counts as finished
    // and is unloaded by the next tick. Music keeps its looping flag and stays loaded.
    s->paused = 0;
    StopAndRewind(s);
}

void SoundManager::PauseSound(const std::string& key) {
    Guard c(channelLock);
    Sound* s = FindSound(Bgm, key);
    if (!s) return;
    // The flag keeps the timer from taking the silent buffer for a finished sound. The position is
    // not rewound.
    s->paused = 1;
    if (s->GetBuffer()) s->GetBuffer()->Stop();
}

void SoundManager::PauseChannel(int channel) {
    CheckChannel(channel);
    Guard c(channelLock);
    for (auto& [key, s] : channels[channel]) {
        s->paused = 1;
        if (s->GetBuffer()) s->GetBuffer()->Stop();
    }
}

void SoundManager::DestroySound(int channel, SoundMap::iterator it, bool notify) {
    Sound* s = it->second.get();
    {
        Guard l(listenerLock);
        auto range = listeners.equal_range(s);
        if (notify) {
            // Copied first: a listener may unregister itself from OnGain.
            std::vector<IGainListener*> targets;
            for (auto i = range.first; i != range.second; ++i) targets.push_back(i->second);
            for (IGainListener* listener : targets) {
                bool still = false;
                auto r = listeners.equal_range(s);
                // Looked up afresh for each target, since an OnGain call can erase registrations
                // and invalidate older iterators. The lock is re-entrant, so a listener can do
                // that from inside the call.
                for (auto i = r.first; i != r.second; ++i) still |= i->second == listener;
                if (still) listener->OnGain(0, -1);
            }
        }
        listeners.erase(s);
    }
    {
        Guard f(fadeLock);
        fades.remove_if([s](const FadeRecord& r) { return r.sound == s; });
    }
    std::unique_ptr<Sound> owned = std::move(it->second);
    channels[channel].erase(it);
    // Close waits for the decode worker while the channel lock is held. That cannot deadlock,
    // because the worker takes none of the manager's locks.
    owned->Close();
}

void SoundManager::UnloadSound(int channel, const std::string& key) {
    Guard c(channelLock);
    CheckChannel(channel);
    auto it = channels[channel].find(key);
    if (it == channels[channel].end()) return;
    DestroySound(channel, it, false);
    if (channel == Voice) RestoreMusicIfNoVoice();
}

void SoundManager::ClearChannel(int channel) {
    if (channel < AllChannels || channel >= kChannelCount) return;
    Guard c(channelLock);
    for (int ch = 0; ch < kChannelCount; ++ch) {
        if (channel != AllChannels && ch != channel) continue;
        while (!channels[ch].empty()) DestroySound(ch, channels[ch].begin(), false);
    }
    RestoreMusicIfNoVoice();
}

void SoundManager::ClearAll() { ClearChannel(AllChannels); }

void SoundManager::FadeOutSound(int channel, const std::string& key, int ms) {
    Guard c(channelLock);
    Sound* s = FindSound(channel, key);
    if (!s) return;
    int steps = ms / static_cast<int>(kTimerPeriodMs);
    // Under one tick there is nothing to step, so the sound ends here in the same state a
    // completed fade leaves.
    if (steps <= 0) {
        s->looping = 0;
        s->paused = 0;
        StopAndRewind(s);
        return;
    }
    int v = s->GetVolume();
    Guard f(fadeLock);
    // From volume 0 over 1000 ms there are 20 steps of -150. Integer division can add a tick: 350
    // ms gives 7 steps of -428, which reach only -2996, so an eighth is needed.
    fades.push_back(FadeRecord{s, -((v - kFadeFloor) / steps), kFadeFloor});
}

void SoundManager::FadeOutChannel(int channel, int ms) {
    if (channel < AllChannels || channel >= kChannelCount) return;
    Guard c(channelLock);
    for (int ch = 0; ch < kChannelCount; ++ch) {
        if (channel != AllChannels && ch != channel) continue;
        std::vector<std::string> keys;
        for (auto& [key, sound] : channels[ch]) keys.push_back(key);
        for (const auto& key : keys) FadeOutSound(ch, key, ms);
    }
}

double SoundManager::GetChannelVolume(int channel) const {
    CheckChannel(channel);
    Guard c(channelLock);
    return channel == Bgm ? bgmBaseVolume : channelVolumes[channel];
}

void SoundManager::SetChannelVolume(int channel, double volume) {
    CheckChannel(channel);
    // Written as a negated range test so that NaN is refused as well.
    if (!(volume >= 0.0 && volume <= 1.0)) return;
    Guard c(channelLock);
    channelVolumes[channel] = volume;
    if (channel == Bgm) {
        bgmBaseVolume = volume;
        musicDucked = false;  // until the next tick finds a voice
    }
    int v = VolumeToDecibels(volume);
    for (auto& [key, s] : channels[channel]) s->SetVolume(v);
}

void SoundManager::AddGainListener(const std::string& voiceKey, IGainListener* listener) {
    if (!listener) return;
    Guard c(channelLock);
    Sound* s = FindSound(Voice, voiceKey);
    if (!s) return;
    // Taken while the channel lock is still held, so the sound cannot be destroyed between the
    // lookup and the registration.
    Guard l(listenerLock);
    auto range = listeners.equal_range(s);
    for (auto i = range.first; i != range.second; ++i) {
        if (i->second == listener) return;
    }
    listeners.emplace(s, listener);
}

// Removes the listener from every voice it was added to. OnGain runs under this same lock, so once
// a call from another thread returns, no callback to the listener is still running.
void SoundManager::RemoveGainListener(IGainListener* listener) {
    Guard l(listenerLock);
    for (auto i = listeners.begin(); i != listeners.end();) {
        if (i->second == listener) {
            i = listeners.erase(i);
        } else {
            ++i;
        }
    }
}

std::size_t SoundManager::ListenerCount() const {
    Guard l(listenerLock);
    return listeners.size();
}

std::size_t SoundManager::FadeCount() const {
    Guard f(fadeLock);
    return fades.size();
}

// Levels go out before finished sounds are removed, so the closing (0, -1) follows a voice's last
// ordinary report. Fades come last, so a sound that fades out in this tick is removed in the next
// at the earliest.
void SoundManager::TimerProc() {
    NotifyGainListeners();
    ReapFinishedSounds();
    ApplyFades();
}

void SoundManager::NotifyGainListeners() {
    // This lock alone keeps the sounds alive: DestroySound needs it to erase the registrations
    // before it deletes a sound. An OnGain that took the channel lock here would break the lock
    // order.
    Guard l(listenerLock);
    std::vector<std::pair<Sound*, IGainListener*>> targets(listeners.begin(), listeners.end());
    for (auto& [sound, listener] : targets) {
        // A listener may have unregistered itself from an earlier call of this pass.
        bool still = false;
        auto r = listeners.equal_range(sound);
        for (auto i = r.first; i != r.second; ++i) still |= i->second == listener;
        if (!still) continue;
        listener->OnGain(sound->GetCurrentLevel(), sound->GetPositionMs());
    }
}

void SoundManager::ReapFinishedSounds() {
    Guard c(channelLock);
    for (int ch = 0; ch < kChannelCount; ++ch) {
        for (auto it = channels[ch].begin(); it != channels[ch].end();) {
            Sound* s = it->second.get();
            platform::audio::Buffer* b = s->GetBuffer();
            // A silent buffer alone is not enough: the sound must also have been started, not be
            // paused and not be looping.
            bool finished = b && s->paused != 1 && !b->IsPlaying() && s->playCount > 0 && s->looping == 0;
            if (!finished) {
                ++it;
                continue;
            }
            // Taken before the removal, which invalidates only the iterator of the erased entry.
            auto next = std::next(it);
            DestroySound(ch, it, true);
            it = next;
        }
    }
    if (channels[Voice].empty()) {
        // Whatever took the last voice away (its end, a failed load, an unload or a clear), the
        // music returns to its own volume.
        RestoreMusicIfNoVoice();
    } else {
        // Repeated on each tick while a voice is loaded, so music loaded or turned up meanwhile is
        // lowered within a tick.
        bgmBaseVolume = channelVolumes[Bgm];
        DuckMusic();
    }
}

void SoundManager::ApplyFades() {
    // The fades change play flags, which live under the channel lock.
    Guard c(channelLock);
    Guard f(fadeLock);
    for (auto it = fades.begin(); it != fades.end();) {
        const FadeRecord& r = *it;
        Sound* s = r.sound;
        // A step of 0 or more can never come down to the target, so the fade ends at once. A
        // silent sound at -10000 faded over 20 steps gets +350 and lands here.
        bool done = r.step >= 0;
        if (!done) {
            int v = s->GetVolume();
            s->SetVolume(v + r.step);
            done = s->GetVolume() <= r.target;
        }
        if (done) {
            // With looping cleared, the next ReapFinishedSounds can unload the sound, music
            // included, provided it was played.
            s->looping = 0;
            StopAndRewind(s);
            s->paused = 0;
            it = fades.erase(it);
        } else {
            ++it;
        }
    }
}

void SoundManager::Serialize(platform::Archive& archive) {
    if (archive.IsStoring()) {
        Guard c(channelLock);
        archive << static_cast<std::int32_t>(channels[Bgm].size());
        for (auto& [key, sound] : channels[Bgm]) archive << key;
        return;
    }
    RestoreMusic(ReadMusicRecord(archive));
}

void SoundManager::RestoreMusic(const std::vector<std::string>& keys) {
    Guard c(channelLock);
    ClearChannel(AllChannels);
    for (const std::string& key : keys) {
        // The record stores no file names, so each key serves as the file name too.
        LoadSound(Bgm, key, key);
        Sound* s = FindSound(Bgm, key);
        if (s && s->HasBuffer()) {
            s->looping = 1;
            s->paused = 0;
            s->GetBuffer()->Play(true);
            ++s->playCount;
        }
    }
}

}  // namespace Audio
