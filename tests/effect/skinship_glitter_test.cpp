// The Skinship notice's sparkle burst, owned by the effect manager and pointed at by the scenario
// screen: the burst never finishes by itself, so the screen deletes it once it has stopped and
// faded, and the screen's pointer never outlives it (clearing the effects, the screen going).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "conductor/ScenarioScreen.h"
#include "effect/EffectManager.h"
#include "effect/GlitterFlower.h"
#include "parts/ObjectManager.h"
#include "parts/ObjectsGlFixture.h"
#include "platform/clock.h"
#include "utility/Random.h"

using Effect::EffectManager;
using Effect::GlitterFlower;

namespace skinshiptest {

class Screen : public Scenario::ScenarioScreen {
public:
    Parts::ObjectManager* GetEffectObjects() override { return &objects; }
    Parts::ObjectManager objects;
};

}  // namespace skinshiptest

using skinshiptest::Screen;

namespace {

class SkinshipGlitter : public objectstest::ObjectsGlTest {
protected:
    void SetUp() override {
        ObjectsGlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        AddEntry("Texture\\Effect\\キラキラ\\yellow.png", Sheet(448, 128, {{0, 0, 448, 128, 0xFFFFFF40}}));
        Utility::Random::Seed(7);
    }
    void TearDown() override {
        effects.reset();
        ObjectsGlTest::TearDown();
    }

    // A burst as the notice starts it: listed with the manager, the screen pointing at it.
    GlitterFlower* Start(Screen& screen) {
        auto* glitter = effects->AddEffect(std::make_unique<GlitterFlower>());
        screen.skinshipGlitter = glitter;
        glitter->SetOrigin(2, platform::Point{500, 300});
        glitter->SetMaximumPerFrame(8);
        glitter->SetSpeed(3.0f);
        glitter->SetState(GlitterFlower::Emitting);
        return glitter;
    }
    // One frame: the effects, then the conductor's collection.
    void Frame(Screen& screen) {
        effects->UpdateEffects();
        screen.CollectSkinshipGlitter();
    }

    platform::clock::ScopedManualClock clock{1000};
    std::unique_ptr<EffectManager> effects = std::make_unique<EffectManager>();
};

}  // namespace

TEST_F(SkinshipGlitter, AStoppedBurstGoesInTheFrameItsLastSparkleFades) {
    Screen screen;
    effects->SetScenarioScene(&screen);
    GlitterFlower* glitter = Start(screen);
    for (int i = 0; i < 6; ++i) Frame(screen);
    ASSERT_FALSE(glitter->GetSparkles().empty());
    EXPECT_EQ(screen.skinshipGlitter, glitter);

    screen.StopSkinshipGlitter();
    EXPECT_EQ(screen.skinshipGlitter, glitter);
    EXPECT_EQ(glitter->GetState(), GlitterFlower::Stopping);
    // The youngest sparkle fades by 5 a frame: it has its alpha / 5 frames left.
    int youngest = 0;
    for (const auto& g : glitter->GetSparkles()) youngest = std::max<int>(youngest, g->GetImage().GetAlpha());
    for (int frame = 1; frame < youngest / 5; ++frame) {
        Frame(screen);
        ASSERT_EQ(screen.skinshipGlitter, glitter) << frame;
        ASSERT_TRUE(effects->IsListed(glitter)) << frame;
    }
    Frame(screen);
    EXPECT_EQ(screen.skinshipGlitter, nullptr);
    EXPECT_TRUE(effects->GetEffects().empty());
}

// Clearing the effects (a save being loaded, the script's clear, a jump) deletes the burst and
// the registered screen forgets it; the notice starting again makes a new one.
TEST_F(SkinshipGlitter, ClearingTheEffectsClearsTheScreensPointer) {
    Screen screen;
    effects->SetScenarioScene(&screen);
    Start(screen);
    Frame(screen);
    effects->ClearEffects();
    EXPECT_EQ(screen.skinshipGlitter, nullptr);
    Frame(screen);

    GlitterFlower* again = Start(screen);
    Frame(screen);
    EXPECT_EQ(screen.skinshipGlitter, again);
    // The manager's end clears the effects too.
    effects.reset();
    EXPECT_EQ(screen.skinshipGlitter, nullptr);
}

// A screen the manager was not told about is not told of the deletion either; its pointer is
// dropped at the next collection without being followed, and its end deletes nothing.
TEST_F(SkinshipGlitter, AnUnregisteredScreenDropsAPointerTheManagerNoLongerLists) {
    Screen screen;
    Start(screen);
    effects->ClearEffects();
    EXPECT_NE(screen.skinshipGlitter, nullptr);
    screen.CollectSkinshipGlitter();
    EXPECT_EQ(screen.skinshipGlitter, nullptr);
}

// The screen going while the burst still runs takes it from the manager and deletes it, and
// the manager no longer names the screen.
TEST_F(SkinshipGlitter, TheScreensEndDeletesItsListedBurst) {
    {
        Screen screen;
        effects->SetScenarioScene(&screen);
        Start(screen);
        Frame(screen);
    }
    EXPECT_TRUE(effects->GetEffects().empty());
    EXPECT_EQ(effects->GetScenarioScene(), nullptr);
}
