// What every store reader must do with arbitrary bytes: either throw one of the archive's errors
// and leave the record as it was, or accept the record, in which case storing it and loading the
// stored bytes again gives the same bytes.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/archive.h"

namespace fuzz {

template <class T>
std::vector<std::uint8_t> Store(T& record) {
    platform::Archive out;
    record.Serialize(out);
    return out.TakeBytes();
}

template <class T>
void Check(T& record, const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> before = Store(record);
    platform::Archive in(data, size);
    try {
        record.Serialize(in);
    } catch (const platform::EndOfData&) {
        if (Store(record) != before) std::abort();  // a failed read changed the live record
        return;
    } catch (const platform::ArchiveFormatError&) {
        if (Store(record) != before) std::abort();
        return;
    }
    std::vector<std::uint8_t> stored = Store(record);
    platform::Archive again(stored);
    record.Serialize(again);
    if (again.BytesLeft() != 0 || Store(record) != stored) std::abort();
}

}  // namespace fuzz
