// Every sound the game plays, in three channels: 0 music (loops), 1 sound effects, 2 voices, each
// a map from a key (normally the file name) to a loaded sound. Loads from the archives, plays,
// pauses, stops and fades; applies the channel volumes; lowers the music while a voice is loaded;
// removes finished effects and voices; reports each voice's level to its listeners.
//
// A 50 ms timer thread does the periodic work (listener calls, removal of finished sounds,
// fades). Three re-entrant locks guard the shared state: channelLock (the channel maps and every
// sound's play state), listenerLock (the listener registrations) and fadeLock (the fade list).
// When nested they are taken in that order: channelLock, then listenerLock, then fadeLock; never
// one earlier in that order while holding a later one. The locks are the manager's own; code
// outside it takes them through a Locked accessor, which keeps that order, and finds and changes
// sounds only while the accessor lives.
#pragma once

#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/Sound.h"
#include "platform/timer.h"
#include "utility/Singleton.h"

namespace Audio {

class SoundManager : public Utility::Singleton<SoundManager> {
public:
    enum Channel { Bgm = 0, Se = 1, Voice = 2, AllChannels = -1 };

    class IGainListener {
    public:
        virtual ~IGainListener() = default;
        // Called every 50 ms on the sound timer thread under listenerLock: level 0..32768 and
        // the play position in ms. A voice that ends by itself sends one last (0, -1).
        // Implementations store plain values and return.
        virtual void OnGain(unsigned short level, int positionMs) = 0;
    };

    struct FadeRecord {
        Sound* sound;
        int step;    // hundredths of a decibel added each tick
        int target;  // hundredths of a decibel
    };

    // The manager's locks held by outside code for the accessor's lifetime: the channel lock
    // always, the listener and fade locks when asked, taken in the allowed order and given back
    // in reverse. A sound found through it stays loaded, and its play state unchanged by the
    // timer, until the accessor goes.
    class Locked {
    public:
        static constexpr unsigned kChannelsOnly = 0;
        static constexpr unsigned kListeners = 1;
        static constexpr unsigned kFades = 2;

        explicit Locked(SoundManager& manager, unsigned also = kChannelsOnly);
        Locked(const Locked&) = delete;
        Locked& operator=(const Locked&) = delete;

        // The loaded sound under key, else null. A channel outside 0..2 throws
        // std::invalid_argument.
        Sound* FindSound(int channel, const std::string& key) const;
        // How many sounds the channel holds; 0 outside 0..2.
        std::size_t SoundCount(int channel) const;

    private:
        SoundManager& manager_;
        std::unique_lock<std::recursive_mutex> channels_;
        std::unique_lock<std::recursive_mutex> listeners_;
        std::unique_lock<std::recursive_mutex> fades_;
    };

    static constexpr int kChannelCount = 3;
    static constexpr std::uint32_t kTimerPeriodMs = 50;
    static constexpr double kDuckFactor = 0.6;
    static constexpr int kFadeFloor = -3000;

    SoundManager();
    ~SoundManager() override;

    // Opens the playback device, sets the three channel volumes to 1 and starts the timer. Without
    // a device nothing more happens and every load fails.
    void Initialize();

    // 1 loaded, 0 not (already loaded, refused, missing or undecodable).
    int LoadSound(int channel, const std::string& key, const std::string& fileName);
    void PlaySound(int channel, const std::string& key);
    void PlayChannel(int channel);
    void StopSound(int channel, const std::string& key);
    void PauseSound(const std::string& key);
    void PauseChannel(int channel);
    void UnloadSound(int channel, const std::string& key);
    void ClearChannel(int channel);
    void ClearAll();
    void FadeOutSound(int channel, const std::string& key, int ms);
    void FadeOutChannel(int channel, int ms);
    void SetChannelVolume(int channel, double volume);
    // A channel's volume (0..1) under the channel lock, which the timer's ducking writes under;
    // for the music its own level, not the lowered one a voice plays it at. A channel outside 0..2
    // throws std::invalid_argument.
    double GetChannelVolume(int channel) const;
    // Holds the channel lock (and the others asked for) until the accessor goes.
    Locked Lock(unsigned also = Locked::kChannelsOnly) { return Locked(*this, also); }
    void AddGainListener(const std::string& voiceKey, IGainListener* listener);
    void RemoveGainListener(IGainListener* listener);
    // Storing: the count of loaded music sounds (32 bits), then their keys. Loading: the record
    // read whole (ReadMusicRecord), then every channel cleared and the music started (RestoreMusic).
    void Serialize(platform::Archive& archive) override;
    // The music keys of a stored record, checked against the bytes left; throws the archive's
    // errors on a malformed record and changes nothing. A count of 0 or less holds no key.
    static std::vector<std::string> ReadMusicRecord(platform::Archive& archive);
    // Clears every channel, then loads and plays each key as looping music.
    void RestoreMusic(const std::vector<std::string>& keys);

    // The timer's work, in this order.
    void TimerProc();
    void NotifyGainListeners();
    void ReapFinishedSounds();
    void ApplyFades();

    // 0 -> -10000 (silence); otherwise v x 3000 - 3000, truncated toward zero.
    static int VolumeToDecibels(double volume);
    // Index of the speaker whose three-letter code begins the file's title, 0..8; 9 for others.
    static int GetSpeakerIndex(const std::string& fileName);

    platform::audio::Device* GetDevice() const { return device.get(); }
    bool IsTimerRunning() const { return timer.IsRunning(); }
    std::size_t ListenerCount() const;
    std::size_t FadeCount() const;

    static const char* const kChannelFolders[kChannelCount];
    static const char* const kSpeakerCodes[9];
    static const char* const kMutedWhileInactive[1];

    // Written under the channel lock (the timer writes them too): read through GetChannelVolume.
    double bgmBaseVolume = 0.0;
    double channelVolumes[kChannelCount] = {0.0, 0.0, 0.0};

private:
    using SoundMap = std::map<std::string, std::unique_ptr<Sound>>;

    void CheckChannel(int channel) const;
    // The caller holds channelLock. A channel outside 0..2 throws std::invalid_argument.
    Sound* FindSound(int channel, const std::string& key);
    // Sets every music sound to the ducked volume. Caller holds channelLock.
    void DuckMusic();
    // Brings ducked music back once no voice is loaded. Caller holds channelLock.
    void RestoreMusicIfNoVoice();
    // Removes a sound from its channel and deletes it; listeners are erased (with a last call
    // when notify is set) and its fades dropped. Caller holds channelLock.
    void DestroySound(int channel, SoundMap::iterator it, bool notify);
    static void StopAndRewind(Sound* sound);

    mutable std::recursive_mutex channelLock;
    mutable std::recursive_mutex listenerLock;
    mutable std::recursive_mutex fadeLock;

    SoundMap channels[kChannelCount];  // guarded by channelLock
    platform::PeriodicTimer timer;
    std::shared_ptr<platform::audio::Device> device;
    std::multimap<Sound*, IGainListener*> listeners;  // guarded by listenerLock
    std::list<FadeRecord> fades;                      // guarded by fadeLock
    bool musicDucked = false;                         // guarded by channelLock
};

}  // namespace Audio
