// The resource archives: every .rpd file of the resource folder, opened once, and the one way the
// program reads a resource: its bytes, given its path.
//
// A path is looked up relative to the resource folder: "<resource folder>Texture\\X.PNG" and
// "Texture\\X.PNG" both name the entry "texture/x.png" (single-byte letters lowered, double-byte
// characters untouched, "/" between folders) of the archive whose key is "texture", the key being
// an archive's file name lower-cased without ".rpd".
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "io/PackedFile.h"
#include "utility/Singleton.h"

namespace IO {

class PackedFileManager : public Utility::Singleton<PackedFileManager> {
public:
    PackedFileManager() = default;
    ~PackedFileManager() override;

    // Remembers root (the resource folder, an engine path), closes every archive and opens each
    // file of root whose name ends in ".rpd", in sorted name order, by its real name. Of two
    // names with one key the first in that order is kept. An archive that cannot be opened keeps
    // its key with no entries.
    void Load(const std::string& root);

    // Found: data = a new[] block of exactly size bytes with the entry's contents (the caller
    // delete[]s it), size = the entry's size. Not found, no root or an empty path: data and size
    // are left untouched, so callers pass data as null and test it afterwards.
    void ReadFile(const std::string& path, std::uint8_t*& data, int& size) const;
    // The same into a vector; false when not found.
    bool ReadFile(const std::string& path, std::vector<std::uint8_t>& out) const;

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
