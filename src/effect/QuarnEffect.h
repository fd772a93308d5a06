// Base of every visual effect: a screen object that can tell when it has finished and on which
// layer it stands. Effects of kind 0 stand on a layer of the scenario screen and are updated and
// drawn there; effects of kind 1 are updated and drawn by the effect manager, which owns every
// effect even while it stands on a layer.
//
// The script's effect command hands an effect two texts: where it shows (as a rule a layer name)
// and its argument. Both are kept as given; the effect's Load reads them, and a save keeps them
// so that a loaded game can start the effect again from the beginning.
#pragma once

#include <cstdint>
#include <string>

#include "parts/Object.h"

namespace Effect {

class QuarnEffect : public Parts::Object {
public:
    // Layer "エフェクト２", where most kind-0 effects stand.
    static constexpr int DefaultLayer = 16;

    // Effects updated and drawn by the effect manager itself.
    static constexpr std::int32_t ManagerKind = 1;
    // Effects standing on a layer of the scenario screen.
    static constexpr std::int32_t LayerKind = 0;

    // Every effect defines these, with an empty body where it has nothing to do: Load makes its
    // boards from the argument and position, Unload releases them.
    void Load() override = 0;
    void Unload() override = 0;
    void Update() override = 0;
    void Draw() override = 0;
    // True when the effect may be deleted; the manager collects it in the same frame.
    virtual bool IsFinished() = 0;
    // The layer of the scenario screen's object manager on which a kind-0 effect stands.
    virtual int GetLayer() { return DefaultLayer; }
    bool IsEffect() const override { return true; }

    const std::string& GetArgument() const { return argument; }
    const std::string& GetPosition() const { return position; }
    // ManagerKind or LayerKind; each effect class says which in its constructor.
    std::int32_t GetKind() const { return kind; }
    std::int32_t GetX() const { return x; }
    std::int32_t GetY() const { return y; }

    // Where the effect shows and what it is given, as the script wrote them; set before Load.
    void SetPlacement(const std::string& where, const std::string& given) {
        position = where;
        argument = given;
    }

protected:
    void SetKind(std::int32_t k) { kind = k; }

private:
    // 1: the effect manager updates and draws the effect; 0: it stands on a layer.
    std::int32_t kind = ManagerKind;
    // Pixel origin for effects that place themselves.
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::string argument;
    std::string position;
};

}  // namespace Effect
