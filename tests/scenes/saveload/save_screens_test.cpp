// The save and load screens over a scenario screen of a test game: saving into an empty and a
// used slot, a save that cannot be written, the page of the last save first, the page buttons,
// a slot's digits, date, time, day and icon as drawn, slots whose files are damaged or lack their
// picture, the load question, and the ways back (return, right click, the title question, which
// also deletes the scenario screen left behind).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundFixture.h"
#include "conductor/ConductorFixture.h"
#include "constants/SystemSounds.h"
#include "control/ControlInput.h"
#include "control/MessageBoxDialog.h"
#include "effect/EffectManager.h"
#include "history/BackLogger.h"
#include "io/FileManager.h"
#include "io/io_test_support.h"
#include "platform/archive.h"
#include "platform/mbcs.h"
#include "scenes/saveload/LoadScene.h"
#include "scenes/saveload/PlayDataParts.h"
#include "scenes/saveload/QuickLoadScene.h"
#include "scenes/savedata/SaveManager.h"
#include "scenes/savedata/save_progress_test_hooks.h"
#include "scenes/saveload/SaveScene.h"
#include "scenes/story/ScenarioScene.h"
#include "scenes/SceneFixture.h"
#include "scenes/SceneManager.h"
#include "support/overlay_slot.h"
#include "support/edges.h"

namespace scenetest {
namespace {

namespace fs = std::filesystem;
using IO::SaveManager;
using Scenes::PlayDataParts;
using Scenes::SlotPagesScene;

// The clock the saves read once SetUp hands Now to SaveManager. It is shared by the whole process,
// so a test that calls SetNow changes the stamp of the saves it makes afterwards, not of those
// already written.
std::tm g_now{};
std::tm Now() { return g_now; }
// std::tm counts years from 1900 and months from 0, so SetNow(2026, 3, 9, 9, 5) stores year 126
// and month 2. A save made then carries date 20260309 and time 905.
void SetNow(int year, int month, int day, int hour, int minute) {
    g_now = {};
    g_now.tm_year = year - 1900;
    g_now.tm_mon = month - 1;
    g_now.tm_mday = day;
    g_now.tm_hour = hour;
    g_now.tm_min = minute;
}

// MakeTitle is a free function and cannot reach the fixture, so it finds the running test's log
// through this pointer. SetUp points it at the fixture's log and TearDown clears it after the
// manager has shut down.
Log* g_log = nullptr;
std::unique_ptr<Scenes::Scene> MakeTitle(Scenes::SceneManager* manager) { return std::make_unique<RecordingScene>(manager, "title", g_log); }

// A load screen that notes the slot a yes hands on (outside itself: a load deletes it), then
// loads as usual.
class NotingLoadScene : public Scenes::LoadScene {
public:
    // The vector is borrowed: it must still exist whenever a question on this screen is answered.
    NotingLoadScene(Scenes::SceneManager* manager, std::vector<int>* asked) : LoadScene(manager), asked_(asked) {}

protected:
    void OnSlotAnswer(int slot) override {
        // The slot is noted before the base class runs, because a load that succeeds deletes this
        // screen and asked_ with it.
        asked_->push_back(slot);
        LoadScene::OnSlotAnswer(slot);
    }

private:
    std::vector<int>* asked_;
};

class SaveScreensTest : public conductortest::ConductorTest {
protected:
    // The order matters: the data folder is redirected before anything is saved, and the clock,
    // the last-saved mark, the title factory and the variables are in place before the scenario
    // screen is built and runs its first frame.
    void SetUp() override {
        ConductorTest::SetUp();
        // GoogleTest still calls TearDown when SetUp gives up here, so TearDown has to cope with
        // members that were not filled in.
        if (IsSkipped() || HasFatalFailure()) return;
        // Saves land under this test's own folder instead of the user's data directory. userDisk
        // repeats the path below it where the tests expect the slot files, so the two have to
        // agree.
        env = std::make_unique<iotest::ScopedEnv>("XDG_DATA_HOME", (folder / "data").c_str());
        userDisk = folder / "data" / "Halvo" / "HarborLanternCrew" / "1.0" / "Duskfair";
        std::vector<rpdpack::Entry> sounds;
        // Only two sounds are put in the archive, under their lower-case names. A test that checks
        // for another sound has to add it here.
        for (const std::string* key : {&Constants::SE_003, &Constants::SE_017})
            sounds.push_back({"sound/se/" + platform::mbcs::ToLowerAscii(*key) + ".ogg", soundtest::CachedOgg(1, 8000, 400)});
        SoundArchive(sounds);
        // With no fade set, the tests can expect the new screen to be current straight after a
        // menu button or an answer, without running frames in between.
        preference->ScreenFade = 0;

        effects = std::make_unique<Effect::EffectManager>();
        backlog = std::make_unique<History::BackLogger>();
        SaveManager::SetLocalTimeSource(&Now);
        SetNow(2026, 3, 9, 9, 5);
        // The mark outlives a single test, so it is cleared here and again in TearDown; -1 means
        // that no slot was saved last.
        IO::test::SetLastSavedSlot(-1);
        g_log = &log;
        previousTitleFactory = Scenes::Scene::GetTitleSceneFactory();
        Scenes::Scene::SetTitleSceneFactory(&MakeTitle);
        // The day variable ends up in the header of each save, which is why the tests below expect
        // day 12 on a slot they have saved.
        variables->Ints.Replace({{"D日数", 12}, {"SMルート選択", 1}});

        scene = scenetest::MakeScene<Scenes::ScenarioScene>(&manager);
        manager.SetCurrentScene(scene);
        // Objects made from here on belong to the scenario screen's manager. TearDown puts the
        // base fixture's own manager back, since this one goes away with the screen.
        Parts::ObjectManager::SetCurrent(&scene->GetObjectManager());
        SceneFrame();  // the scenario screen's Load
        // The picture a numbered slot needs, as the menu's Save leaves it.
        fs::create_directories(userDisk);
        std::ofstream(userDisk / SaveManager::PendingThumbnailName, std::ios::binary) << "PNG";
    }
    void TearDown() override {
        // The screens go first, while the effects, the back log, the clock and the log they may
        // use still exist; the title factory and the shared pointers are put back only after that.
        manager.Shutdown();
        Scenes::Scene::SetTitleSceneFactory(previousTitleFactory);
        g_log = nullptr;
        SaveManager::SetLocalTimeSource(nullptr);
        IO::test::SetLastSavedSlot(-1);
        // The sound manager may be missing when SetUp stopped early.
        if (soundManager) soundManager->ClearAll();
        effects.reset();
        backlog.reset();
        Parts::ObjectManager::SetCurrent(objects.get());
        env.reset();
        ConductorTest::TearDown();
    }

    // Advances the game by one frame. Effects advance in either case, but a screen stands still
    // while a box is open, so what an answer changes on the page shows only after another call.
    void SceneFrame() {
        // While the yes/no box is open only the box runs.
        Frame([&] {
            if (overlay.overlay) {
                overlay.overlay->Update();
            } else {
                manager.Update();
            }
            effects->UpdateEffects();
        });
    }
    // The scenario menu's button of that name.
    void Menu(const char* name) {
        // A bare button with the right command name is enough, as it is handed straight to the
        // scenario screen's handler. It lives only for this call. Event 1 is the click, the same
        // value a slot sends when it confirms.
        Control::Button button;
        button.SetCommandName(name);
        scene->OnControlEvent(&button, 1);
    }
    // Opens the screen from the scenario menu and runs its Load.
    template <class Screen>
    Screen* Open(const char* button) {
        Menu(button);
        // The cast gives null when the menu led to some other screen, and the tests assert on
        // that. The frame run afterwards is what fills in the slots and page buttons, so they are
        // not to be read before Open returns.
        auto* opened = dynamic_cast<Screen*>(manager.GetCurrentScene());
        if (opened) SceneFrame();
        return opened;
    }
    // Pointer onto slot place i, a click, and the frame that confirms it.
    void ClickSlot(int i) {
        // Aims 80 pixels in from the slot's left and top edges. Place 7 is third in the lower row:
        // x = 66 + 189 * 2 + 80 = 524, y = 276 + 80 = 356. The argument is a place on the page, so
        // on page 4 place 2 means slot 42.
        PointAt(66 + 189 * (i % 5) + 80, (i < 5 ? 99 : 276) + 80);
        // The pointer needs a frame to enter the slot before the press. The press then takes two
        // frames: one in which the slot is left, and one in which it sends the click.
        SceneFrame();
        Click();
        SceneFrame();
        SceneFrame();
    }
    Control::Button* ButtonNamed(Scenes::Scene* on, const std::string& name) {
        return dynamic_cast<Control::Button*>(on->GetObjectManager().FindObject(18, name));
    }
    // Null both when nothing is open and when the overlay is some other kind of window.
    Parts::MessageBoxDialog* Box() { return dynamic_cast<Parts::MessageBoxDialog*>(overlay.overlay.get()); }
    // Calls the box's handler directly, without pointer or frame, so the work done by a yes can be
    // checked right after this returns. The assertion ends only this helper; the calling test goes
    // on.
    void Answer(int yes) {
        Parts::MessageBoxDialog* box = Box();
        ASSERT_NE(box, nullptr);
        box->OnControlEvent(yes ? &box->GetYesButton() : &box->GetNoButton(), 1);
    }
    SaveManager::Data Header(int slot) {
        SaveManager::Data header;
        // EXPECT is used because ASSERT cannot be used in a function that returns a value. An
        // unreadable slot therefore fails the test but still hands back a header.
        EXPECT_TRUE(SaveManager::ReadSlotHeader(slot, header)) << slot;
        return header;
    }
    // Writes a slot file that holds nothing but a header, with values the game itself would not
    // save. The date is year, month and day run together, the time is hour * 100 + minute.
    void WriteHeader(int slot, std::int32_t day, std::int32_t date, std::int32_t time, std::int32_t icon) {
        platform::Archive archive;
        SaveManager::Data header;
        header.day = day;
        header.date = date;
        header.time = time;
        header.icon = icon;
        header.Serialize(archive);
        std::vector<std::uint8_t> bytes = archive.TakeBytes();
        // The file holds the archive's bytes inverted, so a byte of 0x28 is written as 0xD7.
        for (auto& b : bytes) b = static_cast<std::uint8_t>(~b);
        fs::create_directories(userDisk);
        std::ofstream(userDisk / SaveManager::SlotFileName(slot), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    fs::path SlotFile(int slot) { return userDisk / SaveManager::SlotFileName(slot); }
    // A slot's picture lies beside its file, under the same name with an i added.
    fs::path ThumbnailFile(int slot) { return userDisk / (SaveManager::SlotFileName(slot) + "i"); }

    testsupport::ScopedOverlaySlot overlay;
    Scenes::Scene::SceneFactory previousTitleFactory = nullptr;
    // Declared before the manager and therefore destroyed after it, so title screens that record
    // into the log do not outlive it.
    Log log;
    std::unique_ptr<iotest::ScopedEnv> env;
    fs::path userDisk;
    std::unique_ptr<Effect::EffectManager> effects;
    std::unique_ptr<History::BackLogger> backlog;
    Scenes::SceneManager manager;
    // A plain pointer to a screen the manager keeps. It dangles once the title question has
    // deleted that screen, so a test that goes on from there must set it again.
    Scenes::ScenarioScene* scene = nullptr;
};

TEST_F(SaveScreensTest, AnEmptySlotIsSavedAtOnceAndAUsedOneOnlyAfterAYes) {
    auto* save = Open<Scenes::SaveScene>("Save");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->GetPrevScene(), scene);
    EXPECT_TRUE(fs::exists(userDisk / SaveManager::PendingThumbnailName));
    EXPECT_EQ(save->CurrentPage(), 0);
    ASSERT_EQ(save->GetSlots().size(), 10u);

    // Slot i reacts in [x, x + 176) x [y, y + 160), x = 66 + 189 (i % 5), y = 99 or 276: the pixel
    // just inside each edge, and no slot at the pixel just outside.
    for (int i = 0; i < 10; ++i) {
        // Neighbouring slots leave gaps of 189 - 176 = 13 pixels across and 276 - (99 + 160) = 17
        // down, so the pixel just outside one slot cannot fall into the next.
        const int x = 66 + 189 * (i % 5), y = i < 5 ? 99 : 276;
        const struct {
            int x, y;
            bool inside;
        } points[] = {
            {x, y + 80, true},   {x - 1, y + 80, false}, {x + 175, y + 80, true}, {x + 176, y + 80, false},
            {x + 88, y, true},   {x + 88, y - 1, false}, {x + 88, y + 159, true}, {x + 88, y + 160, false},
        };
        for (const auto& p : points) {
            SCOPED_TRACE(testing::Message() << "slot " << i << " at " << p.x << "," << p.y);
            PointAt(p.x, p.y);
            SceneFrame();
            // Checking all ten slots at each point also catches a slot that keeps its hover after
            // the pointer has moved on.
            for (int other = 0; other < 10; ++other)
                EXPECT_EQ(save->GetSlots()[other]->GetHoverState() != PlayDataParts::Outside, p.inside && other == i) << other;
        }
    }

    // The page frame's buttons (name, x, y, width, height) hit from the pixel on their left and
    // top edges to the one before their right and bottom edges.
    const struct {
        const char* name;
        int x, y, width, height;
    } buttons[] = {
        {"Re", 940, 484, 56, 56}, {"Title", 874, 7, 56, 56}, {"End", 939, 7, 56, 56},
        {"01", 16, 98, 32, 32},   {"02", 16, 130, 32, 32},   {"03", 16, 164, 32, 32},  {"04", 16, 197, 32, 32},
        {"05", 16, 230, 32, 32},  {"06", 16, 263, 32, 32},   {"07", 16, 295, 32, 32},  {"08", 16, 327, 32, 32},
        {"09", 16, 362, 32, 32},  {"10", 16, 398, 32, 32},   {"Up", 24, 80, 16, 16},   {"Down", 24, 432, 16, 16},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        const Control::Button* button = ButtonNamed(save, b.name);
        ASSERT_NE(button, nullptr);
        const std::vector<testsupport::EdgeProbe> points = testsupport::EdgeProbes(b.x, b.y, b.x + b.width, b.y + b.height);
        for (const auto& p : points) EXPECT_EQ(button->HitTest({p.x, p.y}), p.inside) << p.x << "," << p.y;
    }

    ClickSlot(3);
    EXPECT_EQ(Box(), nullptr);  // no question for an empty slot
    EXPECT_TRUE(SoundPlaying(Constants::SE_017));
    EXPECT_EQ(IO::SaveManager::Progress().LastSavedSlot(), 3);
    EXPECT_EQ(Header(3).date, 20260309);
    SceneFrame();  // the page is built again
    // The slot is fetched only now because rebuilding the page replaces the slot objects; a
    // pointer taken before the frame would be stale.
    PlayDataParts* slot = save->GetSlots()[3].get();
    EXPECT_EQ(slot->GetDay(), 12);
    EXPECT_EQ(slot->GetDate(), 20260309);
    // Five past nine is kept as 9 * 100 + 5, without the leading zero.
    EXPECT_EQ(slot->GetTime(), 905);
    EXPECT_EQ(slot->GetIcon(), 5);
    EXPECT_NE(slot->GetThumbnailBoard(), nullptr);
    EXPECT_EQ(slot->GetLastSaved(), 1);

    ClickSlot(5);
    EXPECT_EQ(IO::SaveManager::Progress().LastSavedSlot(), 5);

    // A used slot asks; no leaves it and the mark alone.
    SetNow(2027, 1, 2, 23, 59);
    ClickSlot(3);
    ASSERT_NE(Box(), nullptr);
    // The box carries the place as text. On page 0 place and slot number are the same; the load
    // test below shows the difference.
    EXPECT_EQ(Box()->GetId(), "3");
    Answer(0);
    SceneFrame();
    EXPECT_EQ(Header(3).date, 20260309);
    EXPECT_EQ(IO::SaveManager::Progress().LastSavedSlot(), 5);

    ClickSlot(3);
    Answer(1);
    // Read before any frame has run: the answer itself writes the save, and only the page waits
    // for the next frame.
    EXPECT_EQ(Header(3).date, 20270102);
    EXPECT_EQ(Header(3).time, 2359);
    EXPECT_EQ(IO::SaveManager::Progress().LastSavedSlot(), 3);
    SceneFrame();
    EXPECT_EQ(save->GetSlots()[3]->GetLastSaved(), 1);
    EXPECT_EQ(save->GetSlots()[5]->GetLastSaved(), 0);
}

TEST_F(SaveScreensTest, ASaveThatCannotBeWrittenIsSaidAndMovesNoMark) {
    auto* save = Open<Scenes::SaveScene>("Save");
    ASSERT_NE(save, nullptr);
    // A save that works comes first, so there is a mark the failed one could wrongly move.
    ClickSlot(1);
    ASSERT_EQ(IO::SaveManager::Progress().LastSavedSlot(), 1);
    // A folder where slot 4's file would go: the write cannot replace it.
    fs::create_directories(SlotFile(4) / "x");
    ClickSlot(4);
    ASSERT_NE(Box(), nullptr);
    // The open box reports the failure; it is not the overwrite question, whose id would be 4.
    EXPECT_EQ(Box()->GetId(), Scenes::SaveScene::SaveFailedId);
    EXPECT_EQ(IO::SaveManager::Progress().LastSavedSlot(), 1);
    Answer(1);  // either answer only closes it
    SceneFrame();
    EXPECT_EQ(manager.GetCurrentScene(), save);
    EXPECT_EQ(save->GetSlots()[1]->GetLastSaved(), 1);
    EXPECT_EQ(save->GetSlots()[4]->GetLastSaved(), 0);
}

TEST_F(SaveScreensTest, ThePageOfTheLastSaveOpensFirstAndThePageButtonsTurnPages) {
    ASSERT_TRUE(SaveManager::SaveToSlot(37, scene));
    auto* save = Open<Scenes::SaveScene>("Save");
    ASSERT_NE(save, nullptr);
    // Slot 37 is on page 37 / 10 = 3, at place 37 % 10 = 7.
    EXPECT_EQ(save->CurrentPage(), 3);
    for (int page = 0; page < 10; ++page) EXPECT_EQ(save->GetPageButtons()[page]->GetSelected(), page == 3 ? 1 : 0);
    SceneFrame();
    EXPECT_EQ(save->GetSlots()[7]->GetSlotNumber(), 37);
    EXPECT_EQ(save->GetSlots()[7]->GetLastSaved(), 1);

    struct Case {
        int from;
        const char* button;
        int to;
    };
    // Up on page 0 and Down on page 9 stay where they are. The named buttons count from one and
    // the pages from zero, so 07 leads to page 6.
    const Case cases[] = {{3, "07", 6}, {0, "Up", 0}, {4, "Up", 3}, {8, "Down", 9}, {9, "Down", 9}, {2, "10", 9}};
    for (const Case& c : cases) {
        save->ShowPage(c.from);
        // Kept only to compare addresses. Once the page has turned it may point to a deleted slot,
        // so it must not be followed.
        const PlayDataParts* first = save->GetSlots()[0].get();
        save->OnControlEvent(ButtonNamed(save, c.button), 1);
        EXPECT_EQ(save->CurrentPage(), c.to) << c.from << " " << c.button;
        EXPECT_EQ(save->GetPageButtons()[c.to]->GetSelected(), 1);
        EXPECT_EQ(save->GetSlots()[0]->GetSlotNumber(), c.to * 10);
        // A page not left keeps its slots.
        if (c.from == c.to) {
            EXPECT_EQ(save->GetSlots()[0].get(), first);
        }
    }
    // Saving on a page keeps it shown.
    save->ShowPage(6);
    // Place 2 on page 6 is slot 62, which is empty here, so no question comes up.
    ClickSlot(2);
    SceneFrame();
    EXPECT_EQ(save->CurrentPage(), 6);
    EXPECT_EQ(save->GetSlots()[2]->GetLastSaved(), 1);
}

TEST_F(SaveScreensTest, ALastSaveWhoseFileHasGoneIsForgottenAndPageOneShows) {
    // Slot 58 has no file. If the mark were trusted, the screen would open on page 5.
    IO::test::SetLastSavedSlot(58);
    auto* load = Open<Scenes::LoadScene>("Load");
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(IO::SaveManager::Progress().LastSavedSlot(), -1);
    EXPECT_EQ(load->CurrentPage(), 0);
    EXPECT_EQ(load->GetPageButtons()[0]->GetSelected(), 1);
}

TEST_F(SaveScreensTest, DamagedAndPicturelessSlotsShowWithoutStoppingThePageOrLosingASave) {
    ASSERT_TRUE(SaveManager::CaptureThumbnail());
    ASSERT_TRUE(SaveManager::SaveToSlot(0, scene));
    ASSERT_TRUE(SaveManager::SaveToSlot(2, scene));
    // Slot 0 cut short, slot 1 a header of values no slot can show, slot 2 without its picture.
    fs::resize_file(SlotFile(0), 3);
    // Each value is out of range in its own way: a negative day, a negative date, hour 25 with
    // minute 75, and an icon number of 40. The page shows -1 or the empty icon for them.
    WriteHeader(1, -4, -20260101, 2575, 40);
    fs::remove(ThumbnailFile(2));

    auto* load = Open<Scenes::LoadScene>("Load");
    ASSERT_NE(load, nullptr);
    ASSERT_EQ(load->GetSlots().size(), 10u);
    // A slot that cannot be read still takes its place and number, so the ones after it do not
    // shift.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(load->GetSlots()[i]->GetSlotNumber(), i);
    const PlayDataParts& damaged = *load->GetSlots()[0];
    EXPECT_EQ(damaged.GetDay(), -1);
    EXPECT_TRUE(damaged.GetListeners().empty());  // cannot be clicked
    const PlayDataParts& odd = *load->GetSlots()[1];
    EXPECT_EQ(odd.GetDay(), -1);
    EXPECT_EQ(odd.GetDate(), -1);
    EXPECT_EQ(odd.GetTime(), -1);
    EXPECT_EQ(odd.IconEntry(), PlayDataParts::EmptyIcon);
    const PlayDataParts& bare = *load->GetSlots()[2];
    EXPECT_EQ(bare.GetDay(), 12);
    EXPECT_EQ(bare.GetThumbnailBoard(), nullptr);
    // A missing picture alone does not lock a slot: its save can still be chosen.
    EXPECT_FALSE(bare.GetListeners().empty());

    for (int i = 0; i < 3; ++i) SceneFrame();
    // Turning away and back reads the damaged slots a second time, so a deletion on either reading
    // would be noticed.
    load->ShowPage(1);
    load->ShowPage(0);
    // Looking deleted nothing.
    for (int slot : {0, 1, 2}) EXPECT_TRUE(fs::exists(SlotFile(slot))) << slot;
    EXPECT_TRUE(fs::exists(ThumbnailFile(0)));
}

TEST_F(SaveScreensTest, TheLoadScreenAsksForAUsedSlotOnlyAndHandsTheSlotOn) {
    ASSERT_TRUE(SaveManager::SaveToSlot(42, scene));
    std::vector<int> asked;
    // The menu would open the ordinary load screen, so the noting one is built by hand and given
    // the previous screen and the switch itself.
    auto* load = scenetest::MakeScene<NotingLoadScene>(&manager, &asked);
    load->SetPrevScene(scene);
    manager.SwitchTo(scene, load);
    SceneFrame();
    ASSERT_EQ(load->CurrentPage(), 4);

    // An empty slot: the arrow, and a click asks nothing.
    PointAt(66 + 189 * 3 + 80, 99 + 80);
    SceneFrame();
    EXPECT_EQ(Cursor(), Control::ControlInput::CursorArrow);
    ClickSlot(3);
    EXPECT_EQ(Box(), nullptr);

    ClickSlot(2);
    ASSERT_NE(Box(), nullptr);
    // The box names place 2 on the page, while the screen hands on slot 4 * 10 + 2 = 42, as the
    // check after the yes shows.
    EXPECT_EQ(Box()->GetId(), "2");
    Answer(0);
    SceneFrame();
    EXPECT_TRUE(asked.empty());

    ClickSlot(2);
    const PlayDataParts* before = load->GetSlots()[2].get();
    Answer(1);
    ASSERT_EQ(asked, std::vector<int>{42});
    // The test game's save names no script the archives hold, so the slot could not be restored:
    // the box says so, and the screen stays and shows the page afresh.
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Box()->GetId(), Scenes::QuickLoadScene::LoadFailedId);
    Answer(1);
    ASSERT_EQ(manager.GetCurrentScene(), load);
    EXPECT_NE(load->GetSlots()[2].get(), before);
    EXPECT_EQ(load->GetSlots()[2]->GetSlotNumber(), 42);
}

TEST_F(SaveScreensTest, ReturnAndARightClickGoBackToTheScenarioScreen) {
    // Both rounds use the same scenario screen, so the second also shows that the first left it
    // usable.
    for (bool rightClick : {false, true}) {
        auto* save = Open<Scenes::SaveScene>("Save");
        ASSERT_NE(save, nullptr);
        if (rightClick) {
            RightClick();
            SceneFrame();
        } else {
            save->OnControlEvent(ButtonNamed(save, SlotPagesScene::ReturnName), 1);
            // The button's handler was called outside a frame, so the closed screen has to be
            // deleted by hand here. The right click goes through a frame instead.
            manager.ProcessDeletions();
        }
        EXPECT_EQ(manager.GetCurrentScene(), scene) << rightClick;
        // The pointer is only looked up, not followed, as the screen behind it is gone.
        EXPECT_FALSE(manager.IsRegistered(save));
        EXPECT_TRUE(manager.IsRegistered(scene));
    }
}

TEST_F(SaveScreensTest, TheTitleQuestionLeavesOnlyOnYesAndDeletesTheScenarioScreenLeftBehind) {
    for (const char* button : {"Save", "Load"}) {
        log.clear();
        // Opened as the base type so that one loop serves both screens; the cast below reaches the
        // paging they have in common.
        Scenes::Scene* opened = Open<Scenes::Scene>(button);
        ASSERT_NE(opened, nullptr);
        auto* pages = dynamic_cast<SlotPagesScene*>(opened);
        ASSERT_NE(pages, nullptr);
        pages->OnControlEvent(ButtonNamed(opened, SlotPagesScene::TitleName), 1);
        ASSERT_NE(Box(), nullptr);
        EXPECT_EQ(Box()->GetId(), Scenes::Scene::TitleQuestionId);
        Answer(0);
        SceneFrame();
        EXPECT_EQ(manager.GetCurrentScene(), opened);

        pages->OnControlEvent(ButtonNamed(opened, SlotPagesScene::TitleName), 1);
        Answer(1);
        EXPECT_EQ(log, (Log{"title.Enter"}));
        ASSERT_NE(manager.GetCurrentScene(), nullptr);
        EXPECT_FALSE(manager.IsRegistered(opened));
        EXPECT_FALSE(manager.IsRegistered(scene)) << button;
        // Only the title is left: the save or load screen and the scenario screen behind it are
        // both gone.
        EXPECT_EQ(manager.GetScenes().size(), 1u);

        // A new game for the next round.
        Scenes::Scene* title = manager.GetCurrentScene();
        // The old scenario screen was deleted, and the menu call of the next round goes through
        // this pointer. The title is given up only after the switch, when it is no longer the
        // current screen.
        scene = scenetest::MakeScene<Scenes::ScenarioScene>(&manager);
        manager.SwitchTo(title, scene);
        manager.ScheduleDelete(title);
        SceneFrame();
    }
}

// A slot drawn alone: every glyph, digit and icon read back where it was placed.
class SlotDrawingTest : public controltest::ControlTest {
protected:
    // A cell of the sheet and the spot where it goes for a slot at place 0. ExpectDrawn adds the
    // shift to the place actually drawn.
    struct Placed {
        platform::Cell cell;
        int x;
        int y;
    };
    // Each placement in drawing order, read back where no later one covers it: at four pixels
    // around a corner of the sheet's 8 x 8 colour blocks where it has one in sight, so that a
    // board one pixel off shows another colour (neighbouring blocks differ by one step, so the
    // colour must match exactly); else at one pixel.
    void ExpectDrawn(const std::vector<Placed>& placed, int dx, int dy) {
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const Placed& p = placed[i];
            // Tells whether a pixel of this placement lies within its cell and under none of the
            // later ones. The order of the list must therefore be the order of drawing, or covered
            // pixels would be compared.
            auto visible = [&](int ox, int oy) {
                if (ox < 0 || oy < 0 || ox >= p.cell.width || oy >= p.cell.height) return false;
                const int sx = p.x + ox, sy = p.y + oy;
                for (std::size_t j = i + 1; j < placed.size(); ++j) {
                    const Placed& q = placed[j];
                    if (sx >= q.x && sx < q.x + q.cell.width && sy >= q.y && sy < q.y + q.cell.height) return false;
                }
                return true;
            };
            std::vector<std::pair<int, int>> points;
            for (int oy = 8; oy < p.cell.height && points.empty(); oy += 8)
                for (int ox = 8; ox < p.cell.width && points.empty(); ox += 8)
                    if (visible(ox - 1, oy - 1) && visible(ox, oy - 1) && visible(ox - 1, oy) && visible(ox, oy))
                        points = {{ox - 1, oy - 1}, {ox, oy - 1}, {ox - 1, oy}, {ox, oy}};
            // Used when no corner is in sight, as in small or mostly covered cells. The outermost
            // pixels are left out, so the point found lies inside the cell.
            for (int oy = 1; oy < p.cell.height - 1 && points.empty(); ++oy)
                for (int ox = 1; ox < p.cell.width - 1 && points.empty(); ++ox)
                    if (visible(ox, oy)) points = {{ox, oy}};
            // A placement with no pixel in sight fails the test instead of passing unchecked.
            ASSERT_FALSE(points.empty()) << "placement " << i << " is hidden";
            for (auto [ox, oy] : points)
                EXPECT_TRUE(PixelIs(p.x + ox + dx, p.y + oy + dy,
                                    controltest::SheetTexel(p.cell.x + ox, p.cell.y + oy) & 0xFFFFFF, 0))
                    << "placement " << i << " at " << p.x << "," << p.y;
        }
    }
    static Placed Glyph(int glyph, int x, int y) { return {PlayDataParts::GlyphCells[glyph], x, y}; }
    static Placed Digit(int digit, int x) { return {PlayDataParts::NumberCells[digit], x, 105}; }
    static Placed Icon(int entry) { return {PlayDataParts::IconCells[entry], 190, 100}; }
    void DrawSlot(PlayDataParts& slot) {
        // The header, number and last-saved mark are set by the tests before this call, so that
        // the slot is loaded with them.
        slot.Load();
        slot.SetPosition({66 + 189, 276});  // place 6: drawn 189 right and 177 down
        slot.Update();
        BeginFrame();
        slot.Draw();
        EndFrame();
    }
};

TEST_F(SlotDrawingTest, AUsedSlotShowsItsNumberDayDateTimeAndIconFromTheTables) {
    IO::test::SetLastSavedSlot(-1);
    PlayDataParts slot;
    slot.SetHeader(12, 20260309, 905, 3);
    slot.SetSlotNumber(99);
    DrawSlot(slot);
    const int sep = PlayDataParts::GlyphSeparator, colon = PlayDataParts::GlyphColon;
    // Slot number 99 is padded to three digits, 12 pixels apart. Date and time are listed from
    // their last digit to their first, because that is the drawing order and neighbouring cells
    // may overlap. Read from left to right they give 2026, 03, 09 and then 09:05, zeros included.
    ExpectDrawn({Digit(0, 101), Digit(9, 113), Digit(9, 125),
                 Glyph(2, 167, 127),  // day 12 shows its last digit
                 Glyph(9, 145, 143), Glyph(0, 136, 143), Glyph(sep, 129, 143), Glyph(3, 121, 143), Glyph(0, 112, 143),
                 Glyph(sep, 105, 143), Glyph(6, 97, 143), Glyph(2, 88, 143), Glyph(0, 79, 143), Glyph(2, 70, 143),
                 Glyph(5, 188, 143), Glyph(0, 179, 143), Glyph(colon, 176, 143), Glyph(9, 166, 143), Glyph(0, 157, 143),
                 Icon(3)},
                189, 177);
}

TEST_F(SlotDrawingTest, AnEmptySlotShowsDashesTheEmptyIconAndTheMarkWhenLastSaved) {
    // Set before the slot is made, with the same number the slot gets, so that the mark is drawn.
    IO::test::SetLastSavedSlot(0);
    PlayDataParts slot;
    slot.SetSlotNumber(0);
    DrawSlot(slot);
    const int dash = PlayDataParts::GlyphDash, sep = PlayDataParts::GlyphSeparator;
    std::vector<Placed> placed = {Digit(0, 101), Digit(0, 113), Digit(0, 125), Glyph(dash, 167, 127)};
    // Dashes run from left to right, unlike the digits of a used slot, and the four of the year
    // sit one pixel further right: 71 to 98 instead of 70 to 97. The other positions are the same.
    for (int x : {71, 80, 89, 98}) placed.push_back(Glyph(dash, x, 143));
    placed.push_back(Glyph(sep, 105, 143));
    for (int x : {112, 121}) placed.push_back(Glyph(dash, x, 143));
    placed.push_back(Glyph(sep, 129, 143));
    for (int x : {136, 145, 157, 166}) placed.push_back(Glyph(dash, x, 143));
    placed.push_back(Glyph(PlayDataParts::GlyphColon, 176, 143));
    for (int x : {179, 188}) placed.push_back(Glyph(dash, x, 143));
    placed.push_back(Icon(PlayDataParts::EmptyIcon));
    // Last in the list because it is drawn over everything else. It starts 9 pixels left of the
    // slot, at 57 against 66, and ends 4 below it, at 263 against 259.
    placed.push_back({{464, 0, 48, 40}, 57, 223});  // the last-saved mark
    ExpectDrawn(placed, 189, 177);
    // This fixture does not clear the mark itself, so it is put back here for the tests that
    // follow.
    IO::test::SetLastSavedSlot(-1);
}

TEST_F(SlotDrawingTest, AClickLeavesAtOnceAndConfirmsAndReentersAFrameLater) {
    // Declared before the slot, so it is still there when the slot that holds its address is
    // destroyed. Event 2 means the pointer has entered, 3 that it has left, and 1 a click.
    struct Recorder : Control::QuarnControl::IControlListener {
        std::vector<int> events;
        void OnControlEvent(Control::QuarnControl*, int event) override { events.push_back(event); }
    } recorder;
    PlayDataParts slot;
    slot.Load();
    slot.SetPosition({66, 99});
    slot.AddListener(&recorder);
    PointAt(100, 150);
    Frame([&] { slot.Update(); });
    EXPECT_EQ(recorder.events, (std::vector<int>{2}));
    EXPECT_EQ(Cursor(), Control::ControlInput::CursorHand);
    Click();
    Frame([&] { slot.Update(); });
    // The frame of the press reports only the leaving. The click follows one frame later, which is
    // why ClickSlot runs two frames after pressing.
    EXPECT_EQ(recorder.events, (std::vector<int>{2, 3}));
    Frame([&] { slot.Update(); });
    // The pointer has not moved, so once the click is confirmed the slot is entered again in the
    // same frame.
    EXPECT_EQ(recorder.events, (std::vector<int>{2, 3, 1, 2}));
    PointAt(10, 10);
    Frame([&] { slot.Update(); });
    EXPECT_EQ(recorder.events, (std::vector<int>{2, 3, 1, 2, 3}));
}

}  // namespace
}  // namespace scenetest
