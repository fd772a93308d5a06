/*
 * Answers folder and archive requests from one global set of overrides first, then from the file
 * managers. Without a manager a folder is an empty string and a read fails.
 */
#include "parts/Resources.h"

#include <utility>

#include "io/FileManager.h"
#include "io/PackedFileManager.h"

namespace Parts::Resources {

namespace {

Overrides g_overrides;

std::string Folder(IO::FolderKind kind) {
    if (g_overrides.folder) return g_overrides.folder(static_cast<int>(kind));
    const auto* files = IO::FileManager::GetInstance();
    return files ? files->GetPath(kind) : std::string();
}

}  // namespace

std::string TextureFolder() { return Folder(IO::FolderKind::Texture); }
std::string ObjectFolder() { return Folder(IO::FolderKind::Object); }
std::string MovieFolder() { return Folder(IO::FolderKind::Movie); }

bool ReadResource(const std::string& path, std::vector<std::uint8_t>& out) {
    if (g_overrides.readResource) return g_overrides.readResource(path, out);
    const auto* archives = IO::PackedFileManager::GetInstance();
    return archives != nullptr && archives->ReadFile(path, out);
}

// The whole set is swapped, so a function left empty here falls through to the default, not to an
// outer scope's override. Nested scopes must end in reverse order to restore the right set.
ScopedOverrides::ScopedOverrides(Overrides overrides) : previous_(std::move(g_overrides)) {
    g_overrides = std::move(overrides);
}

ScopedOverrides::~ScopedOverrides() { g_overrides = std::move(previous_); }

}  // namespace Parts::Resources
