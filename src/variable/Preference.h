// The player's settings record: option settings, channel volumes, voice switches, the last given
// name entered, and the unsaved answer of the font-presence check. Created first at start-up and
// deleted last; stored in the system file.
#pragma once

#include <cstdint>
#include <string>

#include "utility/Singleton.h"

namespace Variable {

// The font-presence check: whether a font face of that name is installed. Shared with the setup
// launcher, which warns when the game's face is missing.
bool IsFontInstalled(const std::string& faceName);

class Preference : public Utility::Singleton<Preference> {
public:
    // The face the letters prefer; "ＭＳ ゴシック" stands in when it is missing.
    static const std::string PREFERRED_FACE;
    // The heroine's given name until the player enters one.
    static const std::string DEFAULT_GIVEN_NAME;

    // The device holder's display-mode switch, which ApplyPreference calls after the volumes.
    // The composition root sets it once the device holder exists; while it is unset the display
    // mode is left as it is.
    struct DisplayMode {
        void (*SwitchToFullScreen)() = nullptr;
        void (*SwitchToWindowed)() = nullptr;
    };
    static void SetDisplayMode(const DisplayMode& displayMode);
    // The sound manager's channel volumes (music, effects, voices), which ApplyPreference sets
    // first. The composition root sets it too; while it is unset the volumes are left as they are.
    using VolumeSetter = void (*)(double bgm, double se, double voice);
    static void SetVolumeSetter(VolumeSetter setter);

    Preference();

    void SetDefaults();
    // The two names, ten option settings, three volumes and ten voice switches. Loading replaces
    // the fields only once the whole record has been read.
    void Serialize(platform::Archive& ar) override;

    // The stored fields apart from a live record, so that a file holding several records can be
    // read whole before any of them changes.
    struct Stored {
        std::string FamilyName, GivenName;
        std::int32_t MessageSpeed = 0, AutoModeSpeed = 0, SkipMode = 0, JumpMode = 0, SelectStop = 0,
                     FullScreen = 0, HeroineFace = 0, CursorAutoMode = 0, DesignCursor = 0, ScreenFade = 0;
        double BgmVolume = 0, SeVolume = 0, VoiceVolume = 0;
        std::int32_t Voice1 = 0, Voice2 = 0, Voice3 = 0, Voice4 = 0, Voice5 = 0, Voice6 = 0, Voice7 = 0,
                     Voice8 = 0, Voice9 = 0, Voice10 = 0;
    };
    // Reads one record; throws as Serialize does on a short or malformed one.
    static Stored Read(platform::Archive& ar);
    // Every stored field from the record read (the font-presence answer stays).
    void Apply(const Stored& stored);

    // Music, effect and voice volumes, then full screen or window, each through what the root set.
    void ApplyPreference();
    // Full screen or a window at once, through the display-mode switch the root set; nothing
    // while it is unset. The settings screen switches with it before the record is applied.
    static void SwitchDisplayMode(bool fullScreen);

    static void SetFamilyName(const std::string& name);
    static std::string GetGivenName();
    void SetGivenName(const std::string& name);

    std::string FamilyName;
    std::string GivenName;
    std::int32_t MessageSpeed = 2;    // 0 All, 1 Fast, 2 Normal, 3 Slow
    std::int32_t AutoModeSpeed = 1;   // 0 Fast, 1 Normal, 2 Slow
    std::int32_t SkipMode = 0;        // 0 read lines only, 1 all lines
    std::int32_t JumpMode = 1;
    std::int32_t SelectStop = 1;
    std::int32_t FullScreen = 0;
    std::int32_t HeroineFace = 1;
    std::int32_t CursorAutoMode = 0;
    std::int32_t DesignCursor = 0;
    std::int32_t ScreenFade = 1;
    double BgmVolume = 0.5;
    double SeVolume = 0.5;
    double VoiceVolume = 0.5;
    std::int32_t Voice1 = 1;
    std::int32_t Voice2 = 1;
    std::int32_t Voice3 = 1;
    std::int32_t Voice4 = 1;
    std::int32_t Voice5 = 1;
    std::int32_t Voice6 = 1;
    std::int32_t Voice7 = 1;
    std::int32_t Voice8 = 1;
    std::int32_t Voice9 = 1;
    std::int32_t Voice10 = 1;
    bool FontInstalled = false;  // never saved

private:
    // The record's fields in stored order, so storing and loading cannot drift apart.
    template <class A, class B, class F>
    static void ForEachNumber(A& a, B& b, F&& f);
};

}  // namespace Variable
