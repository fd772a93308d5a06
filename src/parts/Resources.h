// The screen objects' way to the resource folders and archives: folder paths by kind and whole
// archive entries read into memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Parts::Resources {

// The texture folder (folder kind 7), ending in a backslash.
std::string TextureFolder();
// The object folder (folder kind 4), ending in a backslash.
std::string ObjectFolder();
// The movie folder (folder kind 3), ending in a backslash.
std::string MovieFolder();

// The bytes of an archive entry; false when there is none.
bool ReadResource(const std::string& path, std::vector<std::uint8_t>& out);

}  // namespace Parts::Resources
