// The already-read record at the end of the system file.
#include "FuzzRoundTrip.h"
#include "scenario/AlreadyReadTextManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto* record = new Scenario::AlreadyReadTextManager;
    fuzz::Check(*record, data, size);
    return 0;
}
