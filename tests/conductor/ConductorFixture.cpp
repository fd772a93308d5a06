/*
 * Builds and takes down the world a scenario conductor runs in: a temporary game folder, the
 * variable and read-text stores, an object manager, and a screen wired to the conductor in both
 * directions. Tests then swap archives through Scripts or ReplaceArchive, step frames and read
 * back the state, the sounds or the run queue. The stores are made before the conductor and go
 * after it, because its worker may still be reading them.
 */
#include "conductor/ConductorFixture.h"

#include <cstdlib>
#include <fstream>

#include "audio/Sound.h"
#include "audio/SoundManager.h"
#include "platform/mbcs.h"
#include "rpdpack/rpdpack.h"
#include "scenes/GameStateWiring.h"

namespace conductortest {

void ConductorTest::SetUp() {
    ControlTest::SetUp();
    // A return in the base SetUp ends just that function, so its outcome is checked here before
    // anything is built on it.
    if (IsSkipped() || HasFatalFailure()) return;
    // The shared pictures and sounds of the controls' game tree, and a scenario archive of our own.
    folder = controltest::MakeGameTree("hlc-conductor", {"texture.rpd", "sound.rpd"});
    // On failure the stores stay null, yet TearDown still runs; its resets accept that, and the
    // folder is checked before removal.
    ASSERT_FALSE(folder.empty());
    Scripts({});

    variables = std::make_unique<Variable::VariableManager>();
    variables->InitVariables();
    systemVariables = std::make_unique<Variable::SystemVariableManager>();
    systemVariables->ResetSystemVariables();
    preference = std::make_unique<Variable::Preference>();
    alreadyRead = std::make_unique<Scenario::AlreadyReadTextManager>();
    // The reader is static and would carry over into the next test, so TearDown sets it back to
    // null, as it does with the current object manager.
    Scenario::AlreadyReadTextManager::SetScriptReader(&Scenes::GameStateWiring::ReadScriptLines);
    objects = std::make_unique<Parts::ObjectManager>();
    Parts::ObjectManager::SetCurrent(objects.get());
    conductor = std::make_unique<Scenario::ScenarioConductor>();
    conductor->SetScreen(&screen);
    screen.conductor = conductor.get();
    screen.activeTextBoxKind = Scenario::ScenarioScreen::DialogueBox;
    // The three boxes are of different classes; the casts give the list one element type.
    for (Parts::TextBox* box : {static_cast<Parts::TextBox*>(&screen.dialogue), static_cast<Parts::TextBox*>(&screen.monologue),
                                static_cast<Parts::TextBox*>(&screen.phone)})
        box->SetConductor(conductor.get());
}

void ConductorTest::TearDown() {
    // The conductor joins its worker before the stores it reads go.
    conductor.reset();
    screen.conductor = nullptr;
    // The screen is a plain member and outlives TearDown, so what its boxes hold has to be emptied
    // by hand here.
    for (Parts::TextBox* box : {static_cast<Parts::TextBox*>(&screen.dialogue), static_cast<Parts::TextBox*>(&screen.monologue),
                                static_cast<Parts::TextBox*>(&screen.phone)}) {
        box->ClearMessage();
    }
    // Their letters go while the drawing device is still there.
    screen.dialogue.ClearSpeakerName();
    screen.phone.ClearHeader();
    Parts::ObjectManager::SetCurrent(nullptr);
    objects.reset();
    Scenario::AlreadyReadTextManager::SetScriptReader(nullptr);
    alreadyRead.reset();
    preference.reset();
    systemVariables.reset();
    variables.reset();
    std::error_code ec;
    // With an error code given, a failed removal does not throw, and the base TearDown still runs.
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    ControlTest::TearDown();
}

// Each call writes the whole archive anew, so scripts from an earlier call are gone. SetUp calls
// it before there is a conductor, hence the null check.
void ConductorTest::Scripts(const std::map<std::string, std::string>& scripts) {
    // The worker reads only the script the conductor holds, never the archives; it is stopped
    // anyway so that a test starts each script afresh.
    if (conductor) conductor->Stop();
    std::vector<rpdpack::Entry> entries;
    for (const auto& [name, text] : scripts) {
        // A script named "S01" becomes the entry "scenario/s01.quarn"; its text goes in byte for
        // byte.
        entries.push_back({"scenario/" + platform::mbcs::ToLowerAscii(name) + ".quarn",
                           std::vector<std::uint8_t>(text.begin(), text.end())});
    }
    // An archive needs an entry.
    if (entries.empty()) entries.push_back({"scenario/.empty", {0}});
    const std::vector<std::uint8_t> image = rpdpack::Build(entries);
    {
        // Overwriting in place is fine for this file, as it is not among the archives requested
        // from MakeGameTree. The inner scope closes the stream, so the data is on file before Load
        // reads it.
        std::ofstream out(folder / "Resource" / "scenario.rpd", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }
    files = std::make_unique<IO::FileManager>(*platform::mbcs::FromUtf8((folder / "bin" / "HLC").string()));
    // Without the reset the new manager would be built while the old one still existed.
    archives.reset();
    archives = std::make_unique<IO::PackedFileManager>();
    archives->Load(files->GetPath(IO::FolderKind::Resource));
}

// Needs an earlier Scripts call, which sets up files. There is no filler entry for an empty list
// here, and the conductor is not stopped.
void ConductorTest::ReplaceArchive(const char* fileName, const std::vector<rpdpack::Entry>& entries) {
    const std::vector<std::uint8_t> image = rpdpack::Build(entries);
    // A new file, never a write through the old one: the fixture's archive may be shared.
    const std::filesystem::path archive = folder / "Resource" / fileName;
    std::filesystem::remove(archive);
    {
        std::ofstream out(archive, std::ios::binary);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }
    archives.reset();
    archives = std::make_unique<IO::PackedFileManager>();
    archives->Load(files->GetPath(IO::FolderKind::Resource));
}

bool ConductorTest::Loaded(int channel, const std::string& key) {
    Audio::SoundManager::Locked held = soundManager->Lock();
    return held.FindSound(channel, key) != nullptr;
}

// The lock is held until the return, so the sound stays covered by it while its buffer is queried.
// A key that is not loaded counts as not playing.
bool ConductorTest::Playing(int channel, const std::string& key) {
    Audio::SoundManager::Locked held = soundManager->Lock();
    Audio::Sound* sound = held.FindSound(channel, key);
    return sound && sound->GetBuffer()->IsPlaying();
}

// Gives 0 if the conductor is already in another state. A result equal to limit does not tell
// whether the state ended on the last frame, so check the state as well.
int ConductorTest::StepWhile(int state, int limit) {
    int frames = 0;
    while (conductor->state == state && frames < limit) {
        Step();
        ++frames;
    }
    return frames;
}

// A queue of the letter "a" followed by a "pb" reads "a pb"; an empty queue gives an empty string.
std::string ConductorTest::RunQueueText() const {
    std::string text;
    for (const auto& element : conductor->GetRunQueue().Elements()) {
        if (!text.empty()) text += ' ';
        text += element->name == "letter" ? element->GetAttribute("value") : element->name;
    }
    return text;
}

}  // namespace conductortest
