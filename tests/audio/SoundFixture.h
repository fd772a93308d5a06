// A sound manager over in-memory Ogg files, a device rendered by hand and a timer ticked by hand.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundEnvironment.h"
#include "audio/SoundManager.h"
#include "platform/audio.h"
#include "platform/timer.h"
#include "support/OggEncode.h"

namespace soundtest {

// Encoded once per run: encoding is the slow part.
inline const std::vector<std::uint8_t>& CachedOgg(int channels, int rate, int ms, double freq = 440.0,
                                                  double amplitude = 12000.0) {
    static std::map<std::vector<double>, std::vector<std::uint8_t>> cache;
    std::vector<double> key = {double(channels), double(rate), double(ms), freq, amplitude};
    auto it = cache.find(key);
    if (it == cache.end()) {
        int frames = static_cast<int>(static_cast<long long>(rate) * ms / 1000);
        it = cache.emplace(key, testsupport::EncodeOgg(testsupport::Tone(channels, rate, frames, freq, amplitude),
                                                       channels, rate)).first;
    }
    return it->second;
}

struct Resources {
    std::map<std::string, std::vector<std::uint8_t>> files;
    std::map<int, int> voiceSwitches;
    bool active = true;

    Audio::environment::Overrides Make() {
        Audio::environment::Overrides o;
        o.readResource = [this](const std::string& path, std::vector<std::uint8_t>& out) {
            auto it = files.find(path);
            if (it == files.end()) return false;
            out = it->second;
            return true;
        };
        o.soundFolder = [] { return std::string("Sound\\"); };
        o.voiceSwitch = [this](int i) {
            auto it = voiceSwitches.find(i);
            return it == voiceSwitches.end() ? 1 : it->second;
        };
        o.mainWindowActive = [this] { return active; };
        return o;
    }
};

class SoundTest : public ::testing::Test {
protected:
    static constexpr int kRate = 8000;

    SoundTest() : overrides_(resources.Make()) {}

    void AddFile(const std::string& path, const std::vector<std::uint8_t>& bytes) { resources.files[path] = bytes; }
    // Music, effects and voices under their channel folders.
    void AddSound(int channel, const std::string& name, int ms, int channels = 1, int rate = kRate) {
        AddFile(std::string("Sound\\") + Audio::SoundManager::kChannelFolders[channel] + name + ".ogg",
                CachedOgg(channels, rate, ms));
    }

    Resources resources;
    platform::audio::ScopedManualDevice device{44100};
    platform::ScopedManualTimers timers;

private:
    Audio::environment::ScopedOverrides overrides_;
};

}  // namespace soundtest
