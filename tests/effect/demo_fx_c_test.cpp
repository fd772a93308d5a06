// The demo's scene of hit animations, falling particles and crows, played through the conductor on
// the demo game's archives with the effect manager putting layer effects on the screen's objects:
// every effect of the scene is made once, each with every animation it plays in the archives, and
// the last effect clear leaves none.
#include <gtest/gtest.h>

#include <set>
#include <memory>
#include <string>
#include <vector>

#include "conductor/ChoiceFixture.h"
#include "conductor/IElementStrategy.h"
#include "conductor/ScenarioConductor.h"
#include "conductor/ScenarioExecutor.h"
#include "effect/CrowEffects.h"
#include "effect/EffectCatalogue.h"
#include "effect/EffectManager.h"
#include "effect/EffectScene.h"
#include "effect/FallingEffects.h"
#include "effect/HitEffects.h"
#include "io/FileManager.h"
#include "io/PackedFileManager.h"
#include "platform/mbcs.h"

namespace conductortest {
namespace {

// The scenario screen as the effect manager sees it: the host's objects.
class EffectHost : public Effect::IScenarioScene {
public:
    Parts::ObjectManager* GetEffectObjects() override { return objects; }
    void OnEffectDeleting(Effect::QuarnEffect*) override {}
    Parts::ObjectManager* objects = nullptr;
};

// The sprites of the effects the scene shows; null for any other effect.
const std::vector<std::unique_ptr<Effect::EffectSprite>>* SpritesOf(const Effect::QuarnEffect* e) {
    if (auto* hit = dynamic_cast<const Effect::HitEffect*>(e)) return &hit->GetSprites();
    if (auto* paper = dynamic_cast<const Effect::PaperEffect*>(e)) return &paper->GetSprites();
    if (auto* rose = dynamic_cast<const Effect::RoseEffect*>(e)) return &rose->GetSprites();
    if (auto* black = dynamic_cast<const Effect::RoseBlackEffect*>(e)) return &black->GetSprites();
    if (auto* crows = dynamic_cast<const Effect::CrowEffect*>(e)) return &crows->GetSprites();
    if (auto* fly = dynamic_cast<const Effect::CrowFlyEffect*>(e)) return &fly->GetSprites();
    return nullptr;
}

std::string ClassOf(const Effect::QuarnEffect* e) {
    for (const Effect::EffectClass& c : Effect::EffectCatalogue::Game().classes)
        if (c.isInstance && c.isInstance(*e)) return c.name;
    return "?";
}

class DemoFxC : public ChoiceTest {
protected:
    void SetUp() override {
        ChoiceTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        files = std::make_unique<IO::FileManager>(*platform::mbcs::FromUtf8(std::string(HLC_GAME_DIR) + "/bin/HLC"));
        archives->Load(files->GetPath(IO::FolderKind::Resource));
        host.objects = objects.get();
        effects->SetScenarioScene(&host);
    }
    void TearDown() override {
        if (effects) {
            effects->ClearEffects();
            effects->SetScenarioScene(nullptr);
        }
        ChoiceTest::TearDown();
    }

    // The script's end: here it stops the conductor.
    struct EndCommand : Scenario::IElementStrategy {
        int Execute(Scenario::ScenarioScreen* screen, Scenario::Element*) override {
            screen->conductor->Stop();
            return Scenario::StateStopped;
        }
    };

    EffectHost host;
};

}  // namespace

TEST_F(DemoFxC, EveryEffectOfTheSceneIsMadeWithItsAnimations) {
    conductor->GetExecutor().SetCommand("scenarioEnd", std::make_unique<EndCommand>());
    conductor->Start("demo_fx_c");
    std::set<std::string> seen;
    for (int frame = 0; frame < 5000 && conductor->state != Scenario::StateStopped; ++frame) {
        if (conductor->state == Scenario::StateTextBoxWait) {
            for (auto* box : std::initializer_list<Parts::TextBox*>{&screen.dialogue, &screen.monologue, &screen.phone}) {
                if (box->GetWindowState() == Parts::TextBox::ComingIn) box->ForceWindowState(Parts::TextBox::Shown);
                if (box->GetWindowState() == Parts::TextBox::GoingOut) box->ForceWindowState(Parts::TextBox::Hidden);
            }
        } else if (conductor->state == Scenario::StateTextWait) {
            if (Parts::TextBox* box = screen.GetActiveTextBox()) box->RevealAll();
            Click();
        }
        ScreenFrame();
        for (const Effect::QuarnEffect* e : effects->GetEffects()) {
            const std::string name = ClassOf(e);
            if (!seen.insert(name).second) continue;
            const std::vector<std::unique_ptr<Effect::EffectSprite>>* sprites = SpritesOf(e);
            ASSERT_NE(sprites, nullptr) << name;
            EXPECT_FALSE(sprites->empty()) << name;
            for (const auto& s : *sprites) EXPECT_TRUE(s->CanPlay()) << name;
            // Layer effects stand on the screen's effect layer.
            if (e->GetKind() == Effect::QuarnEffect::LayerKind) {
                EXPECT_TRUE(objects->StandsOnAnyLayer(e)) << name;
            }
        }
    }
    ASSERT_EQ(conductor->state, Scenario::StateStopped);
    EXPECT_EQ(seen, (std::set<std::string>{"AttackEffect", "BernaBombEffect", "CrowEffect", "CrowFlyEffect",
                                               "CutEffect", "PaperEffect", "RoseBlackEffect", "RoseEffect"}));
    EXPECT_TRUE(effects->GetEffects().empty());
    // The scene's background and character stay on the stage.
    EXPECT_EQ(objects->CountOnLayer(0), 1u);
    EXPECT_EQ(objects->CountOnLayer(9), 1u);
}

}  // namespace conductortest
