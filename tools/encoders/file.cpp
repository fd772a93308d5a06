/*
 * Puts one byte vector on disk in a single binary write.
 */
#include "encoders/file.h"

#include <cstdio>
#include <stdexcept>

namespace encoders {

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so it runs even after a short write; buffered bytes can still fail here.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) throw std::runtime_error("cannot write " + path);
}

}  // namespace encoders
