// The title screen run by its scene manager with real input, sound and the manual clock: the
// reset of every new title, the slide-in and reveal frames, hovering and its sound, a click's
// flash interrupted by leaving the item, the attract movie, the menu's screens and the quit
// question, and a choice and the movie in one frame.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CMainFrame.h"
#include "audio/SoundFixture.h"
#include "audio/SoundManager.h"
#include "conductor/ConductorFixture.h"
#include "constants/SystemSounds.h"
#include "control/ControlFixture.h"
#include "effect/EffectManager.h"
#include "history/BackLogger.h"
#include "io/FileManager.h"
#include "io/PackedFile.h"
#include "parts/BoardImages.h"
#include "parts/BoardOps.h"
#include "platform/files.h"
#include "platform/files_test_hooks.h"
#include "platform/image.h"
#include "platform/mbcs.h"
#include "rpdpack/rpdpack.h"
#include "scenes/settings/ConfigScene.h"
#include "scenes/saveload/LoadScene.h"
#include "scenes/opening/MovieScene.h"
#include "scenes/opening/NameEntryScene.h"
#include "scenes/savedata/SaveManager.h"
#include "scenes/savedata/save_progress_test_hooks.h"
#include "scenes/SceneManager.h"
#include "scenes/SceneFixture.h"
#include "scenes/extras/SpecialMenuScene.h"
#include "scenes/opening/TitleScene.h"
#include "support/EmptyEffect.h"
#include "support/overlay_slot.h"

namespace scenetest {
namespace {

using Audio::SoundManager;
using Scenes::TitleScene;

// Points in the left strip of each item's region, below every button.
constexpr platform::Point kOnItem[TitleScene::ItemCount] = {{600, 400}, {640, 400}, {680, 400}, {720, 400}, {760, 400}};
constexpr platform::Point kNowhere = {100, 100};

class TitleSceneTest : public conductortest::ConductorTest {
protected:
    void SetUp() override {
        ConductorTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        conductor.reset();
        screen.SetConductor(nullptr);

        // The screen's sheet and background in a texture archive of this test's own.
        const std::filesystem::path textures = folder / "Resource" / "texture.rpd";
        std::filesystem::remove(textures);
        const std::vector<std::uint8_t> image = rpdpack::Build({
            {"texture/title/title_a01.png", controltest::SheetPng(1024, 768)},
            {"texture/title/title_a_bg1.png", controltest::SheetPng(1024, 576)},
        });
        std::ofstream(textures, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        std::vector<rpdpack::Entry> sounds = {
            {"sound/bgm/bgm01_system.ogg", soundtest::CachedOgg(1, 8000, 2000)},
            {"sound/se/s_wj_246.ogg", soundtest::CachedOgg(1, 8000, 400)},
            {"sound/se/" + platform::mbcs::ToLowerAscii(Constants::SE_003) + ".ogg", soundtest::CachedOgg(1, 8000, 400)},
            {"sound/voice/zal_0001.ogg", soundtest::CachedOgg(1, 8000, 400)},
        };
        for (int list = 0; list < TitleScene::CallListCount; ++list)
            for (int speaker = 0; speaker < TitleScene::SpeakerCount; ++speaker)
                sounds.push_back({"sound/voice/" + platform::mbcs::ToLowerAscii(TitleScene::CallId(list, speaker)) + ".ogg",
                                  soundtest::CachedOgg(1, 8000, 400)});
        SoundArchive(sounds);  // reloads every archive

        effects = std::make_unique<Effect::EffectManager>();
        backlog = std::make_unique<History::BackLogger>();
        IO::test::SetBackSceneCounter(-1);
        Scenes::Scene::SetTitleSceneFactory(&TitleScene::Make);
        title = NewTitle();
    }
    void TearDown() override {
        manager.Shutdown();
        Scenes::Scene::SetTitleSceneFactory(nullptr);
        IO::test::SetBackSceneCounter(-1);
        if (soundManager) soundManager->ClearAll();
        effects.reset();
        backlog.reset();
        Parts::ObjectManager::SetCurrent(objects.get());
        ConductorTest::TearDown();
    }

    // A title made current directly and loaded by the next frame.
    TitleScene* NewTitle() {
        auto* made = scenetest::MakeScene<TitleScene>(&manager);
        manager.SetCurrentScene(made);
        Parts::ObjectManager::SetCurrent(&made->GetObjectManager());
        return made;
    }
    void SceneFrame() {
        Frame([&] { manager.Update(); });
    }
    // From the Load to the first frame of the menu.
    void OpenMenu() {
        for (int i = 0; i < 60 && title->GetIntroState() != TitleScene::MenuActive; ++i) SceneFrame();
        ASSERT_EQ(title->GetIntroState(), TitleScene::MenuActive);
    }
    using ConductorTest::PointAt;
    void PointAt(platform::Point at) { PointAt(at.x, at.y); }
    // The title call of the list now loaded on the voice channel, else "".
    std::string LoadedCall(int list) {
        for (int speaker = 0; speaker < TitleScene::SpeakerCount; ++speaker) {
            const std::string id = TitleScene::CallId(list, speaker);
            if (Loaded(SoundManager::Voice, id)) return id;
        }
        return "";
    }
    // The item's button as the sender of an event: the screen tells its buttons apart by their
    // names and only reads the sender.
    Control::QuarnControl* Sender(int item) const {
        return const_cast<Control::Button*>(&title->GetMenuButton(item));
    }
    bool Raised(int item) const {
        return title->GetPanel(item)->GetY() == title->GetPanelPosition(item).y - TitleScene::HoverRise &&
               title->GetTab(item)->GetY() == title->GetTabPosition(item).y - TitleScene::HoverRise;
    }
    std::string SystemFile() const {
        return *platform::files::ToDiskPath(IO::FileManager::GetUserFolder() + "system.hlc");
    }
    // Game state a playthrough leaves behind.
    void Dirty() {
        variables->SetVariable("D日数", 5);
        backlog->AddLog("あいう", "", "ミカ", "s", 1);
        IO::test::SetBackSceneCounter(3);
        soundManager->LoadSound(SoundManager::Voice, "ZAL_0001", "ZAL_0001");
        effects->AddEffect(std::make_unique<testsupport::EmptyEffect>());
        std::filesystem::remove(SystemFile());
    }
    void ExpectReset() {
        EXPECT_TRUE(std::filesystem::exists(SystemFile()));
        EXPECT_EQ(variables->GetVariable("D日数"), 0);
        EXPECT_EQ(backlog->GetCount(), 0);
        EXPECT_EQ(IO::SaveManager::Progress().BackSceneCounter(), -1);
        EXPECT_TRUE(effects->GetEffects().empty());
        // Only what the title itself plays is loaded: its music and one call.
        EXPECT_FALSE(Loaded(SoundManager::Voice, "ZAL_0001"));
        EXPECT_TRUE(Playing(SoundManager::Bgm, TitleScene::Music));
        EXPECT_NE(LoadedCall(TitleScene::CallOnLoad), "");
        SoundManager::Locked held = soundManager->Lock();
        EXPECT_EQ(held.SoundCount(SoundManager::Voice), 1u);
        EXPECT_EQ(held.SoundCount(SoundManager::Se), 0u);
    }

    std::unique_ptr<Effect::EffectManager> effects;
    std::unique_ptr<History::BackLogger> backlog;
    Scenes::SceneManager manager;
    TitleScene* title = nullptr;
};

TEST_F(TitleSceneTest, EveryNewTitleWritesTheSystemFileAndStartsFromAResetGame) {
    Dirty();
    SceneFrame();
    ExpectReset();

    // Start, then name entry going back: a new title, which resets again.
    SceneFrame();
    Dirty();
    title->OnControlEvent(Sender(TitleScene::ItemStart), Control::QuarnControl::Clicked);
    auto* names = dynamic_cast<Scenes::NameEntryScene*>(manager.GetCurrentScene());
    ASSERT_NE(names, nullptr);
    // Name entry loads; a right click, once its cross-fade lets input through, takes it back.
    for (int frame = 0; frame < 40 && manager.GetCurrentScene() == names; ++frame) {
        RightClick();
        SceneFrame();
    }
    auto* second = dynamic_cast<TitleScene*>(manager.GetCurrentScene());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetPrevScene(), nullptr);
    title = second;
    soundManager->ClearChannel(SoundManager::Voice);
    soundManager->LoadSound(SoundManager::Voice, "ZAL_0001", "ZAL_0001");
    SceneFrame();
    ExpectReset();
}

TEST_F(TitleSceneTest, ASystemFileProblemIsToldInTheBoxOnce) {
    testsupport::ScopedOverlaySlot slot;
    platform::files::test::ScopedHooks hooks;
    IO::SaveManager::ResetSystemFileState();
    auto boxText = [&]() -> std::string {
        auto* box = dynamic_cast<Parts::MessageBoxDialog*>(slot.overlay.get());
        if (!box) return "";
        EXPECT_EQ(box->GetId(), IO::SaveManager::SystemFileNoticeId);
        std::string text = box->GetMessage().text;
        slot.overlay.reset();  // closed unanswered
        return text;
    };
    // A file the start could not use is set aside by the title's write, and said.
    { std::ofstream(SystemFile(), std::ios::binary) << "damaged"; }
    testing::internal::CaptureStderr();
    IO::SaveManager::LoadSystem();
    SceneFrame();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(boxText(), IO::SaveManager::SystemFileSetAsideText);

    // A write that fails (a full disk) is said at the first title, not at every one.
    platform::files::test::FailWrites([](const std::string& path) { return path.ends_with("/system.hlc") ? ENOSPC : 0; });
    title = NewTitle();
    SceneFrame();
    EXPECT_EQ(boxText(), IO::SaveManager::SystemFileWriteFailedText);
    title = NewTitle();
    SceneFrame();
    EXPECT_EQ(boxText(), "");
    platform::files::test::FailWrites(nullptr);
    IO::SaveManager::ResetSystemFileState();
}

TEST_F(TitleSceneTest, PicturesSlideInFor30FramesThenItemsAppearFromTheLastEvery4Frames) {
    // Hovering and clicking an item during the intro does nothing: its button is inactive.
    PointAt(kOnItem[TitleScene::ItemStart]);
    std::vector<int> revealedAt(TitleScene::ItemCount, 0);
    int menuAt = 0, revealStartedAt = 0;
    for (int frame = 1; frame <= 50; ++frame) {
        if (frame < 48) Click();
        SceneFrame();
        if (frame == 30) {
            EXPECT_EQ(title->GetMoverCount(), 6u);  // all six slide together
        }
        if (!revealStartedAt && title->GetIntroState() == TitleScene::Revealing) revealStartedAt = frame;
        for (int i = 0; i < TitleScene::ItemCount; ++i) {
            if (!revealedAt[i] && title->GetPanel(i)->GetAlpha() == 255) {
                EXPECT_EQ(title->GetTab(i)->GetAlpha(), 255);
                revealedAt[i] = frame;
            }
        }
        if (!menuAt && title->GetIntroState() == TitleScene::MenuActive) menuAt = frame;
        if (frame < 48) {
            for (int item = 0; item < TitleScene::ItemCount; ++item) EXPECT_EQ(title->GetMenuButton(item).GetActive(), 0) << frame;
            EXPECT_FALSE(Raised(TitleScene::ItemStart)) << frame;
            EXPECT_FALSE(Loaded(SoundManager::Se, Constants::SE_WJ_246)) << frame;
        }
    }
    EXPECT_EQ(revealStartedAt, 31);
    EXPECT_TRUE(title->GetMoverCount() == 0);
    // Frames 1, 5, 9, 13 and 17 of the reveal, items 4 down to 0; the last one opens the menu.
    EXPECT_EQ(revealedAt, (std::vector<int>{48, 44, 40, 36, 32}));
    EXPECT_EQ(menuAt, 48);
    EXPECT_EQ(title->GetRevealIndex(), -1);
    EXPECT_EQ(manager.GetCurrentScene(), title);

    // Every picture has arrived exactly at its place: the first slide-in at (0, 292), the fifth at
    // (940, 0), the one over the panels at (788, 300).
    std::vector<std::pair<int, int>> places;
    for (Parts::Object* object : title->GetObjectManager().GetLayer(18)) {
        if (auto* image = dynamic_cast<Parts::BoardImages*>(object)) places.push_back({image->GetX(), image->GetY()});
    }
    ASSERT_GE(places.size(), 16u);
    const std::pair<std::size_t, std::pair<int, int>> arrived[] = {{0, {0, 292}}, {4, {940, 0}}, {15, {788, 300}}};
    for (const auto& [index, place] : arrived) {
        EXPECT_EQ(places[index], place) << index;
    }
}

TEST_F(TitleSceneTest, ItemRegionsAndTheTallerHoldRegions) {
    SceneFrame();
    struct Case {
        int hovered;
        platform::Point at;
        int expected;
    };
    const Case cases[] = {
        {-1, {593, 257}, 0},  // top-left corner of the Start strip
        {-1, {871, 265}, 0},  // its far end
        {-1, {872, 260}, -1},  // right edge: outside
        {-1, {631, 574}, 0},  {-1, {632, 400}, -1}, {-1, {633, 400}, 1},  // a column between the strips
        {-1, {1022, 300}, 4}, {-1, {760, 575}, -1},
        {-1, {700, 200}, -1},  // above the items: only a hovered item holds it
        {2, {700, 200}, 2},   {2, {700, 186}, -1}, {0, {593, 167}, 0},  {0, {600, 166}, -1},
        // The hold region of the hovered item wins over the item region of its neighbour.
        {-1, {640, 260}, 0},  {1, {640, 260}, 1},
        {0, {640, 400}, 1},  // out of the Start hold: the next item's strip
    };
    for (const Case& c : cases) {
        EXPECT_EQ(title->HitItem(c.hovered, c.at.x, c.at.y), c.expected)
            << "hovered " << c.hovered << " at " << c.at.x << "," << c.at.y;
    }

    // Every edge of every item's L: a bar [left, right) x [top, top + 9) over a strip
    // [left, left + 39) x [top, 575); the hold region's bar starts 90 pixels higher. Item i's
    // left is 593 + 40 i, its top 257 + 10 i, its right 872 + 40 i (1023 for the last). The pixel
    // just inside each edge holds the item, the one just outside (right and bottom exclusive)
    // none, since the strips and bars of neighbours never touch.
    for (int item = 0; item < 5; ++item) {
        const int left = 593 + 40 * item, top = 257 + 10 * item, barBottom = 266 + 10 * item;
        const int right = item == 4 ? 1023 : 872 + 40 * item, stripRight = 632 + 40 * item;
        const int holdTop = top - 90;
        const Case edges[] = {
            {-1, {left, 400}, item},          {-1, {left - 1, 400}, -1},
            {-1, {stripRight - 1, 400}, item}, {-1, {stripRight, 400}, -1},
            {-1, {left + 10, 574}, item},     {-1, {left + 10, 575}, -1},
            {-1, {left + 150, top}, item},    {-1, {left + 150, top - 1}, -1},
            {-1, {left + 150, barBottom - 1}, item}, {-1, {left + 150, barBottom}, -1},
            {-1, {right - 1, top + 4}, item}, {-1, {right, top + 4}, -1},
            {-1, {stripRight, barBottom - 1}, item}, {-1, {stripRight - 1, barBottom}, item},
            {-1, {stripRight, barBottom}, -1},
            // The hovered item's hold region.
            {item, {left + 150, holdTop}, item},  {item, {left + 150, holdTop - 1}, -1},
            {item, {left, holdTop + 30}, item},   {item, {left - 1, holdTop + 30}, -1},
            {item, {right - 1, holdTop + 30}, item}, {item, {right, holdTop + 30}, -1},
            {item, {left + 150, barBottom - 1}, item}, {item, {left + 150, barBottom}, -1},
            {item, {stripRight - 1, 574}, item},  {item, {stripRight, 400}, -1}, {item, {left + 10, 575}, -1},
        };
        for (const Case& c : edges) {
            EXPECT_EQ(title->HitItem(c.hovered, c.at.x, c.at.y), c.expected)
                << "item " << item << " hovered " << c.hovered << " at " << c.at.x << "," << c.at.y;
        }
    }
}

TEST_F(TitleSceneTest, HoveringRaisesTheItemAndPlaysItsSoundOncePerNewlyHoveredItem) {
    OpenMenu();
    auto soundPlays = [&] { return Playing(SoundManager::Se, Constants::SE_WJ_246); };
    auto silence = [&] { soundManager->StopSound(SoundManager::Se, Constants::SE_WJ_246); };

    PointAt(kOnItem[TitleScene::ItemStart]);
    SceneFrame();
    EXPECT_EQ(title->GetHoveredItem(), TitleScene::ItemStart);
    EXPECT_TRUE(Raised(TitleScene::ItemStart));
    EXPECT_EQ(title->GetMenuButton(TitleScene::ItemStart).GetActive(), 1);
    EXPECT_EQ(Cursor(), Input::MouseDecorater::Hand);
    EXPECT_TRUE(soundPlays());
    silence();
    SceneFrame();  // staying plays nothing more
    EXPECT_FALSE(soundPlays());

    // Straight to the neighbour.
    PointAt(kOnItem[TitleScene::ItemLoad]);
    SceneFrame();
    EXPECT_EQ(title->GetHoveredItem(), TitleScene::ItemLoad);
    EXPECT_FALSE(Raised(TitleScene::ItemStart));
    EXPECT_EQ(title->GetMenuButton(TitleScene::ItemStart).GetActive(), 0);
    EXPECT_TRUE(Raised(TitleScene::ItemLoad));
    EXPECT_TRUE(soundPlays());
    silence();

    // Up into the raised panel: still the same item, and no sound.
    PointAt(700, 200);
    SceneFrame();
    EXPECT_EQ(title->GetHoveredItem(), TitleScene::ItemLoad);
    EXPECT_FALSE(soundPlays());

    PointAt(kNowhere);
    SceneFrame();
    EXPECT_EQ(title->GetHoveredItem(), -1);
    for (int i = 0; i < TitleScene::ItemCount; ++i) {
        EXPECT_FALSE(Raised(i)) << i;
        EXPECT_EQ(title->GetMenuButton(i).GetActive(), 0) << i;
    }
    EXPECT_EQ(Cursor(), Input::MouseDecorater::Arrow);
}

TEST_F(TitleSceneTest, LeavingTheItemDuringTheFlashMakesNoChoiceUntilItIsHoveredAgain) {
    OpenMenu();
    PointAt(kOnItem[TitleScene::ItemStart]);
    SceneFrame();
    Click();
    SceneFrame();
    const Control::Button& start = title->GetMenuButton(TitleScene::ItemStart);
    ASSERT_EQ(start.GetState(), Control::Button::Flashing);
    for (int i = 0; i < 5; ++i) SceneFrame();

    PointAt(kNowhere);
    SceneFrame();  // the button, still active, flashes once more before the menu step
    const int alphaLeft = Parts::BoardOps::Alpha(start.GetFlashImage());
    ASSERT_GT(alphaLeft, 0);
    for (int i = 0; i < 40; ++i) SceneFrame();
    EXPECT_EQ(manager.GetCurrentScene(), title);
    EXPECT_EQ(start.GetActive(), 0);
    EXPECT_EQ(Parts::BoardOps::Alpha(start.GetFlashImage()), alphaLeft);  // the flash stood still

    PointAt(kOnItem[TitleScene::ItemStart]);
    for (int i = 0; i < 20 && manager.GetCurrentScene() == title; ++i) SceneFrame();
    // Start: name entry replaces the title, which is gone, and the Start call plays.
    auto* names = dynamic_cast<Scenes::NameEntryScene*>(manager.GetCurrentScene());
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->GetPrevScene(), nullptr);
    EXPECT_EQ(manager.GetScenes(), (std::vector<Scenes::Scene*>{names}));
    EXPECT_NE(LoadedCall(TitleScene::CallStart), "");
}

TEST_F(TitleSceneTest, TheAttractMovieStartsAfter130SecondsEvenWhileTheMenuIsHovered) {
    OpenMenu();
    PointAt(kOnItem[TitleScene::ItemSpecial]);
    const platform::clock::Millis loaded = title->GetIdleStart();
    // Entering again starts the wait again; hovering and clicking do not.
    clock.Set(loaded + 60000);
    title->Enter();
    const platform::clock::Millis entered = clock.Now();
    EXPECT_EQ(title->GetIdleStart(), entered);

    // Due only once more than 130 s have passed: not at 130000 ms, at 130001 ms.
    clock.Set(entered + 130000);
    SceneFrame();
    const std::size_t fades = soundManager->FadeCount();
    ASSERT_EQ(manager.GetCurrentScene(), title);
    EXPECT_EQ(title->GetHoveredItem(), TitleScene::ItemSpecial);
    clock.Set(entered + 130001);
    SceneFrame();
    auto* movie = dynamic_cast<Scenes::MovieScene*>(manager.GetCurrentScene());
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->GetMovieName(), "HLC_PV_FIX");
    EXPECT_EQ(movie->GetPrevScene(), nullptr);
    EXPECT_EQ(manager.GetScenes(), (std::vector<Scenes::Scene*>{movie}));
    EXPECT_EQ(soundManager->FadeCount(), fades + 1);  // the music fades out

    // The movie screen (its file is not in the test game) comes back to a new title when skipped.
    for (int frame = 0; frame < 40 && manager.GetCurrentScene() == movie; ++frame) {
        Click();
        SceneFrame();
    }
    auto* next = dynamic_cast<TitleScene*>(manager.GetCurrentScene());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetPrevScene(), nullptr);
}

TEST_F(TitleSceneTest, AChoiceEndingInTheFrameTheMovieIsDueSwitchesOnlyOnce) {
    OpenMenu();
    PointAt(kOnItem[TitleScene::ItemStart]);
    SceneFrame();
    Click();
    SceneFrame();
    const Control::Button& start = title->GetMenuButton(TitleScene::ItemStart);
    ASSERT_EQ(start.GetState(), Control::Button::Flashing);
    // The flash ends in the next update, which is also the first past the 130 s.
    while (Parts::BoardOps::Alpha(start.GetFlashImage()) > Control::Button::FLASH_ALPHA_STEP) SceneFrame();
    clock.Set(title->GetIdleStart() + 130001);
    SceneFrame();
    auto* names = dynamic_cast<Scenes::NameEntryScene*>(manager.GetCurrentScene());
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(manager.GetScenes(), (std::vector<Scenes::Scene*>{names}));  // no movie screen was made
}

TEST_F(TitleSceneTest, TheMenuOpensItsScreensAndPlaysTheirCalls) {
    struct Case {
        int item;
        int list;
        bool replaced;
    };
    const Case cases[] = {
        {TitleScene::ItemConfig, TitleScene::CallConfig, true},
        {TitleScene::ItemSpecial, TitleScene::CallSpecial, true},
        {TitleScene::ItemLoad, TitleScene::CallLoad, true},
        {TitleScene::ItemStart, TitleScene::CallStart, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TitleScene::ItemNames[c.item]);
        SceneFrame();  // loaded
        title->OnControlEvent(Sender(c.item), Control::QuarnControl::FlashStarted);
        EXPECT_EQ(LoadedCall(c.list), "");
        title->OnControlEvent(Sender(c.item), Control::QuarnControl::Clicked);
        EXPECT_NE(LoadedCall(c.list), "");
        Scenes::Scene* current = manager.GetCurrentScene();
        if (!c.replaced) {
            EXPECT_EQ(current, title);
            continue;
        }
        ASSERT_NE(current, title);
        EXPECT_EQ(current->GetPrevScene(), nullptr);
        EXPECT_TRUE(manager.IsScheduledForDeletion(title));
        const bool rightScreen = c.item == TitleScene::ItemLoad      ? dynamic_cast<Scenes::LoadScene*>(current) != nullptr
                                 : c.item == TitleScene::ItemConfig  ? dynamic_cast<Scenes::ConfigScene*>(current) != nullptr
                                 : c.item == TitleScene::ItemSpecial ? dynamic_cast<Scenes::SpecialMenuScene*>(current) != nullptr
                                                                     : dynamic_cast<Scenes::NameEntryScene*>(current) != nullptr;
        EXPECT_TRUE(rightScreen);
        manager.ProcessDeletions();
        manager.Shutdown();
        title = NewTitle();
    }
}

TEST_F(TitleSceneTest, GameEndAsksTheQuitQuestionThroughTheMainFrame) {
    CMainFrame frame;
    OpenMenu();
    PointAt(kOnItem[TitleScene::ItemGameEnd]);
    SceneFrame();
    Click();
    for (int i = 0; i < 20 && frame.GetPostedMessages().empty(); ++i) SceneFrame();
    ASSERT_EQ(frame.GetPostedMessages().size(), 1u);
    EXPECT_EQ(frame.GetPostedMessages().front().message, App::WM_CLOSE);
    EXPECT_EQ(manager.GetCurrentScene(), title);  // the frame decides; the title stays
}

TEST(TitleDemoContent, TheDemoHoldsTheTitlesSheetMusicHoverSoundAndEveryCall) {
    const std::string resource = *platform::mbcs::FromUtf8(std::string(HLC_GAME_DIR) + "/Resource/");
    IO::PackedFile sounds;
    ASSERT_TRUE(sounds.Open(resource + "sound.rpd"));
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(sounds.ReadEntry("sound/bgm/bgm01_system.ogg", bytes));
    EXPECT_TRUE(sounds.ReadEntry("sound/se/s_wj_246.ogg", bytes));
    for (int list = 0; list < TitleScene::CallListCount; ++list)
        for (int speaker = 0; speaker < TitleScene::SpeakerCount; ++speaker) {
            const std::string id = TitleScene::CallId(list, speaker);
            EXPECT_TRUE(sounds.ReadEntry("sound/voice/" + platform::mbcs::ToLowerAscii(id) + ".ogg", bytes)) << id;
        }

    // The sheet reaches the last cells the screen cuts: the hover cells end at x 984, the first
    // slide-in picture at y 740.
    IO::PackedFile textures;
    ASSERT_TRUE(textures.Open(resource + "texture.rpd"));
    ASSERT_TRUE(textures.ReadEntry("texture/title/title_a01.png", bytes));
    const std::optional<platform::image::Image> sheet = platform::image::Decode(bytes.data(), bytes.size());
    ASSERT_TRUE(sheet);
    EXPECT_GE(sheet->width, 984);
    EXPECT_GE(sheet->height, 740);
    ASSERT_TRUE(textures.ReadEntry("texture/title/title_a_bg1.png", bytes));
    const std::optional<platform::image::Image> background = platform::image::Decode(bytes.data(), bytes.size());
    ASSERT_TRUE(background);
    EXPECT_EQ(background->width, 1024);
    EXPECT_EQ(background->height, 576);
}

}  // namespace
}  // namespace scenetest
