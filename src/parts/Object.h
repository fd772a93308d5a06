// Base of everything a screen shows. A creator constructs the object, sets its name and fields,
// calls Load when the class needs one and adds it to a layer of an ObjectManager, which then
// updates and draws it once per frame. Clearing a layer calls Unload right before deleting an
// object, a deferred deletion deletes it without Unload, so every class also releases its
// resources in its destructor.
#pragma once

#include <cstdint>
#include <string>

namespace Parts {

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    virtual void Load() {}
    virtual void Unload() {}
    virtual void Update() {}
    virtual void Draw() {}
    // An effect belongs to the effect manager: an object manager only takes it off its layers and
    // never deletes it.
    virtual bool IsEffect() const { return false; }

    // Key of ObjectManager::FindObject and of the screen-state save block; the loaders set it to
    // the file or object name the object was made from.
    std::string name;
    // Horizontal slide written by the move command and run by characters.
    float slideSpeed = 0.0f;
    std::int32_t slideFramesLeft = 0;
    // Layer the object was last added or moved to.
    std::int32_t layer = 0;
    // Target of a pending move, consumed by ObjectManager::MoveToPendingLayer; 0 when none.
    std::int32_t requestedLayer = 0;

    const std::string& GetName() const { return name; }
    void SetName(const std::string& n) { name = n; }
};

}  // namespace Parts
