// Applying the settings reaches the sound manager and the device holder, which stand above the
// record: the composition root hands down the calls. It lives apart from the record so that the
// record's reader builds without them.
#include "variable/Preference.h"

namespace Variable {

namespace {
Preference::DisplayMode displayMode;
Preference::VolumeSetter volumeSetter = nullptr;
}  // namespace

void Preference::SetDisplayMode(const DisplayMode& mode) { displayMode = mode; }

void Preference::SetVolumeSetter(VolumeSetter setter) { volumeSetter = setter; }

void Preference::SwitchDisplayMode(bool fullScreen) {
    if (fullScreen) {
        if (displayMode.SwitchToFullScreen) displayMode.SwitchToFullScreen();
    } else if (displayMode.SwitchToWindowed) {
        displayMode.SwitchToWindowed();
    }
}

void Preference::ApplyPreference() {
    if (volumeSetter) volumeSetter(BgmVolume, SeVolume, VoiceVolume);
    SwitchDisplayMode(FullScreen != 0);
}

}  // namespace Variable
