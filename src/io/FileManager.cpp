#include "io/FileManager.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/files.h"
#include "platform/mbcs.h"
#include "platform/shell.h"

namespace IO {

namespace {

// Sub-paths of kinds 0 to 7; 8 to 10 are not below the root.
const char* const kSubPaths[11] = {
    "", "Module", "Resource", "Resource\\Movie", "Resource\\Object", "Resource\\Scenario",
    "Resource\\Sound", "Resource\\Texture", "", "", "",
};

const char* const kMaker = "Halvo";
const char* const kProduct = "HarborLanternCrew";
const double kVersion = 1.0;
const char* const kEdition = "Duskfair";

bool IsSeparator(std::string_view s, std::size_t pos, std::size_t len) {
    return len == 1 && (s[pos] == '\\' || s[pos] == '/');
}

// Removes trailing single-byte separators; a trail byte 0x5C of a double-byte character stays.
std::string TrimTrailing(std::string_view s) {
    std::size_t keep = 0;
    platform::mbcs::ForEachChar(s, [&](std::size_t pos, std::size_t len) {
        if (!IsSeparator(s, pos, len)) keep = pos + len;
    });
    return std::string(s.substr(0, keep));
}

// Leading bytes are always character starts, so no trail byte can be mistaken here.
std::string TrimLeadingBackslashes(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == '\\') ++i;
    return std::string(s.substr(i));
}

// Position of the last single-byte separator, npos when there is none.
std::size_t LastSeparator(std::string_view s) {
    std::size_t found = std::string_view::npos;
    platform::mbcs::ForEachChar(s, [&](std::size_t pos, std::size_t len) {
        if (IsSeparator(s, pos, len)) found = pos;
    });
    return found;
}

// The separator a system path uses, taken from its last one ("/" when it has none).
char SeparatorOf(std::string_view s) {
    std::size_t at = LastSeparator(s);
    return at == std::string_view::npos ? '/' : s[at];
}

// Everything up to and including the last separator: the folder of a file path.
std::string FolderOf(std::string_view path) {
    std::size_t at = LastSeparator(path);
    return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at + 1));
}

// Save data is the player's own: every level the program makes is closed to other users.
constexpr unsigned kPrivateFolderMode = 0700;

// Creates the missing levels of an existing-or-not folder path, from the top down.
void CreateLevels(const std::string& folder) {
    platform::mbcs::ForEachChar(folder, [&](std::size_t pos, std::size_t len) {
        if (pos > 0 && IsSeparator(folder, pos, len)) {
            std::string level = folder.substr(0, pos);
            if (!platform::files::IsDirectory(level)) platform::files::CreateDirectory(level, kPrivateFolderMode);
        }
    });
    if (!platform::files::IsDirectory(folder)) platform::files::CreateDirectory(folder, kPrivateFolderMode);
}

}  // namespace

FileManager::FileManager() : FileManager(platform::files::ProgramPath()) {}

FileManager::FileManager(std::string programPath) : programPath_(std::move(programPath)) {
    char sep = SeparatorOf(programPath_);
    std::string folder = TrimTrailing(FolderOf(programPath_));
    std::size_t at = LastSeparator(folder);
    std::string parent = at == std::string::npos ? std::string() : folder.substr(0, at);
    root_ = TrimTrailing(parent) + sep;
}

FileManager::~FileManager() = default;

std::string FileManager::GetPath(FolderKind folderKind) const {
    const int kind = static_cast<int>(folderKind);
    if (kind < 0 || kind > 10) throw std::invalid_argument("IO::FileManager::GetPath: folder kind out of range");
    if (folderKind == FolderKind::Program) return GetModuleFolder();
    if (folderKind == FolderKind::User) return GetUserFolder();
    if (folderKind == FolderKind::Temp) return GetTempFolder();
    // The root keeps its own form (an absolute "/..." root, or one that begins with "\\\\", must
    // survive); only the sub-path is trimmed of separators before the single trailing one.
    std::string sub = TrimLeadingBackslashes(TrimTrailing(kSubPaths[kind]));
    if (sub.empty()) return root_;
    return root_ + sub + "\\";
}

std::string FileManager::GetModuleFolder() const {
    return TrimTrailing(FolderOf(programPath_)) + SeparatorOf(programPath_);
}

std::string FileManager::GetUserFolder() {
    std::string base = platform::shell::UserDataFolder();
    // Without a usable data folder the saves go below the temporary folder rather than being
    // written relative to wherever the program was started.
    if (base.empty()) base = platform::shell::TempFolder();
    base = TrimTrailing(base);
    if (!base.empty() && !platform::files::IsDirectory(base)) CreateLevels(base);

    char version[32];
    std::snprintf(version, sizeof version, "%1.1lf", kVersion);
    std::string path = base;
    for (const char* level : {kMaker, kProduct, static_cast<const char*>(version), kEdition}) {
        path += "\\";
        path += level;
        if (!platform::files::IsDirectory(path)) platform::files::CreateDirectory(path, kPrivateFolderMode);
    }
    // A save folder left open by an older copy or another tool is closed again: it holds the lock
    // and the saves. Another user's folder is not ours to change.
    platform::files::MakePrivate(path);
    return path + "\\";
}

std::string FileManager::UserFolderProblem() {
    const std::string folder = TrimTrailing(GetUserFolder());
    const std::string shown = platform::mbcs::BackslashToSlash(folder);
    const std::string named = "セーブデータのフォルダ " + shown;
    int err = 0;
    switch (platform::files::MakeFolderPrivate(folder, &err)) {
        case platform::files::Privacy::Private:
            return {};
        case platform::files::Privacy::Missing: {
            // The first level that is not there is the one that could not be made; asking again
            // gives the system's reason.
            std::string missing = folder;
            bool found = false;
            platform::mbcs::ForEachChar(folder, [&](std::size_t pos, std::size_t len) {
                if (found || pos == 0 || !IsSeparator(folder, pos, len)) return;
                std::string level = folder.substr(0, pos);
                if (!platform::files::IsDirectory(level)) {
                    missing = level;
                    found = true;
                }
            });
            int why = 0;
            if (platform::files::CreateDirectory(missing, kPrivateFolderMode, &why)) why = ENOENT;
            return "セーブデータのフォルダ " + platform::mbcs::BackslashToSlash(missing) + " を作れません（" +
                   std::strerror(why) + "）。";
        }
        case platform::files::Privacy::NotAFolder:
            return named + " はフォルダではありません。";
        case platform::files::Privacy::SymbolicLink:
            return named + " はシンボリックリンクです。";
        case platform::files::Privacy::OtherUser:
            return named + " は別のユーザーのものです。";
        case platform::files::Privacy::CannotClose:
            break;
    }
    return named + " を他のユーザーから閉じられません（" + std::strerror(err) + "）。";
}

std::string FileManager::GetTempFolder() const {
    std::string temp = platform::shell::TempFolder();
    char sep = SeparatorOf(temp);
    return TrimTrailing(temp) + sep;
}

}  // namespace IO
