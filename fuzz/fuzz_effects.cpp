// The effect record at the end of a save slot. The game's named effects are not the reader's
// concern, so a catalogue of two stand-in classes (one kept in saves, one not) takes their place.
// A read either throws one of the archive's errors and starts no effect, or starts one effect per
// record of a known class, and storing then loading the stored bytes gives the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "effect/EffectCatalogue.h"
#include "effect/EffectManager.h"
#include "effect/QuarnEffect.h"
#include "platform/archive.h"

namespace {

class Quiet : public Effect::QuarnEffect {
public:
    void Load() override {}
    void Unload() override {}
    void Update() override {}
    void Draw() override {}
    bool IsFinished() override { return false; }
};
class Kept : public Quiet {};
class Passing : public Quiet {};

const Effect::EffectCatalogue& Catalogue() {
    static const Effect::EffectCatalogue catalogue = [] {
        Effect::EffectCatalogue c;
        c.classes = {{"Kept", true, &Effect::MakeEffect<Kept>, &Effect::IsEffectOf<Kept>},
                     {"Passing", false, &Effect::MakeEffect<Passing>, &Effect::IsEffectOf<Passing>}};
        c.saveOrder = {"Kept"};
        return c;
    }();
    return catalogue;
}

std::vector<std::uint8_t> Store(Effect::EffectManager& manager) {
    platform::Archive out;
    manager.Serialize(out);
    return out.TakeBytes();
}

}  // namespace

// The game's effects are not linked into the reader: its classes stay without makers.
namespace Effect {
void BindGameEffects(EffectCatalogue&) {}
}  // namespace Effect

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Effect::ScopedCatalogue installed(Catalogue());
    std::vector<std::uint8_t> stored;
    {
        Effect::EffectManager manager;
        platform::Archive in(data, size);
        try {
            manager.Serialize(in);
        } catch (const platform::EndOfData&) {
            if (!manager.GetEffects().empty()) std::abort();
            return 0;
        } catch (const platform::ArchiveFormatError&) {
            if (!manager.GetEffects().empty()) std::abort();
            return 0;
        }
        stored = Store(manager);
    }
    Effect::EffectManager again;
    platform::Archive in(stored);
    again.Serialize(in);
    if (in.BytesLeft() != 0 || Store(again) != stored) std::abort();
    return 0;
}
