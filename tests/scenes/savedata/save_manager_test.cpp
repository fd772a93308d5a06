// The save files: their exact layout, slot and quick-save names, the slot probe, the scene-back
// states, loading into the running game (and refusing truncated or damaged files without
// changing anything) and the voice back-up rule.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/EmptyEffect.h"
#include "audio/SoundFixture.h"
#include "audio/SoundManager.h"
#include "conductor/StageCommands.h"
#include "conductor/ConductorFixture.h"
#include "effect/EffectCatalogue.h"
#include "effect/EffectManager.h"
#include "effect/GlitterFlower.h"
#include "effect/QuarnEffect.h"
#include "history/BackLogger.h"
#include "io/Diagnostics.h"
#include "io/FileManager.h"
#include "io/io_test_support.h"
#include "platform/archive.h"
#include "platform/files_test_hooks.h"
#include "platform/image.h"
#include "platform/mbcs.h"
#include "rpdpack/rpdpack.h"
#include "scenes/savedata/SaveManager.h"
#include "scenes/savedata/save_progress_test_hooks.h"
#include "scenes/savedata/SaveRecord.h"
#include "scenes/SceneManager.h"
#include "scenes/SceneFixture.h"
#include "scenes/StoryHostScene.h"
#include "textbox/SceneBack.h"

namespace {

using IO::SaveManager;
namespace fs = std::filesystem;

// An effect that saves carry: Catalogue() flags it true and lists it in saveOrder. Together with
// Passing it lets RichState hold two effects while RichLayout expects one, which shows the filter
// at work.
class Kept : public testsupport::EmptyEffect {};
// The counterpart to Kept, flagged false and absent from saveOrder. An instance that is running
// when the game is saved must leave no trace in the file, and one running when a save is loaded
// must be gone afterwards.
class Passing : public testsupport::EmptyEffect {};

// The effect classes known during these tests, in place of the game's own list. The static is
// built on the first call and lives to the end of the process, so the reference handed to
// ScopedCatalogue in SetUp stays valid through every test.
const Effect::EffectCatalogue& Catalogue() {
    static const Effect::EffectCatalogue catalogue = [] {
        Effect::EffectCatalogue c;
        c.classes = {{"Kept", true, &Effect::MakeEffect<Kept>, &Effect::IsEffectOf<Kept>},
                     {"Passing", false, &Effect::MakeEffect<Passing>, &Effect::IsEffectOf<Passing>}};
        c.saveOrder = {"Kept"};
        return c;
    }();
    return catalogue;
}

// A clock that stands still, so that two saves of the same state are equal byte for byte. A save
// packs it into two decimal numbers: 2026 * 10000 + 3 * 100 + 9 = 20260309 for the date and 9 *
// 100 + 5 = 905 for the time.
std::tm FixedTime() {
    std::tm t{};
    // A std::tm counts years from 1900 and months from 0, hence the subtraction here and the 2 for
    // March.
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;  // March
    t.tm_mday = 9;
    t.tm_hour = 9;
    t.tm_min = 5;
    return t;
}

// Bytes written by hand, as the format lays them out, with named offsets for the corrupt corpus.
struct Layout {
    // Plain bytes, before the inversion that the files on disk carry; callers pass them through
    // Inverted() before writing or comparing.
    std::vector<std::uint8_t> bytes;
    std::map<std::string, std::size_t> at;

    // Names the offset of whatever is appended next, so it has to come before the value it labels.
    // For a string that offset is its length byte, for a list its 32-bit count.
    Layout& Mark(const std::string& label) {
        at[label] = bytes.size();
        return *this;
    }
    // Appends the value with the lowest byte first: 905 is 0x389 and becomes 89 03 00 00. The cast
    // to unsigned comes before the shift so that a negative value gives its plain bit pattern.
    Layout& I32(std::int32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // One length byte, then the characters without a terminator. The length counts bytes, not
    // characters, which matters for the Japanese names.
    Layout& Str(const std::string& s) {
        bytes.push_back(static_cast<std::uint8_t>(s.size()));  // every string here is below 255
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
};

// The script every load resumes in: line 1 begins a voice, line 3 has spaces before its voice,
// the last line is a voice too.
const char* const kScript =
    "a<pb>\n"
    "<voice name=\"v01\">\n"
    "b<pb>\n"
    "  <voice name=\"v02\">\n"
    "c<pb>\n"
    "<voice name=\"v03\">\n";

// Runs the save code against real files in a folder of the test's own. The conductor, sound
// manager and variables come from the base fixture; this one adds the effects, the backlog and a
// scenario screen, host, that stands in for the story scene. Tests change that state, save or
// load, then look at both the running objects and the bytes under userDisk.
class SaveManagerTest : public conductortest::ConductorTest {
protected:
    void SetUp() override {
        ConductorTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Has to be set before GetUserFolder() is asked, since the user folder is expected below
        // this directory. The path in userDisk spells out the same place for direct access, so the
        // two must change together.
        env = std::make_unique<iotest::ScopedEnv>("XDG_DATA_HOME", (folder / "data").c_str());
        user = IO::FileManager::GetUserFolder();
        userDisk = folder / "data" / "Halvo" / "HarborLanternCrew" / "1.0" / "Duskfair";

        // A sound archive with one piece of music.
        std::vector<rpdpack::Entry> sounds = {{"sound/bgm/bgm01.ogg", soundtest::CachedOgg(1, 8000, 400)}};
        // And one with a background picture.
        std::vector<std::uint8_t> texels(64 * 36 * 4, 0xFF);
        // One opaque white picture of 64 x 36 pixels at four bytes each. It exists so that a load
        // can rebuild the background "bg01.png" from its name alone.
        std::vector<rpdpack::Entry> textures = {
            {"texture/background/bg01.png", *platform::image::EncodePng(texels.data(), 64, 36, 64 * 4)}};
        // Replaces the base fixture's two archives with small ones. The stream closes at the end
        // of each round, so both files are complete on disk before Scripts() runs.
        for (auto [name, entries] : {std::pair{"sound.rpd", &sounds}, std::pair{"texture.rpd", &textures}}) {
            fs::remove(folder / "Resource" / name);
            const std::vector<std::uint8_t> image = rpdpack::Build(*entries);
            std::ofstream out(folder / "Resource" / name, std::ios::binary);
            out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        }
        Scripts({{"s", kScript}});

        catalogue = std::make_unique<Effect::ScopedCatalogue>(Catalogue());
        effects = std::make_unique<Effect::EffectManager>();
        backlog = std::make_unique<History::BackLogger>();
        // The host shares the text boxes of the base fixture's screen and takes over its
        // conductor. TearDown undoes both links, so keep the two in step when a link is added
        // here.
        host = scenetest::MakeScene<scenetest::StoryHostScene>(&scenes);
        scenes.SetCurrentScene(host);
        host->SetTextBoxes(&screen.dialogue, &screen.monologue, &screen.phone);
        host->SetConductor(conductor.get());
        conductor->SetScreen(host);

        SaveManager::SetLocalTimeSource(&FixedTime);
        // Progress is shared by the whole process, so what an earlier test left must be
        // overwritten. -1 means that no slot has been saved and no scene-back state stored; the
        // first state pushed then gets number 0.
        IO::test::SetLastSavedSlot(-1);
        IO::test::SetNextQuickSlot(SaveManager::FirstQuickSlot);
        IO::test::SetBackSceneCounter(-1);
        // The picture a numbered slot needs, as the menu's Save leaves it.
        WriteDisk(SaveManager::PendingThumbnailName, {'P', 'N', 'G'});
    }

    // Also runs after a SetUp that returned early, which is why conductor and host are checked
    // before use.
    void TearDown() override {
        // Comes first because the sinks installed by the tests write to local vectors. A failed
        // ASSERT leaves a test before its own reset, and a later message would then reach a vector
        // that no longer exists.
        IO::Diagnostics::SetSink(nullptr);
        SaveManager::InstallSceneBackHook(nullptr);
        SaveManager::SetLocalTimeSource(nullptr);
        IO::test::SetBackSceneCounter(-1);
        // The conductor goes back to the base fixture's screen and the host lets go of the
        // conductor before scenes shuts down, so neither is left pointing at the other.
        if (conductor) {
            conductor->Stop();
            conductor->SetScreen(&screen);
        }
        if (host) host->SetConductor(nullptr);
        effects.reset();
        catalogue.reset();
        scenes.Shutdown();
        backlog.reset();
        ConductorTest::TearDown();
        env.reset();
    }

    // The game state a save holds: variables, music, effects and a screen with pictures.
    void RichState() {
        // RichLayout() spells out the file these values must produce, so a change here needs the
        // same change there. Day 4 with route 2 was chosen to give an icon, 3, that differs from
        // the 1 of the early days.
        variables->CurrentScenario = "s";
        variables->CurrentLine = 3;
        variables->Ints.Replace({{"D日数", 4}, {"SMルート選択", 2}});
        variables->Strings.Replace({{"名前", "ハル"}});
        soundManager->LoadSound(Audio::SoundManager::Bgm, "bgm01", "bgm01");
        soundManager->PlaySound(Audio::SoundManager::Bgm, "bgm01");
        effects->CreateEffect("Kept", "p1", "a1");
        // Created only to be left out: the expected file holds one effect, the Kept above.
        effects->CreateEffect("Passing", "p2", "a2");
    }
    // A bare object is enough where a test looks only at layers and names, since nothing is drawn.
    // Such names need no picture in the archive as long as the save is not loaded back
    // successfully.
    void AddPicture(Scenes::Scene* scene, int layer, const std::string& name) {
        auto* object = scene->GetObjectManager().AddObject(layer, std::make_unique<Parts::Object>());
        object->SetName(name);
    }

    // Returns the bytes as they stand on disk, still inverted for a save file but plain for a
    // picture.
    std::vector<std::uint8_t> Disk(const std::string& name) { return iotest::ReadDisk((userDisk / name).string()); }
    // Flips every bit. It is its own inverse, so the same function encodes and decodes: 0x03
    // becomes 0xFC and back.
    static std::vector<std::uint8_t> Inverted(std::vector<std::uint8_t> bytes) {
        for (auto& b : bytes) b = static_cast<std::uint8_t>(~b);
        return bytes;
    }
    // Creates the folders on the way, so a test can plant a file before any save has made the user
    // folder. An existing file is emptied first, so no tail of longer old contents remains.
    void WriteDisk(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        fs::create_directories((userDisk / name).parent_path());
        std::ofstream out(userDisk / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
    // parse the test goes on with whatever the record holds, so callers check sizes before they
    // index into it.
    static IO::SaveRecord Parsed(const std::vector<std::uint8_t>& disk) {
        IO::SaveRecord record;
        const std::vector<std::uint8_t> plain = Inverted(disk);
        EXPECT_TRUE(IO::SaveRecord::Parse(plain.data(), plain.size(), record));
        return record;
    }

    // What a failed load must leave alone.
    struct Snapshot {
        std::string scenario;
        std::int32_t line;
        Variable::IntCollector::Map ints;
        Variable::StringCollector::Map strings;
        std::size_t music;
        std::size_t effects;
        int backlog;
        std::int32_t counter;
        std::int32_t state;
        std::string running;
        std::size_t layer0;
        std::string voice;
        // Compares all fields, so a field added to the struct is compared without further work
        // once Take() fills it.
        bool operator==(const Snapshot&) const = default;
    };
    // Fills Snapshot by position, so the order of these values must follow the order of its
    // fields. Music, effects, backlog and layer 0 are taken as counts only: an exchange of one
    // entry for another would not be noticed here.
    Snapshot Take() {
        return {variables->CurrentScenario,
                variables->CurrentLine,
                variables->Ints.Values(),
                variables->Strings.Values(),
                soundManager->Lock().SoundCount(Audio::SoundManager::Bgm),
                effects->GetEffects().size(),
                backlog->GetCount(),
                IO::SaveManager::Progress().BackSceneCounter(),
                conductor->GetStateId(),
                conductor->GetScenarioName(),
                host->GetObjectManager().CountOnLayer(0),
                screen.dialogue.GetVoiceName()};
    }

    std::unique_ptr<iotest::ScopedEnv> env;
    std::string user;
    fs::path userDisk;
    // Declared before effects and so destroyed after it, the same order in which TearDown resets
    // the two.
    std::unique_ptr<Effect::ScopedCatalogue> catalogue;
    std::unique_ptr<Effect::EffectManager> effects;
    std::unique_ptr<History::BackLogger> backlog;
    Scenes::SceneManager scenes;
    // Does not own the scene. It stays null when SetUp returns early.
    scenetest::StoryHostScene* host = nullptr;
};

// The layout of RichState's save with an empty screen.
Layout RichLayout() {
    Layout l;
    l.Mark("day").I32(4).I32(20260309).I32(905).Mark("scenario").Str("s").I32(3).I32(3);
    // A count of playing music, then one key for each. The other lists below follow the same
    // pattern of a count and then the entries.
    l.Mark("music").I32(1).Mark("musicKey").Str("bgm01");
    // One count for each of the sixteen screen layers, all zero because the host has no pictures.
    // The labels let the damage test raise the count of a single layer.
    for (int i = 0; i < 16; ++i) l.Mark("layer" + std::to_string(i)).I32(0);
    // Scenario and line are stored a second time, with the variables. A file built by hand has to
    // fill both places.
    l.Mark("varScenario").Str("s").I32(3);
    l.Mark("ints").I32(2).Mark("intName").Str("D日数").I32(4).Str("SMルート選択").I32(2);
    l.Mark("strings").I32(1).Mark("stringName").Str("名前").Mark("stringValue").Str("ハル");
    // Class, then the two strings the effect was created with, "p1" and "a1". The count is 1
    // although two effects were running.
    l.Mark("effects").I32(1).Mark("effectClass").Str("Kept").Str("p1").Mark("effectArgument").Str("a1");
    return l;
}

TEST(SaveManagerNames, SlotsQuickSlotsAndIcons) {
    struct Name {
        int slot;
        const char* file;
    };
    // The name is the slot number in lower-case hexadecimal, padded to two digits: 199 is 12 * 16
    // + 7 and gives "c7". From 256 on it simply grows to three digits.
    for (const Name& n : {Name{0, "00.hlc"}, Name{10, "0a.hlc"}, Name{99, "63.hlc"}, Name{100, "64.hlc"},
                          Name{199, "c7.hlc"}, Name{255, "ff.hlc"}, Name{256, "100.hlc"}})
        EXPECT_EQ(SaveManager::SlotFileName(n.slot), n.file) << n.slot;

    struct Icon {
        int day, route, icon;
    };
    // Before day 4 the route does not matter, as days 0 and 3 show. From day 4 on, routes 0 to 3
    // give 1, 5, 3 and 7, and a route outside that range, 4 or -1 here, gives 11.
    for (const Icon& i : {Icon{0, 3, 1}, Icon{3, 2, 1}, Icon{4, 0, 1}, Icon{4, 1, 5}, Icon{4, 2, 3}, Icon{9, 3, 7},
                          Icon{4, 4, 11}, Icon{4, -1, 11}})
        EXPECT_EQ(SaveManager::IconFor(i.day, i.route), i.icon) << i.day << " " << i.route;
}

TEST(SaveManagerNames, BackgroundNamesArePlainFileNames) {
    // The Japanese name holds the byte value of a backslash inside a character, so a check that
    // went byte by byte would wrongly refuse it. The empty name counts as plain too.
    for (const char* name : {"bg01.png", "op_movie", "ソ.png" /* trail byte 0x5C */, "a.b.png", ""})
        EXPECT_TRUE(IO::SaveRecord::IsPlainFileName(name)) << name;
    // Separators of both kinds, a drive colon and two dots in a row are each enough to refuse a
    // name, even in "x..y", where the dots lead nowhere.
    for (const char* name : {"..", "..\\bg.png", "sub\\bg.png", "/etc/passwd", "C:bg.png", "a/b", "x..y"})
        EXPECT_FALSE(IO::SaveRecord::IsPlainFileName(name)) << name;
}

TEST_F(SaveManagerTest, SaveFileHasTheExactLayoutAndMovesTheLastSavedSlot) {
    RichState();
    WriteDisk("thumbnail.hle", {'P', 'N', 'G'});
    ASSERT_TRUE(SaveManager::SaveToSlot(3, host));

    EXPECT_EQ(Disk("03.hlc"), Inverted(RichLayout().bytes));
    // The picture is copied without the inversion that the save file gets.
    EXPECT_EQ(Disk("03.hlci"), (std::vector<std::uint8_t>{'P', 'N', 'G'}));
    EXPECT_EQ(IO::SaveManager::Progress().LastSavedSlot(), 3);
    // A numbered slot moves only the last saved slot; the ring of quick slots stays at its start.
    EXPECT_EQ(IO::SaveManager::Progress().NextQuickSlot(), 100);

    SaveManager::Data header;
    ASSERT_TRUE(SaveManager::LoadSlotHeader(3, header));
    EXPECT_EQ(header.day, 4);
    EXPECT_EQ(header.date, 20260309);
    EXPECT_EQ(header.time, 905);
    EXPECT_EQ(header.scenario, "s");
    EXPECT_EQ(header.line, 3);
    EXPECT_EQ(header.icon, 3);
    EXPECT_FALSE(SaveManager::LoadSlotHeader(4, header));
    // The user folder holds nothing but the slot and the pictures: no temporary file is left.
    std::vector<std::string> names;
    // The pending picture is still listed after the save: it is copied to the slot, not moved, so
    // the same picture can serve another save.
    for (const auto& entry : fs::directory_iterator(userDisk)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"03.hlc", "03.hlci", "thumbnail.hle"}));
}

TEST_F(SaveManagerTest, LoadingRestoresTheGameAndSavingAgainGivesTheSameBytes) {
    RichState();
    // Made through the real command, since the load below must build the same object again from
    // the archive. A bare object from AddPicture would not test that.
    Scenario::SetStrategy::LoadBackground(0, &host->GetObjectManager(), 255, "bg01.png");
    ASSERT_NE(host->GetObjectManager().FindObject(0, "bg01.png"), nullptr);
    ASSERT_TRUE(SaveManager::SaveToSlot(3, host));
    const std::vector<std::uint8_t> first = Disk("03.hlc");

    // Another state, a logged page with its scene-back state, and a page in the boxes.
    variables->Ints.Replace({{"D日数", 9}});
    // From here each part of the saved state is replaced by something else, so that a part the
    // load forgot would show its new value in the checks below.
    variables->CurrentScenario = "other";
    soundManager->ClearChannel(Audio::SoundManager::AllChannels);
    effects->ClearEffects();
    effects->CreateEffect("Passing", "", "");
    host->GetObjectManager().ClearAllLayers();
    AddPicture(host, 3, "gone");
    backlog->AddLog("page", "", "", "s", 1);
    // Also creates the SceneBack folder, which the check further down expects to find, but empty.
    ASSERT_TRUE(SaveManager::PushBackScene(host));
    for (Parts::TextBox* box : {static_cast<Parts::TextBox*>(&screen.dialogue),
                                static_cast<Parts::TextBox*>(&screen.monologue),
                                static_cast<Parts::TextBox*>(&screen.phone)})
        box->SetVoiceName("v09");
    host->StartSkinshipGlitter(0, 0);
    ASSERT_NE(host->GetSkinshipGlitter(), nullptr);

    SaveManager::Data header;
    ASSERT_TRUE(SaveManager::LoadSlot(3, header, host));
    EXPECT_EQ(header.scenario, "s");
    EXPECT_EQ(variables->GetVariable("D日数"), 4);
    EXPECT_EQ(variables->GetString("名前"), "ハル");
    EXPECT_EQ(variables->CurrentLine, 3);
    {
        // The block ends the lock before the code below uses the sound manager again, as the
        // second save does to list the music.
        auto lock = soundManager->Lock();
        Audio::Sound* music = lock.FindSound(Audio::SoundManager::Bgm, "bgm01");
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(music->looping, 1);
    }
    ASSERT_EQ(effects->GetEffects().size(), 1u);
    EXPECT_EQ(effects->GetEffects()[0]->GetArgument(), "a1");
    // The conductor has been restarted in the saved script, although the variables named the
    // scenario "other" just before the load.
    EXPECT_EQ(conductor->GetScenarioName(), "s");
    EXPECT_EQ(conductor->GetPagePending(), 0);
    // The screen is the saved one, rebuilt by name.
    EXPECT_NE(host->GetObjectManager().FindObject(0, "bg01.png"), nullptr);
    EXPECT_EQ(host->GetObjectManager().CountOnLayer(3), 0u);
    // The effects went, the notice's sparkles with them.
    EXPECT_EQ(host->GetSkinshipGlitter(), nullptr);
    // A slot empties the backlog and the scene-back states; the phone's page stays.
    EXPECT_EQ(backlog->GetCount(), 0);
    EXPECT_EQ(IO::SaveManager::Progress().BackSceneCounter(), -1);
    EXPECT_TRUE(fs::is_empty(userDisk / "SceneBack"));
    EXPECT_EQ(screen.dialogue.GetVoiceName(), "");
    EXPECT_EQ(screen.monologue.GetVoiceName(), "");
    EXPECT_EQ(screen.phone.GetVoiceName(), "v09");

    ASSERT_TRUE(SaveManager::SaveToSlot(3, host));
    EXPECT_EQ(Disk("03.hlc"), first);
}

TEST_F(SaveManagerTest, QuickSavesRingAndFailedSavesChangeNothing) {
    // Quick slots run from 100 to 199 and the next one follows the slot just used: 150 gives 151,
    // while 199 wraps round to 100. The last saved slot stays at -1 throughout, as it belongs to
    // the numbered slots.
    ASSERT_TRUE(SaveManager::SaveToSlot(150, host));
    EXPECT_EQ(IO::SaveManager::Progress().NextQuickSlot(), 151);
    ASSERT_TRUE(SaveManager::SaveToSlot(199, host));
    EXPECT_EQ(IO::SaveManager::Progress().NextQuickSlot(), 100);
    EXPECT_TRUE(fs::exists(userDisk / "c7.hlc"));
    EXPECT_EQ(IO::SaveManager::Progress().LastSavedSlot(), -1);
    ASSERT_TRUE(SaveManager::SaveToSlot(7, host));
    EXPECT_EQ(IO::SaveManager::Progress().LastSavedSlot(), 7);
    EXPECT_EQ(IO::SaveManager::Progress().NextQuickSlot(), 100);

    // A save that cannot be written (its name is taken by a folder) moves nothing and copies no
    // thumbnail.
    WriteDisk("thumbnail.hle", {1, 2, 3});
    // Slot 8 and slot 101, which is 0x65, so a numbered and a quick save are both blocked. A
    // folder at the target name makes the write fail without any test hook.
    fs::create_directory(userDisk / "08.hlc");
    fs::create_directory(userDisk / "65.hlc");
    EXPECT_FALSE(SaveManager::SaveToSlot(8, host));
    EXPECT_FALSE(SaveManager::SaveToSlot(101, host));
    EXPECT_EQ(IO::SaveManager::Progress().LastSavedSlot(), 7);
    EXPECT_EQ(IO::SaveManager::Progress().NextQuickSlot(), 100);
    EXPECT_FALSE(fs::exists(userDisk / "08.hlci"));
    EXPECT_FALSE(fs::exists(userDisk / "65.hlci"));
    // Nothing is saved without a scenario screen or a scene it was opened over.
    EXPECT_FALSE(SaveManager::SaveToSlot(9, nullptr));

    // Without a pending picture a numbered slot is not written (a slot without its picture would
    // be removed the next time it is probed) and keeps the save it held; a quick save needs none.
    const std::vector<std::uint8_t> held = Disk("07.hlc");
    fs::remove(userDisk / SaveManager::PendingThumbnailName);
    // The state has to differ from the one slot 7 holds. With the clock standing still, a save of
    // the same state would give the same bytes, and an unwanted write would go unnoticed by the
    // comparison below.
    RichState();
    EXPECT_FALSE(SaveManager::SaveToSlot(7, host));
    EXPECT_FALSE(SaveManager::SaveToSlot(12, host));
    EXPECT_EQ(Disk("07.hlc"), held);
    EXPECT_FALSE(fs::exists(userDisk / "12.hlc"));
    EXPECT_EQ(IO::SaveManager::Progress().LastSavedSlot(), 7);
    SaveManager::Data header;
    EXPECT_TRUE(SaveManager::LoadSlotHeader(7, header));
    EXPECT_TRUE(SaveManager::SaveToSlot(100, host));
}

TEST_F(SaveManagerTest, SlotProbeDeletesAFileWithoutItsPartner) {
    // One byte is enough, as the probe looks at which files are present and not at their contents.
    // That is also why slot 7 below counts as existing.
    WriteDisk("05.hlc", {1});
    EXPECT_FALSE(SaveManager::SlotExists(5));
    EXPECT_FALSE(fs::exists(userDisk / "05.hlc"));
    WriteDisk("06.hlci", {1});
    EXPECT_FALSE(SaveManager::SlotExists(6));
    EXPECT_FALSE(fs::exists(userDisk / "06.hlci"));
    WriteDisk("07.hlc", {1});
    WriteDisk("07.hlci", {1});
    EXPECT_TRUE(SaveManager::SlotExists(7));
    // Quick slots need no picture.
    WriteDisk("78.hlc", {1});
    // 120 is 0x78, the file written just above. Slot 121 has no file at all.
    EXPECT_TRUE(SaveManager::SlotExists(120));
    EXPECT_FALSE(SaveManager::SlotExists(121));
}

TEST_F(SaveManagerTest, SceneBackStatesAreNumberedAndPrivate) {
    // The counter is raised before the state is written, so it goes from -1 to 0 and the file is
    // "00.hlc".
    ASSERT_TRUE(SaveManager::PushBackScene(host));
    EXPECT_TRUE(fs::exists(userDisk / "SceneBack" / "00.hlc"));
    struct stat st{};
    ASSERT_EQ(::stat((userDisk / "SceneBack").c_str(), &st), 0);
    // Only the player may enter the folder, whatever the umask would have allowed to others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Jumps ahead instead of pushing hundreds of states: 9 leads to number 10, "0a", and 255 to
    // 256, "100". Numbers do not wrap at 255.
    IO::test::SetBackSceneCounter(9);
    ASSERT_TRUE(SaveManager::PushBackScene(host));
    EXPECT_TRUE(fs::exists(userDisk / "SceneBack" / "0a.hlc"));
    IO::test::SetBackSceneCounter(255);
    ASSERT_TRUE(SaveManager::PushBackScene(host));
    EXPECT_TRUE(fs::exists(userDisk / "SceneBack" / "100.hlc"));
    EXPECT_EQ(IO::SaveManager::Progress().BackSceneCounter(), 256);

    // A failed write still takes its number, so the backlog entries keep their states.
    fs::create_directory(userDisk / "SceneBack" / "101.hlc");
    EXPECT_FALSE(SaveManager::PushBackScene(host));
    EXPECT_EQ(IO::SaveManager::Progress().BackSceneCounter(), 257);
    ASSERT_TRUE(SaveManager::PushBackScene(host));
    EXPECT_TRUE(fs::exists(userDisk / "SceneBack" / "102.hlc"));

    SaveManager::ClearBackScenes();
    EXPECT_EQ(IO::SaveManager::Progress().BackSceneCounter(), -1);
    for (const char* gone : {"00.hlc", "0a.hlc", "100.hlc", "102.hlc"})
        EXPECT_FALSE(fs::exists(userDisk / "SceneBack" / gone)) << gone;
}

TEST_F(SaveManagerTest, LoadingASceneBackStateKeepsTheBacklogAndTheOtherStates) {
    RichState();
    backlog->AddLog("one", "", "", "s", 0);
    ASSERT_TRUE(SaveManager::PushBackScene(host));
    backlog->AddLog("two", "", "", "s", 2);
    // Makes the two states differ: number 0 holds day 4, number 1 holds day 7. The 4 read back
    // after the load therefore proves which of them was loaded.
    variables->SetVariable("D日数", 7);
    ASSERT_TRUE(SaveManager::PushBackScene(host));

    SaveManager::Data header;
    ASSERT_TRUE(SaveManager::LoadBackScene(0, header, host));
    EXPECT_EQ(variables->GetVariable("D日数"), 4);
    EXPECT_EQ(backlog->GetCount(), 2);
    // Still 1, the number of the newest state. Going back to number 0 does not discard the later
    // one, unlike loading a slot, which empties the folder.
    EXPECT_EQ(IO::SaveManager::Progress().BackSceneCounter(), 1);
    EXPECT_TRUE(fs::exists(userDisk / "SceneBack" / "01.hlc"));
    EXPECT_FALSE(SaveManager::LoadBackScene(2, header, host));
}

TEST_F(SaveManagerTest, TheHookStoresTheScenarioScreenUnderAScreenOpenedOverIt) {
    AddPicture(host, 0, "host.png");
    // A second scenario screen, unused until the last part of the test, where it becomes the
    // current scene.
    auto* over = scenetest::MakeScene<scenetest::StoryHostScene>(&scenes);
    // A plain scene over the scenario screen, as the save screen is.
    struct Over : Scenes::Scene {
        using Scene::Scene;
        void Load() override {}
        void Unload() override {}
        int Update() override { return 0; }
        void Draw() override {}
        void Leave() override {}
        void Enter() override {}
    };
    auto* saveScreen = scenetest::MakeScene<Over>(&scenes);
    // The link the save follows: the screen it is called with is no scenario screen, so the one
    // beneath it is stored. The differently named pictures tell which of the two ended up in the
    // file.
    saveScreen->SetPrevScene(host);
    AddPicture(saveScreen, 0, "save-screen.png");
    scenes.SetCurrentScene(saveScreen);

    ASSERT_TRUE(SaveManager::SaveToSlot(2, saveScreen));
    IO::SaveRecord record = Parsed(Disk("02.hlc"));
    ASSERT_EQ(record.screen.records[0].size(), 1u);
    EXPECT_EQ(record.screen.records[0][0].name, "host.png");

    // The message windows' hook: the state of the current scene's scenario screen.
    SaveManager::InstallSceneBackHook(&scenes);
    // The current scene is still the save screen, so the hook too has to go down to the host.
    Parts::SceneBack::Push(conductor.get());
    record = Parsed(Disk("SceneBack/00.hlc"));
    ASSERT_EQ(record.screen.records[0].size(), 1u);
    EXPECT_EQ(record.screen.records[0][0].name, "host.png");
    // A scenario screen that is current stores itself.
    AddPicture(over, 0, "over.png");
    scenes.SetCurrentScene(over);
    // A null conductor makes no difference to the result: the screen to store is found through the
    // scene manager given to the hook.
    Parts::SceneBack::Push(nullptr);
    record = Parsed(Disk("SceneBack/01.hlc"));
    ASSERT_EQ(record.screen.records[0].size(), 1u);
    EXPECT_EQ(record.screen.records[0][0].name, "over.png");
    SaveManager::InstallSceneBackHook(nullptr);
    EXPECT_EQ(Parts::SceneBack::GetPushHook(), nullptr);
}

TEST_F(SaveManagerTest, VoiceBackupResumesAtTheVoiceBeforeTheSavedPage) {
    struct Case {
        const char* scenario;
        std::int32_t line, resumed;
    };
    for (const Case& c : {Case{"s", 0, 0}, Case{"s", 1, 1}, Case{"s", 2, 1}, Case{"s", 3, 3}, Case{"s", 4, 4},
                          Case{"s", 6, 5}, Case{"s", 40, 39}}) {
        variables->CurrentScenario = c.scenario;
        variables->CurrentLine = c.line;
        ASSERT_TRUE(SaveManager::SaveToSlot(120, host));
        SaveManager::Data header;
        ASSERT_TRUE(SaveManager::LoadSlot(120, header, host));
        // The header keeps the line as it was saved; only the line at which the game resumes is
        // moved.
        EXPECT_EQ(header.line, c.line);
        EXPECT_EQ(variables->CurrentLine, c.resumed) << c.scenario << " line " << c.line;
    }
}

TEST_F(SaveManagerTest, TruncatedOrDamagedSavesLoadAsFalseAndChangeNothing) {
    RichState();
    // Pictures on several layers make the file longer and put cuts inside picture records as well
    // as inside counts and strings.
    AddPicture(host, 0, "bg01.png");
    AddPicture(host, 1, "bg02.png");
    AddPicture(host, 3, "chara");
    AddPicture(host, 14, "ev01.png");
    ASSERT_TRUE(SaveManager::SaveToSlot(1, host));
    const std::vector<std::uint8_t> plain = Inverted(Disk("01.hlc"));

    // Another running state that a failed load must keep.
    variables->Ints.Replace({{"D日数", 1}});
    variables->CurrentScenario = "kept";
    soundManager->ClearChannel(Audio::SoundManager::AllChannels);
    effects->ClearEffects();
    backlog->AddLog("page", "", "", "s", 1);
    IO::test::SetBackSceneCounter(4);
    conductor->Start("s");
    screen.dialogue.SetVoiceName("v01");
    const Snapshot before = Take();
    SaveManager::Data header;
    // A marker to show that a refused load leaves the caller's header alone too, not just the
    // running game.
    header.scenario = "untouched";
    // Damage is said, not silent.
    std::vector<std::string> said;
    IO::Diagnostics::SetSink([&](const std::string& line) { said.push_back(line); });

    // Expects plain bytes and inverts them itself. The snapshot is compared after each single
    // file, so the message names the very damage that leaked into the game.
    auto refused = [&](const std::vector<std::uint8_t>& bytes, const std::string& what) {
        WriteDisk("01.hlc", Inverted(bytes));
        EXPECT_FALSE(SaveManager::LoadSlot(1, header, host)) << what;
        EXPECT_TRUE(Take() == before) << what;
        EXPECT_EQ(header.scenario, "untouched") << what;
    };
    // Tries every length from an empty file to one byte short of the whole. The full length is
    // left out because that file is valid.
    for (std::size_t n = 0; n < plain.size(); ++n) {
        refused(std::vector<std::uint8_t>(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(n)),
                "cut at " + std::to_string(n));
    }
    // A file that parses to the end but has bytes left over is damaged as well, so the loader must
    // check that it used up everything.
    std::vector<std::uint8_t> longer = plain;
    longer.push_back(0);
    refused(longer, "a byte after the end");

    // Counts and lengths of the small save turned wrong.
    const Layout layout = RichLayout();
    // Overwrites the four bytes of a count in a fresh copy, lowest byte first as I32 writes them.
    // Looking the label up with at() throws on a misspelt one instead of quietly damaging offset
    // 0.
    auto with32 = [&](const std::string& label, std::uint32_t v) {
        std::vector<std::uint8_t> b = layout.bytes;
        for (int i = 0; i < 4; ++i) b[layout.at.at(label) + i] = static_cast<std::uint8_t>(v >> (8 * i));
        return b;
    };
    // For the labels used with this one the offset is a string's length byte, so the text itself
    // stays intact.
    auto with8 = [&](const std::string& label, std::uint8_t v) {
        std::vector<std::uint8_t> b = layout.bytes;
        b[layout.at.at(label)] = v;
        return b;
    };
    // A huge count must be refused without trying to make room for it, and all bits set reads as
    // -1 in a signed field. One more than the real count is the subtle case: the bytes of the next
    // field are taken for another entry.
    for (const char* label : {"music", "ints", "strings", "effects", "layer0", "layer1", "layer2", "layer13", "layer15"}) {
        refused(with32(label, 0x7FFFFFFF), std::string(label) + " huge");
        refused(with32(label, 0xFFFFFFFF), std::string(label) + " all ones");
        std::uint32_t actual = 0;
        for (int i = 0; i < 4; ++i) actual |= std::uint32_t{layout.bytes[layout.at.at(label) + i]} << (8 * i);
        refused(with32(label, actual + 1), std::string(label) + " one more");
    }
    for (const char* label : {"scenario", "musicKey", "varScenario", "intName", "stringName", "stringValue", "effectClass",
                              "effectArgument"}) {
        refused(with8(label, 0xFF), std::string(label) + " long prefix");
        // Claims 64 bytes for a string of a few. Near the end of the file that runs past it;
        // earlier on it swallows the fields that follow and puts everything after them out of
        // step.
        refused(with8(label, 0x40), std::string(label) + " too long");
    }

    // A background that names another folder is damage too.
    Layout path;
    // Everything but the picture name on layer 0 is well formed, so the name alone can be the
    // reason for the refusal. The loop below starts at 1 because layer 0 is written by hand here.
    path.I32(0).I32(0).I32(0).Str("s").I32(0).I32(1).I32(0);
    path.I32(1).Str("..\\..\\movie.dat").I32(0);
    for (int i = 1; i < 16; ++i) path.I32(0);
    path.Str("s").I32(0).I32(0).I32(0).I32(0);
    refused(path.bytes, "background path");
    IO::Diagnostics::SetSink(nullptr);
    ASSERT_FALSE(said.empty());
    EXPECT_NE(said[0].find("01.hlc: damaged save, not loaded"), std::string::npos) << said[0];

    // A save whose script is not in the archives would resume into an empty box that nothing
    // moves on: it is refused as damaged, before anything changes, by the loaders' check too.
    said.clear();
    IO::Diagnostics::SetSink([&](const std::string& line) { said.push_back(line); });
    // A complete, empty save whose only variable part is the script name, set both in the header
    // and with the variables.
    auto inScript = [](const std::string& scenario) {
        Layout l;
        l.I32(0).I32(0).I32(0).Str(scenario).I32(0).I32(1).I32(0);
        for (int i = 0; i < 16; ++i) l.I32(0);
        l.Str(scenario).I32(0).I32(0).I32(0).I32(0);
        return l.bytes;
    };
    for (const char* scenario : {"gone", ""}) {
        refused(inScript(scenario), std::string("script \"") + scenario + "\"");
        EXPECT_FALSE(SaveManager::CanLoadSlot(1)) << scenario;
    }
    IO::Diagnostics::SetSink(nullptr);
    ASSERT_FALSE(said.empty());
    EXPECT_NE(said[0].find("its script \"gone\" is missing"), std::string::npos) << said[0];
    // The same bytes with a script that exists are accepted, which shows that the missing script
    // and nothing else caused the refusals above.
    WriteDisk("01.hlc", Inverted(inScript("s")));
    EXPECT_TRUE(SaveManager::CanLoadSlot(1));
}

TEST_F(SaveManagerTest, WhatStandsAtASavesNameInsteadOfAFileIsRefusedAtOnce) {
    const Snapshot before = Take();
    std::vector<std::string> said;
    IO::Diagnostics::SetSink([&](const std::string& line) { said.push_back(line); });
    fs::create_directories(userDisk / "SceneBack");
    ASSERT_EQ(::mkfifo((userDisk / "01.hlc").c_str(), 0600), 0);  // an open that waited would hang here
    fs::create_symlink("/dev/zero", userDisk / "02.hlc");         // a read without a limit would never end
    fs::create_directory(userDisk / "03.hlc");
    std::ofstream(userDisk / "04.hlc").close();
    // Grows the empty file to one byte over the limit without writing that much data; the added
    // part reads as zeros.
    fs::resize_file(userDisk / "04.hlc", SaveManager::SaveFileLimit + 1);
    ASSERT_EQ(::mkfifo((userDisk / "SceneBack" / "00.hlc").c_str(), 0600), 0);
    SaveManager::Data header;
    // All three ways to a slot must refuse by themselves, since each can be called without the
    // others.
    for (int slot : {1, 2, 3, 4}) {
        EXPECT_FALSE(SaveManager::CanLoadSlot(slot)) << slot;
        EXPECT_FALSE(SaveManager::LoadSlot(slot, header, host)) << slot;
        EXPECT_FALSE(SaveManager::ReadSlotHeader(slot, header)) << slot;
    }
    EXPECT_FALSE(SaveManager::CanLoadBackScene(0));
    EXPECT_TRUE(Take() == before);
    IO::Diagnostics::SetSink(nullptr);
    // Joined into one text because the same problem may be said by several of the calls, so
    // neither the number nor the order of messages is fixed.
    std::string all;
    for (const std::string& line : said) all += line + "\n";
    // The second one is told as a device because the link is followed to what it points at.
    for (const char* why : {"01.hlc: save not read (it is a FIFO", "02.hlc: save not read (it is a device",
                            "03.hlc: save not read (it is a folder", "04.hlc: save not read (it is larger than"}) {
        EXPECT_NE(all.find(why), std::string::npos) << why << "\n" << all;
    }
}

TEST_F(SaveManagerTest, ASaveThatFailsToWriteLeavesTheSlotAsItWas) {
    platform::files::test::ScopedHooks hooks;
    RichState();
    WriteDisk(SaveManager::PendingThumbnailName, {'o', 'l', 'd'});
    ASSERT_TRUE(SaveManager::SaveToSlot(1, host));
    const std::vector<std::uint8_t> slot = Disk("01.hlc");
    const std::vector<std::uint8_t> picture = Disk("01.hlci");
    // Both the picture and the line now differ from what slot 1 holds, so a write that got through
    // in either file would show in the comparisons below.
    WriteDisk(SaveManager::PendingThumbnailName, {'n', 'e', 'w'});
    variables->CurrentLine = 5;
    // The disk fills up after the save file and before its picture; then before the save file.
    for (const char* full : {".hlci", ".hlc"}) {
        SCOPED_TRACE(full);
        // Returns the error to fail with, or 0 to let the write go on. Matching the end of the
        // path keeps the rounds apart, as a name ending in ".hlci" does not end in ".hlc".
        platform::files::test::FailWrites([full](const std::string& path) { return path.ends_with(full) ? ENOSPC : 0; });
        EXPECT_FALSE(SaveManager::SaveToSlot(1, host));
        EXPECT_FALSE(SaveManager::SaveToSlot(2, host));
        // The quick save fails in the picture round too: it can do without a pending picture, but
        // when there is one, failing to copy it fails the save.
        EXPECT_FALSE(SaveManager::SaveToSlot(101, host));
        EXPECT_EQ(Disk("01.hlc"), slot);
        EXPECT_EQ(Disk("01.hlci"), picture);
        // Slot 2 was empty, so in the picture round its save file must not stay behind alone.
        EXPECT_FALSE(fs::exists(userDisk / "02.hlc"));
        EXPECT_FALSE(fs::exists(userDisk / "02.hlci"));
        EXPECT_FALSE(fs::exists(userDisk / "65.hlc"));
        EXPECT_EQ(IO::SaveManager::Progress().LastSavedSlot(), 1);
        EXPECT_EQ(IO::SaveManager::Progress().NextQuickSlot(), 100);
    }
    platform::files::test::FailWrites(nullptr);
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(userDisk)) names.insert(entry.path().filename());
    EXPECT_EQ(names, (std::set<std::string>{"01.hlc", "01.hlci", SaveManager::PendingThumbnailName}));
    // Every file the saves write is the player's alone.
    ASSERT_TRUE(SaveManager::SaveToSlot(2, host));
    ASSERT_TRUE(SaveManager::SaveToSlot(101, host));
    ASSERT_TRUE(SaveManager::PushBackScene(host));
    for (const fs::path& file : {userDisk / "02.hlc", userDisk / "02.hlci", userDisk / "65.hlc", userDisk / "65.hlci",
                                 userDisk / "SceneBack" / "00.hlc"}) {
        // Read and write for the owner and nothing for anyone else, mode 0600, for saves and
        // pictures alike. The quick slot, 101 or 0x65, has a picture here because one was pending.
        EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write) << file;
    }
}

}  // namespace
