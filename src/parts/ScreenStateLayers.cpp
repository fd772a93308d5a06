// The screen-state block against the layers of an object manager: what is kept of the screen,
// and the screen rebuilt from a block that has been read in full.
#include <algorithm>
#include <cstddef>

#include "parts/BoardImages.h"
#include "parts/Character.h"
#include "parts/EventImage.h"
#include "parts/Object.h"
#include "parts/ObjectManager.h"
#include "parts/ScreenState.h"
#include "parts/StageLoader.h"
#include "platform/archive.h"
#include "platform/clock.h"

namespace Parts {

namespace {

bool IsCharacterLayer(int layer) { return (layer >= 3 && layer <= 13) || layer == 17; }

// The alpha a background of layer 1 comes back at: where its fade would end, else where it is.
std::uint8_t BackgroundAlpha(const Object* object) {
    const auto* image = dynamic_cast<const BoardImages*>(object);
    if (image == nullptr) return 255;
    if (image->GetFadeMode() == BoardImages::FadingIn) return 255;
    if (image->GetFadeMode() == BoardImages::FadingOut) return 0;
    return image->GetAlpha();
}

// Pictures on their way out are not kept: after loading they are simply gone.
bool IsLeaving(const Object* object) {
    if (const auto* character = dynamic_cast<const Character*>(object)) {
        return character->GetState() == Character::FadingOut;
    }
    if (const auto* event = dynamic_cast<const EventImage*>(object)) return event->GetState() == EventImage::FadingOut;
    return false;
}

void RestoreCharacterState(Character& character, const ScreenState::Entry& entry) {
    // Pairs beyond the rebuilt character's parts are dropped; parts without a pair keep their
    // defaults.
    const auto& parts = character.GetAnimationParts();
    const std::size_t paired = std::min(entry.parts.size(), parts.size());
    for (std::size_t i = 0; i < paired; ++i) {
        parts[i]->SetOnFlag(entry.parts[i].on);
        parts[i]->SetLoopFlag(entry.parts[i].loop);
    }
    // A running timer starts again in full.
    character.SetExpressionState(entry.expression, entry.nextExpression, entry.expressionTimer);
}

}  // namespace

ScreenState ScreenState::Capture(const ObjectManager& manager) {
    ScreenState state;
    for (int record = 0; record < RecordCount; ++record) {
        const int layer = LayerOrder[record];
        for (const Object* object : manager.GetLayer(layer)) {
            // Effects have a record of their own; leaving pictures are not rebuilt.
            if (object->IsEffect() || IsLeaving(object)) continue;
            const auto* character = dynamic_cast<const Character*>(object);
            // The character layers are read back as characters only.
            if (IsCharacterLayer(layer) && character == nullptr) continue;
            Entry entry;
            entry.name = object->GetName();
            if (layer == 1) entry.alpha = BackgroundAlpha(object);
            if (character != nullptr) {
                entry.partCount = static_cast<std::int32_t>(character->GetAnimationParts().size());
                if (IsCharacterLayer(layer)) {
                    entry.expression = character->GetExpression();
                    entry.showDelay = character->GetShowDelay();
                    entry.nextExpression = character->GetNextExpression();
                    entry.expressionTimer = character->GetExpressionTimer();
                    for (const auto& part : character->GetAnimationParts()) {
                        entry.parts.push_back({part->GetOnFlag(), part->GetLoopFlag()});
                    }
                }
            }
            state.records[record].push_back(std::move(entry));
        }
    }
    return state;
}

void ScreenState::Apply(ObjectManager& manager, IStageLoader& loader) const {
    // Every layer goes, 2, 16, 18 and 19 included; effects only leave them (the effect manager
    // owns them).
    manager.ClearAllLayers();
    for (int record = 0; record < RecordCount; ++record) {
        const int layer = LayerOrder[record];
        for (const Entry& entry : records[record]) {
            Character* character = nullptr;
            if (layer == 0 || layer == 1) {
                loader.RestoreBackground(layer, &manager, layer == 0 ? 255 : entry.alpha, entry.name);
            } else if (layer == 14 || layer == 15) {
                loader.RestoreEventGraphic(entry.name, layer, &manager);
            } else if (layer == 17) {
                character = loader.RestoreFace(entry.name, entry.showDelay, &manager);
            } else {
                character = loader.RestoreCharacter(entry.name, layer, entry.showDelay, &manager, true);
            }
            if (character != nullptr) RestoreCharacterState(*character, entry);
        }
    }
}

void ObjectManager::Serialize(platform::Archive& archive, IStageLoader& loader) {
    if (archive.IsStoring()) {
        ScreenState::Capture(*this).Write(archive);
        return;
    }
    // The whole block first: one that is cut short or malformed throws here and the screen stays.
    const ScreenState state = ScreenState::Read(archive);
    state.Apply(*this, loader);
}

}  // namespace Parts
