#include "parts/Resources.h"

#include <utility>

namespace Parts::Resources {

namespace {

Overrides g_overrides;

std::string Folder(int kind) {
    if (g_overrides.folder) return g_overrides.folder(kind);
    return "";
}

}  // namespace

std::string TextureFolder() { return Folder(7); }
std::string ObjectFolder() { return Folder(4); }
std::string MovieFolder() { return Folder(3); }

bool ReadResource(const std::string& path, std::vector<std::uint8_t>& out) {
    if (g_overrides.readResource) return g_overrides.readResource(path, out);
    return false;
}

ScopedOverrides::ScopedOverrides(Overrides overrides) : previous_(std::move(g_overrides)) {
    g_overrides = std::move(overrides);
}

ScopedOverrides::~ScopedOverrides() { g_overrides = std::move(previous_); }

}  // namespace Parts::Resources
