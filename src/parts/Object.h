// Base of everything a screen shows. A creator constructs the object, sets its name and fields,
// calls Load when the class needs one and adds it to a layer of an ObjectManager, which then
// updates and draws it once per frame. Clearing a layer calls Unload right before deleting an
// object, a deferred deletion deletes it without Unload, so every class also releases its
// resources in its destructor.
#pragma once

#include <atomic>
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
    const std::string& GetName() const { return name; }
    void SetName(const std::string& n) { name = n; }

    // Horizontal slide written by the move command and run by characters.
    float GetSlideSpeed() const { return slideSpeed; }
    void SetSlideSpeed(float value) { slideSpeed = value; }
    std::int32_t GetSlideFramesLeft() const { return slideFramesLeft; }
    void SetSlideFramesLeft(std::int32_t value) { slideFramesLeft = value; }
    // Layer the object was last added or moved to.
    std::int32_t GetLayer() const { return layer; }
    void SetLayer(std::int32_t value) { layer = value; }
    // Target of a pending move, consumed by ObjectManager::MoveToPendingLayer; 0 when none.
    std::int32_t GetRequestedLayer() const { return requestedLayer; }
    void SetRequestedLayer(std::int32_t value) { requestedLayer = value; }

    // Unique for the program's run: no later object gets the same number, even at the same address.
    std::uint64_t GetSerial() const { return serial_; }

private:
    std::string name;
    float slideSpeed = 0.0f;
    std::int32_t slideFramesLeft = 0;
    std::int32_t layer = 0;
    std::int32_t requestedLayer = 0;

    static std::uint64_t NextSerial() {
        static std::atomic<std::uint64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }
    const std::uint64_t serial_ = NextSerial();
};

// Names an object that may be deleted while the holder keeps the name (an effect's target): the
// address together with the object's serial number. ObjectManager::Resolve gives the object back
// only while it still stands on a layer and is the same object, so a new object built at a
// deleted one's address is never taken for it, and the holder never reads through a stale pointer.
struct ObjectRef {
    Object* object = nullptr;
    std::uint64_t serial = 0;

    static ObjectRef Of(Object* o) { return o ? ObjectRef{o, o->GetSerial()} : ObjectRef{}; }
    explicit operator bool() const { return object != nullptr; }
    void Reset() { *this = ObjectRef{}; }
};

}  // namespace Parts
