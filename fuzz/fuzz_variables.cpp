// The per-playthrough store (save files) and the system store (system file).
#include "FuzzRoundTrip.h"
#include "variable/SystemVariableManager.h"
#include "variable/VariableManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto* sys = [] {
        auto* s = new Variable::SystemVariableManager;
        s->ResetSystemVariables();
        return s;
    }();
    static auto* vars = [] {
        auto* v = new Variable::VariableManager;
        v->InitVariables();
        return v;
    }();
    if (size == 0) return 0;
    // The first byte picks the store, so one corpus covers both layouts.
    if (data[0] & 1)
        fuzz::Check(*sys, data + 1, size - 1);
    else
        fuzz::Check(*vars, data + 1, size - 1);
    return 0;
}
