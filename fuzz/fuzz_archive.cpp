// Resource archive indexes: any bytes open as an archive whose every kept entry lies inside the
// file and reads back at its recorded size, or contribute nothing; never a fault.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "io/PackedFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int fd = memfd_create("archive", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0) std::abort();
    if (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();

    IO::PackedFile archive;
    if (!archive.Open(path)) std::abort();
    archive.ForEachEntry([&](const IO::PackedFile::FileElement& element) {
        if (element.GetSize() >= 0x80000000u) std::abort();
        if (element.GetOffset() > size || element.GetSize() > size - element.GetOffset()) std::abort();
        std::vector<std::uint8_t> bytes;
        if (!archive.ReadEntry(element.GetName(), bytes) || bytes.size() != element.GetSize()) std::abort();
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] != static_cast<std::uint8_t>(~data[element.GetOffset() + i])) std::abort();
        }
    });
    return 0;
}
