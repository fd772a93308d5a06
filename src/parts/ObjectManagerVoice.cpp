#include "audio/SoundManager.h"
#include "parts/Object.h"
#include "parts/ObjectManager.h"

namespace Parts {

// Lip sync: the objects of the layer that listen to voice levels follow the named voice.
void ObjectManager::BindVoiceToLayer(const std::string& layerName, const std::string& voiceKey) {
    Audio::SoundManager* sound = Audio::SoundManager::GetInstance();
    if (sound == nullptr) return;
    for (Object* object : layers_[GetLayerIndex(layerName)]) {
        if (auto* listener = dynamic_cast<Audio::SoundManager::IGainListener*>(object)) {
            sound->AddGainListener(voiceKey, listener);
        }
    }
}

}  // namespace Parts
