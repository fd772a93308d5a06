#include "io/PackedFileManager.h"

#include <sys/resource.h>

#include <algorithm>
#include <utility>

#include "io/Diagnostics.h"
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

// How many archives besides the core ones may hold their files open: a few dozen where the
// descriptor limit leaves plenty of room (reading through a held descriptor saves an open and a
// close per entry), none where it is tight. Three quarters of the limit always stay free for
// the rest of the program (sound, movies, fonts, the GL driver, saves).
int ExtraDescriptorBudget() {
    struct rlimit lim {};
    if (::getrlimit(RLIMIT_NOFILE, &lim) != 0 || lim.rlim_cur == RLIM_INFINITY) return 32;
    const long quarter = static_cast<long>(lim.rlim_cur / 4);
    return static_cast<int>(std::clamp(quarter - 8, 0L, 32L));
}

}  // namespace

PackedFileManager::~PackedFileManager() { CloseAll(); }

bool PackedFileManager::IsCoreKey(const std::string& key) {
    return key == "texture" || key == "scenario" || key == "sound" || key == "object";
}

void PackedFileManager::Load(const std::string& root) {
    root_ = root;
    CloseAll();
    // The archives are opened by full path; the process's current folder is never changed.
    const std::string folder = EndsWithSeparator(root) || root.empty() ? root : root + "\\";
    std::vector<std::pair<std::string, std::string>> chosen;  // key, file name
    for (const std::string& name : platform::files::ListBySuffix(root, kSuffix)) {
        std::string key = platform::mbcs::ToLowerAscii(name);
        key.resize(key.size() - kSuffix.size());
        if (key.empty() || archives_.count(key)) continue;
        archives_.emplace(key, std::make_unique<PackedFile>());
        chosen.emplace_back(std::move(key), name);
    }
    // The core archives first, each keeping its file open; then the rest in name order, the
    // first of them keeping theirs while the descriptor budget lasts.
    int extrasKept = ExtraDescriptorBudget();
    for (bool core : {true, false}) {
        for (const auto& [key, name] : chosen) {
            if (IsCoreKey(key) != core) continue;
            const bool keep = core || extrasKept > 0;
            if (archives_[key]->Open(folder + name, keep) && !core && archives_[key]->HoldsDescriptor()) {
                --extrasKept;
            }
        }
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

std::optional<std::vector<std::uint8_t>> PackedFileManager::ReadFile(const std::string& path) const {
    std::string entry;
    const PackedFile* archive = Resolve(path, entry);
    if (!archive) return std::nullopt;
    return archive->ReadEntry(entry);
}

bool PackedFileManager::ReadFile(const std::string& path, std::vector<std::uint8_t>& out) const {
    std::optional<std::vector<std::uint8_t>> bytes = ReadFile(path);
    if (!bytes) return false;
    out = std::move(*bytes);
    return true;
}

void PackedFileManager::Report(const std::string& path, const std::string& problem) const {
    if (path.empty()) return;  // no resource was named
    std::string entry;
    const PackedFile* archive = Resolve(path, entry);
    if (archive && !archive->GetName().empty()) {
        Diagnostics::Report(archive->GetName(), entry + ": " + problem);
    } else {
        // No archive holds the path: it is named as a disk path, as the player would look for it.
        Diagnostics::Report(platform::mbcs::BackslashToSlash(path), problem);
    }
}

}  // namespace IO
