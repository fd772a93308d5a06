// The display list of one screen: 20 numbered layers, each an ordered list of objects, updated and
// drawn from layer 0 (bottom) to 19 (top) and within a layer in insertion order. The layers hold
// non-owning references; the manager keeps the objects it owns in a store of its own beside them.
// An object is handed over as a unique_ptr (AddObject) and owned until it is deleted or taken back
// (TakeObject); an object that someone else owns, such as an effect (the effect manager's) or a
// screen's member, is only shown (Show) and never deleted here. Deletions that objects ask for
// during the update pass are deferred to its end.
//
// Deleting an object by any path (clearing a layer, the flush, the destructor) takes it off every
// layer and out of the deferred queue, so no list keeps a dangling pointer and nothing is deleted
// twice. An object taken off its last layer leaves the deferred queue as well, and its owner has
// it back: TakeObject returns it.
//
// All operations run on the main thread. A layer number outside 0..19 is ignored (or gives null).
#pragma once

#include <array>
#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "parts/Object.h"

namespace platform {
class Archive;
}

namespace Parts {

class IStageLoader;
class Object;

class ObjectManager {
public:
    static constexpr int LayerCount = 20;
    static constexpr int TopLayer = 19;

    ObjectManager();
    ObjectManager(const ObjectManager&) = delete;
    ObjectManager& operator=(const ObjectManager&) = delete;
    // Unloads and deletes every object it owns; shown objects only leave the layers.
    virtual ~ObjectManager();

    // The program-wide current object manager: that of the current scene. The engine scene
    // manager sets it at start-up and the scene framework after every scene update and deletion
    // pass. Every operation that takes an optional manager uses it when given none.
    static ObjectManager* GetCurrent();
    static void SetCurrent(ObjectManager* manager);

    // Hands a new object to the manager, on the layer, and gives it back as a reference that stays
    // valid while the object stands on a layer. Outside 0..19 the object is deleted and null given.
    template <class T>
    T* AddObject(int layer, std::unique_ptr<T> object) {
        if (object == nullptr || !ValidLayer(layer)) return nullptr;
        T* standing = object.get();
        Adopt(std::unique_ptr<Object>(std::move(object)));
        Place(layer, standing);
        return standing;
    }
    // Shows an object that the caller (or the effect manager) owns and keeps alive while it stands
    // on a layer: the manager never deletes it, clearing only takes it off. Appends it to the layer
    // unless it already stands there, and sets its layer field then. An object the manager owns
    // already may be shown on one more layer this way; it stays owned.
    void Show(int layer, Object& notOwned);
    // Takes every entry of the object off the layer; the object is neither unloaded nor deleted.
    // Off its last layer the manager no longer owns it: prefer TakeObject, which hands it back.
    void RemoveObject(Object* object, int layer);
    // RemoveObject that gives an owned object taken off its last layer back to the caller; null
    // while it stands on another layer, or when the manager never owned it.
    [[nodiscard]] std::unique_ptr<Object> TakeObject(Object* object, int layer);

    // The update pass: every object's Update, layers 0..19, each front to back; objects added to
    // the layer being walked or a later one during the pass are updated in it too, and objects
    // taken off during the pass are not visited. Then FlushDeferred.
    void UpdateAll();
    // Deletes the queued objects (destructor only, no Unload), taking them off every layer.
    void FlushDeferred();
    // The draw pass, in update order.
    void DrawAll();
    // Draws layer 19 again, for screens that draw pictures of their own after DrawAll.
    void DrawTopLayer();

    // The last object of the layer with exactly that name; null when none.
    Object* FindObject(int layer, const std::string& name) const;
    // FindObject on layers 0, 1, ... 19; the first layer with a match wins.
    Object* FindObjectInAllLayers(const std::string& name) const;
    // Appends the layer's objects, in order, to out: a snapshot to walk while changing the layers.
    void CopyLayer(int layer, std::list<Object*>& out) const;
    void CopyLayer(int layer, std::vector<Object*>& out) const;

    // Queues the object for deletion at the end of the update pass (once). It keeps standing on
    // its layers, updated and drawn, until the flush. An object the manager does not own only
    // leaves its layers at the flush.
    void DeferDelete(Object* object);
    // Takes an object that stands on no layer (a closed overlay, still inside its own update) and
    // deletes it at the end of the update pass, or with the manager.
    void DeleteAfterUpdate(std::unique_ptr<Object> object);
    // The manager whose UpdateAll is running; null outside an update pass.
    static ObjectManager* GetUpdating();
    // For an object that ends itself in its Update: queued on the manager whose pass is updating
    // it, which need not be the current one (outside a pass: the current manager).
    static void DeferDeleteFromUpdate(Object* object);
    bool IsDeferred(const Object* object) const;

    // Unloads and deletes every owned object of the layer; shown objects only leave the layer.
    void ClearLayer(int layer);
    void ClearAllLayers();

    // Layer number of a script layer name; an empty or unknown name gives 19.
    static int GetLayerIndex(const std::string& layerName);
    // Name of a layer number; empty outside 0..19.
    static const char* GetLayerName(int layer);

    // Moves the object from its layer to the end of its requested layer, then clears the request.
    void MoveToPendingLayer(Object* object);

    // Registers every voice-level listener on the named layer for the voice (lip sync).
    void BindVoiceToLayer(const std::string& layerName, const std::string& voiceKey);

    // The screen-state block of a save (parts/ScreenState.h). Storing writes the block of these
    // layers. Loading reads the whole block first (a malformed one throws and changes nothing),
    // then deletes every object of the 20 layers and rebuilds the block's pictures through the
    // loader.
    void Serialize(platform::Archive& archive, IStageLoader& loader);

    // Read access for tests and the save block.
    const std::vector<Object*>& GetLayer(int layer) const;
    std::size_t CountOnLayer(int layer) const;
    bool StandsOnAnyLayer(const Object* object) const;
    bool Owns(const Object* object) const;
    // The named object while it stands on one of the layers and is still the object the reference
    // was taken of; null otherwise (deleted, taken off, or a new object at its address).
    Object* Resolve(const ObjectRef& ref) const;
    template <class T>
    T* ResolveAs(const ObjectRef& ref) const {
        return dynamic_cast<T*>(Resolve(ref));
    }

private:
    static bool ValidLayer(int layer) { return layer >= 0 && layer < LayerCount; }
    void Adopt(std::unique_ptr<Object> object);
    // Appends to the layer unless the object already stands there; sets its layer field then.
    void Place(int layer, Object* object);
    // Gives up ownership of the object; null when it was not owned.
    std::unique_ptr<Object> Release(const Object* object);
    // Takes the object off every layer and out of the queue, then deletes it when owned (unloading
    // it first when asked).
    void DestroyObject(Object* object, bool unload);
    void EraseFromLayer(int layer, const Object* object);
    // Deletes the layer's first object when owned (unloaded first), else takes it off this layer.
    void ClearFront(int layer);

    // Non-owning: every entry is owned by owned_ or by whoever showed it.
    std::array<std::vector<Object*>, LayerCount> layers_;
    std::vector<Object*> deferred_;
    std::vector<std::unique_ptr<Object>> owned_;

    // Position of the update walk, kept valid while objects are taken off during the pass.
    int walkLayer_ = -1;
    std::size_t walkIndex_ = 0;
};

}  // namespace Parts
