// The demo's showcase of the shakes, flashes, background fade and blur, played through the
// conductor on the demo game's own archives, page by page as a player clicks: every one of the
// seven effects is made by the script's effect command, each finds what it works on (the
// background, the character, the red picture), and the closing effect-clear leaves none running.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "conductor/ChoiceFixture.h"
#include "conductor/IElementStrategy.h"
#include "conductor/ScenarioExecutor.h"
#include "effect/BackgroundEffects.h"
#include "effect/EffectCatalogue.h"
#include "effect/EffectScene.h"
#include "effect/FlashEffects.h"
#include "effect/ShakeEffects.h"
#include "io/FileManager.h"
#include "io/PackedFileManager.h"
#include "parts/BoardImages.h"
#include "platform/mbcs.h"

namespace conductortest {
namespace {

// The screen as the effect manager sees it: the conductor's objects take the layer effects.
class EffectHost : public Effect::IScenarioScene {
public:
    explicit EffectHost(Parts::ObjectManager* objects) : objects_(objects) {}
    Parts::ObjectManager* GetEffectObjects() override { return objects_; }
    void OnEffectDeleting(Effect::QuarnEffect*) override {}

private:
    Parts::ObjectManager* objects_;
};

class DemoFxA : public ChoiceTest {
protected:
    void SetUp() override {
        ChoiceTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        files = std::make_unique<IO::FileManager>(*platform::mbcs::FromUtf8(std::string(HLC_GAME_DIR) + "/bin/HLC"));
        archives->Load(files->GetPath(IO::FolderKind::Resource));
        host = std::make_unique<EffectHost>(objects.get());
        effects->SetScenarioScene(host.get());
    }
    void TearDown() override {
        if (effects) {
            effects->ClearEffects();
            effects->SetScenarioScene(nullptr);
        }
        ChoiceTest::TearDown();
    }

    // The catalogue's name of a listed effect.
    static std::string ClassOf(const Effect::QuarnEffect& effect) {
        for (const Effect::EffectClass& c : Effect::EffectCatalogue::Game().classes)
            if (c.isInstance && c.isInstance(effect)) return c.name;
        return "?";
    }

    // The script's end leaves the scenario screen; here it stops the conductor.
    struct EndCommand : Scenario::IElementStrategy {
        int Execute(Scenario::ScenarioScreen* screenHost, Scenario::Element*) override {
            screenHost->conductor->Stop();
            return Scenario::StateStopped;
        }
    };

    std::unique_ptr<EffectHost> host;
};

TEST_F(DemoFxA, TheShowcaseMakesEachOfTheSevenEffectsOnItsStage) {
    std::set<std::string> made;
    bool redShown = false, characterShaken = false, fadeHasTarget = false;
    std::size_t layersShaken = 0;
    conductor->GetExecutor().SetCommand("scenarioEnd", std::make_unique<EndCommand>());
    conductor->Start("demo_fx_a");
    for (int frame = 0; frame < 5000 && conductor->state != Scenario::StateStopped; ++frame) {
        switch (conductor->state) {
            case Scenario::StateTextBoxWait:
                for (auto* box : std::initializer_list<Parts::TextBox*>{&screen.dialogue, &screen.monologue,
                                                                         &screen.phone}) {
                    if (box->GetWindowState() == Parts::TextBox::ComingIn) box->ForceWindowState(Parts::TextBox::Shown);
                    if (box->GetWindowState() == Parts::TextBox::GoingOut) box->ForceWindowState(Parts::TextBox::Hidden);
                }
                break;
            case Scenario::StateTextWait:
                if (Parts::TextBox* box = screen.GetActiveTextBox()) box->RevealAll();
                Click();
                break;
            default:
                break;
        }
        Frame([&] {
            objects->UpdateAll();
            conductor->Update();
            // What the command made this frame, before the manager's pass (the blur finishes in it).
            for (Effect::QuarnEffect* e : effects->GetEffects()) {
                made.insert(ClassOf(*e));
                if (auto* blink = dynamic_cast<Effect::RedBlinkEffect*>(e)) redShown |= blink->GetBoard() != nullptr;
                if (auto* shake = dynamic_cast<Effect::ShakeEffect*>(e)) characterShaken |= shake->HasTarget();
                if (auto* all = dynamic_cast<Effect::AllShakeEffect*>(e))
                    layersShaken = std::max(layersShaken, all->GetShakes().size());
                if (auto* fade = dynamic_cast<Effect::BackgroundFadeEffect*>(e)) fadeHasTarget |= fade->HasTarget();
            }
            effects->UpdateEffects();
        });
    }
    ASSERT_EQ(conductor->state, Scenario::StateStopped);
    EXPECT_EQ(made, (std::set<std::string>{"WhiteFlashEffect", "ColorFlashEffect", "ShakeEffect", "AllShakeEffect",
                                           "GaussEffect", "BackgroundFadeEffect", "RedBlinkEffect"}));
    EXPECT_TRUE(redShown) << "the demo lacks the red picture";
    EXPECT_TRUE(characterShaken);
    EXPECT_EQ(layersShaken, 2u);  // the background and the character
    EXPECT_TRUE(fadeHasTarget) << "the fade found the background";
    EXPECT_TRUE(effects->GetEffects().empty());
    // The background's own fade goes on after the effects are cleared, to full view.
    for (int i = 0; i < 60; ++i) Frame([&] { objects->UpdateAll(); });
    ASSERT_EQ(objects->GetLayer(0).size(), 1u);
    auto* back = dynamic_cast<Parts::BoardImages*>(objects->GetLayer(0).front());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetAlpha(), 255);
}

}  // namespace
}  // namespace conductortest
