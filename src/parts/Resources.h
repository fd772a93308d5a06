// The screen objects' way to the resource folders and archives: folder paths by kind and whole
// archive entries read into memory. Tests install overrides to serve fixtures from memory.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Parts::Resources {

// The texture folder (FolderKind::Texture), ending in a backslash.
std::string TextureFolder();
// The object folder (FolderKind::Object), ending in a backslash.
std::string ObjectFolder();
// The movie folder (FolderKind::Movie), ending in a backslash.
std::string MovieFolder();

// The bytes of an archive entry; false when there is none.
bool ReadResource(const std::string& path, std::vector<std::uint8_t>& out);

// Replacements while installed; an empty function falls through to the default.
struct Overrides {
    std::function<std::string(int kind)> folder;
    std::function<bool(const std::string&, std::vector<std::uint8_t>&)> readResource;
};

class ScopedOverrides {
public:
    explicit ScopedOverrides(Overrides overrides);
    ~ScopedOverrides();
    ScopedOverrides(const ScopedOverrides&) = delete;
    ScopedOverrides& operator=(const ScopedOverrides&) = delete;

private:
    Overrides previous_;
};

}  // namespace Parts::Resources
