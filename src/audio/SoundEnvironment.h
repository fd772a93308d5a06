// What the sound code needs from the rest of the program: the archives, the sound folder, the
// settings record's voice switches and whether the main window is active. Kept in one place so
// the sound classes reach the other managers only through here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Audio::environment {

// The whole resource at an archive path; false when it does not exist or there are no archives.
bool ReadResource(const std::string& path, std::vector<std::uint8_t>& out);
// The sound folder (folder kind 6), ending in a separator; empty without a folder table.
std::string SoundFolder();
// The settings record's voice switch for a speaker index 0..9 (Voice1..Voice10); 0 refuses.
// Without a settings record every voice is on, as in its defaults.
int VoiceSwitch(int speakerIndex);
// Whether the program's main window is the active window.
bool IsMainWindowActive();

// Replaces the window-activation query while it lives (tests).
class ScopedActivationQuery {
public:
    explicit ScopedActivationQuery(std::function<bool()> query);
    ~ScopedActivationQuery();
    ScopedActivationQuery(const ScopedActivationQuery&) = delete;
    ScopedActivationQuery& operator=(const ScopedActivationQuery&) = delete;

private:
    std::function<bool()> previous_;
};

}  // namespace Audio::environment
