/*
 * Shakes objects sideways by placing them, frame by frame, at a noted rest position plus a
 * shrinking offset that alternates in sign. ShakeEffect picks its target in Load, moves it in
 * Update and puts it back from IsFinished or Unload, so asking whether a shake has finished can
 * itself move the target. AllShakeEffect owns one such shake per occupied layer and drives them
 * through the same calls, dropping each as it ends.
 */
#include "effect/ShakeEffects.h"

#include <vector>

#include "parts/BoardImages.h"
#include "parts/Character.h"
#include "parts/ObjectManager.h"

namespace Effect {

namespace {

// Gives null for other kinds of object and for null itself, so lookup results can be passed in
// unchecked.
Parts::Character* AsCharacter(Parts::Object* o) { return dynamic_cast<Parts::Character*>(o); }

// A picture that can be shaken: an image that is not an effect's own (a transition's pictures
// are images too, and stand on the top layer an empty position names).
Parts::BoardImages* AsShakeableImage(Parts::Object* o) {
    auto* image = dynamic_cast<Parts::BoardImages*>(o);
    return image && !image->IsEffect() ? image : nullptr;
}

}  // namespace

// The size is fixed by LayerCount. A shorter list would still compile and leave null names at the
// end for Load to pass on.
const char* const AllShakeEffect::Layers[LayerCount] = {
    "背景",     "背景手前", "立ち絵左", "立ち絵右", "立ち絵中左", "立ち絵中右",
    "立ち絵中", "立ち絵１", "立ち絵２", "立ち絵３", "立ち絵４",
};

double ShakeEffect::OffsetOf(int frame) {
    // Dividing by 3.0 keeps the thirds. The last frame, 29, comes to +0.33, which truncates to no
    // shift at all.
    const double offset = Amplitude - frame / 3.0;
    return frame % 2 == 0 ? -offset : offset;
}

void ShakeEffect::Load() {
    // Cleared before the search, so a failed one leaves no target and IsFinished is true at once.
    target_.Reset();
    frame_ = 0;
    targetGone_ = 0;
    offset_ = 0.0;
    Parts::ObjectManager* objects = Parts::ObjectManager::GetCurrent();
    if (!objects) return;

    std::vector<Parts::Object*> snapshot;
    objects->CopyLayer(Parts::ObjectManager::GetLayerIndex(GetPosition()), snapshot);
    Parts::Object* found = nullptr;
    for (Parts::Object* o : snapshot) {
        // A character that is fading out is leaving; the one behind it is the one on show.
        if (Parts::Character* c = AsCharacter(o); c && c->GetState() != Parts::Character::FadingOut) {
            found = c;
            break;
        }
        if (Parts::BoardImages* image = AsShakeableImage(o)) {
            found = image;
            break;
        }
    }
    if (!found) {
        // The position may be a character's own name rather than a layer.
        found = AsCharacter(objects->FindObjectInAllLayers(GetPosition()));
    }
    if (!found) return;

    target_ = Parts::ObjectRef::Of(found);
    if (Parts::Character* c = AsCharacter(found)) {
        // Noted once: each frame is placed from this position, not from the previous frame, so
        // offsets never add up.
        restX_ = c->GetX();
        restY_ = c->GetY();
    } else if (auto* image = dynamic_cast<Parts::BoardImages*>(found)) {
        restX_ = image->GetX();
        restY_ = image->GetY();
    }
}

Parts::Object* ShakeEffect::Resolve() const {
    if (!target_) return nullptr;
    Parts::ObjectManager* objects = Parts::ObjectManager::GetCurrent();
    return objects ? objects->Resolve(target_) : nullptr;
}

void ShakeEffect::Place(Parts::Object* target, int toX, int toY) const {
    if (Parts::Character* c = AsCharacter(target)) {
        c->SetPosition(toX, toY);
    } else if (auto* image = dynamic_cast<Parts::BoardImages*>(target)) {
        image->SetPosition(toX, toY);
    }
}

void ShakeEffect::Update() {
    if (!target_ || targetGone_) return;
    Parts::Object* target = Resolve();
    if (!target) {
        // Latched, so a vanished target is not looked up again and the shake counts as finished.
        targetGone_ = 1;
        return;
    }
    offset_ = OffsetOf(frame_);
    // The offset is truncated before it is added, so left and right shrink alike: with rest x 100,
    // -9.33 gives 91, where truncating the sum would give 90.
    Place(target, restX_ + static_cast<int>(offset_), restY_);
    ++frame_;
}

bool ShakeEffect::IsFinished() {
    if (!target_ || targetGone_) return true;
    // Update has no frame limit of its own; the caller stops the shake when this turns true.
    if (frame_ < Frames) return false;
    if (Parts::Object* target = Resolve()) {
        Place(target, restX_, restY_);
    } else {
        targetGone_ = 1;
    }
    return true;
}

void ShakeEffect::Unload() {
    if (targetGone_) return;
    if (Parts::Object* target = Resolve()) Place(target, restX_, restY_);
}

AllShakeEffect::~AllShakeEffect() = default;

void AllShakeEffect::Load() {
    // Puts targets of a running shake back first; otherwise the new shakes would note a shifted
    // position as rest.
    Unload();
    Parts::ObjectManager* objects = Parts::ObjectManager::GetCurrent();
    if (!objects) return;
    for (const char* layerName : Layers) {
        if (objects->CountOnLayer(Parts::ObjectManager::GetLayerIndex(layerName)) == 0) continue;
        auto shake = std::make_unique<ShakeEffect>();
        // Load searches by the position text, so the placement has to be set before it.
        shake->SetPlacement(layerName, "");
        shake->Load();
        shakes_.push_back(std::move(shake));
    }
}

void AllShakeEffect::Update() {
    for (std::size_t i = 0; i < shakes_.size();) {
        ShakeEffect* shake = shakes_[i].get();
        shake->Update();
        if (shake->IsFinished()) {
            // Moved out before the erase, which would otherwise delete the shake before its
            // Unload. The index stays put because the next shake slides into this slot.
            std::unique_ptr<ShakeEffect> done = std::move(shakes_[i]);
            shakes_.erase(shakes_.begin() + static_cast<std::ptrdiff_t>(i));
            done->Unload();
        } else {
            ++i;
        }
    }
}

void AllShakeEffect::Unload() {
    // Restores the targets while the shakes still exist; clearing the list then deletes them.
    for (const auto& s : shakes_) s->Unload();
    shakes_.clear();
}

}  // namespace Effect
