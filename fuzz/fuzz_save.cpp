// The save-format file (slots, quick saves, scene-back states) read into its staging records, as
// the loader does before it changes anything. A read either fails or gives records whose
// backgrounds are plain file names and whose stored form reads back to the same stored form.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "effect/EffectCatalogue.h"
#include "platform/archive.h"
#include "scenes/savedata/SaveRecord.h"
#include "variable/VariableCollector.h"

namespace {

std::vector<std::uint8_t> Store(IO::SaveRecord& r) {
    platform::Archive out;
    r.header.Serialize(out);
    out << static_cast<std::int32_t>(r.music.size());
    for (const std::string& key : r.music) out << key;
    r.screen.Write(out);
    out << r.scenario << r.line;
    Variable::IntCollector ints;
    ints.Replace(r.ints);
    ints.Serialize(out);
    Variable::StringCollector strings;
    strings.Replace(r.strings);
    strings.Serialize(out);
    out << static_cast<std::int32_t>(r.effects.size());
    for (const auto& e : r.effects) out << e.className << e.position << e.argument;
    return out.TakeBytes();
}

}  // namespace

// The game's effects are not linked into the reader: its classes stay without makers.
namespace Effect {
void BindGameEffects(EffectCatalogue&) {}
}  // namespace Effect

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    IO::SaveRecord record;
    if (!IO::SaveRecord::Parse(data, size, record)) return 0;
    for (int i : {0, 1}) {
        for (const auto& entry : record.screen.records[i]) {
            if (!IO::SaveRecord::IsPlainFileName(entry.name)) std::abort();
        }
    }
    const std::vector<std::uint8_t> stored = Store(record);
    IO::SaveRecord again;
    if (!IO::SaveRecord::Parse(stored.data(), stored.size(), again)) std::abort();
    if (Store(again) != stored) std::abort();
    return 0;
}
