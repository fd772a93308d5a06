// Resource archive indexes: any bytes open as an archive whose every kept entry lies inside the
// file and reads back at its recorded size, or contribute nothing; never a fault.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "io/Diagnostics.h"
#include "io/PackedFile.h"
#include "platform/packed_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int fd = memfd_create("archive", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0) std::abort();
    if (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();

    static const bool quiet = [] {
        IO::Diagnostics::SetSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;

    // Both ways of holding the file: its descriptor kept, or opened again for each read.
    IO::PackedFile archive;
    if (!archive.Open(path, size % 2 == 0)) std::abort();
    archive.ForEachEntry([&](const IO::PackedFile::FileElement& element) {
        if (element.GetSize() > platform::packed::kMaxEntrySize) std::abort();
        if (element.GetName().size() > platform::packed::kMaxNameLength) std::abort();
        if (element.GetOffset() > size || element.GetSize() > size - element.GetOffset()) std::abort();
        std::optional<std::vector<std::uint8_t>> read = archive.ReadEntry(element.GetName());
        if (!read || read->size() != element.GetSize()) std::abort();
        const std::vector<std::uint8_t>& bytes = *read;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] != static_cast<std::uint8_t>(~data[element.GetOffset() + i])) std::abort();
        }
    });
    return 0;
}
