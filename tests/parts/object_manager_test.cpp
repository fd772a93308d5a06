/*
 * Checks how ObjectManager keeps objects on numbered layers, updates and draws them in order, and
 * decides which of them it deletes. Probes write what the manager does to them into a Journal, and
 * the tests compare that record with the expected order. A deletion can be queued and is then
 * carried out at the end of a pass, so objects may end themselves while the layers are being
 * walked. The journal must outlive the manager and the probes, whose destructors still write to
 * it, so tests that use one declare it first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/EmptyEffect.h"
#include "effect/QuarnEffect.h"
#include "parts/Object.h"
#include "parts/ObjectManager.h"

using Parts::Object;
using Parts::ObjectManager;

namespace {

// Records what happens to it in a shared journal, and runs an optional action in its Update.
struct Journal {
    std::vector<std::string> events;
};

class Probe : public Object {
public:
    Probe(Journal& j, std::string n) : journal_(j) { SetName(std::move(n)); }
    ~Probe() override { journal_.events.push_back("delete " + GetName()); }
    void Unload() override { journal_.events.push_back("unload " + GetName()); }
    void Update() override {
        journal_.events.push_back("update " + GetName());
        // Runs after the entry is written, so whatever the action causes appears behind this
        // object's own update.
        if (onUpdate) onUpdate();
    }
    void Draw() override { journal_.events.push_back("draw " + GetName()); }
    std::function<void()> onUpdate;

private:
    Journal& journal_;
};

// Plays an object that something else owns. It records unloading and deletion, the two things the
// manager must not do to it.
class ProbeEffect : public testsupport::EmptyEffect {
public:
    ProbeEffect(Journal& j, std::string n) : journal_(j) { SetName(std::move(n)); }
    ~ProbeEffect() override { journal_.events.push_back("delete " + GetName()); }
    void Unload() override { journal_.events.push_back("unload " + GetName()); }

private:
    Journal& journal_;
};

// Picks the events that start with the prefix, in their order, and cuts the prefix off: with
// "update ", the event "update c" gives "c". rfind from position 0 can match only at the start of
// the string.
std::vector<std::string> Only(const Journal& j, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : j.events)
        if (e.rfind(prefix, 0) == 0) out.push_back(e.substr(prefix.size()));
    return out;
}

using Names = std::vector<std::string>;

}  // namespace

TEST(ObjectManager, UpdatesAndDrawsLayerByLayerInInsertionOrder) {
    Journal j;
    ObjectManager m;
    m.AddObject(5, std::make_unique<Probe>(j, "c"));
    m.AddObject(0, std::make_unique<Probe>(j, "a"));
    m.AddObject(5, std::make_unique<Probe>(j, "d"));
    m.AddObject(19, std::make_unique<Probe>(j, "e"));
    m.AddObject(0, std::make_unique<Probe>(j, "b"));
    Probe outside(j, "outside");
    // Layers run from 0 to 19, so 20 is refused. The manager must not keep this probe, which is
    // destroyed before it.
    m.Show(20, outside);  // not shown
    m.AddObject(-1, std::unique_ptr<Probe>());
    m.UpdateAll();
    m.DrawAll();
    EXPECT_EQ(Only(j, "update "), (Names{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(m.GetLayer(20).size(), 0u);
    EXPECT_EQ(Only(j, "draw "), (Names{"a", "b", "c", "d", "e"}));
    j.events.clear();
    m.DrawTopLayer();
    EXPECT_EQ(Only(j, "draw "), (Names{"e"}));
}

TEST(ObjectManager, AddTwiceKeepsOneEntryAndSecondLayerFlushesOnce) {
    Journal j;
    ObjectManager m;
    Probe* p = m.AddObject(3, std::make_unique<Probe>(j, "p"));
    m.Show(3, *p);
    EXPECT_EQ(m.CountOnLayer(3), 1u);
    m.Show(7, *p);
    // The layer field holds only the latest layer, though p stands on both.
    EXPECT_EQ(p->GetLayer(), 7);
    EXPECT_EQ(m.CountOnLayer(7), 1u);
    m.DeferDelete(p);
    m.DeferDelete(p);
    m.UpdateAll();
    // Updated twice (it stands in two layers), then deleted once, from both.
    EXPECT_EQ(Only(j, "update "), (Names{"p", "p"}));
    EXPECT_EQ(Only(j, "delete "), (Names{"p"}));
    EXPECT_TRUE(Only(j, "unload ").empty());  // the flush does not unload
    EXPECT_EQ(m.CountOnLayer(3), 0u);
    EXPECT_EQ(m.CountOnLayer(7), 0u);
}

TEST(ObjectManager, WalkSurvivesSelfDeferralRemovalsAndAdditions) {
    Journal j;
    ObjectManager m;
    Probe* a = m.AddObject(4, std::make_unique<Probe>(j, "a"));
    Probe* b = m.AddObject(4, std::make_unique<Probe>(j, "b"));
    Probe* c = m.AddObject(4, std::make_unique<Probe>(j, "c"));
    Probe* d = m.AddObject(4, std::make_unique<Probe>(j, "d"));
    Probe* same = nullptr;
    // b ends itself, takes a (already updated, before it) off and c (not yet updated) off, and
    // adds objects to its own layer and to a later one: those run in this pass.
    std::unique_ptr<Object> takenA, takenC;
    b->onUpdate = [&] {
        m.DeferDelete(b);
        // Taking a out moves the entries behind it one place forward; the walk has to allow for
        // that, or it would pass over one of them.
        takenA = m.TakeObject(a, 4);
        takenC = m.TakeObject(c, 4);
        same = m.AddObject(4, std::make_unique<Probe>(j, "same"));
        m.AddObject(9, std::make_unique<Probe>(j, "later"));
    };
    m.UpdateAll();
    EXPECT_EQ(Only(j, "update "), (Names{"a", "b", "d", "same", "later"}));
    EXPECT_EQ(Only(j, "delete "), (Names{"b"}));
    EXPECT_EQ(m.GetLayer(4), (std::vector<Object*>{d, same}));
    // Taken off: the caller owns them again.
    EXPECT_EQ(takenA.get(), a);
    EXPECT_EQ(takenC.get(), c);
}

TEST(ObjectManager, ObjectsAddedToEarlierLayersWaitForTheNextPass) {
    Journal j;
    ObjectManager m;
    Probe* top = m.AddObject(10, std::make_unique<Probe>(j, "top"));
    top->onUpdate = [&] {
        m.AddObject(2, std::make_unique<Probe>(j, "low"));
        // Makes the action run once, so the second pass adds no further probe. It must stay the
        // last statement, because it destroys the lambda that is running.
        top->onUpdate = nullptr;
    };
    m.UpdateAll();
    EXPECT_EQ(Only(j, "update "), (Names{"top"}));
    m.UpdateAll();
    EXPECT_EQ(Only(j, "update "), (Names{"top", "low", "top"}));
}

TEST(ObjectManager, ClearingDuringTheWalkStopsVisitsAndDropsPendingDeletions) {
    Journal j;
    ObjectManager m;
    Probe* a = m.AddObject(1, std::make_unique<Probe>(j, "a"));
    Probe* b = m.AddObject(1, std::make_unique<Probe>(j, "b"));
    Probe* c = m.AddObject(6, std::make_unique<Probe>(j, "c"));
    m.DeferDelete(b);
    // With c queued here, clearing layer 6 must also take it out of the queue, or the flush would
    // delete it a second time.
    m.DeferDelete(c);
    // A listener in a's update clears layer 6, which holds a queued object.
    a->onUpdate = [&] { m.ClearLayer(6); };
    m.UpdateAll();
    EXPECT_EQ(Only(j, "update "), (Names{"a", "b"}));
    // c goes during the pass, when its layer is cleared; b goes only at the flush after it.
    EXPECT_EQ(Only(j, "delete "), (Names{"c", "b"}));  // each once
    EXPECT_FALSE(m.IsDeferred(c));
}

TEST(ObjectManager, RemovedObjectLeavesTheQueueOnceOffItsLastLayer) {
    Journal j;
    ObjectManager m;
    Probe* p = m.AddObject(2, std::make_unique<Probe>(j, "p"));
    m.Show(3, *p);
    m.DeferDelete(p);
    // The object is handed back only when it leaves its last layer, so this call returns null
    // although it takes p off layer 2.
    EXPECT_EQ(m.TakeObject(p, 2), nullptr);
    EXPECT_TRUE(m.IsDeferred(p));  // still stands on layer 3
    std::unique_ptr<Object> back = m.TakeObject(p, 3);
    EXPECT_EQ(back.get(), p);
    EXPECT_FALSE(m.IsDeferred(p));
    m.FlushDeferred();
    // Taking p back has cancelled its deletion too, so the flush does not touch an object the
    // caller now owns.
    EXPECT_TRUE(Only(j, "delete ").empty());
    EXPECT_EQ(p->GetLayer(), 3);  // removal leaves the layer field alone
}

TEST(ObjectManager, ClearLayerDeletesBoardsButOnlyTakesEffectsOff) {
    Journal j;
    // Created outside the manager's block so that it outlives the manager. An entry for fx in the
    // journal would mean that the manager had unloaded or deleted it.
    auto effect = std::make_unique<ProbeEffect>(j, "fx");
    {
        ObjectManager m;
        m.AddObject(16, std::make_unique<Probe>(j, "board"));
        m.Show(16, *effect);
        m.ClearLayer(16);
        EXPECT_EQ(j.events, (Names{"unload board", "delete board"}));
        EXPECT_EQ(m.CountOnLayer(16), 0u);
        // The field keeps its old value after the removal, so it cannot tell whether an object
        // still stands on a layer.
        EXPECT_EQ(effect->GetLayer(), 16);

        // The destructor leaves effects alone as well: the effect manager owns them.
        j.events.clear();
        m.Show(2, *effect);
        m.AddObject(0, std::make_unique<Probe>(j, "bg"));
        m.ClearLayer(25);  // nothing
    }
    EXPECT_EQ(j.events, (Names{"unload bg", "delete bg"}));
}

TEST(ObjectManager, ClearAllLayersAndDestructorDeleteSharedObjectsOnce) {
    Journal j;
    {
        ObjectManager m;
        Probe* p = m.AddObject(0, std::make_unique<Probe>(j, "p"));
        m.Show(19, *p);
        m.AddObject(10, std::make_unique<Probe>(j, "q"));
        m.ClearAllLayers();
        // p stands on layers 0 and 19 but is deleted once, at the lower one and so ahead of q on
        // layer 10.
        EXPECT_EQ(Only(j, "delete "), (Names{"p", "q"}));
        j.events.clear();
        Probe* r = m.AddObject(1, std::make_unique<Probe>(j, "r"));
        m.Show(18, *r);
        m.DeferDelete(r);
    }
    // The destructor unloads before it deletes, which a flush does not do, and the queued entry
    // causes no second deletion.
    EXPECT_EQ(j.events, (Names{"unload r", "delete r"}));
}

TEST(ObjectManager, FindsByNamePreferringLaterEntriesAndLowerLayers) {
    Journal j;
    ObjectManager m;
    Probe* high = m.AddObject(8, std::make_unique<Probe>(j, "x"));
    Probe* first = m.AddObject(5, std::make_unique<Probe>(j, "x"));
    Probe* second = m.AddObject(5, std::make_unique<Probe>(j, "x"));
    Probe* kanji = m.AddObject(5, std::make_unique<Probe>(j, "立ち絵"));
    EXPECT_EQ(m.FindObject(5, "x"), second);
    EXPECT_EQ(m.FindObject(8, "x"), high);
    // Layer 5 is searched before layer 8, although the object on 8 was added first; within layer 5
    // the later entry wins.
    EXPECT_EQ(m.FindObjectInAllLayers("x"), second);
    EXPECT_EQ(m.FindObjectInAllLayers("立ち絵"), kanji);
    EXPECT_EQ(m.FindObject(5, "X"), nullptr);
    EXPECT_EQ(m.FindObject(20, "x"), nullptr);
    EXPECT_EQ(m.FindObjectInAllLayers("none"), nullptr);

    std::vector<Object*> snapshot;
    m.CopyLayer(5, snapshot);
    // A layer out of range leaves the vector as it was.
    m.CopyLayer(99, snapshot);
    EXPECT_EQ(snapshot, (std::vector<Object*>{first, second, kanji}));
}

TEST(ObjectManager, LayerNamesMapToNumbers) {
    // Only exact names match. An empty name, a different letter case or a trailing space gives 19,
    // the same number as MostFront, so a misspelt name raises no error but leads to the top layer.
    struct Case {
        const char* name;
        int layer;
    } cases[] = {
        {"背景", 0},     {"背景手前", 1},   {"エフェクト１", 2}, {"立ち絵左外", 3},
        {"立ち絵中", 9}, {"立ち絵４", 13},  {"イベント上", 15},  {"エフェクト２", 16},
        {"フェイス", 17}, {"UI", 18},       {"MostFront", 19},   {"", 19},
        {"ui", 19},      {"背景 ", 19},      {"no such layer", 19},
    };
    for (const auto& c : cases) EXPECT_EQ(ObjectManager::GetLayerIndex(c.name), c.layer) << c.name;
    // Going from number to name and back also shows that no two layers share a name.
    for (int layer = 0; layer < ObjectManager::LayerCount; ++layer)
        EXPECT_EQ(ObjectManager::GetLayerIndex(ObjectManager::GetLayerName(layer)), layer);
}

TEST(ObjectManager, MovesToThePendingLayer) {
    Journal j;
    ObjectManager m;
    Probe* other = m.AddObject(19, std::make_unique<Probe>(j, "o"));
    Probe* p = m.AddObject(5, std::make_unique<Probe>(j, "p"));
    p->SetRequestedLayer(19);
    m.MoveToPendingLayer(p);
    // The moved object is put behind those already on the layer, so it is updated and drawn after
    // them.
    EXPECT_EQ(m.GetLayer(19), (std::vector<Object*>{other, p}));
    EXPECT_EQ(m.CountOnLayer(5), 0u);
    EXPECT_EQ(p->GetLayer(), 19);
    // A successful move uses up the request; a refused one, as below, leaves it set.
    EXPECT_EQ(p->GetRequestedLayer(), 0);

    p->SetRequestedLayer(20);  // out of range: nothing
    m.MoveToPendingLayer(p);
    EXPECT_EQ(p->GetLayer(), 19);
    EXPECT_EQ(p->GetRequestedLayer(), 20);

    Probe loose(j, "loose");  // stands nowhere: nothing
    // The field names layer 4, but the object was never added there. The manager goes by its own
    // lists and not by the field.
    loose.SetLayer(4);
    loose.SetRequestedLayer(6);
    m.MoveToPendingLayer(&loose);
    m.MoveToPendingLayer(nullptr);
    EXPECT_EQ(m.CountOnLayer(6), 0u);
}

TEST(ObjectManager, CurrentManagerIsClearedWithIt) {
    auto m = std::make_unique<ObjectManager>();
    ObjectManager::SetCurrent(m.get());
    EXPECT_EQ(ObjectManager::GetCurrent(), m.get());
    // The destructor has to withdraw the current pointer itself, since nothing else here clears
    // it.
    m.reset();
    EXPECT_EQ(ObjectManager::GetCurrent(), nullptr);
}

TEST(ObjectManager, AReferenceResolvesOnlyWhileItsOwnObjectStandsOnALayer) {
    Journal j;
    ObjectManager m;
    Probe* a = m.AddObject(3, std::make_unique<Probe>(j, "a"));
    // A reference carries the object's address and its serial. Both must fit an object that stands
    // on a layer at the moment of the lookup.
    const Parts::ObjectRef ref = Parts::ObjectRef::Of(a);
    EXPECT_EQ(m.Resolve(ref), a);
    EXPECT_EQ(m.ResolveAs<Probe>(ref), a);

    std::unique_ptr<Object> back = m.TakeObject(a, 3);
    EXPECT_EQ(m.Resolve(ref), nullptr);
    m.AddObject(5, std::move(back));
    EXPECT_EQ(m.Resolve(ref), a) << "moved, not gone";

    // A new object at the deleted one's address is not the referenced object.
    m.ClearLayer(5);
    Probe* b = m.AddObject(5, std::make_unique<Probe>(j, "b"));
    // Joins b's address to a's serial, to act out a new object in the place of a deleted one
    // without depending on the allocator to reuse the address.
    const Parts::ObjectRef impostor{b, ref.serial};
    EXPECT_EQ(m.Resolve(impostor), nullptr);
    EXPECT_EQ(m.Resolve(ref), nullptr);
    EXPECT_EQ(m.Resolve(Parts::ObjectRef{}), nullptr);
    EXPECT_NE(Parts::ObjectRef::Of(b).serial, ref.serial);
}

TEST(ObjectManager, OwnsWhatItIsHandedAndOnlyShowsWhatOthersOwn) {
    Journal j;
    // Declared before the manager's block, because the manager still holds a pointer to it when
    // the block ends.
    Probe shown(j, "shown");
    {
        ObjectManager m;
        Probe* owned = m.AddObject(4, std::make_unique<Probe>(j, "owned"));
        // The manager takes the object over even if the layer is out of range, so it deletes it
        // and returns null.
        EXPECT_EQ(m.AddObject(20, std::make_unique<Probe>(j, "outside")), nullptr);  // deleted at once
        m.Show(4, shown);
        m.Show(6, shown);
        m.Show(25, shown);  // nothing
        EXPECT_TRUE(m.Owns(owned));
        EXPECT_FALSE(m.Owns(&shown));
        EXPECT_EQ(m.GetLayer(4), (std::vector<Object*>{owned, &shown}));
        // The last valid layer counts; the call with 25 changed nothing.
        EXPECT_EQ(shown.GetLayer(), 6);

        // Clearing a layer deletes the owned object and only takes the shown one off that layer;
        // a shown object queued for deletion only leaves its layers at the flush.
        m.ClearLayer(4);
        EXPECT_EQ(j.events, (Names{"delete outside", "unload owned", "delete owned"}));
        EXPECT_TRUE(m.StandsOnAnyLayer(&shown));
        m.DeferDelete(&shown);
        m.FlushDeferred();
        EXPECT_FALSE(m.StandsOnAnyLayer(&shown));
        EXPECT_EQ(m.TakeObject(&shown, 6), nullptr) << "never owned";

        // An object that closes inside its own update goes after the pass, or with the manager.
        j.events.clear();
        // The object is handed over without standing on a layer, so the next pass does not update
        // it and only deletes it at its end.
        m.DeleteAfterUpdate(std::make_unique<Probe>(j, "closed"));
        EXPECT_TRUE(j.events.empty());
        m.UpdateAll();
        EXPECT_EQ(j.events, (Names{"delete closed"}));
        m.DeleteAfterUpdate(std::make_unique<Probe>(j, "late"));
        m.Show(2, shown);
        j.events.clear();
    }
    // late is deleted with the manager but not unloaded, and shown, which still stood on layer 2,
    // is left alone.
    EXPECT_EQ(j.events, (Names{"delete late"}));
}
