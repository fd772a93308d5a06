// The effect manager's rules: who updates and draws which kind, when finished effects go, what
// pausing stops, and what a save keeps of the running effects.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "effect/EffectCatalogue.h"
#include "effect/EffectManager.h"
#include "effect/QuarnEffect.h"
#include "parts/ObjectManager.h"
#include "platform/archive.h"

using Effect::EffectManager;
using Effect::QuarnEffect;

namespace {

using Log = std::vector<std::string>;

// Every probe writes what happens to it into one log.
Log* g_log = nullptr;

void Note(const std::string& what) {
    if (g_log) g_log->push_back(what);
}

class Probe : public QuarnEffect {
public:
    Probe(std::string n, std::int32_t k, int layerNumber = DefaultLayer) : layerNumber_(layerNumber) {
        SetName(std::move(n));
        SetKind(k);
    }
    ~Probe() override { Note(GetName() + ".delete"); }
    void Load() override { Note(GetName() + ".Load " + GetPosition() + "|" + GetArgument()); }
    void Unload() override { Note(GetName() + ".Unload"); }
    void Update() override {
        Note(GetName() + ".Update");
        ++updates;
        if (onUpdate) onUpdate();
    }
    void Draw() override { Note(GetName() + ".Draw"); }
    bool IsFinished() override { return finishAfter >= 0 && updates >= finishAfter; }
    int GetLayer() override { return layerNumber_; }

    std::function<void()> onUpdate;
    int updates = 0;
    // Finished once it has had this many updates; -1 never.
    int finishAfter = -1;

private:
    int layerNumber_;
};

// Named classes for the tests: a layer effect kept in saves, a derived one, and a plain one.
class Lasting : public Probe {
public:
    Lasting() : Probe("lasting", LayerKind) {}
};
class LastingDerived : public Lasting {};
class Passing : public Probe {
public:
    Passing() : Probe("passing", ManagerKind) {}
};
class OffRange : public Probe {
public:
    OffRange() : Probe("offrange", LayerKind, 20) {}
};

Effect::EffectCatalogue TestCatalogue() {
    Effect::EffectCatalogue c;
    c.classes = {
        {"Passing", false, &Effect::MakeEffect<Passing>, &Effect::IsEffectOf<Passing>},
        {"Lasting", true, &Effect::MakeEffect<Lasting>, &Effect::IsEffectOf<Lasting>},
        {"LastingDerived", true, &Effect::MakeEffect<LastingDerived>, &Effect::IsEffectOf<LastingDerived>},
        {"OffRange", false, &Effect::MakeEffect<OffRange>, &Effect::IsEffectOf<OffRange>},
        {"NotBuilt", true},
    };
    // The base class is tested first, so the derived class is kept under the base's name.
    c.saveOrder = {"Lasting", "LastingDerived", "NotBuilt"};
    return c;
}

// The scenario screen as the manager sees it: its objects, and the effects it was told go.
class ScenarioHost : public Parts::ObjectManager, public Effect::IScenarioScene {
public:
    Parts::ObjectManager* GetEffectObjects() override { return this; }
    void OnEffectDeleting(QuarnEffect* effect) override {
        told.push_back(effect);
        if (noting) Note("scene.told " + effect->GetName() + (StandsOnAnyLayer(effect) ? " on a layer" : ""));
    }
    std::vector<const QuarnEffect*> told;
    bool noting = false;
};

class EffectManagerTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    void TearDown() override {
        manager.reset();
        g_log = nullptr;
    }
    // A fresh manager in place of the fixture's.
    void Renew() { manager = std::make_unique<EffectManager>(); }
    // A new probe handed to the manager; the manager owns it.
    Probe* Own(std::string name, std::int32_t kind) {
        auto probe = std::make_unique<Probe>(std::move(name), kind);
        Probe* listed = probe.get();
        manager->AddEffect(std::move(probe));
        return listed;
    }

    Log log;
    ScenarioHost scenario;
    std::unique_ptr<EffectManager> manager = std::make_unique<EffectManager>();
};

}  // namespace

TEST_F(EffectManagerTest, IsTheOneInstanceWhileItLives) {
    EXPECT_EQ(EffectManager::GetInstance(), manager.get());
    EXPECT_FALSE(manager->IsPaused());
    EXPECT_EQ(manager->GetScenarioScene(), nullptr);
    manager.reset();
    EXPECT_EQ(EffectManager::GetInstance(), nullptr);
}

TEST_F(EffectManagerTest, RunsKindOneItselfAndLeavesKindZeroToItsLayer) {
    manager->SetScenarioScene(&scenario);
    auto* onLayer = Own("layer", QuarnEffect::LayerKind);
    Own("own", QuarnEffect::ManagerKind);
    Own("second", QuarnEffect::ManagerKind);
    scenario.Show(onLayer->GetLayer(), *onLayer);

    manager->UpdateEffects();
    manager->DrawEffects();
    EXPECT_EQ(log, (Log{"own.Update", "second.Update", "own.Draw", "second.Draw"}));

    log.clear();
    scenario.UpdateAll();
    scenario.DrawAll();
    EXPECT_EQ(log, (Log{"layer.Update", "layer.Draw"}));
}

TEST_F(EffectManagerTest, AddingTwiceListsOnce) {
    Probe e("e", QuarnEffect::ManagerKind);
    manager->AddBorrowedEffect(e);
    manager->AddBorrowedEffect(e);
    EXPECT_EQ(manager->AddEffect(nullptr), nullptr);
    EXPECT_EQ(manager->GetEffects(), (std::vector<QuarnEffect*>{&e}));
    manager->UpdateEffects();
    EXPECT_EQ(log, (Log{"e.Update"}));
    manager->RemoveEffect(&e);
}

TEST_F(EffectManagerTest, FinishedEffectsGoInTheFrameTheyFinishAfterTheirLastUpdate) {
    manager->SetScenarioScene(&scenario);
    auto* own = Own("own", QuarnEffect::ManagerKind);
    own->finishAfter = 2;
    auto* layer = Own("layer", QuarnEffect::LayerKind);
    auto* stays = Own("stays", QuarnEffect::ManagerKind);
    scenario.Show(layer->GetLayer(), *layer);

    manager->UpdateEffects();
    log.clear();
    layer->finishAfter = 0;  // finished now, without an update of the manager's
    manager->UpdateEffects();
    // The kind-1 effect's second update finishes it; it is unloaded and deleted at once, and the
    // walk goes on with its successor. The layer effect left its layer before it was deleted.
    EXPECT_EQ(log, (Log{"own.Update", "own.Unload", "own.delete", "layer.Unload", "layer.delete", "stays.Update"}));
    EXPECT_EQ(scenario.CountOnLayer(QuarnEffect::DefaultLayer), 0u);
    EXPECT_EQ(manager->GetEffects(), (std::vector<QuarnEffect*>{stays}));

    log.clear();
    manager->DrawEffects();
    EXPECT_EQ(log, (Log{"stays.Draw"}));  // the finished one is not drawn in its last frame
}

TEST_F(EffectManagerTest, AFinishedLayerEffectGoesAlsoWithoutAScenarioScreen) {
    auto* layer = Own("layer", QuarnEffect::LayerKind);
    layer->finishAfter = 0;
    manager->UpdateEffects();
    EXPECT_EQ(log, (Log{"layer.Unload", "layer.delete"}));
    EXPECT_TRUE(manager->GetEffects().empty());
}

TEST_F(EffectManagerTest, PausedNothingRunsIsDrawnOrCollected) {
    auto* own = Own("own", QuarnEffect::ManagerKind);
    own->finishAfter = 0;
    manager->SetPaused(true);
    EXPECT_TRUE(manager->IsPaused());
    manager->UpdateEffects();
    manager->DrawEffects();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(manager->GetEffects().size(), 1u);

    manager->SetPaused(false);
    manager->UpdateEffects();
    EXPECT_EQ(log, (Log{"own.Update", "own.Unload", "own.delete"}));
}

TEST_F(EffectManagerTest, ClearTakesEffectsOffTheirLayersThenUnloadsAndDeletesThem) {
    manager->SetScenarioScene(&scenario);
    auto* layer = Own("layer", QuarnEffect::LayerKind);
    Own("own", QuarnEffect::ManagerKind);
    scenario.Show(layer->GetLayer(), *layer);

    manager->ClearEffects();
    EXPECT_EQ(log, (Log{"layer.Unload", "layer.delete", "own.Unload", "own.delete"}));
    EXPECT_TRUE(manager->GetEffects().empty());
    EXPECT_EQ(scenario.CountOnLayer(QuarnEffect::DefaultLayer), 0u);

    // The manager's end clears the same way.
    log.clear();
    Own("last", QuarnEffect::ManagerKind);
    manager.reset();
    EXPECT_EQ(log, (Log{"last.Unload", "last.delete"}));
}

// The screen hears of every owned effect the manager deletes, off its layer and before its
// Unload, so it can forget a pointer to it; an effect handed back or borrowed is not deleted, so
// nothing is said.
TEST_F(EffectManagerTest, TheScreenIsToldBeforeAnOwnedEffectIsDeleted) {
    manager->SetScenarioScene(&scenario);
    scenario.noting = true;
    auto* layer = Own("layer", QuarnEffect::LayerKind);
    auto* finishing = Own("finishing", QuarnEffect::ManagerKind);
    auto* handedBack = Own("back", QuarnEffect::ManagerKind);
    Probe borrowed("borrowed", QuarnEffect::ManagerKind);
    finishing->finishAfter = 1;
    scenario.Show(layer->GetLayer(), *layer);
    manager->AddBorrowedEffect(borrowed);

    manager->UpdateEffects();
    EXPECT_EQ(log, (Log{"finishing.Update", "scene.told finishing", "finishing.Unload", "finishing.delete",
                        "back.Update", "borrowed.Update"}));
    log.clear();
    std::unique_ptr<QuarnEffect> back = manager->TakeEffect(handedBack);
    EXPECT_EQ(back.get(), handedBack);
    manager->ClearEffects();
    EXPECT_EQ(log, (Log{"scene.told layer", "layer.Unload", "layer.delete"}));
    EXPECT_EQ(scenario.told.size(), 2u);

    // Without a registered screen nobody is told, and the effect still goes.
    manager->SetScenarioScene(nullptr);
    Own("alone", QuarnEffect::ManagerKind);
    manager->ClearEffects();
    EXPECT_EQ(scenario.told.size(), 2u);
}

TEST_F(EffectManagerTest, ABorrowedEffectIsRunButNeverDeletedByTheManager) {
    // A member of another object, as the choice display's sparkles are.
    Probe borrowed("borrowed", QuarnEffect::ManagerKind);
    manager->AddBorrowedEffect(borrowed);
    manager->UpdateEffects();
    manager->DrawEffects();
    EXPECT_EQ(log, (Log{"borrowed.Update", "borrowed.Draw"}));

    // Clearing (a save being loaded) and finishing only unlist it.
    log.clear();
    manager->ClearEffects();
    EXPECT_TRUE(manager->GetEffects().empty());
    EXPECT_TRUE(log.empty());
    borrowed.finishAfter = 0;
    manager->AddBorrowedEffect(borrowed);
    manager->UpdateEffects();
    EXPECT_TRUE(manager->GetEffects().empty());
    EXPECT_EQ(log, (Log{"borrowed.Update"}));

    // Taken back by its owner it is forgotten; an owned effect still goes with the manager.
    manager->AddBorrowedEffect(borrowed);
    manager->RemoveEffect(&borrowed);
    Own("owned", QuarnEffect::ManagerKind);
    log.clear();
    manager.reset();
    EXPECT_EQ(log, (Log{"owned.Unload", "owned.delete"}));
}

TEST_F(EffectManagerTest, RemoveGivesTheEffectBackAliveAndOffItsLayer) {
    manager->SetScenarioScene(&scenario);
    Probe layer("layer", QuarnEffect::LayerKind);
    Probe unlisted("unlisted", QuarnEffect::LayerKind);
    scenario.Show(layer.GetLayer(), layer);
    scenario.Show(unlisted.GetLayer(), unlisted);
    manager->AddBorrowedEffect(layer);

    manager->RemoveEffect(&unlisted);  // not listed: nothing, it stays where it stands
    EXPECT_TRUE(scenario.StandsOnAnyLayer(&unlisted));
    manager->RemoveEffect(&layer);
    EXPECT_TRUE(manager->GetEffects().empty());
    EXPECT_FALSE(scenario.StandsOnAnyLayer(&layer));
    EXPECT_TRUE(log.empty());  // neither unloaded nor deleted
    scenario.RemoveObject(&unlisted, unlisted.GetLayer());

    // An owned one leaves its layer and goes as a finished one does.
    auto* owned = Own("owned", QuarnEffect::LayerKind);
    scenario.Show(owned->GetLayer(), *owned);
    manager->RemoveEffect(owned);
    EXPECT_EQ(log, (Log{"owned.Unload", "owned.delete"}));
    EXPECT_TRUE(manager->GetEffects().empty());
    EXPECT_EQ(scenario.CountOnLayer(QuarnEffect::DefaultLayer), 0u);
}

TEST_F(EffectManagerTest, AnEffectRemovingItselfInItsUpdateKeepsTheWalkGoing) {
    Probe first("first", QuarnEffect::ManagerKind);
    first.onUpdate = [&] { manager->RemoveEffect(&first); };
    manager->AddBorrowedEffect(first);
    // An owned one still runs the rest of its update after removing itself: it is deleted only
    // once the update has returned.
    auto* owned = Own("owned", QuarnEffect::ManagerKind);
    owned->onUpdate = [this, owned] {
        manager->RemoveEffect(owned);
        Note("owned.after " + std::to_string(owned->updates));
    };
    auto* next = Own("next", QuarnEffect::ManagerKind);
    manager->UpdateEffects();
    EXPECT_EQ(log, (Log{"first.Update", "owned.Update", "owned.after 1", "owned.Unload", "owned.delete",
                        "next.Update"}));
    EXPECT_EQ(manager->GetEffects(), (std::vector<QuarnEffect*>{next}));
}

// Clearing every effect from inside one effect's update leaves that one alive until its update
// has returned, and deletes the rest at once.
TEST_F(EffectManagerTest, ClearingFromInsideAnUpdateWaitsForThatUpdateToReturn) {
    auto* clearing = Own("clearing", QuarnEffect::ManagerKind);
    Own("other", QuarnEffect::ManagerKind);
    clearing->onUpdate = [this, clearing] {
        manager->ClearEffects();
        Note("clearing.after " + std::to_string(clearing->updates));
    };
    manager->UpdateEffects();
    EXPECT_EQ(log, (Log{"clearing.Update", "other.Unload", "other.delete", "clearing.after 1", "clearing.Unload",
                        "clearing.delete"}));
    EXPECT_TRUE(manager->GetEffects().empty());
}

TEST_F(EffectManagerTest, TheGameCatalogueKnowsItsNamesAndMakesEveryClass) {
    const Effect::EffectCatalogue& game = Effect::EffectCatalogue::Game();
    ASSERT_EQ(game.classes.size(), 31u);
    EXPECT_EQ(game.classes.front().name, "RoseEffect");
    EXPECT_EQ(game.classes.back().name, "BernaBombEffect");
    int persistent = 0;
    for (const Effect::EffectClass& c : game.classes) {
        persistent += c.persistent;
        // Every class is bound to its effect (a name misspelt in a binding leaves one unbound).
        EXPECT_NE(c.create, nullptr) << c.name;
        EXPECT_NE(c.isInstance, nullptr) << c.name;
    }
    EXPECT_EQ(persistent, 12);
    EXPECT_EQ(game.saveOrder.size(), 12u);
    for (const std::string& name : game.saveOrder) {
        const Effect::EffectClass* c = game.Find(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_TRUE(c->persistent) << name;
    }
    // Compared byte for byte: neither other cases nor the engine's own effects are made by name.
    for (const char* name : {"roseeffect", "ClickSystemEffect", "GlitterFlower", "SndEffect", ""})
        EXPECT_EQ(game.Find(name), nullptr) << name;
    EXPECT_TRUE(manager->GetEffects().empty());
}

TEST_F(EffectManagerTest, CreatePlacesLayerEffectsOnTheirLayerAndListsEveryEffect) {
    Effect::EffectCatalogue catalogue = TestCatalogue();
    Effect::ScopedCatalogue installed(catalogue);

    EXPECT_EQ(manager->CreateEffect("Unknown", "p", "a"), nullptr);
    EXPECT_EQ(manager->CreateEffect("NotBuilt", "p", "a"), nullptr);
    EXPECT_TRUE(log.empty());

    // Without a scenario screen a layer effect is listed but stands nowhere.
    QuarnEffect* alone = manager->CreateEffect("Lasting", "エフェクト２", "1,2");
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(log, (Log{"lasting.Load エフェクト２|1,2"}));  // position and argument set before Load

    manager->SetScenarioScene(&scenario);
    QuarnEffect* placed = manager->CreateEffect("Lasting", "", "");
    QuarnEffect* own = manager->CreateEffect("Passing", "", "");
    QuarnEffect* off = manager->CreateEffect("OffRange", "", "");  // no such layer: listed only
    EXPECT_EQ(manager->GetEffects(), (std::vector<QuarnEffect*>{alone, placed, own, off}));
    EXPECT_EQ(scenario.GetLayer(QuarnEffect::DefaultLayer), (std::vector<Parts::Object*>{placed}));
    EXPECT_FALSE(scenario.StandsOnAnyLayer(own));
    EXPECT_FALSE(scenario.StandsOnAnyLayer(off));
    EXPECT_EQ(placed->GetArgument(), "");
    EXPECT_EQ(alone->GetPosition(), "エフェクト２");
    manager->ClearEffects();
}

TEST_F(EffectManagerTest, ASaveKeepsThePersistentEffectsAndLoadingStartsThemAgain) {
    Effect::EffectCatalogue catalogue = TestCatalogue();
    Effect::ScopedCatalogue installed(catalogue);
    manager->CreateEffect("Passing", "x", "y");
    manager->CreateEffect("Lasting", "エフェクト２", "赤,3");
    manager->CreateEffect("LastingDerived", "背景", "");
    std::string name;
    EXPECT_TRUE(manager->GetPersistentEffectName(manager->GetEffects()[2], name));
    EXPECT_EQ(name, "Lasting");
    EXPECT_FALSE(manager->GetPersistentEffectName(manager->GetEffects()[0], name));
    EXPECT_EQ(name, "");

    platform::Archive out;
    manager->Serialize(out);
    platform::Archive expected;
    expected << std::int32_t{2} << "Lasting" << "エフェクト２" << "赤,3" << "Lasting" << "背景" << "";
    EXPECT_EQ(out.Bytes(), expected.Bytes());

    // Loaded into a fresh manager (as the save loader does, after the scenario screen is made).
    Renew();
    manager->SetScenarioScene(&scenario);
    log.clear();
    platform::Archive in(out.Bytes());
    manager->Serialize(in);
    EXPECT_EQ(in.BytesLeft(), 0u);
    EXPECT_EQ(log, (Log{"lasting.Load エフェクト２|赤,3", "lasting.Load 背景|"}));
    ASSERT_EQ(manager->GetEffects().size(), 2u);
    EXPECT_EQ(scenario.CountOnLayer(QuarnEffect::DefaultLayer), 2u);
    manager->ClearEffects();
}

TEST_F(EffectManagerTest, ASaveWithoutPersistentEffectsIsTheCountZero) {
    Own("plain", QuarnEffect::ManagerKind);
    platform::Archive out;
    manager->Serialize(out);
    platform::Archive zero;
    zero << std::int32_t{0};
    EXPECT_EQ(out.Bytes(), zero.Bytes());
}

TEST_F(EffectManagerTest, LoadingReadsNothingForACountOfZeroOrLessAndStartsNothingOfARecordCutShort) {
    Effect::EffectCatalogue catalogue = TestCatalogue();
    Effect::ScopedCatalogue installed(catalogue);
    for (std::int32_t count : {0, -1, -2147483647 - 1}) {
        platform::Archive bytes;
        bytes << count << "Lasting" << "" << "";
        platform::Archive in(bytes.Bytes());
        manager->Serialize(in);
        EXPECT_EQ(in.Position(), 4u) << count;
        EXPECT_TRUE(manager->GetEffects().empty()) << count;
    }
    // Unknown names make nothing.
    platform::Archive unknown;
    unknown << std::int32_t{2} << "Unknown" << "" << "" << "Passing" << "" << "";
    platform::Archive in(unknown.Bytes());
    manager->Serialize(in);
    EXPECT_EQ(manager->GetEffects().size(), 1u);
    manager->ClearEffects();
    log.clear();
    // A record cut short throws to the loader, and the whole record starts nothing.
    platform::Archive cut;
    cut << std::int32_t{2} << "Lasting" << "" << "" << "Lasting";
    platform::Archive cutIn(cut.Bytes());
    EXPECT_THROW(manager->Serialize(cutIn), platform::EndOfData);
    EXPECT_TRUE(manager->GetEffects().empty());
    EXPECT_TRUE(log.empty());
}
