// The rising sparkles, the heart bruise and the screen image effects on the demo content: their
// timetables frame by frame with a seeded generator and the manual clock, read from the boards'
// positions, scales and alphas; what they do without their pictures; and every named effect of
// the game run to its end over a stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "audio/Sound.h"
#include "audio/SoundManager.h"
#include "conductor/ConductorFixture.h"
#include "conductor/StageCommands.h"
#include "drawing/TextureBoard.h"
#include "drawing/Vertex.h"
#include "effect/EffectCatalogue.h"
#include "effect/EffectManager.h"
#include "effect/HeartEffect.h"
#include "effect/RisingEffects.h"
#include "effect/ScreenImageEffects.h"
#include "io/FileManager.h"
#include "parts/BoardOps.h"
#include "parts/ObjectManager.h"
#include "parts/Resources.h"
#include "platform/mbcs.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/image.h"
#include "platform/timer.h"
#include "support/demo_game.h"
#include "support/gl_fixture.h"
#include "utility/Random.h"

using Effect::EffectManager;
using Effect::EffectSprite;
using Effect::EffectImage;
using Effect::EffectImagePtr;
using Effect::QuarnEffect;
using Parts::BoardOps::Alpha;

namespace {

// The scenario screen as the effect manager sees it: its objects.
class ScenarioHost : public Parts::ObjectManager, public Effect::IScenarioScene {
public:
    // The scenario is itself the object manager, so the board and layer counts a test reads on it
    // are the ones the effects work on.
    Parts::ObjectManager* GetEffectObjects() override { return this; }
    // Nothing to do here: this host keeps no pointers to effects, so a deleted effect leaves
    // nothing behind to clear.
    void OnEffectDeleting(QuarnEffect*) override {}
};

// Effects run as the engine runs them: the scene's objects (kind 0) and the manager's update,
// then, when asked, a frame drawn; the clock moves one 16 ms tick per frame.
class EffectRun {
public:
    // Seeds the generator before any effect exists, since effects draw positions, speeds and
    // delays from it. A test that needs another sequence seeds again just before its own Create
    // call.
    EffectRun() {
        Utility::Random::Seed(20240611);
        manager.SetScenarioScene(&scenario);
        Parts::ObjectManager::SetCurrent(&scenario);
    }
    // Effects go first, while the scenario is still the current object manager and its layers
    // still stand; then the global pointer is dropped so that it can't outlive the scenario, and
    // the layers are emptied last.
    ~EffectRun() {
        manager.ClearEffects();
        Parts::ObjectManager::SetCurrent(nullptr);
        scenario.ClearAllLayers();
    }

    // The clock moves after both updates, so the first update of a run sees the starting time of
    // 1000 ms and update n sees 1000 + 16 * (n - 1).
    void Update() {
        scenario.UpdateAll();
        manager.UpdateEffects();
        clock.Advance(16);
    }
    // Looks the address up in the manager's list. Tests ask this before they read an effect again,
    // because an effect that has left the list may no longer be dereferenced.
    bool Listed(const QuarnEffect* e) const { return manager.IsListed(e); }
    // Updates until the effect is gone, at most limit; the number of updates it took (limit + 1
    // when it stayed).
    int UpdatesUntilGone(const QuarnEffect* e, int limit) {
        for (int n = 1; n <= limit; ++n) {
            Update();
            if (!Listed(e)) return n;
        }
        return limit + 1;
    }

    // Declared first and therefore destroyed last: the manual clock stays in force while the
    // manager and the scenario are torn down.
    platform::clock::ScopedManualClock clock{1000};
    ScenarioHost scenario;
    EffectManager manager;
};

// Fixture for the tests on demo content: it joins the demo game's setup and a GL context to one
// EffectRun, which is rebuilt for each test.
class RisingScreenEffects : public testsupport::DemoGameTest<gltest::GlFixture> {
protected:
    void SetUp() override {
        DemoGameTest::SetUp();
        // A skipped or failed base setup leaves run null. The test body isn't run then, and
        // TearDown's reset of a null pointer does nothing.
        if (IsSkipped() || HasFatalFailure()) return;
        run = std::make_unique<EffectRun>();
    }
    void TearDown() override {
        // The run's effects and boards go before the base takes down what they were made on.
        run.reset();
        DemoGameTest::TearDown();
    }
    // Makes an effect by its class name and casts it to the type the test expects. The result is
    // null both for an unknown name and for a class of another type, so callers assert on it
    // before going on.
    template <class T>
    T* Create(const char* className, const std::string& position = "", const std::string& argument = "") {
        QuarnEffect* e = run->manager.CreateEffect(className, position, argument);
        EXPECT_NE(e, nullptr) << className;
        return dynamic_cast<T*>(e);
    }
    // Draws one frame without advancing anything: the scene's objects first, then the effects over
    // them. The clear colour is chosen so that a pixel nobody touched can be told from a drawn
    // one.
    void Draw(std::uint32_t clear = 0x000000) {
        BeginFrame(clear);
        run->scenario.DrawAll();
        run->manager.DrawEffects();
        EndFrame();
    }

    std::unique_ptr<EffectRun> run;
};

// The value -9999 stands for a missing board and lies far off the screen, so a missing picture
// fails a position check instead of crashing the test.
std::int32_t BoardX(const EffectSprite& s) { return s.GetBoard() ? s.GetBoard()->x : -9999; }
std::int32_t BoardY(const EffectSprite& s) { return s.GetBoard() ? s.GetBoard()->y : -9999; }

}  // namespace

// ---- blood ----

TEST_F(RisingScreenEffects, BloodShowsItsSplashThenItsAlphaScheduleAndGoesAfter131Frames) {
    auto* blood = Create<Effect::BloodEffect>("BloodEffect");
    ASSERT_NE(blood, nullptr);
    ASSERT_NE(blood->GetFirstBoard(), nullptr);
    ASSERT_NE(blood->GetSecondBoard(), nullptr);
    EXPECT_EQ(blood->GetFirstBoard()->vertex->width, 1024);  // at its own size

    // A run of update numbers, both ends included, that share one expected picture and alpha.
    struct Span {
        int from, to;
        int alpha;  // of the first picture; 0: the second picture is shown
    };
    // The spans join without a gap from 1 to 131. From 120 on the alpha falls by 20 an update, 240
    // at 120 down to 60 at 129, and the last two updates both stay at 40: the picture isn't faded
    // to nothing before it goes.
    const Span schedule[] = {{1, 3, 0},       {4, 6, 200},      {7, 11, 220},     {12, 15, 240},    {16, 119, 255},
                             {120, 120, 240}, {121, 121, 220},  {122, 122, 200},  {123, 123, 180},  {124, 124, 160},
                             {125, 125, 140}, {126, 126, 120},  {127, 127, 100},  {128, 128, 80},   {129, 129, 60},
                             {130, 131, 40}};
    for (const Span& s : schedule) {
        for (int count = s.from; count <= s.to; ++count) {
            run->Update();
            // Has to be an assertion that stops the test: the lines after it read the effect,
            // which must still exist.
            ASSERT_TRUE(run->Listed(blood)) << count;
            EXPECT_EQ(blood->GetFrameCount(), count);
            if (s.alpha == 0) {
                EXPECT_EQ(blood->GetShownBoard(), blood->GetSecondBoard()) << count;
                // The second picture is shown at full strength; the alpha steps concern the first
                // one.
                EXPECT_EQ(Alpha(blood->GetSecondBoard()), 255) << count;
            } else {
                EXPECT_EQ(blood->GetShownBoard(), blood->GetFirstBoard()) << count;
                EXPECT_EQ(Alpha(blood->GetFirstBoard()), s.alpha) << count;
            }
        }
    }
    run->Update();
    EXPECT_FALSE(run->Listed(blood));  // drawn 131 frames, gone in the next update
}

TEST_F(RisingScreenEffects, BloodDrawsTheSecondSplashFirstThenTheFirst) {
    auto* blood = Create<Effect::BloodEffect>("BloodEffect");
    ASSERT_NE(blood, nullptr);
    // (320, 200) lies in the first picture's splash only, (512, 288) in both.
    run->Update();
    // After one update the schedule is in its first three frames, so the second picture alone is
    // drawn. White is the clear colour, so a point outside the splash stays exactly white.
    Draw(0xFFFFFF);
    EXPECT_TRUE(PixelIs(320, 200, 0xFFFFFF));
    EXPECT_FALSE(PixelIs(512, 288, 0xFFFFFF));
    // Three more updates make four, the first frame of the schedule that shows the first picture
    // (alpha 200).
    for (int i = 0; i < 3; ++i) run->Update();
    Draw(0xFFFFFF);
    EXPECT_FALSE(PixelIs(320, 200, 0xFFFFFF));
}

// ---- camera flash ----

TEST_F(RisingScreenEffects, ACameraFlashIsSeenForExactlyTwoFramesSomewhereOnTheScreen) {
    // Gathers the picture index each seed leads to; the seeds are picked so that together they
    // reach both pictures.
    std::set<int> pictures;
    for (std::uint32_t seed : {1u, 2u, 3u, 77u, 4096u}) {
        // Seeding right before creation makes picture and position depend on this seed alone, not
        // on how many numbers the flash before it drew.
        Utility::Random::Seed(seed);
        auto* flash = Create<Effect::CameraFlashEffect>("CameraFlashEffect");
        ASSERT_NE(flash, nullptr);
        pictures.insert(flash->GetPicture());
        ASSERT_NE(flash->GetBoard(), nullptr) << seed;
        EXPECT_GE(flash->GetX(), 0);
        EXPECT_LT(flash->GetX(), 1000);
        EXPECT_GE(flash->GetY(), 0);
        EXPECT_LT(flash->GetY(), 500);
        EXPECT_EQ(flash->GetBoard()->x, flash->GetX());
        EXPECT_EQ(flash->GetBoard()->y, flash->GetY());
        EXPECT_EQ(flash->GetBoard()->vertex->width, 256);

        // Counts the updates after which the flash is still listed. It leaves in the third, and
        // the loop's limit of four would expose one that stays too long.
        int drawn = 0;
        for (int frame = 1; frame <= 4; ++frame) {
            run->Update();
            // Leaves before flash is read again, since it no longer exists once it is off the
            // list.
            if (!run->Listed(flash)) break;
            ++drawn;
            if (frame == 1) {
                Draw();
                // Inside the picture, clear of its grid lines and its corner label.
                const int px = std::min(flash->GetX() + 100, 1023), py = std::min(flash->GetY() + 100, 575);
                // The caps keep the sample on the screen and still inside the 256 pixel picture: a
                // flash at x = 999 is read at min(1099, 1023) = 1023, one at y = 499 at min(599,
                // 575) = 575.
                EXPECT_FALSE(PixelIs(px, py, 0x000000)) << seed;
            }
        }
        EXPECT_EQ(drawn, 2) << seed;
    }
    EXPECT_EQ(pictures, (std::set<int>{0, 1}));  // both pictures are picked
}

// ---- heart ----

TEST_F(RisingScreenEffects, ThePaleHeartShrinksThenTheRedHeartComesHoldsGrowsAndEndsTheEffect) {
    auto* heart = Create<Effect::HeartEffect>("HeartEffect");
    ASSERT_NE(heart, nullptr);
    // References into the effect's own records, good only while the effect is listed.
    const EffectImage& pale = *heart->GetPaleHeart();
    const EffectImage& red = *heart->GetRedHeart();
    ASSERT_NE(pale.board, nullptr);
    ASSERT_NE(red.board, nullptr);
    // Both hearts are centred on the 1024 x 576 screen: 384 + 256 / 2 = 512 and 160 + 256 / 2 =
    // 288.
    for (const auto& h : {&pale, &red}) {
        EXPECT_EQ(h->board->x, 384);
        EXPECT_EQ(h->board->y, 160);
        EXPECT_EQ(h->board->vertex->width, 256);
    }
    EXPECT_EQ(Alpha(pale.board), 0);
    EXPECT_FLOAT_EQ(pale.board->scale, 5.0f);
    EXPECT_EQ(red.state, Effect::HeartEffect::HeartDone);  // waits for the pale one

    // Each update takes 0.3 off the scale and adds 5 to the alpha, so update 13 stands at 1.1 and
    // 65. Another step would give 0.8, below the natural size, which is why the 14th settles at
    // 1.0 instead and jumps to full alpha.
    for (int k = 1; k <= 13; ++k) {
        run->Update();
        EXPECT_NEAR(pale.board->scale, 5.0f - 0.3f * static_cast<float>(k), 1e-4f) << k;
        EXPECT_EQ(Alpha(pale.board), 5 * k) << k;
        EXPECT_EQ(Alpha(red.board), 0) << k;
    }
    run->Update();  // 14: settles, and the red heart starts in the same update
    EXPECT_FLOAT_EQ(pale.board->scale, 1.0f);
    EXPECT_EQ(Alpha(pale.board), 255);
    EXPECT_EQ(pale.state, Effect::HeartEffect::HeartHolding);
    // The red heart gains 4 an update, counted from this one: at update u its alpha is 4 * (u -
    // 13), which gives 196 at 62 and 200 at 63.
    EXPECT_EQ(Alpha(red.board), 4);

    // One checkpoint of the red heart, at a number of updates counted from the effect's creation.
    struct Mark {
        int update;
        int redAlpha;
        float redScale;
        int redState;
    };
    // While leaving, the red heart loses 10 alpha and gains 0.5 scale an update from 93 on. Update
    // 112 is 19 steps in: 200 - 190 = 10 and 1 + 9.5 = 10.5. The next step reaches alpha 0 and
    // ends the effect.
    const Mark marks[] = {
        {62, 196, 1.0f, Effect::HeartEffect::HeartAppearing},
        {63, 200, 1.0f, Effect::HeartEffect::HeartHolding},   // 50 frames to 200
        {92, 200, 1.0f, Effect::HeartEffect::HeartHolding},
        {93, 200, 1.0f, Effect::HeartEffect::HeartLeaving},   // held 30
        {94, 190, 1.5f, Effect::HeartEffect::HeartLeaving},
        {112, 10, 10.5f, Effect::HeartEffect::HeartLeaving},
    };
    int update = 14;
    for (const Mark& m : marks) {
        // Steps one update at a time so that the pale heart, which runs on its own timetable
        // beside the red one, can be checked between the marks.
        while (update < m.update) {
            run->Update();
            ++update;
            // The pale heart settled in update 14, and 14 + 30 = 44.
            if (update == 44) { EXPECT_EQ(pale.state, Effect::HeartEffect::HeartLeaving); }  // held 30
            // 25 updates after it began to leave: 255 - 25 * 10 = 5. One more step takes it below
            // zero, and it is done in update 70.
            if (update == 69) { EXPECT_EQ(Alpha(pale.board), 5); }
            if (update == 70) { EXPECT_EQ(pale.state, Effect::HeartEffect::HeartDone); }
        }
        // Guards the reads below, which go through references into the effect.
        ASSERT_TRUE(run->Listed(heart)) << update;
        EXPECT_EQ(Alpha(red.board), m.redAlpha) << update;
        EXPECT_NEAR(red.board->scale, m.redScale, 1e-4f) << update;
        EXPECT_EQ(red.state, m.redState) << update;
    }
    run->Update();
    EXPECT_FALSE(run->Listed(heart));  // the red heart went in the 113th update
}

TEST_F(RisingScreenEffects, HeartSparklesComeFromTheRingMoveThirtyFramesTowardTheMiddleAndFade) {
    auto* heart = Create<Effect::HeartEffect>("HeartEffect");
    ASSERT_NE(heart, nullptr);
    const std::vector<std::unique_ptr<EffectSprite>>& sparkles = heart->GetSparkles();
    ASSERT_EQ(sparkles.size(), 20u);
    for (const auto& s : sparkles) {
        ASSERT_TRUE(s->CanPlay());
        EXPECT_EQ(Alpha(s->GetBoard()), 0);
        // Some ring point lies 11 to 20 pixels right of and below the start.
        bool fromRing = false;
        // The start is the ring point less a random offset, and which point was drawn isn't
        // recorded, so the test accepts a match with any one of them.
        for (const platform::Point& p : Effect::HeartEffect::Ring) {
            const int dx = p.x - s->GetRefX(), dy = p.y - s->GetRefY();
            fromRing |= dx >= 11 && dx <= 20 && dy >= 11 && dy <= 20;
        }
        EXPECT_TRUE(fromRing) << s->GetRefX() << "," << s->GetRefY();
        // Placed by its middle from the start.
        EXPECT_EQ(BoardX(*s), s->GetRefX() - 32);
        // 32 is half of the 64 pixel cell that the sparkle's animation uses.
        EXPECT_EQ(BoardY(*s), s->GetRefY() - 32);
    }
    // The earliest sparkle, followed through its whole course (it ends before the effect).
    const EffectSprite* first = std::min_element(sparkles.begin(), sparkles.end(), [](const auto& a, const auto& b) {
                                    return a->GetDelay() < b->GetDelay();
                                })->get();
    // A delay of 0 can't show before the first update, so it starts in the same update as a delay
    // of 1.
    const int start = std::max(first->GetDelay(), 1);
    const int x0 = first->GetRefX(), y0 = first->GetRefY();
    // The sparkle moves in whole pixels, its speed cut toward zero: a speed of 3.7 moves it 3
    // pixels a frame and -3.7 moves it -3. The expected positions below rest on the cut values.
    const int vx = static_cast<int>(first->GetVx()), vy = static_cast<int>(first->GetVy());
    // Stops one update short of the start. With a start of 1 the loop doesn't run, and the sparkle
    // is checked as it was created, still waiting.
    for (int u = 1; u < start; ++u) run->Update();
    EXPECT_EQ(first->GetState(), Effect::HeartEffect::SparkleWaiting);
    run->Update();
    EXPECT_EQ(first->GetState(), Effect::HeartEffect::SparkleMoving);
    EXPECT_EQ(Alpha(first->GetBoard()), 255);
    EXPECT_EQ(BoardX(*first), x0 - 32);  // shown where it waited
    // The starting update shows the sparkle without moving it, so after k further updates it has
    // made exactly k steps.
    for (int k = 1; k <= 30; ++k) {
        run->Update();
        EXPECT_EQ(BoardX(*first), x0 + k * vx - 32) << k;
        EXPECT_EQ(BoardY(*first), y0 + k * vy - 32) << k;
    }
    EXPECT_EQ(first->GetState(), Effect::HeartEffect::SparkleFading);
    // It ends short of the middle by less than one frame's whole-number step.
    EXPECT_LT(std::abs(512 - (x0 + 30 * vx)), 30);
    // Cutting the speed loses less than one pixel a frame, so over 30 frames the shortfall stays
    // under 30 pixels on each axis.
    EXPECT_LT(std::abs(288 - (y0 + 30 * vy)), 30);
    // Twelve steps of 20 leave 255 - 240 = 15. The 13th would give -5, so the alpha is held at 0
    // and the sparkle is done in that same update.
    for (int k = 1; k <= 12; ++k) {
        run->Update();
        EXPECT_EQ(Alpha(first->GetBoard()), 255 - 20 * k) << k;
    }
    run->Update();
    EXPECT_EQ(Alpha(first->GetBoard()), 0);
    EXPECT_EQ(first->GetState(), Effect::HeartEffect::SparkleDone);
}

// ---- affection rise ----

TEST(LoveUpIcons, TheArgumentNamesTheIconAndAnyOtherNameGivesTheFirst) {
    const struct {
        const char* name;
        const char* icon;
    } cases[] = {{"ザルファ", "koukan_up_ch01.png"}, {"ミルネ", "koukan_up_ch03.png"}, {"ベルナ", "koukan_up_ch09.png"},
                 {"オルグ", "koukan_up_ch08.png"},   {"", "koukan_up_ch01.png"},       {"誰か", "koukan_up_ch01.png"},
                 {"ベルナ ", "koukan_up_ch01.png"}};
    // Names are matched in full: the last case has a trailing space and so falls back to the first
    // icon, just as the empty and the unknown name do.
    for (const auto& c : cases) EXPECT_EQ(Effect::LoveUpEffect::IconOf(c.name), c.icon) << c.name;
}

// Adds a manually driven audio device, manual timers and a sound manager to the fixture, because
// this effect plays a sound when it is created.
class LoveUpRun : public RisingScreenEffects {
protected:
    void SetUp() override {
        // The sound side is built from the bottom up, device, timers, then manager, and before the
        // base setup, so that it is ready when a test makes its first effect.
        soundDevice = std::make_unique<platform::audio::ScopedManualDevice>(8000);
        soundTimers = std::make_unique<platform::ScopedManualTimers>();
        sounds = std::make_unique<Audio::SoundManager>();
        sounds->Initialize();
        RisingScreenEffects::SetUp();
    }
    void TearDown() override {
        // The effects are taken down first, while the sound manager still exists; the rest then
        // goes in the reverse of the order it was built in.
        RisingScreenEffects::TearDown();
        sounds.reset();
        soundTimers.reset();
        soundDevice.reset();
    }
    // The lock is kept in a local until the return, so the sound that was found is examined under
    // the same lock it was found under. A sound that was not loaded counts as not playing.
    bool SoundPlaying() {
        Audio::SoundManager::Locked held = sounds->Lock();
        Audio::Sound* sound = held.FindSound(Audio::SoundManager::Se, Effect::LoveUpEffect::Sound());
        return sound && sound->GetBuffer()->IsPlaying();
    }
    // The temporary lock lasts until the count has been read and is released at the end of the
    // statement.
    std::size_t SoundCount() { return sounds->Lock().SoundCount(Audio::SoundManager::Se); }

    std::unique_ptr<platform::audio::ScopedManualDevice> soundDevice;
    std::unique_ptr<platform::ScopedManualTimers> soundTimers;
    std::unique_ptr<Audio::SoundManager> sounds;
};

// Growth steps of 0.01 from 0.1 until the target is reached, in the icon's float arithmetic.
constexpr int kGrowthTo05 = 41;
// Plain division would give 40 steps to 0.5 and 90 to 1.0. Both constants are one higher, so don't
// replace them with a computed quotient: the end times below would come out one update early.
constexpr int kGrowthTo10 = 91;

TEST_F(LoveUpRun, IconsOfTheNamedCharacterRiseOverTheLayerOneAfterAnotherAndTheLastEndsTheEffect) {
    // The position names a place for a standing character, here the left one with its middle at x
    // = 224, and the argument names the character whose icon rises.
    auto* love = Create<Effect::LoveUpEffect>("LoveUpEffect", "立ち絵左", "ベルナ");
    ASSERT_NE(love, nullptr);
    EXPECT_TRUE(SoundPlaying());
    EXPECT_EQ(SoundCount(), 1u);

    // Both lists belong to the effect. They may be read up to its last update but not after it.
    const std::vector<std::unique_ptr<EffectSprite>>& sparkles = love->GetSprites();
    const std::vector<EffectImagePtr>& icons = love->GetImages();
    ASSERT_EQ(sparkles.size(), 40u);
    ASSERT_EQ(icons.size(), 6u);
    for (const auto& s : sparkles) {
        EXPECT_TRUE(s->CanPlay());
        EXPECT_GE(s->GetRefX(), 224 - 150);
        EXPECT_LT(s->GetRefX(), 224 + 150);
        EXPECT_GE(s->GetVy(), -9.0f);
        EXPECT_LE(s->GetVy(), -4.0f);
        EXPECT_FLOAT_EQ(s->GetBoard()->scale, 0.8f);
    }
    // Each icon's last update: it waits 12 per place in line, grows to its target, fades 20.
    std::vector<int> ends;
    for (std::size_t j = 0; j < icons.size(); ++j) {
        const EffectImage& icon = *icons[j];
        ASSERT_NE(icon.board, nullptr);
        EXPECT_EQ(icon.board->texture->name, Effect::LoveUpEffect::IconPath("ベルナ"));
        EXPECT_GE(icon.x, 224 - 100);
        EXPECT_LT(icon.x, 224 + 100);
        EXPECT_EQ(icon.board->x, icon.x - 32);
        EXPECT_EQ(icon.board->vertex->width, 64);
        // The target is one of two values picked at random. Both are exact in binary floating
        // point, so comparing with == is sound here.
        ASSERT_TRUE(icon.targetScale == 0.5f || icon.targetScale == 1.0f) << icon.targetScale;
        // For example, the first icon with target 0.5 ends at 0 + 41 + 23 = 64, and the sixth with
        // target 1.0 at 60 + 91 + 23 = 174.
        ends.push_back(12 * static_cast<int>(j) + (icon.targetScale == 0.5f ? kGrowthTo05 : kGrowthTo10) + 23);
    }
    // The last icon in line need not be the last to finish: the sixth with target 0.5 ends at 60 +
    // 41 + 23 = 124, but the third with target 1.0 at 24 + 91 + 23 = 138. Hence the maximum.
    const int last = *std::max_element(ends.begin(), ends.end());

    // One sparkle followed from its start until it passes the top.
    const EffectSprite& s = *sparkles[0];
    const int start = std::max(s.GetDelay(), 1);
    const int y0 = s.GetRefY(), vy = static_cast<int>(s.GetVy());
    // The minus applies to vy before the division. With y0 = 50 and vy = -7, seven steps reach y =
    // 1 and the eighth -6, and 50 / 7 + 1 = 8. At y = 0 exactly the sparkle still counts as on the
    // screen.
    const int above = start + y0 / -vy + 1;  // the first update at y < 0

    for (int u = 1; u <= last; ++u) {
        run->Update();
        // Nothing after this line may touch s or icons, which went with the effect in this update.
        if (u == last) break;  // gone with its records
        ASSERT_TRUE(run->Listed(love)) << u;
        for (std::size_t j = 0; j < icons.size(); ++j) {
            const EffectImage& icon = *icons[j];
            // Icon j waits through its first 12 * j updates and begins to grow in the one after,
            // so several icons are under way at once.
            if (u == 12 * static_cast<int>(j) + 1) { EXPECT_EQ(icon.state, Effect::RisingSpritesEffect::PictureGrowing) << j; }
            // 20 updates at 10 alpha each after the start.
            if (u == 12 * static_cast<int>(j) + 21) { EXPECT_EQ(Alpha(icon.board), 200) << j; }  // 20 frames to 200
            if (u == ends[j] - 1) { EXPECT_EQ(icon.state, Effect::RisingSpritesEffect::PictureFading) << j; }
            if (u == ends[j]) { EXPECT_EQ(icon.state, Effect::RisingSpritesEffect::PictureDone) << j; }
        }
        // The update that ends the wait shows the sparkle where it is; movement begins with the
        // next one, as the factor (u - start) below expects.
        if (u == start) { EXPECT_EQ(Alpha(s.GetBoard()), 255); }
        if (u > start && u < above) { EXPECT_EQ(s.GetRefY(), y0 + (u - start) * vy) << u; }
        // A slow or late sparkle may still be on its way when the last icon ends the effect. The
        // loop then finishes before this update number, and the check isn't reached.
        if (u == above) {
            EXPECT_EQ(s.GetState(), Effect::RisingSpritesEffect::SpriteDone);
            EXPECT_EQ(Alpha(s.GetBoard()), 0);
        }
    }
    EXPECT_FALSE(run->Listed(love));  // gone in the update its last icon is done, sparkles or not
    EXPECT_EQ(SoundCount(), 1u);      // played once
}

// The position supplies the place to rise from. Without one the effect is still created and
// listed, but with empty lists and no sound, and its first update ends it.
TEST_F(LoveUpRun, WithoutAPositionNothingIsShownOrPlayedAndItGoesAtOnce) {
    auto* love = Create<Effect::LoveUpEffect>("LoveUpEffect", "", "ベルナ");
    ASSERT_NE(love, nullptr);
    EXPECT_TRUE(love->GetSprites().empty());
    EXPECT_TRUE(love->GetImages().empty());
    EXPECT_EQ(SoundCount(), 0u);
    run->Update();
    EXPECT_FALSE(run->Listed(love));

    // An empty argument shows the first character's icon.
    auto* plain = Create<Effect::LoveUpEffect>("LoveUpEffect", "立ち絵中", "");
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(plain->GetImages().size(), 6u);
    EXPECT_EQ(plain->GetImages()[0]->board->texture->name, Effect::LoveUpEffect::IconPath("ザルファ"));
    // This position has its middle at x = 512, and icons are spread up to 100 pixels to each side
    // of it.
    EXPECT_GE(plain->GetImages()[0]->x, 512 - 100);
}

// ---- the character's death ----

TEST_F(RisingScreenEffects, DeathFeathersStartEveryFourFramesAndTheEffectEndsWhenTheLastPassesTheTop) {
    auto* death = Create<Effect::TovanDeadEffect>("TovanDeadEffect", "立ち絵右");
    ASSERT_NE(death, nullptr);
    // Unlike an effect held by the manager alone, this one also stands on a layer of the scene, so
    // it has to appear in the scenario's own counts.
    EXPECT_EQ(death->GetKind(), QuarnEffect::LayerKind);
    EXPECT_TRUE(run->scenario.StandsOnAnyLayer(death));
    EXPECT_EQ(run->scenario.CountOnLayer(QuarnEffect::DefaultLayer), 1u);

    const std::vector<std::unique_ptr<EffectSprite>>& stars = death->GetSprites();
    const std::vector<EffectImagePtr>& feathers = death->GetImages();
    ASSERT_EQ(stars.size(), 40u);
    ASSERT_EQ(feathers.size(), 20u);
    for (const auto& s : stars) {
        EXPECT_TRUE(s->CanPlay());
        EXPECT_GE(s->GetVy(), -11.0f);
        EXPECT_LE(s->GetVy(), -6.0f);
    }
    // Each feather starts at update max(4j, 1) and is done at the first update above the top.
    std::vector<int> starts, ends;
    for (std::size_t j = 0; j < feathers.size(); ++j) {
        const EffectImage& f = *feathers[j];
        ASSERT_NE(f.board, nullptr);
        EXPECT_GE(f.x, 800 - 100);
        EXPECT_LT(f.x, 800 + 100);
        EXPECT_EQ(Alpha(f.board), 0);
        // Feather 0 can't start before the first update, so the starts run 1, 4, 8, 12 and so on.
        starts.push_back(std::max(4 * static_cast<int>(j), 1));
        // The same reckoning as for the sparkles of the affection effect: whole steps down to y =
        // 0 and one more to get above it, with the speed cut to a whole number.
        ends.push_back(starts.back() + f.y / -static_cast<int>(f.vy) + 1);
    }
    // Feathers differ in start, height and speed, so any of them may be the last to pass the top.
    // The stars play no part in the reckoning.
    const int last = *std::max_element(ends.begin(), ends.end());
    for (int u = 1; u <= last; ++u) {
        run->Update();
        // In the final update the feathers go with the effect, so their states can't be read any
        // more.
        if (u == last) break;
        ASSERT_TRUE(run->Listed(death)) << u;
        for (std::size_t j = 0; j < feathers.size(); ++j) {
            const EffectImage& f = *feathers[j];
            // For feather 0 this would be update 0, which the loop doesn't have; feather 1 is
            // checked in update 3.
            if (u == starts[j] - 1) { EXPECT_EQ(f.state, Effect::RisingSpritesEffect::PictureWaiting) << j; }
            // A feather appears at its full alpha of 180 at once, without fading in.
            if (u == starts[j]) { EXPECT_EQ(Alpha(f.board), 180) << j; }
            if (u == ends[j]) {
                EXPECT_EQ(f.state, Effect::RisingSpritesEffect::PictureDone) << j;
                EXPECT_EQ(Alpha(f.board), 0) << j;
            }
        }
    }
    EXPECT_FALSE(run->Listed(death));
    // A layer that still counted the effect here would be left holding a pointer to something
    // deleted.
    EXPECT_EQ(run->scenario.CountOnLayer(QuarnEffect::DefaultLayer), 0u);  // taken off its layer first
}

// ---- virus spray ----

TEST_F(RisingScreenEffects, VirusSparklesStartOverLowerDownAfterSixtyFramesAndTheSprayNeverEnds) {
    auto* virus = Create<Effect::VirusFlyEffect>("VirusFlyEffect");
    ASSERT_NE(virus, nullptr);
    const std::vector<std::unique_ptr<EffectSprite>>& sparkles = virus->GetSprites();
    ASSERT_EQ(sparkles.size(), 20u);
    for (const auto& s : sparkles) {
        EXPECT_TRUE(s->CanPlay());
        EXPECT_GE(s->GetVx(), 2.0f);
        EXPECT_LE(s->GetVx(), 5.0f);
        EXPECT_GE(s->GetVy(), -5.0f);
        EXPECT_LE(s->GetVy(), -2.0f);
    }
    std::string name;
    // An effect without an end of its own can be asked for by name through the manager, which
    // gives back the name it was created under.
    EXPECT_TRUE(run->manager.GetPersistentEffectName(virus, name));
    EXPECT_EQ(name, "VirusFlyEffect");

    // The states before the update, kept to notice a sparkle that goes from drifting back to
    // waiting within a single update.
    std::vector<int> previous(sparkles.size());
    // -1 marks a sparkle that hasn't started over yet and keeps the timing checks below from
    // applying to it.
    std::vector<int> restartedAt(sparkles.size(), -1);
    int restarts = 0, reappeared = 0;
    for (int u = 1; u <= 600; ++u) {
        // Must be copied before Update; afterwards the old states are gone and a restart couldn't
        // be told from a first wait.
        for (std::size_t i = 0; i < sparkles.size(); ++i) previous[i] = sparkles[i]->GetState();
        run->Update();
        ASSERT_TRUE(run->Listed(virus)) << u;
        for (std::size_t i = 0; i < sparkles.size(); ++i) {
            const EffectSprite& s = *sparkles[i];
            if (previous[i] == Effect::RisingSpritesEffect::SpriteDrifting && s.GetState() == Effect::RisingSpritesEffect::SpriteWaiting) {
                ++restarts;
                restartedAt[i] = u;
                EXPECT_EQ(Alpha(s.GetBoard()), 0);
                // The new height lies in the lowest 300 pixels of the 576 pixel screen, from 277
                // to 576.
                EXPECT_GT(s.GetRefY(), 576 - 300);
                EXPECT_LE(s.GetRefY(), 576);
                EXPECT_EQ(BoardY(s), s.GetRefY() - 32);
            }
            // The restart counts as update 0 of the wait: the sparkle is invisible through the
            // 59th update after it and shows again in the 60th.
            if (restartedAt[i] > 0 && u > restartedAt[i] && u < restartedAt[i] + 60) { EXPECT_EQ(Alpha(s.GetBoard()), 0) << i; }
            if (restartedAt[i] > 0 && u == restartedAt[i] + 60) {
                ++reappeared;
                EXPECT_EQ(s.GetState(), Effect::RisingSpritesEffect::SpriteDrifting);
                EXPECT_EQ(Alpha(s.GetBoard()), 255);
            }
        }
    }
    // With 20 sparkles, more than 20 restarts mean that at least one has gone round twice, so a
    // restart isn't a one-time event.
    EXPECT_GT(restarts, 20);
    // Makes sure the branch that checks the return after 60 updates was reached at all.
    EXPECT_GT(reappeared, 0);
}

// ---- tears ----

TEST_F(RisingScreenEffects, TearsAppearInTurnStayAndFadeAndTheThirdEndsTheEffect) {
    auto* tears = Create<Effect::BgTearDropEffect>("BgTearDropEffect");
    ASSERT_NE(tears, nullptr);
    const std::vector<EffectImagePtr>& t = tears->GetTears();
    ASSERT_EQ(t.size(), 3u);
    // Upper left corners of the three tears. The order here is that of the list, not that in which
    // they appear: the second one comes first.
    const int corners[3][2] = {{545, 26}, {207, 132}, {511, 257}};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(t[i]->board, nullptr);
        EXPECT_EQ(t[i]->board->x, corners[i][0]);
        EXPECT_EQ(t[i]->board->y, corners[i][1]);
        EXPECT_EQ(t[i]->board->vertex->width, 96);  // at the picture's own size
        EXPECT_EQ(Alpha(t[i]->board), 0);
    }
    // Update -> the alphas of the three tears.
    const struct {
        // Each tear gains 20 an update, held at 255: 240 after 12 updates, 255 rather than 260 in
        // the 13th. The second starts in update 1, the first in 61 and the third in 121.
        int update;
        int alpha[3];
    } marks[] = {
        {1, {0, 20, 0}},      {12, {0, 240, 0}},    {13, {0, 255, 0}},   {60, {0, 255, 0}},
        {61, {20, 255, 0}},   {121, {255, 255, 20}}, {314, {255, 255, 255}}, {315, {255, 245, 255}},
        {340, {255, 0, 255}}, {461, {0, 0, 0}},
    };
    int update = 0;
    for (const auto& m : marks) {
        while (update < m.update) {
            run->Update();
            ++update;
            // In update 461 the effect itself goes: the third tear runs 120 updates behind the
            // second, and 341 + 120 = 461.
            if (update < 461) { ASSERT_TRUE(run->Listed(tears)) << update; }
        }
        // Leaves before the comparison because the tears are gone with the effect. The zeros in
        // the last row are therefore not compared with anything.
        if (update == 461) break;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Alpha(t[i]->board), m.alpha[i]) << update << " tear " << i + 1;
    }
    // Tear 2 held 300 frames from update 13, faded 26 frames and was done in update 341.
    EXPECT_FALSE(run->Listed(tears));
}

// ---- aura ----

TEST_F(RisingScreenEffects, TheAuraIsTakenAwayFromThePictureLoopsAndOnlyClearingEndsIt) {
    auto* aura = Create<Effect::OuraEffect>("OuraEffect");
    ASSERT_NE(aura, nullptr);
    ASSERT_EQ(aura->GetSprites().size(), 1u);
    const EffectSprite& s = *aura->GetSprites()[0];
    ASSERT_TRUE(s.CanPlay());
    // Marks the board for subtractive blending: it takes colour from the screen instead of
    // covering it.
    EXPECT_EQ(s.GetBoard()->subtract, 1);
    EXPECT_EQ(s.GetPlayMode(), Parts::Animator::Looping);

    run->Update();
    Draw(0xFFFFFF);
    // The demo's aura is clear in the middle and darkens the corners: the screen below is faded
    // by the picture's alpha and its colour taken away.
    EXPECT_TRUE(PixelIs(512, 288, 0xFFFFFF));
    const std::uint32_t corner = Pixel(8, 568);
    // Red and blue come out equal, so the white corner is darkened without being tinted on these
    // two channels.
    EXPECT_EQ(corner >> 16 & 0xFF, corner & 0xFF) << std::hex << corner;
    EXPECT_LT(corner & 0xFF, 0x80u) << std::hex << corner;
    EXPECT_GT(corner & 0xFF, 0x10u) << std::hex << corner;  // weighted by its alpha, not all

    // Frames of 120 ms: the fourth frame after 3 x 120 ms, then round again.
    std::set<int> frames;
    // 600 updates are 9600 ms, and one round of four 120 ms frames takes 480 ms, so the animation
    // goes round about twenty times. A frame outside 0 to 3 would also show up in the set.
    for (int u = 0; u < 600; ++u) {
        run->Update();
        frames.insert(s.GetFrame());
        ASSERT_TRUE(run->Listed(aura));
    }
    EXPECT_EQ(frames, (std::set<int>{0, 1, 2, 3}));
    // The aura has no end of its own, so clearing the manager is what takes it away.
    run->manager.ClearEffects();
    EXPECT_TRUE(run->manager.GetEffects().empty());
}

// ---- without the pictures ----

// No archives: every picture and animation is missing. Nothing is drawn, and each effect ends
// when its timetable says, never waiting on a missing board.
class NoContent : public gltest::GlFixture {};

TEST_F(NoContent, EffectsWithoutTheirPicturesDrawNothingAndEndOnTime) {
    const struct {
        const char* className;
        const char* position;
        int lastUpdate;  // the update in which it goes; 0 when it never does; -1 up to its icons
    } cases[] = {
        {"HeartEffect", "", 113},    {"BloodEffect", "", 132},     {"CameraFlashEffect", "", 3},
        {"BgTearDropEffect", "", 461}, {"OuraEffect", "", 0},      {"VirusFlyEffect", "", 0},
        {"LoveUpEffect", "立ち絵左", -1}, {"TovanDeadEffect", "立ち絵左", -1},
    };
    for (const auto& c : cases) {
        // A fresh run for each case, destroyed at the end of the pass, so no effect, clock time or
        // random number carries over to the next one.
        EffectRun run;
        QuarnEffect* e = run.manager.CreateEffect(c.className, c.position, "");
        ASSERT_NE(e, nullptr) << c.className;
        int expected = c.lastUpdate;
        if (auto* rising = dynamic_cast<Effect::RisingSpritesEffect*>(e)) {
            for (const auto& s : rising->GetSprites()) {
                EXPECT_EQ(s->GetBoard(), nullptr);
                // A sprite without its animation starts out as done, so the effect doesn't wait
                // for it.
                EXPECT_EQ(s->GetState(), Effect::RisingSpritesEffect::SpriteDone) << c.className;
            }
            for (const auto& i : rising->GetImages()) EXPECT_EQ(i->board, nullptr);
            // Picture records exist even when their boards are null, and they keep the timetable
            // going. Their random draws still set the length, which is why these two effects have
            // no fixed last update.
            if (expected < 0) { EXPECT_FALSE(rising->GetImages().empty()) << c.className; }
        }
        // Holds the update in which the effect went. Zero means it is still there and also keeps
        // the loop running.
        int gone = 0;
        for (int u = 1; u <= 600 && !gone; ++u) {
            run.Update();
            BeginFrame(0x102030);
            run.scenario.DrawAll();
            run.manager.DrawEffects();
            EndFrame(u % 50 == 0);
            if (!run.Listed(e)) gone = u;
        }
        if (expected > 0) { EXPECT_EQ(gone, expected) << c.className; }
        if (expected == 0) { EXPECT_EQ(gone, 0) << c.className; }
        if (expected < 0) { EXPECT_GT(gone, 0) << c.className; }
        // The last frame still shows the clear colour in the middle, so neither a cover nor a
        // subtraction reached the screen there.
        EXPECT_TRUE(PixelIs(512, 288, 0x102030));
    }
}

// ---- the whole catalogue ----

// Every named effect of the game, made by name over a background and a character of the demo,
// runs to its end (or 600 frames) with its boards drawn. A class not built yet is left out.
TEST_F(RisingScreenEffects, EveryNamedEffectRunsOverTheStage) {
    Scenario::SetStrategy stage;
    const Effect::EffectCatalogue& game = Effect::EffectCatalogue::Game();
    int ran = 0;
    for (const Effect::EffectClass& c : game.classes) {
        if (!c.create) continue;
        SCOPED_TRACE(c.name);
        // Without this reset, make_unique would build the new run while the old one still lives.
        // The old one's destructor would then run last and set the current object manager to null
        // under the new run.
        run.reset();  // one manager and one clock at a time
        run = std::make_unique<EffectRun>();
        stage.RestoreBackground(0, &run->scenario, 255, "bg_stage_01.png");
        ASSERT_EQ(run->scenario.CountOnLayer(0), 1u);
        ASSERT_NE(stage.RestoreCharacter("ch01_00", 5, 0, &run->scenario, false), nullptr);
        // The position is passed to every class because some need it: the affection effect, for
        // one, would be gone after its first update without it and would draw nothing.
        QuarnEffect* e = run->manager.CreateEffect(c.name, "立ち絵左", "");
        ASSERT_NE(e, nullptr);
        // The list is asked before each update, so e is not used once the effect has ended.
        for (int u = 1; u <= 600 && run->Listed(e); ++u) {
            run->Update();
            BeginFrame();
            run->scenario.DrawAll();
            run->manager.DrawEffects();
            EndFrame(u % 50 == 1);
        }
        // Takes away those that outlast the 600 updates, such as the virus spray and the aura.
        run->manager.ClearEffects();
        ++ran;
    }
    // Classes without a create function are passed over, so a catalogue with few or none of them
    // would otherwise get through this test having run next to nothing.
    EXPECT_GE(ran, 8);
}

// ---- demo content ----

TEST_F(RisingScreenEffects, TheDemoHoldsEveryPictureAndAnimationAtTheSizesDrawn) {
    const struct {
        std::string path;
        int width, height;  // 0: any size (drawn at its own)
    } pictures[] = {
        {Effect::TovanDeadEffect::FeatherPath(), 64, 64},
        {Effect::HeartEffect::PaleHeartPath(), 256, 256},
        {Effect::HeartEffect::RedHeartPath(), 256, 256},
        {Effect::BloodEffect::FirstPath(), 1024, 576},
        {Effect::BloodEffect::SecondPath(), 1024, 576},
        {Effect::CameraFlashEffect::PicturePath(0), 256, 256},
        {Effect::CameraFlashEffect::PicturePath(1), 256, 256},
        {Effect::BgTearDropEffect::TearPath(0), 0, 0},
        {Effect::BgTearDropEffect::TearPath(1), 0, 0},
        {Effect::BgTearDropEffect::TearPath(2), 0, 0},
    };
    // Brings the fixed list and the icon table, whose entries are all 64 x 64, into one list to be
    // checked in one loop.
    std::vector<std::pair<std::string, std::pair<int, int>>> all;
    for (const auto& p : pictures) all.push_back({p.path, {p.width, p.height}});
    for (const auto& row : Effect::LoveUpEffect::Icons) all.push_back({Effect::LoveUpEffect::IconPath(row.name), {64, 64}});
    for (const auto& [path, size] : all) {
        int w = 0, h = 0;
        ASSERT_TRUE(Effect::PictureSize(path, w, h)) << path;
        // A width of 0 in the table leaves the size open; such a picture has to exist but may have
        // any measure.
        if (size.first) {
            EXPECT_EQ(w, size.first) << path;
            EXPECT_EQ(h, size.second) << path;
        }
    }
    // Each animation's every frame lies on its sheet.
    for (const char* animation : {Effect::LoveUpEffect::SparkleAnimation, Effect::TovanDeadEffect::StarAnimation,
                                  Effect::VirusFlyEffect::Animations[0], Effect::VirusFlyEffect::Animations[2],
                                  Effect::HeartEffect::SparkleAnimation, Effect::OuraEffect::Animation}) {
        std::vector<std::unique_ptr<EffectSprite>> sprites;
        EffectSprite* s = Effect::MakeSprite(sprites, animation);
        ASSERT_TRUE(s->CanPlay()) << animation;
        for (int f = 0; f < s->GetFrameCount(); ++f) {
            int sx = 0, sy = 0;
            ASSERT_TRUE(s->CellOrigin(f, sx, sy)) << animation << " " << f;
            // The cell's right edge may touch the sheet's edge but not pass it: a 64 pixel cell at
            // x = 192 just fits a 256 pixel sheet.
            EXPECT_LE(sx + s->GetCellWidth(), s->GetSheetWidth()) << animation << " " << f;
            EXPECT_LE(sy + s->GetCellHeight(), s->GetSheetHeight()) << animation << " " << f;
        }
        // The aura's frames cover the whole screen; the other animations here use 64 pixel cells.
        // The std::string makes this a comparison of text, not of pointers.
        const bool fullScreen = std::string(animation) == Effect::OuraEffect::Animation;
        EXPECT_EQ(s->GetCellWidth(), fullScreen ? 1024 : 64) << animation;
        EXPECT_EQ(s->GetCellHeight(), fullScreen ? 576 : 64) << animation;
        // Comes after the last use of s, which belongs to the list being released.
        Effect::ReleaseSprites(sprites);
    }

    // The aura, taken away from the screen, darkens towards the edges and corners and leaves the
    // text box's lines readable in every frame: its demo frames once blacked the box's middle out.
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(Parts::Resources::ReadResource(Parts::Resources::TextureFolder() + "Animation\\aura02.png", bytes));
    const std::optional<platform::image::Image> aura = platform::image::Decode(bytes.data(), bytes.size());
    ASSERT_TRUE(aura);
    // Texels are four bytes each, row after row, with the alpha as the fourth. The cast widens y
    // before it is multiplied by the row width.
    auto alphaAt = [&](int x, int y) { return aura->texels[(static_cast<std::size_t>(y) * aura->width + x) * 4 + 3]; };
    for (int frame = 0; frame < 4; ++frame) {
        // The four frames lie two by two on the sheet: frame 1 starts at (1024, 0), frame 2 at (0,
        // 576) and frame 3 at (1024, 576).
        const int ox = frame % 2 * 1024, oy = frame / 2 * 576;
        // The highest alpha found on a coarse grid, rows 456 to 540 by 6 and columns 280 to 830 by
        // 10, which makes 840 samples a frame.
        int most = 0;
        // Where the dialogue window's longest lines lie: the subtractive blend fades the screen by
        // the alpha, and 56 keeps four fifths of white letters.
        for (int y = 456; y < 546; y += 6)
            for (int x = 280; x < 840; x += 10) most = std::max(most, int{alphaAt(ox + x, oy + y)});
        EXPECT_LE(most, 56) << "frame " << frame;
        EXPECT_EQ(alphaAt(ox + 512, oy + 288), 0) << "frame " << frame;
        // A point near the lower right corner, where the aura has to be clearly visible; the limit
        // above would be met by an empty picture too.
        EXPECT_GE(alphaAt(ox + 1000, oy + 560), 120) << "frame " << frame;
    }
}

// ---- the demo scene ----

namespace {

// Fixture that lets the conductor play a script of the demo with a real effect manager attached to
// the conductor's objects, so effects are made by commands and not by the test.
class DemoEffectScene : public conductortest::ConductorTest {
protected:
    // The scenario screen's objects, as the effect manager reaches them.
    class Host : public Effect::IScenarioScene {
    public:
        explicit Host(Parts::ObjectManager* objects) : objects_(objects) {}
        Parts::ObjectManager* GetEffectObjects() override { return objects_; }
        void OnEffectDeleting(QuarnEffect*) override {}

    private:
        // Borrowed from the base fixture, which has to outlive this host.
        Parts::ObjectManager* objects_;
    };

    void SetUp() override {
        ConductorTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        files = std::make_unique<IO::FileManager>(*platform::mbcs::FromUtf8(std::string(HLC_GAME_DIR) + "/bin/HLC"));
        // Loaded before the script starts, so that the script and the pictures can be found.
        archives->Load(files->GetPath(IO::FolderKind::Resource));
        host = std::make_unique<Host>(objects.get());
        effects = std::make_unique<EffectManager>();
        effects->SetScenarioScene(host.get());
    }
    void TearDown() override {
        // The effect manager goes before the host it points to, and both go before the base
        // releases the object manager behind the host.
        effects.reset();
        host.reset();
        ConductorTest::TearDown();
    }

    std::unique_ptr<Host> host;
    std::unique_ptr<EffectManager> effects;
};

}  // namespace

TEST_F(DemoEffectScene, TheDemoSceneStartsEachEffectOnceAndClearsThem) {
    const Effect::EffectCatalogue& game = Effect::EffectCatalogue::Game();
    std::map<std::string, int> made;
    // Addresses already counted. An effect stays listed over many steps, and this set makes it
    // count once.
    std::set<const QuarnEffect*> seen;
    conductor->Start("demo_fx_d");
    conductor->mode = Scenario::ModeSkipAll;
    // The limit of 400 steps keeps a script that doesn't stop from hanging the test; the checks
    // after the loop would then show what is missing.
    for (int i = 0; i < 400 && conductor->state != Scenario::StateStopped; ++i) {
        Step();
        // Nothing is collected here, so no effect's address is reused before the clear.
        for (const QuarnEffect* e : effects->GetEffects()) {
            // insert reports false for an address it already holds, so only an effect's first
            // sighting goes on to be counted.
            if (!seen.insert(e).second) continue;
            for (const Effect::EffectClass& c : game.classes) {
                // The class is found by asking each catalogue entry about the object itself.
                // Entries without such a test are passed over.
                if (c.isInstance && c.isInstance(*e)) ++made[c.name];
            }
        }
    }
    // Comparing the whole map catches an effect that is missing, one made twice and one that
    // doesn't belong to the scene.
    EXPECT_EQ(made, (std::map<std::string, int>{{"LoveUpEffect", 1},
                                                {"TovanDeadEffect", 1},
                                                {"HeartEffect", 1},
                                                {"BgTearDropEffect", 1},
                                                {"BloodEffect", 1},
                                                {"CameraFlashEffect", 1},
                                                {"VirusFlyEffect", 1},
                                                {"OuraEffect", 1}}));
    EXPECT_TRUE(effects->GetEffects().empty());  // the last command clears them
    // The death effect stands on this layer as well as in the manager's list, so an empty list
    // alone wouldn't prove that it is gone from the scene.
    EXPECT_EQ(objects->CountOnLayer(QuarnEffect::DefaultLayer), 0u);
}
