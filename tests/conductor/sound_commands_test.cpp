// The sound commands on the conductor fixture, over a sound archive of their own with music,
// effects and voices: which sound each command loads and plays on which channel under the play
// modes, the voice that brings in the dialogue box and binds the characters' mouths, the fades
// and the clears, and music paused and resumed.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "audio/SoundFixture.h"
#include "audio/SoundManager.h"
#include "conductor/ConductorFixture.h"
#include "conductor/ScenarioExecutor.h"
#include "parts/Character.h"
#include "platform/mbcs.h"
#include "rpdpack/rpdpack.h"
#include "scenario/Element.h"

namespace conductortest {
namespace {

using Audio::SoundManager;
using Scenario::ScenarioScreen;

// These names serve twice: SetUp builds the archive paths from them, and the tests use them bare
// as the command's name attribute and as the key under which the sound is looked up.
constexpr const char* kMusic = "bgm_a";
constexpr const char* kEffect = "se_a";
// Upper case on purpose: SetUp stores the voice's archive entry under its lower-case form, while
// the command and the checks keep this spelling, so the voice tests also cover that difference.
constexpr const char* kVoice = "ZAL_0001";

class SoundCommands : public ConductorTest {
protected:
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // checked here before the fixture's members are used.
    void SetUp() override {
        ConductorTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Our own sound archive in place of the shared one; Scripts reloads the archives.
        std::vector<rpdpack::Entry> sounds = {
            {std::string("sound/bgm/") + kMusic + ".ogg", soundtest::CachedOgg(1, 8000, 1500)},
            {std::string("sound/se/") + kEffect + ".ogg", soundtest::CachedOgg(1, 8000, 400)},
            {std::string("sound/voice/") + platform::mbcs::ToLowerAscii(kVoice) + ".ogg",
             soundtest::CachedOgg(1, 8000, 400)},
        };
        SoundArchive(sounds);
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after a skipped or failed SetUp, so the manager may not
        // exist yet. The sounds are cleared before the base class takes its members down.
        if (soundManager) soundManager->ClearAll();
        ConductorTest::TearDown();
    }

    // Runs one command directly, without a script or a frame step, and returns the state it asks
    // for. The keyword must be one the executor knows, because the result of Find is used
    // unchecked.
    int Exec(const std::string& keyword, const std::map<std::string, std::string>& attributes = {}) {
        Scenario::Element element(keyword);
        element.attributes = attributes;
        return conductor->GetExecutor().Find(keyword)->Execute(&screen, &element);
    }
    // The temporary from Lock() lives until the end of the expression, so nothing stays held once
    // the count is returned.
    std::size_t Count(int channel) { return soundManager->Lock().SoundCount(channel); }
};

TEST_F(SoundCommands, EachCommandPlaysOnItsChannelUnderThePlayModes) {
    // In these rows a command is let through when jumping (mode 4) and being inside a choice-item
    // block (itemBlock 1) go together: 0/0 and 4/1 pass, 0/1 and 4/0 do not. Effects and voices
    // are also silent in the skipping modes 2 and 3, whereas music still plays in mode 2.
    struct Case {
        const char* what;
        int mode;
        int itemBlock;
        const char* keyword;
        std::map<std::string, std::string> attributes;
        int channel;
        const char* key;
        bool plays;
    };
    const Case cases[] = {
        {"music", 0, 0, "bgm", {{"name", kMusic}}, SoundManager::Bgm, kMusic, true},
        {"music while skipping", 2, 0, "bgm", {{"name", kMusic}}, SoundManager::Bgm, kMusic, true},
        {"music inside a choice-item block", 0, 1, "bgm", {{"name", kMusic}}, SoundManager::Bgm, kMusic, false},
        {"music jumping outside the block", 4, 0, "bgm", {{"name", kMusic}}, SoundManager::Bgm, kMusic, false},
        {"music jumping inside the block", 4, 1, "bgm", {{"name", kMusic}}, SoundManager::Bgm, kMusic, true},
        {"effect", 1, 0, "se", {{"name", kEffect}}, SoundManager::Se, kEffect, true},
        {"effect skipping read lines", 2, 0, "se", {{"name", kEffect}}, SoundManager::Se, kEffect, false},
        {"effect skipping all", 3, 0, "se", {{"name", kEffect}}, SoundManager::Se, kEffect, false},
        {"effect jumping outside the block", 4, 0, "se", {{"name", kEffect}}, SoundManager::Se, kEffect, false},
        {"effect jumping inside the block", 4, 1, "se", {{"name", kEffect}}, SoundManager::Se, kEffect, true},
        {"effect without a name", 0, 0, "se", {}, SoundManager::Se, "", false},
        {"voice", 0, 0, "voice", {{"name", kVoice}}, SoundManager::Voice, kVoice, true},
        {"voice while skipping", 3, 0, "voice", {{"name", kVoice}}, SoundManager::Voice, kVoice, false},
        {"voice jumping outside the block", 4, 0, "voice", {{"name", kVoice}}, SoundManager::Voice, kVoice, false},
        {"missing voice", 0, 0, "voice", {{"name", "ZAL_9999"}}, SoundManager::Voice, "ZAL_9999", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        soundManager->ClearAll();
        // The voice name and finished flag outlive a command. Without this reset, the name left by
        // "voice while skipping" would still be there in the next row, which jumps outside the
        // block and expects an empty name.
        screen.dialogue.SetVoiceName(std::string());
        screen.dialogue.SetVoiceFinished(0);
        conductor->mode = c.mode;
        conductor->itemBlock = c.itemBlock;
        EXPECT_EQ(Exec(c.keyword, c.attributes), Scenario::StatePlaying);
        // Both checks use the same flag: a sound that is not to play must not be loaded either.
        EXPECT_EQ(Loaded(c.channel, c.key), c.plays);
        EXPECT_EQ(Playing(c.channel, c.key), c.plays);
        for (int other = 0; other < SoundManager::kChannelCount; ++other) {
            if (other != c.channel) {
                EXPECT_EQ(Count(other), 0u) << "channel " << other;
            }
        }
        if (std::string(c.keyword) == "voice") {
            // Covers only the jump outside a block, the one gated case among the voice rows. A
            // voice row with itemBlock 1 in another mode would need this condition extended.
            const bool gated = c.mode == 4 && c.itemBlock == 0;
            // The page records the voice whenever the command runs; a voice that does not play
            // counts as finished at once.
            EXPECT_EQ(screen.dialogue.GetVoiceName(), gated ? "" : c.key);
            // The missing voice gives 1, since it ran but did not play; the gated row keeps the 0
            // set by the reset.
            EXPECT_EQ(screen.dialogue.GetVoiceFinished(), (!gated && !c.plays) ? 1 : 0);
        }
    }
}

TEST_F(SoundCommands, VoiceBringsInTheDialogueBoxAndBindsTheNamedLayers) {
    // Two characters on the named layers and one elsewhere.
    for (const char* layerName : {"立ち絵中", "立ち絵１", "立ち絵左"})
        objects->AddObject(Parts::ObjectManager::GetLayerIndex(layerName), std::make_unique<Parts::Character>());

    // Starting from the monologue box forces the voice to switch boxes, which is what makes the
    // script wait.
    screen.activeTextBoxKind = ScenarioScreen::MonologueBox;
    Scripts({{"s", "<voice name=\"ZAL_0001\" object=\"立ち絵中, 立ち絵１\">\nあ<pb>\n"}});
    conductor->Start("s");
    // The step limit keeps a script that never leaves the playing state from hanging the test.
    for (int i = 0; i < 6 && conductor->state == Scenario::StatePlaying; ++i) Step();
    EXPECT_EQ(conductor->state, Scenario::StateTextBoxWait);
    EXPECT_EQ(screen.activeTextBoxKind, ScenarioScreen::DialogueBox);
    EXPECT_EQ(screen.dialogue.requests, (std::vector<int>{Parts::TextBox::ComingIn}));
    EXPECT_TRUE(screen.monologue.GetVoiceName().empty());
    EXPECT_EQ(screen.dialogue.GetVoiceName(), kVoice);
    EXPECT_TRUE(Playing(SoundManager::Voice, kVoice));
    // Both named characters and the box follow the voice.
    EXPECT_EQ(soundManager->ListenerCount(), 3u);

    // With the dialogue box already active the script goes on.
    soundManager->ClearAll();
    screen.dialogue.requests.clear();
    EXPECT_EQ(Exec("voice", {{"name", kVoice}}), Scenario::StatePlaying);
    EXPECT_TRUE(screen.dialogue.requests.empty());
    // No object attribute this time, so only the box listens; the three earlier listeners went
    // with ClearAll.
    EXPECT_EQ(soundManager->ListenerCount(), 1u);
}

TEST_F(SoundCommands, ClearsFadeInPlayAndStopAtOnceWhileSkipping) {
    struct Case {
        const char* keyword;
        int channel;
        const char* key;
        int mode;
        bool fades;
    };
    const Case cases[] = {
        {"clearbgm", SoundManager::Bgm, kMusic, 0, true},
        {"clearbgm", SoundManager::Bgm, kMusic, 2, false},
        {"clearse", SoundManager::Se, kEffect, 1, true},
        {"clearse", SoundManager::Se, kEffect, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + " in mode " + std::to_string(c.mode));
        soundManager->ClearAll();
        ASSERT_EQ(soundManager->LoadSound(c.channel, c.key, c.key), 1);
        soundManager->PlaySound(c.channel, c.key);
        conductor->mode = c.mode;
        EXPECT_EQ(Exec(c.keyword), Scenario::StatePlaying);
        // No audio is rendered after the command, so a fading sound has only begun its fade and
        // still counts as 1 on its channel, while a stopped one is already gone.
        EXPECT_EQ(soundManager->FadeCount(), c.fades ? 1u : 0u);
        EXPECT_EQ(Count(c.channel), c.fades ? 1u : 0u);
    }
    // Inside a choice-item block (not jumping) nothing is cleared.
    soundManager->ClearAll();
    ASSERT_EQ(soundManager->LoadSound(SoundManager::Bgm, kMusic, kMusic), 1);
    // Mode 2 would remove the music at once outside a block, as the second row above shows, so the
    // surviving sound proves that the block held the command back.
    conductor->mode = 2;
    conductor->itemBlock = 1;
    Exec("clearbgm");
    EXPECT_EQ(Count(SoundManager::Bgm), 1u);
}

TEST_F(SoundCommands, PausedMusicResumesWhereItStopped) {
    EXPECT_EQ(Exec("bgm", {{"name", kMusic}}), Scenario::StatePlaying);
    // Moves playback off the start; at position 0 a resume could not be told from a restart.
    soundDevice->RenderMs(300);
    EXPECT_EQ(Exec("bgm", {{"state", "pause"}}), Scenario::StatePlaying);
    EXPECT_FALSE(Playing(SoundManager::Bgm, kMusic));
    std::uint32_t paused = 0;
    {
        // The inner scope releases the manager before the next commands run.
        SoundManager::Locked held = soundManager->Lock();
        paused = held.FindSound(SoundManager::Bgm, kMusic)->GetBuffer()->GetPosition();
    }
    EXPECT_GT(paused, 0u);
    Exec("bgm", {{"state", "louder"}});  // an unknown state does nothing
    EXPECT_FALSE(Playing(SoundManager::Bgm, kMusic));
    EXPECT_EQ(Exec("bgm", {{"state", "resume"}}), Scenario::StatePlaying);
    EXPECT_TRUE(Playing(SoundManager::Bgm, kMusic));
    SoundManager::Locked held = soundManager->Lock();
    // Nothing is rendered between pause and resume, so the position must match exactly.
    EXPECT_EQ(held.FindSound(SoundManager::Bgm, kMusic)->GetBuffer()->GetPosition(), paused);
}

}  // namespace
}  // namespace conductortest
