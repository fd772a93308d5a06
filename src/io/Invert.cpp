#include "io/Invert.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/files.h"

namespace {
// Four 64-bit words; without wider instructions the compiler splits it into 16-byte halves.
using Words = std::uint64_t __attribute__((vector_size(32)));
}  // namespace

// Load-time selection (an ifunc) is a g++ build feature here: clang's fuzz builds and
// ThreadSanitizer runs cannot take it, and get the plain build.
#if defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define HLC_INVERT_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define HLC_INVERT_CLONES
#endif

// The complement is taken 64-bit word by word, several words per step, then byte by byte for
// the last length % 8 bytes. memcpy keeps unaligned access well defined and compiles to plain
// vector loads and stores. Built twice, for AVX2 and for plain x86-64, and picked at load time.
HLC_INVERT_CLONES void InvertBytes(void* data, std::size_t length) {
    auto* p = static_cast<unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 4 * sizeof(Words) <= length; i += 4 * sizeof(Words)) {
        Words a, b, c, d;
        std::memcpy(&a, p + i, sizeof a);
        std::memcpy(&b, p + i + 32, sizeof b);
        std::memcpy(&c, p + i + 64, sizeof c);
        std::memcpy(&d, p + i + 96, sizeof d);
        a = ~a;
        b = ~b;
        c = ~c;
        d = ~d;
        std::memcpy(p + i, &a, sizeof a);
        std::memcpy(p + i + 32, &b, sizeof b);
        std::memcpy(p + i + 64, &c, sizeof c);
        std::memcpy(p + i + 96, &d, sizeof d);
    }
    for (; i + 8 <= length; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, sizeof w);
        w = ~w;
        std::memcpy(p + i, &w, sizeof w);
    }
    for (; i < length; ++i) p[i] = static_cast<unsigned char>(~p[i]);
}

bool InvertFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!platform::files::ReadFile(path, bytes)) return false;
    InvertBytes(bytes.data(), bytes.size());
    return platform::files::WriteFile(path, bytes.data(), bytes.size());
}
