// The sound tests' world: a resource folder with a sound archive built from Ogg files encoded in
// the test, the folder table, the settings record, a playback device rendered by hand and a
// timer ticked by hand.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/SoundEnvironment.h"
#include "audio/SoundManager.h"
#include "encoders/ogg.h"
#include "io/FileManager.h"
#include "io/PackedFileManager.h"
#include "io/io_test_support.h"
#include "platform/audio.h"
#include "platform/mbcs.h"
#include "platform/timer.h"
#include "rpdpack/rpdpack.h"
#include "variable/Preference.h"

namespace soundtest {

// Interleaved 16-bit frames of a sine tone.
inline std::vector<std::int16_t> Tone(int channels, int rate, int frames, double frequency, double amplitude) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        const double v = amplitude * std::sin(2.0 * M_PI * frequency * i / rate);
        for (int c = 0; c < channels; ++c) out[static_cast<std::size_t>(i) * channels + c] = static_cast<std::int16_t>(v);
    }
    return out;
}

// Encoded once per run: encoding is the slow part.
inline const std::vector<std::uint8_t>& CachedOgg(int channels, int rate, int ms, double freq = 440.0,
                                                  double amplitude = 12000.0) {
    static std::map<std::vector<double>, std::vector<std::uint8_t>> cache;
    std::vector<double> key = {double(channels), double(rate), double(ms), freq, amplitude};
    auto it = cache.find(key);
    if (it == cache.end()) {
        int frames = static_cast<int>(static_cast<long long>(rate) * ms / 1000);
        it = cache.emplace(key, encoders::EncodeOgg(Tone(channels, rate, frames, freq, amplitude), channels, rate)).first;
    }
    return it->second;
}

class SoundTest : public ::testing::Test {
protected:
    static constexpr int kRate = 8000;

    SoundTest()
        : files(new IO::FileManager(dir.Engine() + "/bin/HLC")),
          packs(new IO::PackedFileManager()),
          preference(new Variable::Preference()),
          activation([this] { return active; }) {}

    ~SoundTest() override {
        delete preference;
        delete packs;
        delete files;
    }

    // An entry of the sound archive, by its name below "Sound\" (any case, "\" or "/").
    void AddFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::string entry = "sound/" + platform::mbcs::ToLowerAscii(platform::mbcs::BackslashToSlash(name));
        entries[entry] = bytes;
        std::vector<rpdpack::Entry> list;
        for (auto& [n, data] : entries) list.push_back({n, data});
        dir.Write("Resource/sound.rpd", rpdpack::Build(list));
        packs->Load(files->GetPath(2));
    }
    // Music, effects and voices under their channel folders.
    void AddSound(int channel, const std::string& name, int ms, int channels = 1, int rate = kRate) {
        AddFile(std::string(Audio::SoundManager::kChannelFolders[channel]) + name + ".ogg",
                CachedOgg(channels, rate, ms));
    }
    // What a sound's path is given to the archives.
    std::string SoundPath(const std::string& name) { return files->GetPath(6) + name; }

    iotest::TempDir dir;
    IO::FileManager* files;
    IO::PackedFileManager* packs;
    Variable::Preference* preference;
    bool active = true;
    platform::audio::ScopedManualDevice device{44100};
    std::optional<platform::ScopedManualTimers> timers{std::in_place};

private:
    std::map<std::string, std::vector<std::uint8_t>> entries;
    Audio::environment::ScopedActivationQuery activation;
};

}  // namespace soundtest
