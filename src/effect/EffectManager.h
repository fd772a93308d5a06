// Owns every effect the story starts. It makes effects from their class name (the script's effect
// command), updates and draws the effects of kind 1 itself once per frame, puts the effects of
// kind 0 on a layer of the scenario screen's object manager (which updates and draws them), and
// deletes effects once they report that they are finished. A save keeps the class, position and
// argument of every running effect of a persistent class; loading the save starts those effects
// again from the beginning.
//
// The engine scene manager makes the one instance at start-up and deletes it at shutdown, after
// the scenes. The scenario screen registers itself here (effect/EffectScene.h) and pauses the
// manager while another screen is in front. Everything runs on the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effect/EffectCatalogue.h"
#include "effect/EffectScene.h"
#include "utility/Singleton.h"

namespace Effect {

class QuarnEffect;

class EffectManager : public Utility::Singleton<EffectManager> {
public:
    EffectManager();
    // Clears every effect (ClearEffects).
    ~EffectManager() override;

    // Makes the effect of the first class of the catalogue whose name is exactly className,
    // gives it the position and argument and loads it; a kind-0 effect is put on its layer of the
    // scenario screen's objects when a screen is registered. Then it is listed (the manager owns it). Null,
    // with nothing changed, for a name the catalogue does not know or cannot make yet.
    QuarnEffect* CreateEffect(const std::string& className, const std::string& position,
                              const std::string& argument);
    // Lists a new effect, which belongs to the manager from then on, and gives it back as a
    // reference that stays valid while it is listed. Null for null.
    QuarnEffect* AddEffect(std::unique_ptr<QuarnEffect> effect);
    // The same, giving the effect back as its own class.
    template <class T>
    T* AddEffect(std::unique_ptr<T> effect) {
        T* listed = effect.get();
        AddEffect(std::unique_ptr<QuarnEffect>(std::move(effect)));
        return listed;
    }
    // Lists an effect that another object owns (a member, such as the sparkles of the choice
    // display), unless it is listed already. It is updated and drawn alike, but clearing or
    // finishing only unlists it: its owner unloads and deletes it, and takes it back with
    // RemoveEffect before it goes.
    void AddBorrowedEffect(QuarnEffect& effect);
    // Unlists a listed effect, first taking a kind-0 effect off its layer of the scenario
    // screen's objects. A borrowed one is neither unloaded nor deleted. An owned one goes as a
    // finished one does (the screen told, unloaded, deleted); when it removes itself in its own
    // update, that happens once the update has returned. An unlisted pointer is ignored.
    void RemoveEffect(QuarnEffect* effect);
    // Unlists the effect as RemoveEffect does, but hands an owned one back to the caller, neither
    // unloaded nor deleted; null for a borrowed one (only unlisted) or an unlisted one.
    [[nodiscard]] std::unique_ptr<QuarnEffect> TakeEffect(QuarnEffect* effect);
    // Every listed effect, in order: off its layer (kind 0), unloaded and deleted (a borrowed one
    // only unlisted). The registered screen hears of each owned effect before it is deleted.
    void ClearEffects();

    // Once per frame after the scene update. Unless paused: every kind-1 effect is updated, and
    // every effect that then reports finished is unlisted, taken off its layer (kind 0), unloaded
    // and deleted in the same walk, whether or not a scenario screen is registered (which hears of
    // each owned effect before it is deleted).
    void UpdateEffects();
    // Once per frame after the scene and the modal box: unless paused, every kind-1 effect is
    // drawn in list order.
    void DrawEffects();

    // Storing: the count of listed effects of persistent classes (signed 32 bits), then for each
    // its class name, position and argument. Loading: the count, then as many triples, each
    // made with CreateEffect; a count of 0 or less reads nothing more. A read past the end
    // throws the archive's EndOfData before any effect of the record is made.
    void Serialize(platform::Archive& archive) override;
    // One stored effect: its class name, position and argument.
    struct SavedEffect {
        std::string className;
        std::string position;
        std::string argument;
        bool operator==(const SavedEffect&) const = default;
    };
    // The records of a stored effect list, read whole and checked against the bytes left; throws
    // the archive's errors on a malformed list, before anything is made.
    static std::vector<SavedEffect> ReadSavedEffects(platform::Archive& archive);
    // Makes each record's effect with CreateEffect, in order.
    void StartSavedEffects(const std::vector<SavedEffect>& records);

    // The persistent class of the effect, tested in the save order; false with an empty name
    // for an effect of no persistent class.
    bool GetPersistentEffectName(const QuarnEffect* effect, std::string& name) const;

    void SetPaused(bool paused);
    bool IsPaused() const { return paused_ != 0; }
    // The scenario screen, whose object manager's layers receive the kind-0 effects; null when
    // there is none. Not owned: the screen registers itself when it is made and clears the
    // registration when it goes.
    void SetScenarioScene(IScenarioScene* scene);
    IScenarioScene* GetScenarioScene() const { return scenarioScene_; }

    // The listed effects, in the order they were added.
    const std::vector<QuarnEffect*>& GetEffects() const { return effects_; }
    bool IsListed(const QuarnEffect* effect) const;

private:
    // The registered screen's object manager, or null.
    Parts::ObjectManager* ScenarioObjects() const;
    // Takes a kind-0 effect off the scenario screen's layers, when one is registered.
    void TakeOffLayer(QuarnEffect* effect);
    // Takes the effect off its layer and out of the list; false when it was not listed.
    bool Unlist(QuarnEffect* effect);
    // Erases the entry at index, keeping the update walk on the successor.
    void EraseAt(std::size_t index);
    // Unloads and deletes an owned effect, after telling the registered screen; forgets a
    // borrowed one. The effect whose update is running waits in retiring_ until it returns.
    void Release(QuarnEffect* effect);
    void Delete(std::unique_ptr<QuarnEffect> owned);
    // Gives up ownership of the effect; null when it was borrowed (or unknown).
    std::unique_ptr<QuarnEffect> Disown(const QuarnEffect* effect);

    std::int32_t paused_ = 0;
    IScenarioScene* scenarioScene_ = nullptr;
    // The list, in order, non-owning; the owned ones are held in owned_, the rest are borrowed.
    std::vector<QuarnEffect*> effects_;
    std::vector<std::unique_ptr<QuarnEffect>> owned_;

    // The update walk, kept on the right entry when effects are unlisted while it runs.
    bool walking_ = false;
    std::size_t walkIndex_ = 0;
    bool walkCurrentGone_ = false;
    const QuarnEffect* walkCurrent_ = nullptr;
    std::unique_ptr<QuarnEffect> retiring_;
};

}  // namespace Effect
