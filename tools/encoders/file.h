// Writing an encoded file to disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace encoders {

// Writes the bytes to a disk file, replacing it; throws std::runtime_error when it cannot.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace encoders
