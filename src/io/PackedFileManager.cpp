#include "io/PackedFileManager.h"

#include "platform/files.h"
#include "platform/mbcs.h"

namespace IO {

namespace {

const std::string kSuffix = ".rpd";

bool EndsWithSeparator(const std::string& s) {
    bool last = false;
    platform::mbcs::ForEachChar(s, [&](std::size_t pos, std::size_t len) {
        last = len == 1 && (s[pos] == '\\' || s[pos] == '/');
    });
    return last;
}

}  // namespace

PackedFileManager::~PackedFileManager() { CloseAll(); }

void PackedFileManager::Load(const std::string& root) {
    root_ = root;
    CloseAll();
    // The archives are opened by full path; the process's current folder is never changed.
    const std::string folder = EndsWithSeparator(root) || root.empty() ? root : root + "\\";
    for (const std::string& name : platform::files::ListBySuffix(root, kSuffix)) {
        std::string key = platform::mbcs::ToLowerAscii(name);
        key.resize(key.size() - kSuffix.size());
        if (key.empty() || archives_.count(key)) continue;
        auto archive = std::make_unique<PackedFile>();
        archive->Open(folder + name);
        archives_.emplace(std::move(key), std::move(archive));
    }
}

void PackedFileManager::CloseAll() { archives_.clear(); }

const PackedFile* PackedFileManager::FindArchive(const std::string& key) const {
    auto it = archives_.find(key);
    return it == archives_.end() ? nullptr : it->second.get();
}

const PackedFile* PackedFileManager::Resolve(const std::string& path, std::string& entry) const {
    if (root_.empty() || path.empty()) return nullptr;
    std::string_view rel = path;
    if (rel.substr(0, root_.size()) == root_) {
        rel.remove_prefix(root_.size());
        // Leading bytes always start characters, so this never eats half of one.
        while (!rel.empty() && rel.front() == '\\') rel.remove_prefix(1);
    }
    entry = platform::mbcs::BackslashToSlash(platform::mbcs::ToLowerAscii(rel));
    std::size_t slash = entry.find('/');  // '/' is never a trail byte
    if (slash == std::string::npos || slash == 0) return nullptr;
    return FindArchive(entry.substr(0, slash));
}

void PackedFileManager::ReadFile(const std::string& path, std::uint8_t*& data, int& size) const {
    std::string entry;
    if (const PackedFile* archive = Resolve(path, entry)) archive->ReadEntry(entry, data, size);
}

bool PackedFileManager::ReadFile(const std::string& path, std::vector<std::uint8_t>& out) const {
    std::string entry;
    const PackedFile* archive = Resolve(path, entry);
    return archive && archive->ReadEntry(entry, out);
}

}  // namespace IO
