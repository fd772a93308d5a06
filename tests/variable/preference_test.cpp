#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "platform/font.h"
#include "scenes/GameStateWiring.h"
#include "variable/Preference.h"
#include "variable/StateFixture.h"

using state_test::Bytes;
using Variable::Preference;

namespace {

class PreferenceTest : public state_test::StoresTest {
protected:
    void SetUp() override {
        StoresTest::SetUp();
        pref = std::make_unique<Preference>();
    }
    void TearDown() override {
        Preference::SetDisplayMode({});
        pref.reset();
        StoresTest::TearDown();
    }
    std::unique_ptr<Preference> pref;
};

// The stored record of the defaults.
std::vector<std::uint8_t> DefaultRecord() {
    Bytes b;
    b.Str("").Str(Preference::DEFAULT_GIVEN_NAME);
    for (int v : {2, 1, 0, 1, 1, 0, 1, 0, 0, 1}) b.I32(v);
    b.F64(0.5).F64(0.5).F64(0.5);
    for (int i = 0; i < 10; ++i) b.I32(1);
    return b.Get();
}

}  // namespace

TEST_F(PreferenceTest, DefaultsAndTheirLayout) {
    EXPECT_EQ(Preference::GetInstance(), pref.get());
    EXPECT_EQ(pref->FamilyName, "");
    EXPECT_FALSE(pref->GivenName.empty());
    EXPECT_EQ(pref->FontInstalled, Variable::IsFontInstalled("メイリオ"));
    const std::vector<std::uint8_t> bytes = state_test::Store(*pref);
    EXPECT_EQ(bytes, DefaultRecord());
    // The numbers after the two names: ten settings, three 64-bit volumes, ten voice switches.
    EXPECT_EQ(bytes.size(), 1u + 1u + Preference::DEFAULT_GIVEN_NAME.size() + 104u);
}

TEST_F(PreferenceTest, RoundTripIsBitExact) {
    pref->FamilyName = "";
    pref->GivenName = "ミナ";
    pref->MessageSpeed = 0;
    pref->AutoModeSpeed = 2;
    pref->SkipMode = 1;
    pref->JumpMode = 0;
    pref->SelectStop = 0;
    pref->FullScreen = 1;
    pref->HeroineFace = 0;
    pref->CursorAutoMode = 1;
    pref->DesignCursor = 1;
    pref->ScreenFade = 0;
    pref->BgmVolume = 0.2;  // not exact in binary: must come back bit for bit
    pref->SeVolume = std::nextafter(1.0, 0.0);
    pref->VoiceVolume = -0.0;
    pref->Voice3 = 0;
    pref->Voice10 = 7;  // values are not range-checked
    const std::vector<std::uint8_t> stored = state_test::Store(*pref);

    pref->SetDefaults();
    state_test::Load(*pref, stored);
    EXPECT_EQ(state_test::Store(*pref), stored);
    EXPECT_EQ(pref->GivenName, "ミナ");
    EXPECT_EQ(pref->FullScreen, 1);
    EXPECT_TRUE(std::signbit(pref->VoiceVolume));
    EXPECT_EQ(pref->Voice10, 7);
    // Volumes sit at fixed offsets after the ten settings.
    const std::size_t volumes = 1 + 1 + pref->GivenName.size() + 40;
    double bgm;
    std::memcpy(&bgm, stored.data() + volumes, 8);
    EXPECT_EQ(bgm, 0.2);
}

TEST_F(PreferenceTest, ShortRecordLeavesTheSettings) {
    pref->MessageSpeed = 3;
    pref->GivenName = "live";
    state_test::ExpectEveryTruncationRejected(*pref, DefaultRecord());
    EXPECT_EQ(pref->MessageSpeed, 3);
    EXPECT_EQ(pref->GivenName, "live");
}

TEST_F(PreferenceTest, NamesGoThroughTheVariableStore) {
    const std::string before = pref->GivenName;
    pref->SetGivenName("ハル");
    EXPECT_EQ(Preference::GetGivenName(), "ハル");
    EXPECT_EQ(pref->GivenName, "ハル");
    pref->SetGivenName("");  // clears the variable, keeps the remembered name
    EXPECT_EQ(Preference::GetGivenName(), "");
    EXPECT_EQ(pref->GivenName, "ハル");
    Preference::SetFamilyName("高見");
    EXPECT_EQ(vars->GetString("苗字"), "高見");
    EXPECT_EQ(pref->FamilyName, "");  // the record's own family name is never assigned

    vars->Strings.Clear();
    EXPECT_EQ(Preference::GetGivenName(), "");
    pref->SetGivenName("アキ");  // unregistered variable: only the record changes
    EXPECT_EQ(Preference::GetGivenName(), "");
    EXPECT_EQ(pref->GivenName, "アキ");
}

namespace {
std::vector<std::string> calls;
void Full() { calls.push_back("full"); }
void Windowed() { calls.push_back("windowed"); }
}  // namespace

TEST_F(PreferenceTest, ApplySetsVolumesThenTheDisplayMode) {
    calls.clear();
    pref->ApplyPreference();  // neither the sound manager nor the device holder: nothing breaks
    EXPECT_TRUE(calls.empty());

    Audio::SoundManager sound;  // no device opened: the volumes are still recorded
    Preference::SetVolumeSetter(&Scenes::GameStateWiring::SetChannelVolumes);  // as the root sets it
    Preference::SetDisplayMode({Full, Windowed});
    pref->BgmVolume = 0.2;
    pref->SeVolume = 0.8;
    pref->VoiceVolume = 1.0;
    pref->ApplyPreference();
    EXPECT_EQ(sound.channelVolumes[0], 0.2);
    EXPECT_EQ(sound.bgmBaseVolume, 0.2);
    EXPECT_EQ(sound.channelVolumes[1], 0.8);
    EXPECT_EQ(sound.channelVolumes[2], 1.0);
    EXPECT_EQ(calls, std::vector<std::string>{"windowed"});

    // A loaded volume out of range leaves that channel as it was.
    pref->SeVolume = 1.5;
    pref->VoiceVolume = -0.1;
    pref->FullScreen = 1;
    pref->ApplyPreference();
    EXPECT_EQ(sound.channelVolumes[1], 0.8);
    EXPECT_EQ(sound.channelVolumes[2], 1.0);
    EXPECT_EQ(calls.back(), "full");
}

TEST(FontCheck, InstalledAndMissingFaces) {
    // The test machine has the IPA Gothic face, under its Latin and its Japanese family name.
    EXPECT_TRUE(platform::font::IsFaceInstalled("IPAGothic"));
    EXPECT_TRUE(Variable::IsFontInstalled("IPAゴシック"));
    EXPECT_FALSE(Variable::IsFontInstalled("HLC No Such Face"));
    EXPECT_FALSE(Variable::IsFontInstalled(""));
    EXPECT_FALSE(Variable::IsFontInstalled("IPA"));  // part of a name is not the face
    EXPECT_FALSE(Variable::IsFontInstalled("\x82"));  // not CP932 text
}
