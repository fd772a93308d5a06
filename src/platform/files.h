// Files on disk. Paths come in as engine paths: CP932 text in which "\\" separates folders, as the
// engine writes them (a root taken from the system may use "/"). They are turned into UTF-8 disk
// paths here, with a lead-byte-aware backslash conversion, so trail bytes are never touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::files {

// Engine path -> UTF-8 disk path with "/" separators; nullopt when the text is not valid CP932.
std::optional<std::string> ToDiskPath(const std::string& enginePath);
// UTF-8 disk path -> engine path (CP932); nullopt when CP932 cannot hold a character of it.
std::optional<std::string> FromDiskPath(const std::string& diskPath);

bool Exists(const std::string& path);
bool IsDirectory(const std::string& path);
std::optional<std::uint64_t> FileSize(const std::string& path);

// The largest file ReadFile takes when its caller names no limit of its own.
constexpr std::uint64_t DefaultReadLimit = std::uint64_t{64} << 20;

// Reads a regular file whole (a symbolic link is followed to one). Anything else at the path (a
// FIFO, which is never waited on, a device, a folder), a file larger than limit or a failed read
// answers false with out untouched, and error (when given, UTF-8) says why.
bool ReadFile(const std::string& path, std::vector<std::uint8_t>& out, std::uint64_t limit = DefaultReadLimit,
              std::string* error = nullptr);
// A regular file held open for reading. Reads are positioned, so they never move a shared offset
// and one file serves any number of readers. The descriptor is closed with the object.
class ReadOnlyFile {
public:
    // Which file a name led to when it was opened (device and inode).
    struct Identity {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        bool operator==(const Identity&) const = default;
    };

    // Opens a UTF-8 disk path without ever waiting on it: a FIFO under the name cannot stall the
    // open and is refused once open, as is anything else that is not a regular file (a symbolic
    // link is followed). Nothing, with why (when given) saying why, when it cannot be had.
    static std::optional<ReadOnlyFile> Open(const std::string& diskPath, std::string* why = nullptr);
    // Opens diskPath again for a file first opened as was. Nothing when it cannot be opened (why
    // says why) or when another file has taken the name since (replaced is set): that file's
    // bytes do not belong to what was read from the first.
    static std::optional<ReadOnlyFile> OpenAgain(const std::string& diskPath, const Identity& was, std::string* why,
                                                 bool* replaced);

    ReadOnlyFile(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ~ReadOnlyFile();

    // The size the file had when it was opened.
    std::uint64_t Size() const { return size_; }
    const Identity& GetIdentity() const { return identity_; }
    // Reads at offset until size bytes are read or the file ends; the number of bytes read
    // (short at the end of the file or on a read error, whose errno goes to error when given, 0
    // otherwise).
    std::size_t ReadAt(void* dest, std::size_t size, std::uint64_t offset, int* error = nullptr) const;

private:
    ReadOnlyFile(int fd, std::uint64_t size, Identity identity) : fd_(fd), size_(size), identity_(identity) {}

    int fd_ = -1;
    std::uint64_t size_ = 0;
    Identity identity_;
};

// Replaces the file atomically: a temporary file "<name>.tmp-XXXXXX" in the same folder is
// created exclusively (close-on-exec, held under flock while written), flushed and renamed over
// the target, and the folder is synced, so a crash never leaves a half-written file behind. A new
// file takes the mode the umask gives (0666 & ~umask); a file replaced keeps its permission bits.
// Temporary files of this pattern that a killed writer left in the folder (unlocked, regular,
// this user's) are removed first.
// Scratch files that the program deletes at its next start anyway can skip the two flushes
// (Durability::ReplaceOnly): a reader still sees the old file or the new one whole, but a crash may
// lose the write. The flushes cost several milliseconds on a slow disk.
enum class Durability { Flushed, ReplaceOnly };
// Who may read what a write leaves. Shared: a new file takes 0666 & ~umask and a replaced one keeps
// its bits. OwnerOnly: the file is 0600, new or replaced, from the moment its temporary exists (the
// player's own files, as the lock is).
enum class Access { Shared, OwnerOnly };
bool WriteFile(const std::string& path, const void* data, std::size_t size,
               Durability durability = Durability::Flushed, Access access = Access::Shared);
// The same for a UTF-8 disk path; on failure, error (when given) says why.
bool WriteDiskFile(const std::string& diskPath, const void* data, std::size_t size, std::string* error = nullptr,
                   Durability durability = Durability::Flushed, Access access = Access::Shared);
// Several files replaced as one change: every temporary is written (and flushed) before the first
// is renamed into place, so a write that fails (a full disk, a folder that takes no new file)
// leaves every target as it was. The renames follow in the order given. Paths are engine paths.
struct Content {
    std::string path;
    const void* data = nullptr;
    std::size_t size = 0;
};
bool WriteFiles(const std::vector<Content>& contents, Durability durability = Durability::Flushed,
                Access access = Access::Shared, std::string* error = nullptr);
// Renames a file (of any kind: a FIFO or a link moves as itself) to a name nothing has yet, in
// the same folder or another of the same file system; false, with nothing changed, when the new
// name is taken or the rename fails.
bool MoveToNewName(const std::string& from, const std::string& to);
bool CopyFile(const std::string& from, const std::string& to);
bool DeleteFile(const std::string& path);
// Creates one folder level; true when it exists afterwards.
bool CreateDirectory(const std::string& path);
// The same with the permission bits a new folder gets (the umask still applies): 0700 makes a
// folder only its owner can enter. A folder that exists already is left as it is.
// error (when given) receives the errno of a failure.
bool CreateDirectory(const std::string& path, unsigned mode, int* error = nullptr);
// A folder of this user (not a symbolic link) whose permission bits let others in (mode & 077)
// is set to 0700; true when the folder is private afterwards. Another user's folder, or no
// folder, is left alone and answers false.
bool MakePrivate(const std::string& path);
// The same, saying what stood in the way; error (when given) receives the errno of a failed open
// or mode change.
enum class Privacy { Private, Missing, NotAFolder, SymbolicLink, OtherUser, CannotClose };
Privacy MakeFolderPrivate(const std::string& path, int* error = nullptr);

// Names (not paths) of the regular files in a folder whose name ends with suffix, compared
// without regard to ASCII case, sorted byte-wise. Names CP932 cannot hold are left out.
std::vector<std::string> ListBySuffix(const std::string& folder, const std::string& suffix);

// Names of every entry of a folder (of any kind: files, FIFOs, links, folders), sorted byte-wise.
// Names CP932 cannot hold are left out.
std::vector<std::string> ListEntries(const std::string& folder);

// The full engine path of the running program file.
std::string ProgramPath();

}  // namespace platform::files
