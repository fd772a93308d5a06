// The resource archives: every .rpd file of the resource folder, opened once, and the one way the
// program reads a resource: its bytes, given its path.
//
// A path is looked up relative to the resource folder: "<resource folder>Texture\\X.PNG" and
// "Texture\\X.PNG" both name the entry "texture/x.png" (single-byte letters lowered, double-byte
// characters untouched, "/" between folders) of the archive whose key is "texture", the key being
// an archive's file name lower-cased without ".rpd".
//
// Descriptors: the core archives (texture, scenario, sound, object) are opened first and keep
// their files open; every other archive opens its file for each read. However many extra archives
// lie in the folder, they never take the descriptors the core ones need.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "io/PackedFile.h"
#include "utility/Singleton.h"

namespace IO {

class PackedFileManager : public Utility::Singleton<PackedFileManager> {
public:
    PackedFileManager() = default;
    ~PackedFileManager() override;

    // The keys whose archives are opened first and hold their descriptors.
    static bool IsCoreKey(const std::string& key);

    // Remembers root (the resource folder, an engine path), closes every archive and opens each
    // file of root whose name ends in ".rpd" by its real name: the core archives first, then the
    // rest in sorted name order. Of two names with one key the first in sorted name order is
    // kept. An archive that cannot be opened keeps its key with no entries.
    void Load(const std::string& root);

    // The entry's bytes. Nothing when not found, with no root or an empty path, or when the entry
    // cannot be read (said on standard error).
    std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) const;
    // The same into out; false (out untouched) when there is nothing.
    bool ReadFile(const std::string& path, std::vector<std::uint8_t>& out) const;

    // Says once on standard error, under the archive's name (or the path when it names none),
    // what is wrong with the resource at path. Nothing for an empty path.
    void Report(const std::string& path, const std::string& problem) const;

    void CloseAll();

    const std::string& GetRoot() const { return root_; }
    // The archive of a key, null when there is none.
    const PackedFile* FindArchive(const std::string& key) const;

private:
    // The archive and entry name a path names; null when it names none.
    const PackedFile* Resolve(const std::string& path, std::string& entry) const;

    std::string root_;
    std::map<std::string, std::unique_ptr<PackedFile>> archives_;
};

}  // namespace IO
