#include "parts/ObjectManager.h"
#include "parts/Object.h"

namespace Parts {

// Lip sync: the objects of the layer that listen to voice levels follow the named voice.
// Wired to the sound manager once it is available.
void ObjectManager::BindVoiceToLayer(const std::string& layerName, const std::string& voiceKey) {
    (void)layerName;
    (void)voiceKey;
}

}  // namespace Parts
