// What the sound code needs from the rest of the program: the archives, the sound folder, the
// settings record's voice switches and whether the main window is active. Kept in one place so
// the sound manager depends on nothing else of the engine.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Audio::environment {

// The whole resource at an archive path; false when it does not exist.
bool ReadResource(const std::string& path, std::vector<std::uint8_t>& out);
// The sound folder (folder kind 6), ending in "\\".
std::string SoundFolder();
// The settings record's voice switch for a speaker index 0..9 (Voice1..Voice10); 0 refuses.
int VoiceSwitch(int speakerIndex);
// Whether the program's main window is the active window.
bool IsMainWindowActive();

// Replacements for the above while one is installed (tests; the program before its managers
// exist). An empty function falls through to the default.
struct Overrides {
    std::function<bool(const std::string&, std::vector<std::uint8_t>&)> readResource;
    std::function<std::string()> soundFolder;
    std::function<int(int)> voiceSwitch;
    std::function<bool()> mainWindowActive;
};

class ScopedOverrides {
public:
    explicit ScopedOverrides(Overrides overrides);
    ~ScopedOverrides();
    ScopedOverrides(const ScopedOverrides&) = delete;
    ScopedOverrides& operator=(const ScopedOverrides&) = delete;

private:
    Overrides previous_;
};

}  // namespace Audio::environment
