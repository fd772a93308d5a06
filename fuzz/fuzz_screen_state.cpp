// The screen-state block of a save slot. A read either throws one of the archive's errors, or
// gives a block that is written back to bytes which read as the same block and are written again
// unchanged.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "parts/ScreenState.h"
#include "platform/archive.h"

namespace {

std::vector<std::uint8_t> Store(const Parts::ScreenState& state) {
    platform::Archive out;
    state.Write(out);
    return out.TakeBytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Parts::ScreenState state;
    {
        platform::Archive in(data, size);
        try {
            state = Parts::ScreenState::Read(in);
        } catch (const platform::EndOfData&) {
            return 0;
        } catch (const platform::ArchiveFormatError&) {
            return 0;
        }
    }
    const std::vector<std::uint8_t> stored = Store(state);
    platform::Archive again(stored);
    const Parts::ScreenState reread = Parts::ScreenState::Read(again);
    if (again.BytesLeft() != 0 || !(reread == state) || Store(reread) != stored) std::abort();
    return 0;
}
