// The settings record at the head of the system file.
#include "FuzzRoundTrip.h"
#include "variable/Preference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto* pref = new Variable::Preference;
    fuzz::Check(*pref, data, size);
    return 0;
}
