#include "parts/ObjectManager.h"

#include <algorithm>

#include "parts/Object.h"

namespace Parts {

namespace {

ObjectManager* g_current = nullptr;
// The manager whose UpdateAll is walking its layers (the innermost one when passes nest).
ObjectManager* g_updating = nullptr;

// The script's layer names, by layer number.
const char* const kLayerNames[ObjectManager::LayerCount] = {
    "背景",       "背景手前",   "エフェクト１", "立ち絵左外", "立ち絵右外",
    "立ち絵左",   "立ち絵右",   "立ち絵中左",   "立ち絵中右", "立ち絵中",
    "立ち絵１",   "立ち絵２",   "立ち絵３",     "立ち絵４",   "イベント下",
    "イベント上", "エフェクト２", "フェイス",   "UI",         "MostFront",
};

const std::vector<Object*> kNoObjects;

}  // namespace

ObjectManager::ObjectManager() = default;

ObjectManager::~ObjectManager() {
    // Shown objects (effects among them) only leave the layers. An object that stands in two
    // layers is deleted once; owned objects on no layer (closed overlays) go last, as a flush
    // would delete them.
    for (int layer = 0; layer < LayerCount; ++layer) {
        while (!layers_[layer].empty()) ClearFront(layer);
    }
    deferred_.clear();
    while (!owned_.empty()) {
        std::unique_ptr<Object> last = std::move(owned_.back());
        owned_.pop_back();
    }
    if (g_current == this) g_current = nullptr;
    if (g_updating == this) g_updating = nullptr;
}

ObjectManager* ObjectManager::GetCurrent() { return g_current; }
ObjectManager* ObjectManager::GetUpdating() { return g_updating; }
void ObjectManager::SetCurrent(ObjectManager* manager) { g_current = manager; }

void ObjectManager::Adopt(std::unique_ptr<Object> object) { owned_.push_back(std::move(object)); }

std::unique_ptr<Object> ObjectManager::Release(const Object* object) {
    auto it = std::find_if(owned_.begin(), owned_.end(), [object](const auto& o) { return o.get() == object; });
    if (it == owned_.end()) return nullptr;
    std::unique_ptr<Object> released = std::move(*it);
    owned_.erase(it);
    return released;
}

bool ObjectManager::Owns(const Object* object) const {
    return object && std::any_of(owned_.begin(), owned_.end(), [object](const auto& o) { return o.get() == object; });
}

void ObjectManager::Place(int layer, Object* object) {
    auto& list = layers_[layer];
    if (std::find(list.begin(), list.end(), object) != list.end()) return;
    list.push_back(object);
    object->SetLayer(layer);
}

void ObjectManager::Show(int layer, Object& notOwned) {
    if (!ValidLayer(layer)) return;
    Place(layer, &notOwned);
}

void ObjectManager::EraseFromLayer(int layer, const Object* object) {
    auto& list = layers_[layer];
    for (std::size_t i = 0; i < list.size();) {
        if (list[i] != object) {
            ++i;
            continue;
        }
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        // Keep the update walk on the entry that followed the one being updated.
        if (layer == walkLayer_ && i < walkIndex_) --walkIndex_;
    }
}

void ObjectManager::RemoveObject(Object* object, int layer) {
    // The owner that took it off its last layer has it back; it leaves unowned.
    std::unique_ptr<Object> back = TakeObject(object, layer);
    (void)back.release();
}

std::unique_ptr<Object> ObjectManager::TakeObject(Object* object, int layer) {
    if (object == nullptr || !ValidLayer(layer)) return nullptr;
    EraseFromLayer(layer, object);
    if (StandsOnAnyLayer(object)) return nullptr;
    // Off its last layer: a pending deletion would delete it a second time.
    deferred_.erase(std::remove(deferred_.begin(), deferred_.end(), object), deferred_.end());
    return Release(object);
}

void ObjectManager::UpdateAll() {
    // The walk position lives in the manager, so removals by other objects' updates keep it valid.
    // Objects appended to the current or a later layer are reached because size() is re-read.
    const int outerLayer = walkLayer_;
    const std::size_t outerIndex = walkIndex_;
    ObjectManager* outerUpdating = g_updating;
    g_updating = this;
    for (int layer = 0; layer < LayerCount; ++layer) {
        walkLayer_ = layer;
        for (walkIndex_ = 0; walkIndex_ < layers_[layer].size();) {
            Object* object = layers_[layer][walkIndex_];
            ++walkIndex_;
            object->Update();
        }
    }
    walkLayer_ = outerLayer;
    walkIndex_ = outerIndex;
    g_updating = outerUpdating;
    FlushDeferred();
}

void ObjectManager::FlushDeferred() {
    // Destroying takes the object out of the queue, so the queue is walked from its front until
    // it is empty; objects queued by a destructor are deleted in the same flush.
    while (!deferred_.empty()) {
        Object* object = deferred_.front();
        DestroyObject(object, false);
    }
}

void ObjectManager::DestroyObject(Object* object, bool unload) {
    for (int layer = 0; layer < LayerCount; ++layer) EraseFromLayer(layer, object);
    deferred_.erase(std::remove(deferred_.begin(), deferred_.end(), object), deferred_.end());
    // Out of the store before the destructor runs, which may add, take off or queue others.
    std::unique_ptr<Object> owned = Release(object);
    if (owned && unload) owned->Unload();
}

void ObjectManager::DrawAll() {
    for (int layer = 0; layer < LayerCount; ++layer) {
        // By index: a draw changes no list, but an index cannot dangle if one did.
        for (std::size_t i = 0; i < layers_[layer].size(); ++i) layers_[layer][i]->Draw();
    }
}

void ObjectManager::DrawTopLayer() {
    for (std::size_t i = 0; i < layers_[TopLayer].size(); ++i) layers_[TopLayer][i]->Draw();
}

Object* ObjectManager::FindObject(int layer, const std::string& name) const {
    if (!ValidLayer(layer)) return nullptr;
    Object* found = nullptr;
    for (Object* object : layers_[layer]) {
        if (object->GetName() == name) found = object;
    }
    return found;
}

Object* ObjectManager::FindObjectInAllLayers(const std::string& name) const {
    for (int layer = 0; layer < LayerCount; ++layer) {
        if (Object* object = FindObject(layer, name)) return object;
    }
    return nullptr;
}

void ObjectManager::CopyLayer(int layer, std::list<Object*>& out) const {
    if (!ValidLayer(layer)) return;
    out.insert(out.end(), layers_[layer].begin(), layers_[layer].end());
}

void ObjectManager::CopyLayer(int layer, std::vector<Object*>& out) const {
    if (!ValidLayer(layer)) return;
    out.insert(out.end(), layers_[layer].begin(), layers_[layer].end());
}

void ObjectManager::DeferDelete(Object* object) {
    if (object == nullptr || IsDeferred(object)) return;
    deferred_.push_back(object);
}

void ObjectManager::DeleteAfterUpdate(std::unique_ptr<Object> object) {
    if (object == nullptr) return;
    Object* queued = object.get();
    Adopt(std::move(object));
    DeferDelete(queued);
}

void ObjectManager::DeferDeleteFromUpdate(Object* object) {
    ObjectManager* manager = g_updating ? g_updating : g_current;
    if (manager) manager->DeferDelete(object);
}

bool ObjectManager::IsDeferred(const Object* object) const {
    return std::find(deferred_.begin(), deferred_.end(), object) != deferred_.end();
}

void ObjectManager::ClearLayer(int layer) {
    if (!ValidLayer(layer)) return;
    // Shown objects (effects among them) leave the layer without being deleted.
    while (!layers_[layer].empty()) ClearFront(layer);
}

void ObjectManager::ClearFront(int layer) {
    Object* object = layers_[layer].front();
    if (Owns(object)) {
        DestroyObject(object, true);
    } else {
        EraseFromLayer(layer, object);
    }
}

void ObjectManager::ClearAllLayers() {
    for (int layer = 0; layer < LayerCount; ++layer) ClearLayer(layer);
}

int ObjectManager::GetLayerIndex(const std::string& layerName) {
    if (layerName.empty()) return TopLayer;
    for (int layer = 0; layer < LayerCount; ++layer) {
        if (layerName == kLayerNames[layer]) return layer;
    }
    return TopLayer;
}

const char* ObjectManager::GetLayerName(int layer) {
    return ValidLayer(layer) ? kLayerNames[layer] : "";
}

void ObjectManager::MoveToPendingLayer(Object* object) {
    if (object == nullptr || !ValidLayer(object->GetLayer())) return;
    auto& from = layers_[object->GetLayer()];
    if (std::find(from.begin(), from.end(), object) == from.end()) return;
    if (!ValidLayer(object->GetRequestedLayer())) return;
    EraseFromLayer(object->GetLayer(), object);
    auto& to = layers_[object->GetRequestedLayer()];
    if (std::find(to.begin(), to.end(), object) == to.end()) to.push_back(object);
    object->SetLayer(object->GetRequestedLayer());
    object->SetRequestedLayer(0);
}

const std::vector<Object*>& ObjectManager::GetLayer(int layer) const {
    return ValidLayer(layer) ? layers_[layer] : kNoObjects;
}

std::size_t ObjectManager::CountOnLayer(int layer) const { return GetLayer(layer).size(); }

Object* ObjectManager::Resolve(const ObjectRef& ref) const {
    if (!ref.object) return nullptr;
    for (const auto& list : layers_) {
        for (Object* o : list) {
            // Only objects on a layer are alive, so reading the serial of a match is safe.
            if (o == ref.object && o->GetSerial() == ref.serial) return o;
        }
    }
    return nullptr;
}

bool ObjectManager::StandsOnAnyLayer(const Object* object) const {
    for (const auto& list : layers_) {
        if (std::find(list.begin(), list.end(), object) != list.end()) return true;
    }
    return false;
}

}  // namespace Parts
