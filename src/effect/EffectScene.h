// What the effect manager knows of the scenario screen: the object manager whose layers receive
// the kind-0 effects, and a word before the manager deletes an effect it owns, so that the
// screen forgets any pointer it keeps to that effect (the Skinship notice's sparkles). The
// scenario screen registers itself with EffectManager::SetScenarioScene; the effect folder
// stands below the screens, so it knows the screen only through this.
#pragma once

namespace Parts {
class ObjectManager;
}  // namespace Parts

namespace Effect {

class QuarnEffect;

class IScenarioScene {
public:
    // The object manager of the screen; null when it has none.
    virtual Parts::ObjectManager* GetEffectObjects() = 0;
    // The effect is about to be unloaded and deleted by the manager (it finished, or the effects
    // are cleared). It is already off the list and off the screen's layers.
    virtual void OnEffectDeleting(QuarnEffect* effect) = 0;

protected:
    ~IScenarioScene() = default;
};

}  // namespace Effect
