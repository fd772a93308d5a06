// The extras run by their scene manager with real input, sound and the manual clock: the menu's
// locked tabs (hand, no slide, the refusal) and its three sections opening in front of it and
// coming back; the stored given name; the gallery's thumbnails and marks from the system flags, a
// click's flash, the flag kept across a restart and the viewer it opens; the information page's
// highlights and its three addresses through the opener; the glossary's categories, scrolling,
// words not met, reading a word, and going back.
#include <gtest/gtest.h>

#include <cmath>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/CMainFrame.h"
#include "audio/SoundFixture.h"
#include "audio/SoundManager.h"
#include "conductor/ConductorFixture.h"
#include "constants/SystemSounds.h"
#include "control/Button.h"
#include "control/ControlFixture.h"
#include "control/MessageBoxDialog.h"
#include "control/RegionButton.h"
#include "parts/BoardImages.h"
#include "platform/image.h"
#include "platform/mbcs.h"
#include "platform/shell.h"
#include "rpdpack/rpdpack.h"
#include "platform/window.h"
#include "scenes/extras/EventGraphicSpecialScene.h"
#include "scenes/savedata/SaveManager.h"
#include "scenes/SceneFixture.h"
#include "scenes/SceneManager.h"
#include "scenes/extras/SpecialGraphicScene.h"
#include "scenes/extras/SpecialInfoScene.h"
#include "scenes/extras/SpecialMenuScene.h"
#include "scenes/opening/TitleScene.h"
#include "scenes/extras/WordsScene.h"
#include "support/demo_road.h"
#include "support/gl_fixture.h"
#include "support/overlay_slot.h"
#include "tips/TipsManager.h"

namespace scenetest {
namespace {

using Audio::SoundManager;
using Scenes::SpecialGraphicScene;
using Scenes::SpecialInfoScene;
using Scenes::SpecialMenuScene;
using Scenes::WordsScene;

// The middle of a convex polygon: inside it.
platform::Point Middle(const std::vector<platform::Point>& polygon) {
    // Takes the whole-number mean of the corners. The retracted region of tab 3 has x 509, 725,
    // 729, 513 and y 225, 206, 255, 274, giving 2476 / 4 = 619 and 960 / 4 = 240. An empty polygon
    // would divide by zero.
    platform::Point sum;
    for (const platform::Point& p : polygon) {
        sum.x += p.x;
        sum.y += p.y;
    }
    const int n = static_cast<int>(polygon.size());
    return {sum.x / n, sum.y / n};
}

using Polygon = std::vector<std::pair<int, int>>;
// Turns points into pairs, which compare with == and print in a failure message. The order is
// kept, so a polygon with the right corners in another order does not match.
Polygon Corners(const std::vector<platform::Point>& polygon) {
    Polygon corners;
    for (const platform::Point& p : polygon) corners.emplace_back(p.x, p.y);
    return corners;
}

// The archive holds its sounds under lower-case names, so the key is lowered before it becomes a
// path.
std::string SeEntry(const std::string& key) {
    return "sound/se/" + platform::mbcs::ToLowerAscii(key) + ".ogg";
}

// Every screen test here follows the same path: set flags or settings, call Open to build and load
// a screen, place the pointer, click, run frames, then look at the screen, the sounds or the
// flags. Settings have to come before Open wherever the screen reads them while loading.
class ExtrasTest : public conductortest::ConductorTest {
protected:
    void SetUp() override {
        ConductorTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be checked before anything the base was to create is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // The base fixture's conductor is dropped and the screen told so, which leaves the scene
        // manager as the one that runs the frames.
        conductor.reset();
        screen.SetConductor(nullptr);

        ReplaceArchive("texture.rpd", {
            {"texture/special/menu/sp_menu_a01.png", controltest::SheetPng(1024, 960)},
            {"texture/special/menu/sp_menu_a_bg.png", controltest::SheetPng(1024, 576)},
            {"texture/special/graphics/sp_graphic_a01.png", controltest::SheetPng(1024, 416)},
            {"texture/special/graphics/sp_graphic_a_bg.png", controltest::SheetPng(1024, 576)},
            {"texture/special/info/sp_info_a01.png", controltest::SheetPng(1024, 544)},
            {"texture/special/info/sp_info_bg01a.png", controltest::SheetPng(1024, 576)},
            {"texture/words/word_a01.png", controltest::SheetPng(512, 320)},
            {"texture/words/word_bg_a.png", controltest::SheetPng(1024, 576)},
        });
        std::vector<rpdpack::Entry> sounds;
        // Only the four effects these screens ask for are put in the archive, all with the same
        // short generated sound. The tests tell them apart by key, never by content.
        for (const std::string& key : {Constants::SE_003, Constants::SE_005, Constants::SE_021, Constants::SE_WJ_246})
            sounds.push_back({SeEntry(key), soundtest::CachedOgg(1, 8000, 2000)});
        SoundArchive(sounds);  // reloads every archive

        // The cross-fade is the framework's; here every click lands at once.
        preference->ScreenFade = 0;
        tips = std::make_unique<Tips::TipsManager>();
        // A word's id is also the name of its system flag. Registering each at 0 makes every word
        // start as not met.
        for (const std::string& id : Tips::TipsManager::Ids()) systemVariables->Ints.AddInt(id, 0);
        // The handler stands between the screens and the system's browser: it notes the target and
        // returns openAnswer. It captures this fixture, so TearDown has to replace it before the
        // fixture goes away.
        platform::shell::SetOpenHandler([this](const std::string& target, bool isFile) {
            opened.push_back(target);
            openedFiles += isFile ? 1 : 0;
            return openAnswer;
        });
    }
    void TearDown() override {
        // The manager goes first, while the sounds, words and variables its scenes may use still
        // exist. This also runs after a SetUp that stopped early, hence the null check on the
        // sound manager.
        manager.Shutdown();
        Scenes::Scene::SetTitleSceneFactory(nullptr);
        platform::shell::SetOpenHandler({});
        if (soundManager) soundManager->ClearAll();
        tips.reset();
        // Open pointed the current object manager at a scene's own, and that scene is gone after
        // the shutdown, so the base fixture gets its own back before it tears down.
        Parts::ObjectManager::SetCurrent(objects.get());
        ConductorTest::TearDown();
    }

    // A screen made current as its opener would leave it, loaded by the first frame.
    template <class T>
    T* Open(Scenes::Scene* previous = nullptr) {
        // The opener is set before the first frame, so the screen already knows it when its load
        // runs. With no argument the screen has none, which changes what its return button and a
        // right click do.
        auto* made = scenetest::MakeScene<T>(&manager);
        made->SetPrevScene(previous);
        manager.SetCurrentScene(made);
        Parts::ObjectManager::SetCurrent(&made->GetObjectManager());
        SceneFrame();
        return made;
    }
    void SceneFrame() {
        Frame([&] {
            manager.Update();
            manager.Draw();
        });
    }
    // Frames until done, at most limit; whether it got there.
    bool FramesUntil(const std::function<bool()>& done, int limit = 40) {
        // The condition is tested before each frame, so nothing runs if it already holds. After
        // the last allowed frame it is evaluated once more, which lets success on exactly that
        // frame count.
        for (int i = 0; i < limit && !done(); ++i) SceneFrame();
        return done();
    }
    using ConductorTest::PointAt;
    // An overload in this class would hide the base's PointAt with two numbers, so the using
    // declaration above is needed for this call and for the tests.
    void PointAt(platform::Point at) { PointAt(at.x, at.y); }
    bool SePlaying(const std::string& key) { return Playing(SoundManager::Se, key); }
    void SetFlag(const std::string& name, int value) { systemVariables->Ints.SetInt(name, value); }
    int Flag(const std::string& name) { return systemVariables->GetSystemInt(name); }

    std::unique_ptr<Tips::TipsManager> tips;
    Scenes::SceneManager manager;
    // Targets the open handler received, in order. Tests clear it between clicks so that each one
    // is counted from zero.
    std::vector<std::string> opened;
    int openedFiles = 0;
    // What the open handler answers; false plays a system that could not open the target.
    bool openAnswer = true;
};

// ---- The extras menu

class ExtrasMenuTest : public ExtrasTest {
protected:
    void SetUp() override {
        ExtrasTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        menu = Open<SpecialMenuScene>();
        // Tab() indexes without a range check, so a wrong number of tabs has to stop the test
        // here.
        ASSERT_EQ(menu->GetTabs().size(), static_cast<std::size_t>(SpecialMenuScene::TabCount));
    }
    SpecialMenuScene::Bookmarker& Tab(int i) { return *menu->GetTabs()[static_cast<std::size_t>(i)]; }
    // Taken from the retracted region, whose middle also lies inside the extended one. The pointer
    // therefore stays on the tab after it has slid out.
    platform::Point OnTab(int i) { return Middle(Tab(i).GetRetractedRegion().Polygon()); }
    // Compares with the tab's own rest position on both axes, because a slide has an x and a y
    // offset.
    bool AtRest(int i) { return Tab(i).GetImage()->GetX() == Tab(i).GetRestPosition().x && Tab(i).GetImage()->GetY() == Tab(i).GetRestPosition().y; }

    SpecialMenuScene* menu = nullptr;
};

TEST_F(ExtrasMenuTest, ALockedTabShowsTheHandButNeverSlidesAndAClickOnlyRefuses) {
    for (int locked : {1, 2, 4, 5, 6}) {
        SCOPED_TRACE(locked);
        // Clearing the sounds for each tab makes the Loaded checks below speak of this tab alone;
        // a sound left from the round before would count as loaded.
        soundManager->ClearAll();
        PointAt(OnTab(locked));
        SceneFrame();
        EXPECT_EQ(Cursor(), Input::MouseDecorater::Hand);
        EXPECT_EQ(Tab(locked).GetHover(), 1);
        EXPECT_EQ(Tab(locked).GetRetracted(), 1);
        EXPECT_TRUE(AtRest(locked));
        // Loaded is a stricter test than playing: the slide sound must not even have been
        // requested. Hover is 1 while retracted stays 1, which is the difference between a locked
        // tab and an enabled one.
        EXPECT_FALSE(Loaded(SoundManager::Se, Constants::SE_WJ_246));

        Click();
        SceneFrame();
        EXPECT_TRUE(SePlaying(Constants::SE_005));
        EXPECT_FALSE(Loaded(SoundManager::Se, Constants::SE_021));
        EXPECT_EQ(manager.GetCurrentScene(), menu);
        // The current scene alone would not reveal a section that was created but never shown, so
        // the number of registered scenes is checked too.
        EXPECT_EQ(manager.GetScenes().size(), 1u);
    }
    // Nowhere near a tab: the arrow, and a click does nothing.
    soundManager->ClearAll();
    PointAt(100, 500);
    Click();
    SceneFrame();
    EXPECT_EQ(Cursor(), Input::MouseDecorater::Arrow);
    EXPECT_FALSE(Loaded(SoundManager::Se, Constants::SE_005));
    EXPECT_EQ(manager.GetCurrentScene(), menu);
}

TEST_F(ExtrasMenuTest, AnEnabledTabSlidesOutOpensItsSectionInFrontAndTheMenuComesBackAsLeft) {
    struct Case {
        int tab;
        std::function<bool(Scenes::Scene*)> isSection;
    };
    const Case cases[] = {
        {SpecialMenuScene::SectionGallery, [](Scenes::Scene* s) { return dynamic_cast<SpecialGraphicScene*>(s) != nullptr; }},
        {SpecialMenuScene::SectionWords, [](Scenes::Scene* s) { return dynamic_cast<WordsScene*>(s) != nullptr; }},
        {SpecialMenuScene::SectionInfo, [](Scenes::Scene* s) { return dynamic_cast<SpecialInfoScene*>(s) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        soundManager->ClearAll();
        PointAt(OnTab(c.tab));
        SceneFrame();
        EXPECT_EQ(Tab(c.tab).GetRetracted(), 0);
        // One frame is enough for the whole slide: the picture stands at rest plus offset at once,
        // with no positions in between.
        EXPECT_EQ(Tab(c.tab).GetImage()->GetX(), Tab(c.tab).GetRestPosition().x + Tab(c.tab).GetSlideOffset().x);
        EXPECT_EQ(Tab(c.tab).GetImage()->GetY(), Tab(c.tab).GetRestPosition().y + Tab(c.tab).GetSlideOffset().y);
        EXPECT_TRUE(SePlaying(Constants::SE_WJ_246));
        EXPECT_EQ(Cursor(), Input::MouseDecorater::Hand);

        Click();
        SceneFrame();
        Scenes::Scene* section = manager.GetCurrentScene();
        // The section is read through right after this, so a wrong or missing one ends the test
        // here.
        ASSERT_TRUE(c.isSection(section));
        EXPECT_EQ(section->GetPrevScene(), menu);
        EXPECT_FALSE(manager.IsScheduledForDeletion(menu));
        EXPECT_TRUE(SePlaying(Constants::SE_021));
        EXPECT_TRUE(Loaded(SoundManager::Se, Constants::SE_003));
        EXPECT_FALSE(Loaded(SoundManager::Se, Constants::SE_005));

        // The switch happened during the last frame, and a new scene's load waits for the
        // following one. The right click comes only after that.
        SceneFrame();  // the section loads
        RightClick();
        SceneFrame();
        EXPECT_EQ(manager.GetCurrentScene(), menu);
        // The section is looked up by its address alone; the test reads nothing through the
        // pointer once the return has removed it from the manager.
        EXPECT_FALSE(manager.IsRegistered(section));
        // Until the menu's next update the tab is as it was left.
        EXPECT_EQ(Tab(c.tab).GetRetracted(), 0);
        // Moving off the tabs lets the menu slide the tab back, so the next round begins with all
        // of them at rest.
        PointAt(100, 500);
        SceneFrame();
        EXPECT_EQ(Tab(c.tab).GetRetracted(), 1);
        EXPECT_TRUE(AtRest(c.tab));
    }
}

TEST_F(ExtrasMenuTest, EachTabAnswersInItsLaidOutRegions) {
    // Retracted and extended regions of tabs 0 to 7, corner by corner.
    const std::pair<Polygon, Polygon> regions[] = {
        {{{496, 76}, {682, 58}, {685, 108}, {500, 124}},
         {{496, 76}, {881, 42}, {887, 110}, {698, 126}, {696, 108}, {500, 124}}},
        {{{500, 125}, {697, 108}, {700, 157}, {504, 174}},
         {{500, 125}, {889, 91}, {894, 160}, {713, 176}, {711, 156}, {504, 174}}},
        {{{504, 175}, {711, 157}, {714, 206}, {509, 224}},
         {{504, 175}, {897, 140}, {901, 211}, {726, 224}, {725, 205}, {509, 224}}},
        {{{509, 225}, {725, 206}, {729, 255}, {513, 274}},
         {{509, 225}, {904, 191}, {909, 259}, {741, 273}, {739, 254}, {513, 274}}},
        {{{513, 275}, {740, 255}, {743, 304}, {517, 323}},
         {{513, 275}, {912, 239}, {916, 308}, {756, 322}, {754, 303}, {517, 323}}},
        {{{517, 324}, {754, 304}, {757, 352}, {522, 373}},
         {{517, 324}, {919, 289}, {923, 359}, {769, 372}, {769, 352}, {522, 373}}},
        {{{522, 374}, {767, 353}, {772, 401}, {526, 423}},
         {{522, 374}, {925, 338}, {930, 407}, {784, 419}, {783, 402}, {526, 423}}},
        {{{526, 424}, {782, 402}, {788, 469}, {533, 492}},
         {{526, 424}, {933, 388}, {938, 458}, {533, 492}}},
    };
    // Besides the shape this fixes which tab stands where. The first seven extended outlines have
    // six corners, as their lower edge steps down past the next tab's start; the last tab has none
    // below it and keeps four.
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Corners(Tab(i).GetRetractedRegion().Polygon()), regions[i].first);
        EXPECT_EQ(Corners(Tab(i).GetExtendedRegion().Polygon()), regions[i].second);
    }
    // Through the screen: the retracted tab 3 holds the pixels just right of its left edge (x 511
    // at y 250); slid out, its far end beyond the retracted region holds it too; left of the
    // left edge neither does.
    PointAt(513, 250);
    SceneFrame();
    EXPECT_EQ(Tab(3).GetHover(), 1);
    EXPECT_EQ(Tab(3).GetRetracted(), 0);
    // At x 880 the extended outline reaches from about y 193 to 261, while the retracted one ends
    // near x 727. The point counts as the tab only because the frame before slid it out.
    PointAt(880, 230);
    SceneFrame();
    EXPECT_EQ(Tab(3).GetHover(), 1);
    PointAt(510, 250);
    SceneFrame();
    EXPECT_EQ(Tab(3).GetHover(), 0);
    EXPECT_EQ(Tab(3).GetRetracted(), 1);
    // The same point as before, but now with the tab drawn back. The result depends on the tab's
    // state when the frame begins and not on the position alone.
    PointAt(880, 230);
    SceneFrame();
    EXPECT_EQ(Tab(3).GetHover(), 0);  // retracted, the far end is no longer part of it
}

TEST_F(ExtrasMenuTest, TheFrameButtonsHitFromTheirLeftAndTopEdgesToTheirRightAndBottomOnes) {
    const struct {
        const char* name;
        int x, y;
    } buttons[] = {{"ReturnButton", 940, 484}, {"TitleButton", 874, 7}, {"EndButton", 939, 7}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        const Control::Button* button = nullptr;
        // The search goes through layer 18 and matches both type and name, so another kind of
        // object with the same name is passed over.
        for (Parts::Object* object : menu->GetObjectManager().GetLayer(18))
            if (auto* found = dynamic_cast<Control::Button*>(object); found && found->GetName() == b.name) button = found;
        ASSERT_NE(button, nullptr);
        const struct {
            int x, y;
            bool inside;
        } points[] = {
            {b.x, b.y + 28, true},  {b.x - 1, b.y + 28, false}, {b.x + 55, b.y + 28, true}, {b.x + 56, b.y + 28, false},
            {b.x + 28, b.y, true},  {b.x + 28, b.y - 1, false}, {b.x + 28, b.y + 55, true}, {b.x + 28, b.y + 56, false},
        };
        // Each button covers 56 by 56 pixels, with the left and top edges inside and the far ones
        // outside. For ReturnButton x runs from 940 to 995 and y from 484 to 539, so 996 and 540
        // miss.
        for (const auto& p : points) EXPECT_EQ(button->HitTest({p.x, p.y}), p.inside) << p.x << "," << p.y;
    }
}

TEST_F(ExtrasMenuTest, MovingDownFromTabToTabSlidesEachOutOnceAndTheLastBackIn) {
    PointAt(OnTab(0));
    SceneFrame();
    ASSERT_EQ(Tab(0).GetRetracted(), 0);
    // Staying on the tab does not slide it again: the sound is not started over.
    soundManager->ClearAll();
    SceneFrame();
    EXPECT_FALSE(Loaded(SoundManager::Se, Constants::SE_WJ_246));

    // The pointer jumps straight from tab 0 to tab 3, and a single frame has to do both moves. The
    // sounds were cleared above and the idle frame loaded none, so the slide sound heard below can
    // only belong to tab 3.
    PointAt(OnTab(3));
    SceneFrame();
    EXPECT_EQ(Tab(0).GetRetracted(), 1);
    EXPECT_TRUE(AtRest(0));
    EXPECT_EQ(Tab(3).GetRetracted(), 0);
    EXPECT_TRUE(SePlaying(Constants::SE_WJ_246));
}

TEST_F(ExtrasTest, TheMenuSetsTheStoredGivenNameEveryTimeItLoads) {
    preference->GivenName = "ミカ";
    // A different name is stored first, so the value found afterwards must have been written by
    // the menu's load.
    variables->SetString("名前", "別の名");
    Open<SpecialMenuScene>();
    EXPECT_EQ(variables->GetString("名前"), "ミカ");
}

// ---- The CG gallery

TEST_F(ExtrasTest, TheGalleryShowsSeenGraphicsAndMarksThoseNeverOpenedHere) {
    // With no flag set the page has to load and show no thumbnails at all. The shutdown then
    // removes this gallery, so the next Open builds a new one that sees the flags.
    auto* empty = Open<SpecialGraphicScene>();
    EXPECT_EQ(empty->GetObjectManager().CountOnLayer(16), 0u);
    manager.Shutdown();

    // Flag 1 stands for a graphic that is seen but was not opened here, and 2 for one that was.
    // Both get a thumbnail, and only 1 gets the mark.
    SetFlag("pro02", 1);
    SetFlag("pro05", 2);
    SetFlag("pro11", 1);
    auto* gallery = Open<SpecialGraphicScene>();
    const Parts::ObjectManager& page = gallery->GetObjectManager();
    std::vector<std::string> thumbnails;
    for (Parts::Object* object : page.GetLayer(16)) {
        ASSERT_NE(dynamic_cast<Control::RegionButton*>(object), nullptr);
        thumbnails.push_back(object->GetName());
    }
    // The number in a button's name does not always follow the graphic's: pro02 and pro05 give 202
    // and 205, but pro11 gives 212. The order on the layer is compared as well.
    EXPECT_EQ(thumbnails, (std::vector<std::string>{"ButtonThumb202", "ButtonThumb205", "ButtonThumb212"}));
    EXPECT_NE(page.FindObject(18, "new_pro02"), nullptr);
    EXPECT_EQ(page.FindObject(18, "new_pro05"), nullptr);
    EXPECT_NE(page.FindObject(18, "new_pro11"), nullptr);
}

TEST_F(ExtrasTest, AThumbnailFlashesThenLosesItsMarkForGoodAndOpensTheViewer) {
    SetFlag("pro04", 1);
    auto* gallery = Open<SpecialGraphicScene>();
    // Every thumbnail's hit polygon, corner by corner.
    const Polygon polygons[] = {
        {{715, 62}, {754, 64}, {749, 160}, {711, 159}},
        {{761, 65}, {800, 69}, {796, 163}, {756, 161}},
        {{807, 70}, {845, 75}, {841, 169}, {802, 164}},
        {{853, 76}, {891, 83}, {887, 178}, {848, 170}},
        {{898, 85}, {930, 97}, {926, 190}, {893, 181}},
        {{710, 165}, {749, 166}, {744, 259}, {705, 257}},
        {{756, 167}, {795, 168}, {790, 264}, {752, 260}},
        {{801, 169}, {840, 174}, {836, 271}, {797, 265}},
        {{848, 176}, {886, 186}, {881, 280}, {843, 272}},
        {{893, 187}, {926, 196}, {921, 290}, {888, 282}},
    };
    // A row stores its polygon as a plain array, so the pointer and the pointer plus 4 serve as
    // the range from which the four corners are copied.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Corners({SpecialGraphicScene::Thumbnails[i].polygon, SpecialGraphicScene::Thumbnails[i].polygon + 4}),
                  polygons[i])
            << i;
    const SpecialGraphicScene::Thumbnail& row = SpecialGraphicScene::Thumbnails[2];
    // Ties row 2 to pro04, the only flag set. If the table were reordered, the click below would
    // land on a thumbnail that is not there, and this line says so first.
    ASSERT_STREQ(row.graphicId, "pro04");
    // The corners add up to 3295 and 478, so the pointer goes to 823, 119 after whole-number
    // division.
    PointAt(Middle({row.polygon, row.polygon + 4}));
    SceneFrame();
    EXPECT_EQ(Cursor(), Input::MouseDecorater::Hand);
    Click();
    SceneFrame();
    SceneFrame();  // the flash starts
    EXPECT_EQ(manager.GetCurrentScene(), gallery);
    // Two frames after the click nothing has changed yet. The flag, the mark and the switch to the
    // viewer all wait for the flash to finish.
    EXPECT_EQ(Flag("pro04"), 1);

    ASSERT_TRUE(FramesUntil([&] { return manager.GetCurrentScene() != gallery; }));
    auto* viewer = dynamic_cast<Scenes::EventGraphicSpecialScene*>(manager.GetCurrentScene());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->GetStillName(), "pro04");
    EXPECT_EQ(viewer->GetPrevScene(), gallery);
    EXPECT_FALSE(manager.IsScheduledForDeletion(gallery));
    EXPECT_EQ(gallery->GetObjectManager().FindObject(18, "new_pro04"), nullptr);
    // Checked on the gallery that is still alive behind the viewer: the mark is taken off the
    // existing page, and a reload is not needed for it.
    EXPECT_EQ(Flag("pro04"), 2);

    // The system file keeps it for the next start.
    ASSERT_TRUE(IO::SaveManager::SaveSystem());
    // A new, reset store reads 0, so the 2 found after LoadSystem can only come from the file.
    // Without the check in between, a value left in memory would pass as well.
    systemVariables = std::make_unique<Variable::SystemVariableManager>();
    systemVariables->ResetSystemVariables();
    ASSERT_EQ(Flag("pro04"), 0);
    ASSERT_TRUE(IO::SaveManager::LoadSystem());
    EXPECT_EQ(Flag("pro04"), 2);
    manager.Shutdown();
    auto* again = Open<SpecialGraphicScene>();
    EXPECT_NE(again->GetObjectManager().FindObject(16, "ButtonThumb204"), nullptr);
    EXPECT_EQ(again->GetObjectManager().FindObject(18, "new_pro04"), nullptr);
}

// ---- The information page

TEST_F(ExtrasTest, EachHotspotLightsUnderThePointerAndOpensItsAddressLeavingThePageAsItWas) {
    auto* info = Open<SpecialInfoScene>();
    // The three hotspots' corners; a pixel just inside and one just outside the middle of each
    // edge (a pixel and a half along the edge's normal) light that hotspot and none.
    const Polygon corners[3] = {{{65, 100}, {312, 69}, {355, 417}, {108, 448}},
                                {{407, 134}, {655, 143}, {644, 492}, {395, 484}},
                                {{721, 67}, {967, 90}, {939, 438}, {691, 416}}};
    for (int i = 0; i < 3; ++i) {
        // The corners are compared with the region's own first, so the probe points worked out
        // below really lie along the edges the screen uses.
        EXPECT_EQ(Corners(info->GetRegion(i).Polygon()), corners[i]) << i;
        double cx = 0, cy = 0;
        for (auto [x, y] : corners[i]) cx += x / 4.0, cy += y / 4.0;
        for (int edge = 0; edge < 4; ++edge) {
            const auto [ax, ay] = corners[i][edge];
            const auto [bx, by] = corners[i][(edge + 1) % 4];
            const double mx = (ax + bx) / 2.0, my = (ay + by) / 2.0;
            // This normal is at right angles to the edge, but its direction depends on the corner
            // order, so it is flipped if it points away from the centre. Edge 0 of hotspot 0 has
            // its middle at 188.5, 84.5 and a unit normal of about 0.12, 0.99. The probes round to
            // 189, 86 inside and 188, 83 outside.
            double nx = -(by - ay), ny = bx - ax;
            const double length = std::hypot(nx, ny);
            nx /= length, ny /= length;
            if (nx * (cx - mx) + ny * (cy - my) < 0) nx = -nx, ny = -ny;  // towards the middle
            // Rounding moves a point by at most about 0.71 pixels. A distance of 1.5 therefore
            // keeps the probe on its own side of the edge.
            for (const int side : {1, -1}) {
                const int px = static_cast<int>(std::lround(mx + side * 1.5 * nx));
                const int py = static_cast<int>(std::lround(my + side * 1.5 * ny));
                SCOPED_TRACE(testing::Message() << "hotspot " << i << " edge " << edge << " at " << px << "," << py);
                PointAt(px, py);
                SceneFrame();
                // All three highlights are read for every probe, so an outside point that lights a
                // neighbour fails, as does an inside point that lights two.
                for (int j = 0; j < 3; ++j) EXPECT_EQ(info->GetHighlight(j)->GetAlpha(), side > 0 && i == j ? 255 : 0) << j;
            }
        }
    }
    for (int i = 0; i < SpecialInfoScene::HotspotCount; ++i) {
        SCOPED_TRACE(i);
        PointAt(Middle(info->GetRegion(i).Polygon()));
        SceneFrame();
        for (int j = 0; j < SpecialInfoScene::HotspotCount; ++j)
            EXPECT_EQ(info->GetHighlight(j)->GetAlpha(), i == j ? 255 : 0) << j;
        EXPECT_EQ(Cursor(), Input::MouseDecorater::Hand);
        // Pointing alone must not open anything; only the click that follows may.
        EXPECT_TRUE(opened.empty());

        openAnswer = i != 1;  // a browser that cannot be started changes nothing either
        Click();
        SceneFrame();
        // Exactly one call is required, which also guards the reads of opened[0] below.
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], SpecialInfoScene::Addresses[i]);
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // that the address begins with this prefix.
        EXPECT_EQ(opened[0].rfind("https://", 0), 0u);
        EXPECT_TRUE(SePlaying(Constants::SE_003));
        EXPECT_EQ(manager.GetCurrentScene(), info);
        opened.clear();
    }
    // The handler is told whether its target is a file. None of the three clicks may have passed
    // an address off as one.
    EXPECT_EQ(openedFiles, 0);

    PointAt(10, 300);
    Click();
    SceneFrame();
    for (int i = 0; i < SpecialInfoScene::HotspotCount; ++i) EXPECT_EQ(info->GetHighlight(i)->GetAlpha(), 0);
    EXPECT_EQ(Cursor(), Input::MouseDecorater::Arrow);
    EXPECT_TRUE(opened.empty());

    // Where two hotspots overlap, the later one lights and opens.
    info->SetRegionForTest(1, info->GetRegion(0));
    PointAt(Middle(info->GetRegion(0).Polygon()));
    Click();
    SceneFrame();
    EXPECT_EQ(info->GetHighlight(0)->GetAlpha(), 0);
    EXPECT_EQ(info->GetHighlight(1)->GetAlpha(), 255);
    EXPECT_EQ(opened, (std::vector<std::string>{SpecialInfoScene::Addresses[1]}));
}

// ---- The glossary screen

class WordsTest : public ExtrasTest {
protected:
    std::vector<const Tips::TipsManager::Tip*> Category(int category) {
        // The list is filled by the manager in its own order. The tests compare these pointers
        // with those held by the rows, so a row has to refer to the very same tip and not to a
        // copy.
        std::vector<const Tips::TipsManager::Tip*> list;
        tips->ListTipsByCategory(list, category);
        return list;
    }
    void Choose(int category) {
        // Calls the screen directly, without the index button and its flash, so one frame is
        // enough. The words pointer has to be set first.
        words->ChooseCategory(category);
        SceneFrame();
    }
    int ShownCount() {
        int shown = 0;
        // GetShown gives 0 or 1, so the sum is the number of visible rows.
        for (WordsScene::ListItem* row : words->GetRows()) shown += row->GetShown();
        return shown;
    }
    // Null until a test opens the screen itself. SetUp cannot do it, because some tests first
    // change flags, the title factory or the words.
    WordsScene* words = nullptr;
    Log log;  // of a recording opener, which the manager's shutdown still writes to
    // Outlives the answered yes/no box, which the manager's shutdown deletes.
    testsupport::ScopedOverlaySlot overlay;
};

TEST_F(WordsTest, EachCategoryListsItsWordsTenAtATimeWithItsFirstSelected) {
    words = Open<WordsScene>();
    EXPECT_EQ(words->GetCurrentCategory(), 0);

    // The index button by a real click: its flash, then the list.
    PointAt(55, 78 + 40 * 2 + 16);
    SceneFrame();
    Click();
    // The pointer is at y 78 + 80 + 16 = 174, which selects category 2. The click only starts the
    // flash, so the category is waited for over several frames.
    ASSERT_TRUE(FramesUntil([&] { return words->GetCurrentCategory() == 2; }));

    struct Case {
        int category;
        std::size_t count;
        bool scrolls;
        int steps;
    };
    // The bar has one step for each row beyond the ten that fit: 29 - 10 = 19 and 24 - 10 = 14.
    // Exactly ten rows need no scrolling, so category 3 marks the limit. Category 10 comes last
    // because the checks after the loop use its four rows.
    const Case cases[] = {{2, 29, true, 19}, {0, 24, true, 14}, {3, 10, false, 0}, {9, 2, false, 0}, {10, 4, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        // Category 2 was already reached by the real click, and choosing it again would hide a
        // failure of that path.
        if (c.category != 2) Choose(c.category);
        ASSERT_EQ(words->GetRows().size(), c.count);
        EXPECT_EQ(words->GetScrollBar().GetActive(), c.scrolls ? 1 : 0);
        EXPECT_EQ(words->GetScrollBar().GetSteps(), c.steps);
        EXPECT_EQ(words->GetScrollBar().GetValue(), 0);
        EXPECT_EQ(ShownCount(), static_cast<int>(std::min<std::size_t>(c.count, 10)));
        EXPECT_EQ(words->GetSelectedRow(), words->GetRows().front());
        const auto list = Category(c.category);
        // Compared by address and position, so both the choice of words and their order have to be
        // the manager's.
        for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(words->GetRows()[i]->GetTip(), list[i]);
        for (const auto& [category, button] : words->GetIndexButtons())
            EXPECT_EQ(button->GetSelected(), category == c.category ? 1 : 0) << category;
    }

    // The four rows of the last category lie at x 25, y 163 + 28 i, each [x, x + 438) x [y, y + 28):
    // the pixel just inside each edge hovers the row, the one just outside its neighbour or none.
    ASSERT_EQ(words->GetRows().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const int y = 163 + 28 * i;
        const struct {
            int x, y, hovered;  // -1: none
        } points[] = {
            {25, y + 14, i},   {24, y + 14, -1},  {462, y + 14, i},         {463, y + 14, -1},
            {200, y, i},       {200, y - 1, i - 1}, {200, y + 27, i},       {200, y + 28, i == 3 ? -1 : i + 1},
        };
        // Row 1 starts at y 191: the pixel at 190 belongs to row 0 and the one at 219 to row 2.
        // For row 0 the entry i - 1 becomes -1, the value for no row, and row 3 needs its own case
        // because nothing follows it.
        for (const auto& p : points) {
            SCOPED_TRACE(testing::Message() << "row " << i << " at " << p.x << "," << p.y);
            PointAt(p.x, p.y);
            SceneFrame();
            for (int row = 0; row < 4; ++row) EXPECT_EQ(words->GetRows()[row]->GetHovered(), row == p.hovered ? 1 : 0) << row;
        }
    }

    // The category already shown starts over from its first row.
    PointAt(words->GetRows()[1]->GetX() + 100, words->GetRows()[1]->GetY() + 10);
    Click();
    SceneFrame();
    // A row other than the first has to be selected beforehand, or choosing the category again
    // could do nothing and still pass.
    ASSERT_EQ(words->GetSelectedRow(), words->GetRows()[1]);
    Choose(10);
    EXPECT_EQ(words->GetSelectedRow(), words->GetRows().front());
    EXPECT_EQ(words->GetRows().front()->GetSelected(), 1);
}

TEST_F(WordsTest, WithoutWordsTheListThePaneAndTheScrollBarStayEmpty) {
    // The word manager has to be gone before the screen opens, since the rows are built from it.
    tips.reset();
    words = Open<WordsScene>();
    EXPECT_TRUE(words->GetRows().empty());
    EXPECT_EQ(words->GetSelectedRow(), nullptr);
    EXPECT_FALSE(words->GetObjectManager().StandsOnAnyLayer(&words->GetDetail()));
    EXPECT_EQ(words->GetScrollBar().GetActive(), 0);
    // With words present this point would lie on the second row, which covers y 191 to 218. Here
    // the click must find nothing and leave no row selected.
    PointAt(100, 200);
    Click();
    SceneFrame();
    EXPECT_EQ(words->GetSelectedRow(), nullptr);
}

TEST_F(WordsTest, TheScrollBarShowsTheTenRowsFromItsValue) {
    words = Open<WordsScene>();
    Choose(2);
    struct Case {
        int pointerY;
        int top;
    };
    // The track runs from 174 to 436 in 19 steps.
    for (const Case c : {Case{243, 5}, Case{435, 19}, Case{174, 0}}) {
        SCOPED_TRACE(c.top);
        PointAt(483, c.pointerY);
        Hold();
        SceneFrame();
        // The release and its frame end the drag, so each case starts with a fresh press on the
        // track.
        Release();
        SceneFrame();
        ASSERT_EQ(words->GetScrollBar().GetValue(), c.top);
        EXPECT_EQ(ShownCount(), 10);
        for (int i = 0; i < static_cast<int>(words->GetRows().size()); ++i) {
            const WordsScene::ListItem& row = *words->GetRows()[static_cast<std::size_t>(i)];
            // With value 5, rows 5 to 14 are in view: row 5 takes the first place at y 163 and row
            // 14 the last at 163 + 28 * 9 = 415. Value 19 ends with row 28, the last of the 29.
            const bool inView = i >= c.top && i < c.top + 10;
            EXPECT_EQ(row.GetShown(), inView ? 1 : 0) << i;
            if (inView) {
                EXPECT_EQ(row.GetX(), 25);
                EXPECT_EQ(row.GetY(), 163 + 28 * (i - c.top)) << i;
            }
        }
    }
}

TEST_F(WordsTest, AWordNotMetIsQuestionMarksAndAMetOneIsReadBySelectingIt) {
    const auto list = Category(1);
    ASSERT_GE(list.size(), 3u);
    // The three states side by side: 0 not met, 1 met but unread, 2 read. They are set before the
    // screen opens, so its rows start from them.
    SetFlag(list[0]->id, 0);
    SetFlag(list[1]->id, 1);
    SetFlag(list[2]->id, 2);
    words = Open<WordsScene>();
    Choose(1);

    // The first row is selected at once: not met, so nothing is shown and nothing written.
    EXPECT_EQ(words->GetRows()[0]->GetWord().text, WordsScene::UnmetWord);
    EXPECT_EQ(words->GetRows()[1]->GetWord().text, list[1]->word);
    EXPECT_TRUE(words->GetDetail().GetWord().text.empty());
    EXPECT_TRUE(words->GetDetail().GetDescription().text.empty());
    EXPECT_EQ(Flag(list[0]->id), 0);
    EXPECT_EQ(words->GetRows()[1]->Flag(), 1);  // its unread mark

    // 14 is half the height of a row, so the pointer rests well away from both neighbours.
    PointAt(words->GetRows()[1]->GetX() + 200, words->GetRows()[1]->GetY() + 14);
    SceneFrame();
    EXPECT_EQ(words->GetRows()[1]->GetHovered(), 1);
    Click();
    SceneFrame();
    EXPECT_EQ(words->GetSelectedRow(), words->GetRows()[1]);
    EXPECT_EQ(words->GetRows()[0]->GetSelected(), 0);
    // Selecting the row is what marks the word as read: the flag goes from 1 to 2 in the same
    // frame that fills the pane.
    EXPECT_EQ(Flag(list[1]->id), 2);
    EXPECT_EQ(words->GetDetail().GetWord().text, list[1]->word);
    EXPECT_EQ(words->GetDetail().GetDescription().text, list[1]->description);

    // A word read before stays read; going back to the unmet one empties the pane again.
    PointAt(words->GetRows()[2]->GetX() + 200, words->GetRows()[2]->GetY() + 14);
    Click();
    SceneFrame();
    EXPECT_EQ(Flag(list[2]->id), 2);
    EXPECT_EQ(words->GetDetail().GetWord().text, list[2]->word);
    PointAt(words->GetRows()[0]->GetX() + 200, words->GetRows()[0]->GetY() + 14);
    Click();
    SceneFrame();
    EXPECT_EQ(words->GetSelectedRow(), words->GetRows()[0]);
    EXPECT_TRUE(words->GetDetail().GetWord().text.empty());
    // Selecting an unmet word a second time must not count as reading it, so its flag stays 0.
    EXPECT_EQ(Flag(list[0]->id), 0);
}

TEST_F(WordsTest, TheFrameButtonsReturnOnlyToAnOpenerQuitThroughTheMainFrameAndAskForTheTitle) {
    // Receives what the screen posts to the main window, so the quit button can be checked without
    // closing anything.
    CMainFrame frame;
    // The factory lambda captures nothing, so it reaches the log through a static pointer. The log
    // belongs to this fixture, and TearDown clears the factory before the fixture is destroyed.
    static Log* titles = nullptr;
    titles = &log;
    Scenes::Scene::SetTitleSceneFactory(
        [](Scenes::SceneManager* m) -> std::unique_ptr<Scenes::Scene> { return std::make_unique<RecordingScene>(m, "title", titles); });
    words = Open<WordsScene>();
    auto press = [&](const char* name) {
        auto* button = dynamic_cast<Control::Button*>(words->GetObjectManager().FindObject(18, name));
        ASSERT_NE(button, nullptr) << name;
        // The event is delivered straight to the screen and no frame is run, so each result below
        // is already there when press returns.
        words->OnControlEvent(button, Control::QuarnControl::Clicked);
    };

    // This screen was opened without a previous scene, so the button must neither switch nor
    // schedule a deletion.
    press(Scenes::Scene::ReturnButtonName);
    EXPECT_EQ(manager.GetCurrentScene(), words);
    EXPECT_FALSE(manager.IsScheduledForDeletion(words));

    press(Scenes::Scene::EndButtonName);
    ASSERT_EQ(frame.GetPostedMessages().size(), 1u);
    EXPECT_EQ(frame.GetPostedMessages().front().message, App::WM_CLOSE);
    EXPECT_EQ(manager.GetCurrentScene(), words);

    press(Scenes::Scene::TitleButtonName);
    // The title button only asks. Its question box lands in the overlay slot, and the screen is
    // left alone until the box is answered.
    auto* box = dynamic_cast<Parts::MessageBoxDialog*>(overlay.overlay.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetId(), Scenes::Scene::TitleQuestionId);
    box->OnControlEvent(&box->GetYesButton(), Control::QuarnControl::Clicked);
    // The yes button takes effect at once: the glossary is gone from the manager, the new title
    // has no opener to go back to, and the slot is empty again.
    EXPECT_FALSE(manager.IsRegistered(words));
    auto* title = dynamic_cast<RecordingScene*>(manager.GetCurrentScene());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetPrevScene(), nullptr);
    EXPECT_EQ(overlay.overlay.get(), nullptr);
}

TEST_F(WordsTest, ARightClickGoesBackToTheOpenerAndWithoutOneDoesNothing) {
    words = Open<WordsScene>();
    RightClick();
    SceneFrame();
    EXPECT_EQ(manager.GetCurrentScene(), words);
    EXPECT_FALSE(manager.IsScheduledForDeletion(words));

    auto* opener = scenetest::MakeScene<RecordingScene>(&manager, "opener", &log);
    // Creating a scene queues its load. Emptying the queue keeps the opener as a plain target for
    // the way back, with no load of its own.
    manager.ClearPendingLoads();
    words->SetPrevScene(opener);
    RightClick();
    SceneFrame();
    EXPECT_EQ(manager.GetCurrentScene(), opener);
    EXPECT_FALSE(manager.IsRegistered(words));
}


// ---- On the real program

class ExtrasRoad : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip is reported when no window can be made, and TearDown still runs afterwards, so it
        // asks for the shared window again before using it.
        if (!gltest::SharedWindow()) GTEST_SKIP() << "no window: " << platform::window::Window::LastError();
        ASSERT_TRUE(road.Start());
    }
    void TearDown() override {
        road.Stop();
        // The program ran with a window of its own, so the shared window's context is made current
        // again for later tests.
        if (platform::window::Window* shared = gltest::SharedWindow()) shared->MakeContextCurrent();
        // ShowCursor changes a counter by one and returns it. The loops bring it to exactly 0 from
        // either side: from -3 it is raised step by step, and from 2 it first becomes 3 and is
        // then lowered.
        int shown = platform::window::ShowCursor(true);
        while (shown < 0) shown = platform::window::ShowCursor(true);
        while (shown > 0) shown = platform::window::ShowCursor(false);
    }
    // The screen's return button, once its cross-fade lets clicks through.
    void Return() {
        road.Frames(20);
        Control::QuarnControl* back = testsupport::DemoRoad::FindControl(Scenes::Scene::ReturnButtonName);
        ASSERT_NE(back, nullptr);
        road.Click(*back);
    }
    // A picture for a person to look at, in <build>/screenshots.
    void Shoot(const std::string& name) {
        const std::filesystem::path folder = std::filesystem::path(HLC_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        const std::vector<std::uint8_t> picture = testsupport::DemoRoad::Picture();
        ASSERT_FALSE(picture.empty());
        const std::string path = *platform::mbcs::FromUtf8((folder / name).string());
        // The picture has four bytes for each pixel and no gap between rows, so a row is Width * 4
        // bytes long.
        EXPECT_TRUE(platform::image::SavePng(path, picture.data(), testsupport::DemoRoad::Width,
                                             testsupport::DemoRoad::Height, testsupport::DemoRoad::Width * 4));
    }
    testsupport::DemoRoad road;
};

// Also leaves screenshots of the menu with a tab slid out and of each section.
TEST_F(ExtrasRoad, FromTheTitleIntoEachSectionAndBack) {
    ASSERT_TRUE(road.ToTitle());
    ASSERT_TRUE(road.ClickTitleItem(Scenes::TitleScene::ItemSpecial));
    ASSERT_TRUE(road.RunUntil([&] { return road.Current<SpecialMenuScene>() != nullptr; }, 60));
    // The menu stays registered behind each section, so this pointer holds for the whole loop and
    // also serves to show that the same menu comes back.
    SpecialMenuScene* menu = road.Current<SpecialMenuScene>();
    road.Frames(20);

    struct Case {
        int tab;
        std::function<bool()> opened;
        const char* picture;
    };
    const Case cases[] = {
        {SpecialMenuScene::SectionGallery, [&] { return road.Current<SpecialGraphicScene>() != nullptr; }, "extras_gallery.png"},
        {SpecialMenuScene::SectionWords, [&] { return road.Current<WordsScene>() != nullptr; }, "extras_words.png"},
        {SpecialMenuScene::SectionInfo, [&] { return road.Current<SpecialInfoScene>() != nullptr; }, "extras_info.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        // The tabs are real controls at their real places, so the click goes to a point worked out
        // from the region and not to a fixed one.
        SpecialMenuScene::Bookmarker& tab = *menu->GetTabs()[static_cast<std::size_t>(c.tab)];
        const platform::Point on = Middle(tab.GetRetractedRegion().Polygon());
        road.MoveTo(on.x, on.y);
        EXPECT_EQ(tab.GetRetracted(), 0);
        // The tab is slid out only between the move and the click, so this is the moment for the
        // menu's picture. One round is enough for it.
        if (c.tab == SpecialMenuScene::SectionWords) Shoot("extras_menu.png");
        road.Click(on.x, on.y);
        ASSERT_TRUE(road.RunUntil(c.opened, 30));
        EXPECT_EQ(road.CurrentScene()->GetPrevScene(), menu);
        // Gives the cross-fade time to end, so the picture shows the finished section.
        road.Frames(20);
        Shoot(c.picture);
        Return();
        ASSERT_TRUE(road.RunUntil([&] { return road.CurrentScene() == menu; }, 30));
        road.Frames(20);
    }
    // The menu has no opener: its return makes a new title.
    Return();
    // Looked up by type, because the title reached here is a new object and not the one the test
    // started from.
    EXPECT_TRUE(road.RunUntil([&] { return road.Current<Scenes::TitleScene>() != nullptr; }, 30));
}

}  // namespace
}  // namespace scenetest
