#include "audio/SoundEnvironment.h"

#include <utility>

namespace Audio::environment {

namespace {
Overrides g_overrides;
}

bool ReadResource(const std::string& path, std::vector<std::uint8_t>& out) {
    if (g_overrides.readResource) return g_overrides.readResource(path, out);
    return false;
}

std::string SoundFolder() {
    if (g_overrides.soundFolder) return g_overrides.soundFolder();
    return std::string();
}

int VoiceSwitch(int speakerIndex) {
    if (g_overrides.voiceSwitch) return g_overrides.voiceSwitch(speakerIndex);
    return 1;  // the settings record's default: every voice on
}

bool IsMainWindowActive() {
    if (g_overrides.mainWindowActive) return g_overrides.mainWindowActive();
    return true;
}

ScopedOverrides::ScopedOverrides(Overrides overrides) : previous_(std::exchange(g_overrides, std::move(overrides))) {}

ScopedOverrides::~ScopedOverrides() { g_overrides = std::move(previous_); }

}  // namespace Audio::environment
