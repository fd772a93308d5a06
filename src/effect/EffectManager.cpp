/*
 * Runs the live effects: creates them by name, updates and draws those of the manager's kind,
 * retires finished ones and saves the persistent ones. The list effects_ gives the order of the
 * walk and may hold borrowed effects, while owned_ holds those the manager must delete. Removal
 * goes in a fixed order: out of the list, off the scene's layers, then released. Since an effect's
 * own update may call back to add, remove or clear effects, the walk's position is kept in members
 * that the removing methods correct.
 */
#include "effect/EffectManager.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "effect/QuarnEffect.h"
#include "parts/ObjectManager.h"

namespace Effect {

EffectManager::EffectManager() = default;

// Clearing still calls the scenario scene, so a scene that goes first must be detached with
// SetScenarioScene(nullptr).
EffectManager::~EffectManager() { ClearEffects(); }

// Returns a pointer the manager keeps owning, or null when the name is unknown, has no maker or
// memory runs out while constructing. Placement is set before Load because an effect may read it
// there, as CrowFlyEffect does with its position.
QuarnEffect* EffectManager::CreateEffect(const std::string& className, const std::string& position,
                                         const std::string& argument) {
    const EffectClass* effectClass = EffectCatalogue::Current().Find(className);
    if (effectClass == nullptr || effectClass->create == nullptr) return nullptr;
    std::unique_ptr<QuarnEffect> made;
    try {
        made = effectClass->create();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (made == nullptr) return nullptr;
    made->SetPlacement(position, argument);
    made->Load();
    QuarnEffect* effect = AddEffect(std::move(made));
    // The object manager ignores a layer outside its range: the effect is then listed only.
    if (effect->GetKind() == QuarnEffect::LayerKind) {
        if (Parts::ObjectManager* objects = ScenarioObjects()) objects->Show(effect->GetLayer(), *effect);
    }
    return effect;
}

bool EffectManager::IsListed(const QuarnEffect* effect) const {
    return std::find(effects_.begin(), effects_.end(), effect) != effects_.end();
}

// Added at the end, so an effect created during another's update is still reached in the same
// walk.
QuarnEffect* EffectManager::AddEffect(std::unique_ptr<QuarnEffect> effect) {
    if (effect == nullptr) return nullptr;
    QuarnEffect* listed = effect.get();
    effects_.push_back(listed);
    owned_.push_back(std::move(effect));
    return listed;
}

// Listed but not owned: the caller must keep the effect alive until it is removed. Adding it twice
// has no effect.
void EffectManager::AddBorrowedEffect(QuarnEffect& effect) {
    if (!IsListed(&effect)) effects_.push_back(&effect);
}

std::unique_ptr<QuarnEffect> EffectManager::Disown(const QuarnEffect* effect) {
    auto it = std::find_if(owned_.begin(), owned_.end(), [effect](const auto& e) { return e.get() == effect; });
    if (it == owned_.end()) return nullptr;
    std::unique_ptr<QuarnEffect> released = std::move(*it);
    owned_.erase(it);
    return released;
}

void EffectManager::Release(QuarnEffect* effect) {
    std::unique_ptr<QuarnEffect> owned = Disown(effect);
    if (!owned) return;  // borrowed: only forgotten
    // One slot is enough, since only the effect now updating can land here and UpdateEffects
    // empties the slot right after that update.
    if (walking_ && owned.get() == walkCurrent_) {
        // Its update is still on the stack: deleting it now would pull the object from under it.
        retiring_ = std::move(owned);
        return;
    }
    Delete(std::move(owned));
}

// The scene hears of it while the effect is still whole; then it unloads, and the object dies with
// the parameter.
void EffectManager::Delete(std::unique_ptr<QuarnEffect> owned) {
    if (scenarioScene_) scenarioScene_->OnEffectDeleting(owned.get());
    owned->Unload();
}

Parts::ObjectManager* EffectManager::ScenarioObjects() const {
    return scenarioScene_ ? scenarioScene_->GetEffectObjects() : nullptr;
}

void EffectManager::TakeOffLayer(QuarnEffect* effect) {
    Parts::ObjectManager* objects = ScenarioObjects();
    if (effect->GetKind() != QuarnEffect::LayerKind || objects == nullptr) return;
    // Its own layer first, as it was placed; then any other layer it was moved to, so that no
    // layer keeps a pointer to an effect that is about to be deleted or handed back.
    objects->RemoveObject(effect, effect->GetLayer());
    for (int layer = 0; layer < Parts::ObjectManager::LayerCount && objects->StandsOnAnyLayer(effect); ++layer) {
        objects->RemoveObject(effect, layer);
    }
}

// Keeps the walk on course. With the walk at 3, erasing 1 moves the current effect to 2, so the
// index follows; erasing 3 brings the successor into place 3, so the index stays and the flag
// tells the walk not to advance. Later positions need nothing.
void EffectManager::EraseAt(std::size_t index) {
    effects_.erase(effects_.begin() + static_cast<std::ptrdiff_t>(index));
    if (!walking_) return;
    if (index < walkIndex_) {
        --walkIndex_;
    } else if (index == walkIndex_) {
        walkCurrentGone_ = true;
    }
}

bool EffectManager::Unlist(QuarnEffect* effect) {
    if (effect == nullptr || !IsListed(effect)) return false;
    TakeOffLayer(effect);
    // Goes from the back so that an erase does not shift entries still to be checked.
    for (std::size_t i = effects_.size(); i-- > 0;) {
        if (effects_[i] == effect) EraseAt(i);
    }
    return true;
}

void EffectManager::RemoveEffect(QuarnEffect* effect) {
    if (Unlist(effect)) Release(effect);
}

// Hands ownership to the caller without Unload or notice to the scene. A borrowed effect is
// unlisted too but gives null. An effect taken during its own update must be kept alive until that
// update returns.
std::unique_ptr<QuarnEffect> EffectManager::TakeEffect(QuarnEffect* effect) {
    return Unlist(effect) ? Disown(effect) : nullptr;
}

void EffectManager::ClearEffects() {
    // Unlisted before anything of it runs, so an effect's Unload that reaches the manager sees a
    // consistent list.
    std::vector<QuarnEffect*> listed;
    listed.swap(effects_);
    // The walk restarts at 0 on the emptied list, where it meets only effects added since, and the
    // flag keeps it from touching the current one again.
    if (walking_) {
        walkIndex_ = 0;
        walkCurrentGone_ = true;
    }
    for (QuarnEffect* effect : listed) {
        TakeOffLayer(effect);
        Release(effect);
    }
}

void EffectManager::UpdateEffects() {
    if (paused_) return;
    walking_ = true;
    walkIndex_ = 0;
    while (walkIndex_ < effects_.size()) {
        QuarnEffect* effect = effects_[walkIndex_];
        walkCurrentGone_ = false;
        walkCurrent_ = effect;
        // Layer effects are not updated here, but they are still checked below and retired once
        // finished.
        if (effect->GetKind() == QuarnEffect::ManagerKind) effect->Update();
        // Cleared before any release below, so that Release deletes at once instead of parking the
        // effect.
        walkCurrent_ = nullptr;
        if (retiring_) Delete(std::move(retiring_));
        // Unlisted (or cleared) by its own update: the walk index already names the successor.
        if (walkCurrentGone_) continue;
        if (!effect->IsFinished()) {
            ++walkIndex_;
            continue;
        }
        // The index stays, as it now names the successor. Erasing comes first so that code run by
        // Unload or by the scene no longer finds this effect listed.
        effects_.erase(effects_.begin() + static_cast<std::ptrdiff_t>(walkIndex_));
        TakeOffLayer(effect);
        Release(effect);
    }
    walking_ = false;
}

void EffectManager::DrawEffects() {
    if (paused_) return;
    for (std::size_t i = 0; i < effects_.size(); ++i) {
        QuarnEffect* effect = effects_[i];
        if (effect->GetKind() == QuarnEffect::ManagerKind) effect->Draw();
    }
}

// The first matching name in saveOrder wins, and classes without a type test are passed over. On
// failure the name is left empty.
bool EffectManager::GetPersistentEffectName(const QuarnEffect* effect, std::string& name) const {
    name.clear();
    if (effect == nullptr) return false;
    const EffectCatalogue& catalogue = EffectCatalogue::Current();
    for (const std::string& candidate : catalogue.saveOrder) {
        const EffectClass* effectClass = catalogue.Find(candidate);
        if (effectClass && effectClass->isInstance && effectClass->isInstance(*effect)) {
            name = candidate;
            return true;
        }
    }
    return false;
}

void EffectManager::Serialize(platform::Archive& archive) {
    if (archive.IsStoring()) {
        struct Record {
            std::string name;
            const QuarnEffect* effect;
        };
        // Collected first because the count is written ahead of the records. Only name, position
        // and argument are kept, so a loaded effect begins anew from its Load rather than where it
        // was.
        std::vector<Record> kept;
        for (const QuarnEffect* effect : effects_) {
            std::string name;
            if (GetPersistentEffectName(effect, name)) kept.push_back({name, effect});
        }
        archive << static_cast<std::int32_t>(kept.size());
        for (const Record& r : kept) {
            archive << r.name << r.effect->GetPosition() << r.effect->GetArgument();
        }
        return;
    }
    // All records are read before any effect starts, so data that ends early throws with the list
    // untouched. Loaded effects join those already listed.
    StartSavedEffects(ReadSavedEffects(archive));
}

std::vector<EffectManager::SavedEffect> EffectManager::ReadSavedEffects(platform::Archive& archive) {
    std::int32_t count = 0;
    archive >> count;
    std::vector<SavedEffect> records;
    // A zero or negative count means no effects. The bound below guards the reserve: with 30 bytes
    // left, a count of 11 throws before memory is taken for it.
    if (count <= 0) return records;
    // Each record holds at least its three length prefixes, so the list is bounded by the bytes.
    if (static_cast<std::size_t>(count) > archive.BytesLeft() / 3) throw platform::EndOfData();
    records.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        SavedEffect r;
        archive >> r.className >> r.position >> r.argument;
        records.push_back(std::move(r));
    }
    return records;
}

// A name the catalogue cannot make is skipped, and the rest still start in saved order.
void EffectManager::StartSavedEffects(const std::vector<SavedEffect>& records) {
    for (const SavedEffect& r : records) CreateEffect(r.className, r.position, r.argument);
}

void EffectManager::SetPaused(bool paused) { paused_ = paused ? 1 : 0; }

// Not owned. Layers are assigned only when an effect is created, so effects already listed are not
// moved to a new scene.
void EffectManager::SetScenarioScene(IScenarioScene* scene) { scenarioScene_ = scene; }

}  // namespace Effect
