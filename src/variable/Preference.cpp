/*
 * Holds the settings record and moves it to and from an archive. A single field list,
 * ForEachNumber, drives storing, reading and applying, so the three agree on fields and order.
 * Loading goes through a separate Stored record first. The name functions mainly work on the
 * script variables in VariableManager, which are separate from the record's own name fields.
 */
#include "variable/Preference.h"

#include "platform/font.h"
#include "variable/VariableManager.h"

namespace Variable {

namespace {
const std::string FAMILY_NAME_VARIABLE = "苗字";
const std::string GIVEN_NAME_VARIABLE = "名前";
}  // namespace

const std::string Preference::PREFERRED_FACE = "メイリオ";
const std::string Preference::DEFAULT_GIVEN_NAME = "ユイ";

bool IsFontInstalled(const std::string& faceName) { return platform::font::IsFaceInstalled(faceName); }

Preference::Preference() {
    SetDefaults();
    // Asked once, at construction; neither SetDefaults nor Apply touches the answer.
    FontInstalled = IsFontInstalled(PREFERRED_FACE);
}

// FamilyName keeps its current value. The numbers repeat the initial values in the class, so a
// changed default has to be changed in both places.
void Preference::SetDefaults() {
    GivenName = DEFAULT_GIVEN_NAME;
    MessageSpeed = 2;
    AutoModeSpeed = 1;
    SkipMode = 0;
    JumpMode = 1;
    SelectStop = 1;
    FullScreen = 0;
    HeroineFace = 1;
    CursorAutoMode = 0;
    DesignCursor = 0;
    ScreenFade = 1;
    BgmVolume = SeVolume = VoiceVolume = 0.5;
    Voice1 = Voice2 = Voice3 = Voice4 = Voice5 = Voice6 = Voice7 = Voice8 = Voice9 = Voice10 = 1;
}

// Takes two records because Apply pairs a live Preference with a Stored; storing and reading pass
// the same record twice and ignore the second argument. The call order is the stored layout, so
// moving, adding or removing a line makes existing data read into the wrong fields.
template <class A, class B, class F>
void Preference::ForEachNumber(A& a, B& b, F&& f) {
    f(a.MessageSpeed, b.MessageSpeed);
    f(a.AutoModeSpeed, b.AutoModeSpeed);
    f(a.SkipMode, b.SkipMode);
    f(a.JumpMode, b.JumpMode);
    f(a.SelectStop, b.SelectStop);
    f(a.FullScreen, b.FullScreen);
    f(a.HeroineFace, b.HeroineFace);
    f(a.CursorAutoMode, b.CursorAutoMode);
    f(a.DesignCursor, b.DesignCursor);
    f(a.ScreenFade, b.ScreenFade);
    f(a.BgmVolume, b.BgmVolume);
    f(a.SeVolume, b.SeVolume);
    f(a.VoiceVolume, b.VoiceVolume);
    f(a.Voice1, b.Voice1);
    f(a.Voice2, b.Voice2);
    f(a.Voice3, b.Voice3);
    f(a.Voice4, b.Voice4);
    f(a.Voice5, b.Voice5);
    f(a.Voice6, b.Voice6);
    f(a.Voice7, b.Voice7);
    f(a.Voice8, b.Voice8);
    f(a.Voice9, b.Voice9);
    f(a.Voice10, b.Voice10);
}

void Preference::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar << FamilyName << GivenName;
        ForEachNumber(*this, *this, [&](const auto& v, const auto&) { ar << v; });
        return;
    }
    // Read fills a temporary, so if it throws, Apply is not reached and the live settings stay
    // whole.
    Apply(Read(ar));
}

Preference::Stored Preference::Read(platform::Archive& ar) {
    Stored loaded;
    ar >> loaded.FamilyName >> loaded.GivenName;
    ForEachNumber(loaded, loaded, [&](auto& v, auto&) { ar >> v; });
    return loaded;
}

void Preference::Apply(const Stored& stored) {
    FamilyName = stored.FamilyName;
    GivenName = stored.GivenName;
    ForEachNumber(*this, stored, [](auto& to, const auto& from) { to = from; });
}

// Writes the script variable only; the record's FamilyName does not change.
void Preference::SetFamilyName(const std::string& name) {
    if (VariableManager* vars = VariableManager::GetInstance()) vars->SetString(FAMILY_NAME_VARIABLE, name);
}

std::string Preference::GetGivenName() {
    VariableManager* vars = VariableManager::GetInstance();
    return vars ? vars->GetString(GIVEN_NAME_VARIABLE) : std::string();
}

void Preference::SetGivenName(const std::string& name) {
    if (VariableManager* vars = VariableManager::GetInstance()) vars->SetString(GIVEN_NAME_VARIABLE, name);
    // An empty name still reaches the script variable, but the record keeps the last name that was
    // not empty.
    if (!name.empty()) GivenName = name;
}

}  // namespace Variable
