// The settings screen's controls and what they stand for in the settings record: filling them,
// committing them, comparing them, resetting them, and putting back what acted at once.
#include "scenes/settings/ConfigScene.h"

#include <cmath>
#include <cstdint>

#include "audio/SoundManager.h"
#include "control/Button.h"
#include "control/MultiSelect.h"
#include "control/VolumeSlider.h"
#include "variable/Preference.h"

namespace Scenes {

namespace {

// What each group's choices mean in the record.
const char* const kMessageSpeeds[] = {"All", "Fast", "Normal", "Slow"};
// The place of a name in its table is the number stored in the record, so reordering a table
// changes what a stored setting means. "Normal" is 2 among the message speeds but 1 here.
const char* const kAutoSpeeds[] = {"Fast", "Normal", "Slow"};
const char* const kSkipModes[] = {"Read", "All"};
constexpr const char* kOnName = "On";
constexpr const char* kOffName = "Off";

// Ties a group of more than two buttons to its field. The names must equal the names of the
// group's buttons, since a selection is read and set by name; count bounds both the search and the
// stored value.
struct Choice {
    const char* group;
    const char* const* names;
    int count;
    std::int32_t Variable::Preference::*field;
};
// RefreshControls, CommitControls and IsChanged all walk this table, so a new choice needs a row
// here and a group of the same name on the screen.
const Choice kChoices[] = {
    {"SelectMessageSpeed", kMessageSpeeds, 4, &Variable::Preference::MessageSpeed},
    {"SelectAutoModeSpeed", kAutoSpeeds, 3, &Variable::Preference::AutoModeSpeed},
    {"SelectSkipMode", kSkipModes, 2, &Variable::Preference::SkipMode},
};
// Ties an "On"/"Off" group to its field, which is committed as 1 or 0.
struct Switch {
    const char* group;
    std::int32_t Variable::Preference::*field;
};
const Switch kSwitches[] = {
    {"SelectJumpMode", &Variable::Preference::JumpMode},
    {"SelectSelectStop", &Variable::Preference::SelectStop},
    {"SelectFullScreen", &Variable::Preference::FullScreen},
    {"SelectHeroineFace", &Variable::Preference::HeroineFace},
    {"SelectCursorAutoMode", &Variable::Preference::CursorAutoMode},
    {"SelectDesignCursor", &Variable::Preference::DesignCursor},
    {"SelectScreenFade", &Variable::Preference::ScreenFade},
};
// Voice n, counted from 1 in the control names, has its field at index n - 1.
std::int32_t Variable::Preference::*const kVoiceFields[ConfigScene::VoiceCount] = {
    &Variable::Preference::Voice1, &Variable::Preference::Voice2, &Variable::Preference::Voice3,
    &Variable::Preference::Voice4, &Variable::Preference::Voice5, &Variable::Preference::Voice6,
    &Variable::Preference::Voice7, &Variable::Preference::Voice8, &Variable::Preference::Voice9,
    &Variable::Preference::Voice10,
};

// The sliders and their channels.
struct SliderChannel {
    const char* slider;
    int channel;
};
// OnSlider finds its channel through this table, and RefreshControls and ResetControls visit the
// sliders by it; a slider without a row here would be neither filled nor heard.
constexpr SliderChannel kSliders[] = {
    {ConfigScene::SliderBgm, Audio::SoundManager::Bgm},
    {ConfigScene::SliderSe, Audio::SoundManager::Se},
    {ConfigScene::SliderVoice, Audio::SoundManager::Voice},
};

// May be null, and the callers test for it: the controls then still work, but nothing is read from
// or written to a record.
Variable::Preference* Settings() { return Variable::Preference::GetInstance(); }
Audio::SoundManager* Sound() { return Audio::SoundManager::GetInstance(); }

// Enabled and selected move together, so a portrait is either lit for a voice that is on or dark
// for one that is off.
void SetLook(Control::Button* portrait, int on) {
    if (!portrait) return;
    portrait->SetEnabled(on);
    portrait->SetSelected(on);
}

}  // namespace

// Comparisons with NaN are false, which would leave the search at step 0, so NaN is caught first
// and gives the default step. On a tie the lower index stays, because only a strictly smaller
// distance replaces it.
int ConfigScene::NearestStep(double volume) {
    if (std::isnan(volume)) return DefaultStep;
    int best = 0;
    for (int i = 1; i < StepCount; ++i)
        if (std::fabs(VolumeSteps[i] - volume) < std::fabs(VolumeSteps[best] - volume)) best = i;
    return best;
}

// The match is exact, and -1 also covers a group with nothing selected that matches no entry.
int ConfigScene::FindStringIndex(const char* const* entries, int count, const std::string& text) {
    for (int i = 0; i < count; ++i)
        if (text == entries[i]) return i;
    return -1;
}

// The volume of a slider's channel as the sound manager holds it (the music's without the
// lowering under a voice); the record's without a sound manager.
double ConfigScene::ChannelVolume(int channel) {
    if (const Audio::SoundManager* sound = Sound()) return sound->GetChannelVolume(channel);
    const Variable::Preference* settings = Settings();
    if (!settings) return ConfigScene::VolumeSteps[ConfigScene::DefaultStep];
    return channel == Audio::SoundManager::Bgm  ? settings->BgmVolume
           : channel == Audio::SoundManager::Se ? settings->SeVolume
                                                : settings->VoiceVolume;
}

// The -1 for an unknown name is what lets OnSlider drop the event before it touches a channel.
int ConfigScene::SliderChannelOf(const std::string& slider) {
    for (const SliderChannel& s : kSliders)
        if (slider == s.slider) return s.channel;
    return -1;
}

// A volume may lie between two steps while the slider can only show the nearest one. Until the
// slider is moved or reset, the exact volume kept by RefreshControls is returned, so opening the
// screen and leaving it neither counts as a change nor rounds the setting. A missing slider or a
// level out of range gives the volume of step 0.
double ConfigScene::SliderVolume(const std::string& name) const {
    auto untouched = untouchedVolumes.find(name);
    if (untouched != untouchedVolumes.end()) return untouched->second;
    const Control::VolumeSlider* slider = FindSlider(name);
    const int level = slider ? slider->GetLevel() : 0;
    return VolumeSteps[level >= 0 && level < StepCount ? level : 0];
}

// Fills the controls from the record, except for the sliders, which take what ChannelVolume
// reports. Load calls this last, when the groups, portraits and sliders exist; one that is not
// found is skipped.
void ConfigScene::RefreshControls() {
    const Variable::Preference* settings = Settings();
    if (!settings) return;
    for (const Choice& choice : kChoices) {
        const int value = settings->*choice.field;
        Control::MultiSelect* select = FindSelect(choice.group);
        // A stored value outside the table leaves the group's selection as it was instead of
        // reading past the names: with three auto speeds, 3 is ignored.
        if (select && value >= 0 && value < choice.count) select->Select(choice.names[value]);
    }
    for (const Switch& s : kSwitches) {
        if (Control::MultiSelect* select = FindSelect(s.group)) select->Select(settings->*s.field != 0 ? kOnName : kOffName);
    }
    untouchedVolumes.clear();
    for (const SliderChannel& row : kSliders) {
        Control::VolumeSlider* slider = FindSlider(row.slider);
        if (!slider) continue;
        const double volume = ChannelVolume(row.channel);
        slider->SetLevel(NearestStep(volume));
        slider->RefreshButtons();
        // The exact volume is kept beside the rounded level, and SliderVolume prefers it until
        // OnSlider or ResetControls removes it.
        untouchedVolumes[row.slider] = volume;
    }
    for (int n = 1; n <= VoiceCount; ++n) {
        if (Control::MultiSelect* select = FindSelect(VoiceGroupName(n)))
            select->Select(settings->*kVoiceFields[n - 1] != 0 ? kOnName : kOffName);
        // The portrait takes its look from the group, so the group has to be selected first.
        SyncPortrait(PortraitName(n), VoiceGroupName(n));
    }
}

// Writes what the controls show into the record. A choice or switch whose group is missing, or
// whose selection has no known name, keeps its stored value, while a voice is written as 0 unless
// its group shows "On".
void ConfigScene::CommitControls() {
    Variable::Preference* settings = Settings();
    if (!settings) return;
    for (const Choice& choice : kChoices) {
        const Control::MultiSelect* select = FindSelect(choice.group);
        const int index = select ? FindStringIndex(choice.names, choice.count, select->GetSelectedName()) : -1;
        if (index >= 0) settings->*choice.field = index;
    }
    for (const Switch& s : kSwitches) {
        const Control::MultiSelect* select = FindSelect(s.group);
        if (!select) continue;
        const std::string name = select->GetSelectedName();
        if (name == kOnName) settings->*s.field = 1;
        else if (name == kOffName) settings->*s.field = 0;
    }
    // A slider nobody moved writes back its exact volume, not the step it shows.
    settings->BgmVolume = SliderVolume(SliderBgm);
    settings->SeVolume = SliderVolume(SliderSe);
    settings->VoiceVolume = SliderVolume(SliderVoice);
    for (int n = 1; n <= VoiceCount; ++n) {
        const Control::MultiSelect* select = FindSelect(VoiceGroupName(n));
        settings->*kVoiceFields[n - 1] = select && select->GetSelectedName() == kOnName ? 1 : 0;
    }
}

int ConfigScene::IsChanged() const {
    const Variable::Preference* settings = Settings();
    if (!settings) return 0;
    for (const Choice& choice : kChoices) {
        const Control::MultiSelect* select = FindSelect(choice.group);
        const int index = select ? FindStringIndex(choice.names, choice.count, select->GetSelectedName()) : -1;
        // The index is -1 when the group is missing or shows no known name, which differs from a
        // valid stored value and so counts as a change.
        if (index != settings->*choice.field) return 1;
    }
    // The switches that act at once are compared against the copy Load kept.
    struct Kept {
        std::int32_t Variable::Preference::*field;
        int held;
    };
    // By the time this runs the record may already hold the new value of these three. With full
    // screen off at Load and then switched on, the record says 1 and the group shows 1, and only
    // the saved 0 reveals the change.
    const Kept kept[] = {{&Variable::Preference::FullScreen, savedFullScreen},
                         {&Variable::Preference::CursorAutoMode, savedCursorAutoMode},
                         {&Variable::Preference::DesignCursor, savedDesignCursor}};
    for (const Switch& s : kSwitches) {
        const Control::MultiSelect* select = FindSelect(s.group);
        const int shown = select && select->GetSelectedName() == kOnName ? 1 : 0;
        int held = settings->*s.field;
        for (const Kept& k : kept) {
            if (k.field == s.field) held = k.held;
        }
        if (shown != held) return 1;
    }
    // An exact comparison works because an untouched slider returns the number ChannelVolume gave.
    // A moved slider returns a step's volume, so moving it back counts as unchanged only if the
    // saved volume was exactly that step.
    if (SliderVolume(SliderBgm) != savedBgmVolume) return 1;
    if (SliderVolume(SliderSe) != savedSeVolume) return 1;
    if (SliderVolume(SliderVoice) != savedVoiceVolume) return 1;
    for (int n = 1; n <= VoiceCount; ++n) {
        const Control::MultiSelect* select = FindSelect(VoiceGroupName(n));
        const bool shown = select && select->GetSelectedName() == kOnName;
        if ((settings->*kVoiceFields[n - 1] == 1) != shown) return 1;
    }
    return 0;
}

// Puts the controls on the defaults. Most settings reach the record only with a later commit; the
// channel volumes are set by the caller, OnMessageBoxResult, once the sliders stand on the
// default.
void ConfigScene::ResetControls() {
    Variable::Preference* settings = Settings();
    auto select = [&](const char* group, const char* name) {
        if (Control::MultiSelect* s = FindSelect(group)) s->Select(name);
    };
    select("SelectMessageSpeed", "Normal");
    select("SelectAutoModeSpeed", "Normal");
    select("SelectSkipMode", "Read");
    select("SelectJumpMode", kOnName);
    select("SelectSelectStop", kOnName);
    select("SelectFullScreen", kOffName);
    // Update copies this field into the group on each frame, so the record has to say 0 for the
    // "Off" just selected to stay.
    if (settings) settings->FullScreen = 0;
    Variable::Preference::SwitchDisplayMode(false);
    select("SelectHeroineFace", kOnName);
    select("SelectCursorAutoMode", kOffName);
    select("SelectDesignCursor", kOffName);
    if (settings) settings->DesignCursor = 0;
    select("SelectScreenFade", kOnName);
    for (const SliderChannel& row : kSliders) {
        if (Control::VolumeSlider* slider = FindSlider(row.slider)) {
            slider->SetLevel(DefaultStep);
            slider->RefreshButtons();
        }
        // Without this SliderVolume would go on returning the volume from before the reset,
        // whatever level the slider shows.
        untouchedVolumes.erase(row.slider);
    }
    for (int n = 1; n <= VoiceCount; ++n) {
        select(VoiceGroupName(n).c_str(), kOnName);
        SetLook(FindPortrait(PortraitName(n)), 1);
    }
}

// Answers "no" to the save question: the three switches that act at once and the channel volumes
// return to the copies made by Load. The controls themselves are not moved back, because the
// screen is left right after. The display is not switched here; Unload has the record applied.
void ConfigScene::RestoreSaved() {
    if (Variable::Preference* settings = Settings()) {
        settings->FullScreen = savedFullScreen;
        settings->CursorAutoMode = savedCursorAutoMode;
        settings->DesignCursor = savedDesignCursor;
    }
    // Moving a slider sets its channel at once, so the sound manager has to be given the old
    // volumes too.
    SetChannelVolume(Audio::SoundManager::Bgm, savedBgmVolume);
    SetChannelVolume(Audio::SoundManager::Se, savedSeVolume);
    SetChannelVolume(Audio::SoundManager::Voice, savedVoiceVolume);
}

// The group leads and the portrait follows, for a click on the group's own buttons or a fresh
// fill.
void ConfigScene::SyncPortrait(const std::string& portrait, const std::string& group) {
    Control::MultiSelect* select = FindSelect(group);
    const bool on = select && select->GetSelectedName() == kOnName;
    // A group with nothing selected ends up on "Off", in step with its dark portrait.
    if (select) select->Select(on ? kOnName : kOffName);
    SetLook(FindPortrait(portrait), on ? 1 : 0);
}

// The reverse path of SyncPortrait: a click on the portrait or badge flips the group and the
// portrait together. A group with nothing selected counts as off, so the click turns it on.
void ConfigScene::ToggleVoice(const std::string& portrait, const std::string& group) {
    Control::MultiSelect* select = FindSelect(group);
    const bool wasOn = select && select->GetSelectedName() == kOnName;
    if (select) select->Select(wasOn ? kOffName : kOnName);
    SetLook(FindPortrait(portrait), wasOn ? 0 : 1);
}

void ConfigScene::SetChannelVolume(int channel, double volume) {
    if (Audio::SoundManager* sound = Sound()) sound->SetChannelVolume(channel, volume);
}

}  // namespace Scenes
