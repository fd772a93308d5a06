#include "io/Invert.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/files.h"

void InvertBytes(void* data, std::size_t length) {
    auto* p = static_cast<unsigned char*>(data);
    // Eight bytes per step, four steps per round so the compiler can keep vector registers busy;
    // memcpy keeps the unaligned word access well defined and compiles to plain loads and stores.
    std::size_t words = length / 8;
    std::size_t i = 0;
    for (; i + 4 <= words; i += 4) {
        std::uint64_t w[4];
        std::memcpy(w, p + i * 8, sizeof w);
        w[0] = ~w[0];
        w[1] = ~w[1];
        w[2] = ~w[2];
        w[3] = ~w[3];
        std::memcpy(p + i * 8, w, sizeof w);
    }
    for (; i < words; ++i) {
        std::uint64_t w;
        std::memcpy(&w, p + i * 8, sizeof w);
        w = ~w;
        std::memcpy(p + i * 8, &w, sizeof w);
    }
    for (std::size_t b = words * 8; b < length; ++b) p[b] = static_cast<unsigned char>(~p[b]);
}

bool InvertFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!platform::files::ReadFile(path, bytes)) return false;
    InvertBytes(bytes.data(), bytes.size());
    return platform::files::WriteFile(path, bytes.data(), bytes.size());
}
