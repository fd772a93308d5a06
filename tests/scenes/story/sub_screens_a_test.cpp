// The save prompt and the calendar opened by their script commands over a scene that is also the
// scenario screen: the prompt's question in its 32nd update, its no and its yes (the save screen
// with the fixed picture as every save's thumbnail, a missing picture, a picture that cannot be
// written); the calendar's wait for the fading picture, its 85-frame cross-fade that no click
// cuts short, the day stored and the backlog emptied, the pictures of each day and route, and a
// day outside the week. Each time the script waits for the screen and goes on after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "conductor/ConductorFixture.h"
#include "conductor/ScenarioExecutor.h"
#include "control/ControlInput.h"
#include "control/MessageBoxDialog.h"
#include "drawing/TextureBoard.h"
#include "encoders/image.h"
#include "history/BackLogger.h"
#include "io/io_test_support.h"
#include "parts/BoardImages.h"
#include "parts/Resources.h"
#include "platform/image.h"
#include "rpdpack/rpdpack.h"
#include "scenario/Element.h"
#include "scenes/story/AskSaveScene.h"
#include "scenes/story/CalendarScene.h"
#include "scenes/saveload/PlayDataParts.h"
#include "scenes/savedata/SaveManager.h"
#include "scenes/savedata/save_progress_test_hooks.h"
#include "scenes/saveload/SaveScene.h"
#include "scenes/SceneFixture.h"
#include "scenes/story/StoryCommands.h"
#include "scenes/StoryHostScene.h"
#include "support/demo_game.h"
#include "support/gl_fixture.h"
#include "support/overlay_slot.h"

namespace scenetest {
namespace {

namespace fs = std::filesystem;
using Attributes = std::map<std::string, std::string>;
using Bytes = std::vector<std::uint8_t>;
using IO::SaveManager;
using Scenes::AskSaveScene;
using Scenes::CalendarScene;
using Scenes::Scene;

// A flat RGBA picture.
Bytes Png(int width, int height, std::uint8_t red) {
    encoders::PngLayout layout;
    layout.width = width;
    layout.height = height;
    layout.colourType = 6;
    // PNG colour type 6 takes four bytes a pixel, so every pixel adds red, two constant channels
    // and an opaque alpha. Two pictures of the same size differ in nothing but red, which is
    // enough to tell their bytes apart.
    for (int i = 0; i < width * height; ++i) layout.rows.insert(layout.rows.end(), {red, 0x40, 0x80, 0xFF});
    return encoders::EncodePng(layout);
}

// A file that cannot be opened reads as an empty vector, so a comparison with the expected bytes
// fails as an ordinary expectation instead of throwing.
Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// TextureArchive packs one picture for every name here and takes its red from the position in the
// list, 0 to 23. A name a test expects on the calendar must be in this list, or the archive does
// not hold it.
const char* const kCalendarPictures[] = {
    CalendarScene::Sheet, CalendarScene::Background, CalendarScene::TrueRouteBackground,
    "calendar_a_day1a.png", "calendar_a_day2a.png", "calendar_a_day3a.png", "calendar_a_day4a.png",
    "calendar_a_day4b.png", "calendar_a_day4c.png", "calendar_a_day5a.png", "calendar_a_day5b.png",
    "calendar_a_day5c.png", "calendar_a_day6a1.png", "calendar_a_day6a2.png", "calendar_a_day6b1.png",
    "calendar_a_day6b2.png", "calendar_a_day6c1.png", "calendar_a_day6c2.png", "calendar_a_day7a1.png",
    "calendar_a_day7a2.png", "calendar_a_day7b1.png", "calendar_a_day7b2.png", "calendar_a_day7c1.png",
    "calendar_a_day7c2.png",
};

// Runs a scene manager whose current scene, host, is also the screen the conductor plays on. Tests
// open a screen either through Exec, which calls the command alone, or through StartScript, which
// also proves that the script waits. SceneFrame then drives the opened screen, and Press and
// Answer stand for the player.
class SubScreensA : public conductortest::ConductorTest {
protected:
    void SetUp() override {
        ConductorTest::SetUp();
        // GoogleTest calls TearDown even after a skipped or failed SetUp. Leaving here keeps host
        // null and the conductor possibly unset, which is why TearDown tests its pointers before
        // using them.
        if (IsSkipped() || HasFatalFailure()) return;
        // Points the user data folder into the test's own folder, so that saves land there. It has
        // to come before anything that reads or writes a save; userDisk below is the path the
        // tests expect under it.
        env = std::make_unique<iotest::ScopedEnv>("XDG_DATA_HOME", (folder / "data").c_str());
        userDisk = folder / "data" / "Halvo" / "HarborLanternCrew" / "1.0" / "Duskfair";
        // Must be filled before TextureArchive(true), which packs these very bytes.
        fixedPicture = Png(SaveManager::ThumbnailWidth, SaveManager::ThumbnailHeight, 0xC0);
        TextureArchive(true);
        backlog = std::make_unique<History::BackLogger>();
        // The back-scene counter and the last saved slot are kept outside this fixture, so both
        // are put to -1 before every test rather than inherited from the one before.
        IO::test::SetBackSceneCounter(-1);
        IO::test::SetLastSavedSlot(-1);

        // The same object is given to the conductor as its screen and to the manager as its
        // current scene. Commands are executed on it, and the script can resume once the manager
        // has made it current again.
        host = scenetest::MakeScene<StoryHostScene>(&manager);
        host->SetTextBoxes(&screen.dialogue, &screen.monologue, &screen.phone);
        host->SetActiveTextBoxKind(Scenario::ScenarioScreen::DialogueBox);
        host->SetConductor(conductor.get());
        conductor->SetScreen(host);
        manager.SetCurrentScene(host);
        manager.ClearPendingLoads();  // as if the screen had loaded
        Scenes::InstallStoryCommands(conductor->GetExecutor());
    }
    void TearDown() override {
        // The conductor goes back to the fixture's own screen before the manager shuts down, so it
        // does not keep a pointer to host beyond that point.
        if (conductor) conductor->SetScreen(&screen);
        manager.Shutdown();
        // Scenes have object managers of their own; the fixture's is made the current one again
        // before the base class takes its objects down.
        Parts::ObjectManager::SetCurrent(objects.get());
        if (soundManager) soundManager->ClearAll();
        IO::test::SetLastSavedSlot(-1);
        backlog.reset();
        env.reset();
        ConductorTest::TearDown();
    }

    // The texture archive of this test: every calendar picture (each its own colour) and, when
    // asked, the save prompt's fixed picture.
    void TextureArchive(bool withThumbnail) {
        // Can be called again in the middle of a test: it rewrites the archive and reloads it,
        // which is how a test takes the prompt's picture away and later puts it back.
        std::vector<rpdpack::Entry> entries;
        std::uint8_t red = 0;
        for (const char* name : kCalendarPictures) entries.push_back({std::string("texture/calendar/") + name, Png(8, 8, red++)});
        if (withThumbnail) entries.push_back({"texture/saveload/thumbnail.png", fixedPicture});
        const fs::path archive = folder / "Resource" / "texture.rpd";
        fs::remove(archive);  // a new file: the fixture's archive is shared
        const Bytes image = rpdpack::Build(entries);
        std::ofstream(archive, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        // Resetting first destroys the old manager before the new one is built. The assignment
        // below on its own would construct the new one while the old was still alive.
        archives.reset();
        archives = std::make_unique<IO::PackedFileManager>();
        archives->Load(files->GetPath(IO::FolderKind::Resource));
    }

    // Runs a command's handler on host without any script and returns the state it asks the
    // conductor to enter, such as StateSceneWait. The result of Find is used unchecked, so the
    // keyword must be one that is installed.
    int Exec(const std::string& keyword, const Attributes& attributes = {}) {
        Scenario::Element element(keyword);
        element.attributes = attributes;
        return conductor->GetExecutor().Find(keyword)->Execute(host, &element);
    }
    // One frame of the engine: only the yes/no box while it is open, else the scene manager.
    void SceneFrame() {
        Frame([&] {
            // While a box is open the manager gets no update at all, so the counter of the scene
            // under it stands still. The prompt test relies on this when it finds the counter at
            // 32 after three more frames.
            if (overlay.overlay) {
                overlay.overlay->Update();
            } else {
                manager.Update();
            }
        });
        // Comes after the update, so that a Press made before SceneFrame is still in place when
        // the scene reads its input in that frame.
        input.BeginFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) SceneFrame();
    }
    // Null both when no overlay is open and when the open one is of another type, so a null result
    // means "no question on the screen".
    Parts::MessageBoxDialog* Box() { return dynamic_cast<Parts::MessageBoxDialog*>(overlay.overlay.get()); }
    // Hands the click to the box directly, with no mouse and no frame. What the answer sets off
    // happens inside this call, so tests look at the scenes right after it. The ASSERT leaves this
    // helper but not the calling test.
    void Answer(int yes) {
        Parts::MessageBoxDialog* box = Box();
        ASSERT_NE(box, nullptr);
        box->OnControlEvent(yes ? &box->GetYesButton() : &box->GetNoButton(), 1);
    }
    // The picture of the scene before lies on its own layer under a fixed name and is taken away
    // when its fade ends. Finding it therefore means that the fade is still running.
    bool HasCapture(Scene* scene) {
        return scene->GetObjectManager().FindObject(Scene::PrevSceneLayer, Scene::PrevSceneName) != nullptr;
    }
    // The script that opens the screen, started and run up to it.
    void StartScript(const std::string& command) {
        // The text after the command is the five letters of "after", which ExpectScriptGoesOn
        // counts to prove that the script went past the command.
        Scripts({{"s", command + "\nafter<pb>\n"}});
        conductor->Start("s");
        Step();
        ASSERT_EQ(conductor->GetStateId(), Scenario::StateSceneWait);
        ASSERT_NE(manager.GetCurrentScene(), host);
    }
    // Once the scenario screen is current again the script goes on after the command.
    void ExpectScriptGoesOn() {
        ASSERT_EQ(manager.GetCurrentScene(), host);
        // Two stretches: first out of the wait for the screen, then through the text until it
        // waits for the player. The step limits keep a script that hangs from hanging the test.
        StepWhile(Scenario::StateSceneWait, 3);
        StepWhile(Scenario::StatePlaying, 20);
        EXPECT_EQ(conductor->GetStateId(), Scenario::StateTextWait);
        EXPECT_EQ(screen.dialogue.LetterCount(), 5);
    }
    // Has to be called before the SceneFrame that should see it, and again for every further frame
    // that needs the press.
    void Press(int code) { input.triggered.insert(code); }

    std::unique_ptr<iotest::ScopedEnv> env;
    fs::path userDisk;
    // Compared byte for byte with the pending picture and with the one beside a save, so the
    // prompt has to pass the picture on unchanged, not decode and encode it again.
    Bytes fixedPicture;
    std::unique_ptr<History::BackLogger> backlog;
    testsupport::ScopedOverlaySlot overlay;
    FakeInput input;
    // Holds a reference to input and so is declared after it; members are destroyed in reverse
    // order, which takes the manager first, then the bridge, then the input.
    Scenes::ScopedInputBridge bridge{input};
    Scenes::SceneManager manager;
    // Null until SetUp gets past its early return.
    StoryHostScene* host = nullptr;
};

// ---- the save prompt ----

TEST_F(SubScreensA, ThePromptAsksInIts32ndUpdateWithOrWithoutTheFade) {
    for (int fade : {1, 0}) {
        SCOPED_TRACE(fade);
        preference->ScreenFade = fade;
        ASSERT_EQ(Exec("asksave"), Scenario::StateSceneWait);
        auto* prompt = dynamic_cast<AskSaveScene*>(manager.GetCurrentScene());
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(HasCapture(prompt), fade == 1);
        // The loop covers updates 1 to 31, each without a question; the single frame after it is
        // the 32nd, in which the box must appear. The count is the same with and without the fade.
        for (int update = 1; update <= 31; ++update) {
            SceneFrame();
            ASSERT_EQ(Box(), nullptr) << update;
            if (update == 1 && fade == 0) {
                // The whole screen black.
                BeginFrame();
                prompt->Draw();
                EndFrame();
                EXPECT_TRUE(PixelIs(0, 0, 0x000000));
                EXPECT_TRUE(PixelIs(512, 288, 0x000000));
                EXPECT_TRUE(PixelIs(1023, 575, 0x000000));
            }
            // The scenario screen's picture is gone from the black board after 16 frames.
            if (update == 15) {
                EXPECT_EQ(HasCapture(prompt), fade == 1);
            }
            // Together with the check at update 15 this pins the end of the fade to one frame:
            // with the fade on, the picture is there after 15 updates and gone after 16. With it
            // off there is none at either.
            if (update == 16) {
                EXPECT_FALSE(HasCapture(prompt));
            }
        }
        SceneFrame();
        ASSERT_NE(Box(), nullptr);
        EXPECT_EQ(Box()->GetId(), AskSaveScene::QuestionId);
        EXPECT_EQ(Box()->GetListener(), prompt);
        // The box is modal: the prompt waits under it and asks nothing more.
        Parts::MessageBoxDialog* box = Box();
        Frames(3);
        EXPECT_EQ(Box(), box);
        EXPECT_EQ(prompt->GetCounter(), 32);
        Answer(0);
        // The next pass opens the prompt from host again, so this pass must end there; an ASSERT
        // stops the loop if it does not.
        ASSERT_EQ(manager.GetCurrentScene(), host);
    }
}

TEST_F(SubScreensA, NoGoesStraightBackAndTheScriptGoesOn) {
    StartScript("<asksave>");
    Frames(32);
    Answer(0);
    // At once, in the frame of the answer: the prompt is gone and its black picture fades over
    // the scenario screen.
    EXPECT_EQ(manager.GetCurrentScene(), host);
    EXPECT_EQ(manager.GetScenes(), std::vector<Scene*>{host});
    // Host was entered again once, by the return from the prompt. When the answer is yes the count
    // stays at 0, because the save screen becomes current instead.
    EXPECT_EQ(host->enters, 1);
    EXPECT_TRUE(HasCapture(host));
    // The pending picture is written on yes alone; answering no leaves no file behind.
    EXPECT_FALSE(fs::exists(userDisk / SaveManager::PendingThumbnailName));
    ExpectScriptGoesOn();
}

TEST_F(SubScreensA, YesOpensTheSaveScreenWhoseSavesCarryTheFixedPicture) {
    preference->ScreenFade = 0;
    // A picture of an earlier save is pending; the prompt's own replaces it.
    fs::create_directories(userDisk);
    // The stream is a temporary, closed at the end of the statement, so the old content is on disk
    // before the prompt opens.
    std::ofstream(userDisk / SaveManager::PendingThumbnailName) << "an older capture";
    StartScript("<asksave>");
    Frames(32);
    Answer(1);
    EXPECT_EQ(ReadBytes(userDisk / SaveManager::PendingThumbnailName), fixedPicture);
    auto* save = dynamic_cast<Scenes::SaveScene*>(manager.GetCurrentScene());
    ASSERT_NE(save, nullptr);
    // The save screen's way back is host and not the prompt that opened it, which is already gone.
    // Pointing at the prompt would leave the save screen with a deleted scene to return to.
    EXPECT_EQ(save->GetPrevScene(), host);
    // The prompt was deleted before the answer returned; the save screen loads next frame.
    EXPECT_EQ(manager.GetScenes(), (std::vector<Scene*>{host, save}));
    EXPECT_EQ(host->enters, 0);

    // One frame for the save screen's Load; it has to run before SaveToSlot.
    SceneFrame();
    save->SaveToSlot(4);
    SceneFrame();  // the page is built again
    // The thumbnail of a save lies beside it, under the slot's file name with an "i" added. It
    // equals the fixed picture, so the save took the pending file as it was.
    EXPECT_EQ(ReadBytes(userDisk / (SaveManager::SlotFileName(4) + "i")), fixedPicture);
    ASSERT_EQ(save->GetSlots().size(), 10u);
    EXPECT_NE(save->GetSlots()[4]->GetThumbnailBoard(), nullptr);

    // Leaving the save screen without another save goes on with the script just the same.
    Press(Scenes::InputBridge::ButtonRight);
    SceneFrame();
    ExpectScriptGoesOn();
}

TEST_F(SubScreensA, AMissingPictureEmptiesThePendingOneAndAnUnwritableOneAsksAgain) {
    preference->ScreenFade = 0;
    fs::create_directories(userDisk);
    std::ofstream(userDisk / SaveManager::PendingThumbnailName) << "an older capture";

    TextureArchive(false);
    ASSERT_EQ(Exec("asksave"), Scenario::StateSceneWait);
    Frames(32);
    Answer(1);
    EXPECT_NE(dynamic_cast<Scenes::SaveScene*>(manager.GetCurrentScene()), nullptr);
    // The file is still there but empty: the 16 bytes of the older capture are gone, so a save
    // made now cannot carry a picture that belongs to another moment.
    EXPECT_EQ(fs::file_size(userDisk / SaveManager::PendingThumbnailName), 0u);
    SceneFrame();  // its Load
    Press(Scenes::InputBridge::ButtonRight);
    SceneFrame();
    ASSERT_EQ(manager.GetCurrentScene(), host);

    // A folder where the picture goes: no save screen; the prompt stays and asks again.
    TextureArchive(true);
    // A directory cannot be created where a file stands, so the empty picture goes first. The "x"
    // inside keeps the folder from being empty, so that a plain remove cannot clear it out of the
    // way.
    fs::remove(userDisk / SaveManager::PendingThumbnailName);
    fs::create_directories(userDisk / SaveManager::PendingThumbnailName / "x");
    ASSERT_EQ(Exec("asksave"), Scenario::StateSceneWait);
    auto* prompt = manager.GetCurrentScene();
    Frames(32);
    Answer(1);
    EXPECT_EQ(manager.GetCurrentScene(), prompt);
    EXPECT_EQ(manager.GetScenes(), (std::vector<Scene*>{host, prompt}));
    EXPECT_EQ(Box(), nullptr);
    // One frame is enough for the second question; the 32 updates are not waited for again.
    SceneFrame();
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Box()->GetId(), AskSaveScene::QuestionId);
    Answer(0);
    EXPECT_EQ(manager.GetCurrentScene(), host);
}

// ---- the calendar ----

std::string TextureName(const Parts::BoardImages* image) {
    // Gives the last part of the texture's name, whose folders are divided by backslashes:
    // "a\b.png" becomes "b.png", and a name without one comes back whole. An image without a board
    // or texture gives an empty string, which then shows up in the comparison instead of crashing.
    if (!image || !image->GetBoard() || !image->GetBoard()->texture) return "";
    const std::string& name = image->GetBoard()->texture->name;
    const std::size_t slash = name.rfind('\\');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Where an image stands on the screen and which rectangle of its texture it shows. The defaulted
// comparison lets whole lists of cuts be compared at once.
struct Cut {
    int x, y, sourceX, sourceY, width, height;
    bool operator==(const Cut&) const = default;
};
Cut CutOf(const Parts::BoardImages* image) {
    // Reads the first frame alone, so the image must have at least one.
    const Parts::BoardImages::FrameInfo& f = image->FrameAt(0);
    return {image->GetX(), image->GetY(), f.sourceX, f.sourceY, f.width, f.height};
}
// Keeps the order of the layer, which the comparisons of whole lists depend on, and passes over
// objects of other types.
std::vector<Parts::BoardImages*> Images(const Scene& scene, int layer) {
    std::vector<Parts::BoardImages*> images;
    for (Parts::Object* object : scene.GetObjectManager().GetLayer(layer)) {
        if (auto* image = dynamic_cast<Parts::BoardImages*>(object)) images.push_back(image);
    }
    return images;
}
// The images of a layer cut from the sheet at (sourceX, sourceY).
std::vector<Cut> CutsFrom(const Scene& scene, int layer, int sourceX, int sourceY) {
    std::vector<Cut> cuts;
    for (Parts::BoardImages* image : Images(scene, layer)) {
        const Cut cut = CutOf(image);
        // Only the corner of the source picks the image; its size and position stay out of the
        // test, so a misplaced or wrongly sized piece is still returned and fails the comparison.
        if (cut.sourceX == sourceX && cut.sourceY == sourceY) cuts.push_back(cut);
    }
    return cuts;
}

TEST_F(SubScreensA, TheDayBeforeCrossFadesIntoTheNewDayIn85FramesThatNoClickCutsShort) {
    struct Case {
        int fade;
        int waitFrames;  // frames until the cross-fade starts
    };
    for (const Case& c : {Case{1, 16}, Case{0, 1}}) {
        SCOPED_TRACE(c.fade);
        preference->ScreenFade = c.fade;
        // Back to 0 on each pass, since the first one ends with 3 stored and the second could
        // otherwise not show that it stored the day itself.
        variables->SetVariable(CalendarScene::DayVariable, 0);
        host->enters = 0;
        ASSERT_EQ(Exec("calendar", {{"day", "3"}}), Scenario::StateSceneWait);
        auto* calendar = dynamic_cast<CalendarScene*>(manager.GetCurrentScene());
        ASSERT_NE(calendar, nullptr);

        int frames = 0;
        int fadeFrames = 0;
        // The limit of 200 ends the loop if the calendar never comes to wait for the player; the
        // counts below then fail.
        while (calendar->GetPhase() != CalendarScene::WaitingForPlayer && frames < 200) {
            Press(Scenes::InputBridge::ButtonLeft);
            Press(Control::ControlInput::KeyEnter);
            // The phase is taken before the update, so the frame in which the cross-fade begins
            // counts as waiting and not as fading. That gives 16 + 85 = 101 frames with the screen
            // fade and 1 + 85 = 86 without.
            const int before = calendar->GetPhase();
            SceneFrame();
            ++frames;
            if (before == CalendarScene::CrossFading) ++fadeFrames;
            if (frames == c.waitFrames) {
                EXPECT_EQ(calendar->GetPhase(), CalendarScene::CrossFading);
            }
            // The alpha moves by 3 a frame: after 10 frames the new day is at 30 and the old one
            // at 255 - 30 = 225, and 85 frames of 3 make the full 255.
            if (fadeFrames == 10) {
                EXPECT_EQ(calendar->GetFadingIn().front()->GetAlpha(), 30);
                EXPECT_EQ(calendar->GetFadingOut().front()->GetAlpha(), 225);
            }
            ASSERT_EQ(manager.GetCurrentScene(), calendar) << frames;
        }
        EXPECT_EQ(frames, c.waitFrames + 85);
        EXPECT_EQ(fadeFrames, 85);
        for (Parts::BoardImages* image : calendar->GetFadingIn()) EXPECT_EQ(image->GetAlpha(), 255);
        for (Parts::BoardImages* image : calendar->GetFadingOut()) EXPECT_EQ(image->GetAlpha(), 0);
        // The day is stored on leaving, not when its picture is fully shown.
        EXPECT_EQ(variables->GetVariable(CalendarScene::DayVariable), 0);

        // Waiting, the calendar stays; then a click goes back, storing the day. A picture still
        // fading on the scenario screen gives way to the calendar's.
        Frames(5);
        EXPECT_EQ(manager.GetCurrentScene(), calendar);
        auto* stale =
            host->GetObjectManager().AddObject(Scene::PrevSceneLayer, std::make_unique<Parts::BoardImages>());
        stale->SetName(Scene::PrevSceneName);
        Press(Scenes::InputBridge::ButtonLeft);
        SceneFrame();
        EXPECT_EQ(manager.GetCurrentScene(), host);
        EXPECT_EQ(host->enters, 1);
        EXPECT_EQ(variables->GetVariable(CalendarScene::DayVariable), 3);
        EXPECT_EQ(manager.GetScenes(), std::vector<Scene*>{host});
        // One picture at most, the calendar's own: had the stale one stayed, the counts would be 2
        // and 1 instead of 1 and 0.
        EXPECT_EQ(host->GetObjectManager().CountOnLayer(Scene::PrevSceneLayer), c.fade == 1 ? 1u : 0u);
        host->GetObjectManager().ClearLayer(Scene::PrevSceneLayer);
    }
}

TEST_F(SubScreensA, EnterClosesTooAndACalendarWithNowhereToGoStays) {
    preference->ScreenFade = 0;
    auto* calendar = scenetest::MakeScene<CalendarScene>(&manager);
    calendar->SetDay(5);
    // Switching directly, without the command, leaves the calendar with no scene to go back to.
    manager.SwitchTo(host, calendar);
    // One frame until the cross-fade starts and 85 for the fade itself.
    Frames(86);
    ASSERT_EQ(calendar->GetPhase(), CalendarScene::WaitingForPlayer);
    Press(Control::ControlInput::KeyEnter);
    SceneFrame();
    EXPECT_EQ(manager.GetCurrentScene(), calendar);
    // A press that cannot close the calendar does not store the day either; after the scene to
    // return to is set, the same key does both.
    EXPECT_EQ(variables->GetVariable(CalendarScene::DayVariable), 0);

    calendar->SetPrevScene(host);
    Press(Control::ControlInput::KeyEnter);
    SceneFrame();
    EXPECT_EQ(manager.GetCurrentScene(), host);
    EXPECT_EQ(variables->GetVariable(CalendarScene::DayVariable), 5);
}

TEST_F(SubScreensA, TheCalendarEmptiesTheBacklogAndTheSceneBackStatesAndTheScriptGoesOn) {
    preference->ScreenFade = 0;
    for (int i = 0; i < 2; ++i) {
        // Two entries of each kind, so that emptying has to clear all of them and not just the
        // latest.
        backlog->AddLog("page", "", "", "s", i);
        ASSERT_TRUE(SaveManager::PushBackScene(host));
    }
    const fs::path sceneBack = userDisk / SaveManager::SceneBackFolder;
    ASSERT_EQ(std::distance(fs::directory_iterator(sceneBack), fs::directory_iterator()), 2);

    StartScript("<calendar day=\"2\">");
    SceneFrame();  // its Load
    EXPECT_EQ(backlog->GetCount(), 0);
    EXPECT_EQ(backlog->GetLength(), 0);
    EXPECT_TRUE(fs::is_empty(sceneBack));
    EXPECT_EQ(IO::SaveManager::Progress().BackSceneCounter(), -1);

    // The frame of the Load was already the one frame of waiting, so 85 more bring the calendar to
    // the point where it takes a click.
    Frames(85);
    Press(Scenes::InputBridge::ButtonLeft);
    SceneFrame();
    EXPECT_EQ(variables->GetVariable(CalendarScene::DayVariable), 2);
    ExpectScriptGoesOn();
}

TEST_F(SubScreensA, EachDayShowsItsPicturesPagesAndWeekStrip) {
    struct Case {
        const char* what;
        int day;
        std::map<std::string, int> ints;
        const char* background;
        // When null, the expected lists below leave out the older picture; the day before's page,
        // digit, circle and arrow depend on the day number instead.
        const char* before;  // null: no day before
        const char* picture;
    };
    const Case cases[] = {
        {"day 1", 1, {}, CalendarScene::Background, nullptr, "calendar_a_day1a.png"},
        {"day 7, route 2, true route", 7, {{"SMルート選択", 2}, {"SM真ルートオルグ", 1}},
         CalendarScene::TrueRouteBackground, "calendar_a_day6b1.png", "calendar_a_day7b2.png"},
        {"day 6, route 1, judged, not true", 6, {{"SMルート選択", 1}, {"SM真ルート判定", 1}},
         CalendarScene::Background, "calendar_a_day5a.png", "calendar_a_day1a.png"},
        {"day 4, route 3", 4, {{"SMルート選択", 3}}, CalendarScene::Background, "calendar_a_day3a.png",
         "calendar_a_day4c.png"},
    };
    const Cut circles[7] = {{44, 416, 0, 344, 124, 112},  {158, 406, 0, 344, 124, 112}, {272, 396, 0, 344, 124, 112},
                            {385, 386, 0, 344, 124, 112}, {499, 376, 0, 344, 124, 112}, {613, 366, 0, 344, 124, 112},
                            {726, 356, 0, 344, 124, 112}};
    // Six are enough: a day is crossed out once it has passed, and the seventh never is within the
    // week.
    const Cut crosses[6] = {{66, 423, 124, 344, 92, 100},  {178, 413, 124, 344, 92, 100}, {290, 403, 124, 344, 92, 100},
                            {404, 393, 124, 344, 92, 100}, {516, 383, 124, 344, 92, 100}, {630, 373, 124, 344, 92, 100}};
    // Indexed by day - 1 like the circles. The first entry stays empty because day 1 has no day
    // before it for an arrow to come from.
    const Cut arrows[7] = {{}, {136, 459, 216, 344, 56, 24}, {250, 449, 216, 344, 56, 24}, {364, 439, 216, 344, 56, 24},
                           {478, 429, 216, 344, 56, 24}, {592, 419, 216, 344, 56, 24}, {706, 409, 216, 344, 56, 24}};
    const int digitSource[7][2] = {{852, 32}, {824, 32}, {796, 32}, {880, 0}, {852, 0}, {824, 0}, {796, 0}};
    auto page = [](int day) {
        // The first and last days have their page placed differently from the five between. Day 3
        // gives x 185, y 138 and source x 128 * 2 = 256; day 7 gives x 211, y 129 and source x
        // 768.
        const bool outer = day == 1 || day == 7;
        return Cut{outer ? 211 : 185, outer ? 129 : 138, 128 * (day - 1), 184, 128, 160};
    };
    auto digit = [&](int day) { return Cut{486, 228, digitSource[day - 1][0], digitSource[day - 1][1], 28, 32}; };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the whole set, so that no route variable of the previous case remains.
        variables->Ints.Replace(c.ints);
        CalendarScene calendar(nullptr);
        calendar.SetDay(c.day);
        calendar.Load();
        const int d = c.day;

        // Layer 0: background, the illustrations, the pages and digits.
        std::vector<Parts::BoardImages*> layer0 = Images(calendar, 0);
        std::vector<std::string> names;
        for (auto* image : layer0) names.push_back(TextureName(image));
        // Both lists are built in drawing order. Day 4 on route 3 gives the background, the
        // pictures of days 3 and 4, then page and digit of day 3 and page and digit of day 4:
        // seven images, the last four from the sheet. Day 1 has four.
        std::vector<std::string> expectedNames = {c.background};
        std::vector<Cut> expectedCuts = {{0, 0, 0, 0, 1024, 576}};
        if (c.before) {
            expectedNames.push_back(c.before);
            expectedCuts.push_back({0, 0, 0, 0, 1024, 576});
        }
        expectedNames.push_back(c.picture);
        expectedCuts.push_back({0, 0, 0, 0, 1024, 576});
        if (d > 1) {
            expectedCuts.push_back(page(d - 1));
            expectedCuts.push_back(digit(d - 1));
        }
        expectedCuts.push_back(page(d));
        expectedCuts.push_back(digit(d));
        while (expectedNames.size() < expectedCuts.size()) expectedNames.push_back(CalendarScene::Sheet);
        EXPECT_EQ(names, expectedNames);
        std::vector<Cut> cuts;
        for (auto* image : layer0) cuts.push_back(CutOf(image));
        EXPECT_EQ(cuts, expectedCuts);

        // Layer 18: the circles of the day before and the day, a cross on each day gone, the
        // arrow, then the strip's other pieces and the seven labels.
        std::vector<Cut> expectedCircles;
        if (d > 1) expectedCircles.push_back(circles[d - 2]);
        expectedCircles.push_back(circles[d - 1]);
        EXPECT_EQ(CutsFrom(calendar, 18, 0, 344), expectedCircles);
        // The range ends before the day itself: empty on day 1, three crosses on day 4, all six on
        // day 7.
        EXPECT_EQ(CutsFrom(calendar, 18, 124, 344), std::vector<Cut>(crosses, crosses + d - 1));
        EXPECT_EQ(CutsFrom(calendar, 18, 216, 344), d > 1 ? std::vector<Cut>{arrows[d - 1]} : std::vector<Cut>{});
        EXPECT_EQ(CutsFrom(calendar, 18, 0, 456), (std::vector<Cut>{{-1, 285, 0, 456, 944, 292}}));
        EXPECT_EQ(CutsFrom(calendar, 18, 896, 32), (std::vector<Cut>{{55, 426, 896, 32, 104, 28}}));
        EXPECT_EQ(CutsFrom(calendar, 18, 896, 368), (std::vector<Cut>{{735, 366, 896, 368, 104, 28}}));
        // The total catches any extra piece that the lookups by source corner would miss: 14 on
        // day 1, 1 + 2 + 3 + 1 + 5 + 7 = 19 on day 4, and 22 on day 7.
        EXPECT_EQ(calendar.GetObjectManager().CountOnLayer(18),
                  1u + expectedCircles.size() + (d - 1) + (d > 1 ? 1 : 0) + 5 + 7);

        // The day before stands, the day comes from nothing.
        EXPECT_EQ(calendar.GetFadingOut().size(), d > 1 ? 4u : 0u);
        EXPECT_EQ(calendar.GetFadingIn().size(), 4u);
        for (auto* image : calendar.GetFadingOut()) EXPECT_EQ(image->GetAlpha(), 255);
        for (auto* image : calendar.GetFadingIn()) EXPECT_EQ(image->GetAlpha(), 0);
        calendar.Unload();
    }
}

TEST_F(SubScreensA, TheDayPictureFollowsTheRouteVariables) {
    struct Case {
        int day;
        std::map<std::string, int> ints;
        const char* picture;
    };
    // A route outside 1 to 3, or a flag that is neither 0 nor 1, falls back to the picture of day
    // 1 where the day depends on it; days 2 and 3 ignore the route. On day 6, once judged, route 3
    // goes by its own flag: another route's flag also leads to the picture of day 1.
    const Case cases[] = {
        {2, {{"SMルート選択", 3}}, "calendar_a_day2a.png"},
        {3, {{"SMルート選択", 9}}, "calendar_a_day3a.png"},
        {4, {{"SMルート選択", 2}}, "calendar_a_day4b.png"},
        {4, {}, "calendar_a_day1a.png"},
        {5, {{"SMルート選択", 1}}, "calendar_a_day5a.png"},
        {5, {{"SMルート選択", 4}}, "calendar_a_day1a.png"},
        // Day 6 asks the judgement first: before it, the plain picture whatever the route says.
        {6, {{"SMルート選択", 1}, {"SM真ルートルペト", 1}}, "calendar_a_day6a1.png"},
        {6, {{"SMルート選択", 3}, {"SM真ルート判定", 1}, {"SM真ルートベルナ", 1}}, "calendar_a_day6c2.png"},
        {6, {{"SMルート選択", 3}, {"SM真ルート判定", 1}, {"SM真ルートルペト", 1}}, "calendar_a_day1a.png"},
        {6, {{"SM真ルート判定", 1}}, "calendar_a_day1a.png"},
        // Day 7 does not.
        {7, {{"SMルート選択", 2}}, "calendar_a_day7b1.png"},
        {7, {{"SMルート選択", 2}, {"SM真ルートオルグ", 1}}, "calendar_a_day7b2.png"},
        {7, {{"SMルート選択", 1}, {"SM真ルートルペト", 2}}, "calendar_a_day1a.png"},
        {7, {{"SMルート選択", 0}, {"SM真ルートルペト", 1}}, "calendar_a_day1a.png"},
    };
    for (const Case& c : cases) {
        variables->Ints.Replace(c.ints);
        // Compares the text and accepts null, so a day without a picture is reported as a failure
        // and does not crash.
        EXPECT_STREQ(CalendarScene::DayPicture(c.day), c.picture) << c.day << " " << c.picture;
    }
    EXPECT_TRUE(CalendarScene::IsTrueRoutePicture("calendar_a_day6c2.png"));
    EXPECT_FALSE(CalendarScene::IsTrueRoutePicture("calendar_a_day2a.png"));
    EXPECT_FALSE(CalendarScene::IsTrueRoutePicture(nullptr));
}

TEST_F(SubScreensA, ADayOutsideTheWeekIsRefused) {
    for (int day : {0, 8, -1, 100000}) EXPECT_EQ(CalendarScene::DayPicture(day), nullptr) << day;
    CalendarScene calendar(nullptr);
    // A valid day first, so that the refusals below can be seen as 6 being kept. The largest int
    // among them would run far outside the tables if it were used as an index.
    calendar.SetDay(6);
    for (int day : {0, 8, -7, 0x7FFFFFFF}) {
        calendar.SetDay(day);
        EXPECT_EQ(calendar.GetDay(), 6) << day;
    }
    // The tables are read by the day kept.
    calendar.Load();
    EXPECT_EQ(calendar.GetFadingIn().size(), 4u);
    // Five crosses are those of day 6, the day kept, and not of the last one asked for.
    EXPECT_EQ(CutsFrom(calendar, 18, 124, 344).size(), 5u);
    calendar.Unload();
}


// ---- the demo game ----

class DemoSubScreensA : public testsupport::DemoGameTest<gltest::GlFixture> {};

TEST_F(DemoSubScreensA, EveryCalendarPictureAndCellAndThePromptsPictureArePresent) {
    Variable::VariableManager variables;
    // Every day on every route, before and after the true-route judgement, true or not.
    for (int route = 1; route <= 3; ++route) {
        for (int judged = 0; judged <= 1; ++judged) {
            for (int onTrueRoute = 0; onTrueRoute <= 1; ++onTrueRoute) {
                // The three flags are set together, so whichever one the current route consults
                // has the value under test. With 3 routes, 2 judgements, 2 flag values and 7 days
                // the calendar is loaded 84 times.
                variables.Ints.Replace({{"SMルート選択", route},
                                        {"SM真ルート判定", judged},
                                        {"SM真ルートルペト", onTrueRoute},
                                        {"SM真ルートオルグ", onTrueRoute},
                                        {"SM真ルートベルナ", onTrueRoute}});
                for (int day = 1; day <= 7; ++day) {
                    SCOPED_TRACE(testing::Message() << "route " << route << " judged " << judged << " true "
                                                    << onTrueRoute << " day " << day);
                    CalendarScene calendar(nullptr);
                    calendar.SetDay(day);
                    calendar.Load();
                    for (int layer : {0, 18}) {
                        for (Parts::BoardImages* image : Images(calendar, layer)) {
                            // These two must be ASSERTs, because the lines after them read through
                            // both pointers.
                            ASSERT_NE(image->GetBoard(), nullptr);
                            ASSERT_NE(image->GetBoard()->texture, nullptr);
                            const Cut cut = CutOf(image);
                            // A cut must end inside its texture. The strip's largest piece, 944 by
                            // 292 from (0, 456), needs a sheet at least 944 wide and 748 high.
                            EXPECT_LE(cut.sourceX + cut.width, image->GetBoard()->texture->width);
                            EXPECT_LE(cut.sourceY + cut.height, image->GetBoard()->texture->height);
                        }
                    }
                    calendar.Unload();
                }
            }
        }
    }

    std::vector<std::uint8_t> picture;
    // Reads the packed bytes as they are, because the size is to be checked on the picture file
    // itself rather than on a loaded texture.
    ASSERT_TRUE(Parts::Resources::ReadResource(Parts::Resources::TextureFolder() + AskSaveScene::ThumbnailPicture, picture));
    const std::optional<platform::image::Info> info = platform::image::GetInfo(picture.data(), picture.size());
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->width, 156);
    EXPECT_EQ(info->height, 88);
}

}  // namespace
}  // namespace scenetest
