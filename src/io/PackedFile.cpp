/*
 * Turns an archive on disk into a map from entry name to size and offset, then serves entry bytes
 * through that map. Open reads and checks the index and records the file's identity; after that a
 * read looks the name up, gets a file from FileForReading, either the held one or one opened again
 * and compared with that identity, and reads at the stored offset. Damage found in the index drops
 * records or the whole index but still leaves the archive open. Index and entry buffers are both
 * sized through Allocate, so one limit governs them.
 */
#include "io/PackedFile.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "io/Diagnostics.h"
#include "io/Invert.h"
#include "platform/files.h"
#include "platform/mbcs.h"
#include "platform/packed_layout.h"

namespace IO {

namespace packed = platform::packed;

namespace {

// Shared by all archives in the process; Allocate compares it with the full size asked for, not
// with the growth, and 0 means no limit.
std::atomic<std::size_t> g_allocationLimit{0};

// Sizes a block for bytes from the file; throws std::bad_alloc when it cannot be held.
void Allocate(std::vector<std::uint8_t>& block, std::size_t size) {
    std::size_t limit = g_allocationLimit.load();
    if (limit != 0 && size > limit) throw std::bad_alloc();
    block.resize(size);
}

std::uint32_t Load32(const std::uint8_t* p) {
    std::uint32_t v = 0;
    platform::ByteReader(p, 4).ReadUInt32(v);
    return v;
}

// The last part of an engine path.
std::string FileNameOf(const std::string& path) {
    // Walks whole characters, because in CP932 the second byte of a double-byte character can
    // equal a backslash. For "a/b\c.rpd" start ends at 4 and the result is "c.rpd"; a path ending
    // in a separator gives an empty name.
    std::size_t start = 0;
    platform::mbcs::ForEachChar(path, [&](std::size_t pos, std::size_t len) {
        if (len == 1 && (path[pos] == '\\' || path[pos] == '/')) start = pos + 1;
    });
    return path.substr(start);
}

// The index, inverted back, read from the file only as far as the records need it: a damaged
// length costs no more than the records that really are there.
class IndexBuffer {
public:
    IndexBuffer(const platform::files::ReadOnlyFile& file, std::uint32_t length) : file_(file), length_(length) {}

    // Makes the first n bytes available; false when n is past the index or the file came up
    // short. Throws std::bad_alloc when the bytes cannot be held.
    bool Need(std::size_t n) {
        // Also keeps the read inside the index, so a bad record cannot pull in entry data that
        // follows it.
        if (n > length_) return false;
        if (n <= bytes_.size()) return true;
        const std::size_t have = bytes_.size();
        // Grows by doubling, at least one chunk at a time and never past the index. With an index
        // of 200000 bytes, the first Need(4) reads 65536, the next growth reaches 131072, and the
        // one after is cut to 200000.
        const std::size_t want = std::min<std::size_t>(length_, std::max({n, have * 2, kChunk}));
        Allocate(bytes_, want);
        // The extra 4 skips the plain length field that stands before the index in the file.
        std::size_t got = file_.ReadAt(bytes_.data() + have, want - have, 4 + have);
        // Only the new bytes are inverted; a second pass over the earlier ones would turn them
        // back to their stored form.
        InvertBytes(bytes_.data() + have, got);
        // After a short read the buffer shrinks to what arrived, so Size never counts bytes that
        // did not come from the file.
        bytes_.resize(have + got);
        return n <= bytes_.size();
    }
    const std::uint8_t* Data() const { return bytes_.data(); }
    std::size_t Size() const { return bytes_.size(); }

private:
    static constexpr std::size_t kChunk = 64 * 1024;
    // Held by reference: the file must outlive the buffer.
    const platform::files::ReadOnlyFile& file_;
    std::uint32_t length_;
    // The start of the index as read so far, already inverted back. Growing may move it, so a
    // pointer from Data is good only until the next Need.
    std::vector<std::uint8_t> bytes_;
};

std::string Number(std::uint64_t n) { return std::to_string(n); }

}  // namespace

void PackedFile::SetAllocationLimitForTests(std::size_t limit) { g_allocationLimit.store(limit); }

bool PackedFile::FileElement::ReadRecord(platform::ByteReader& reader) {
    // Parsing runs on a copy of the reader and into locals; fields and the caller's reader change
    // only once all five parts were read.
    platform::ByteReader r = reader;
    std::uint32_t length = 0, size = 0, low = 0, high = 0;
    std::string name;
    if (!r.ReadUInt32(length) || !r.ReadText(length, name) || !r.ReadUInt32(size) || !r.ReadUInt32(low) ||
        !r.ReadUInt32(high)) {
        return false;
    }
    name_ = std::move(name);
    size_ = size;
    offsetLow_ = low;
    offsetHigh_ = high;
    reader = r;
    return true;
}

PackedFile::~PackedFile() { Close(); }

bool PackedFile::Open(const std::string& fileName, bool keepOpen) {
    Close();
    auto disk = platform::files::ToDiskPath(fileName);
    if (!disk) return false;
    std::string why;
    std::optional<platform::files::ReadOnlyFile> file = platform::files::ReadOnlyFile::Open(*disk, &why);
    // Set before the result is tested, so the message about a failed open can name the archive.
    name_ = FileNameOf(fileName);
    if (!file) {
        Diagnostics::Report(name_, "cannot be opened: " + why);
        return false;
    }
    open_ = true;
    diskPath_ = *disk;
    // Taken from the same open file the index is read from, so a later reopening is compared with
    // exactly that file.
    identity_ = file->GetIdentity();
    try {
        ReadIndex(*file);
    } catch (const std::bad_alloc&) {
        // Records gathered before memory ran out are dropped too: the index is used whole or not
        // at all in this case, and Open still returns true.
        elements_.clear();
        Diagnostics::Report(name_, "the index cannot be held in memory; the archive is not used");
    }
    if (keepOpen) file_ = std::move(file);
    return true;
}

void PackedFile::ReadIndex(const platform::files::ReadOnlyFile& file) {
    const std::uint64_t fileSize = file.Size();
    std::uint8_t head[4];
    if (file.ReadAt(head, 4, 0) != 4) {
        Diagnostics::Report(name_, "too short to hold an index; the archive is not used");
        return;
    }
    const std::uint32_t indexLength = Load32(head);
    if (indexLength < packed::kMinIndexLength) {
        Diagnostics::Report(name_, "index length " + Number(indexLength) +
                                       " cannot hold a record count; the archive is not used");
        return;
    }
    if (indexLength > packed::kMaxIndexLength) {
        Diagnostics::Report(name_, "index length " + Number(indexLength) +
                                       " is more than an archive can hold; the archive is not used");
        return;
    }
    // Subtracting on the 64-bit side avoids a 32-bit sum that could wrap. A file of 100 bytes
    // admits an index of at most 96.
    if (indexLength > fileSize - 4) {  // fileSize >= 4 here
        Diagnostics::Report(name_, "index length " + Number(indexLength) + " runs past the end of the file (" +
                                       Number(fileSize) + " bytes); the archive is not used");
        return;
    }

    IndexBuffer index(file, indexLength);
    if (!index.Need(4)) return;
    const std::uint32_t count = Load32(index.Data());
    std::size_t pos = 4;
    // The count is never trusted for an allocation; the index bytes bound the loop.
    for (std::uint32_t i = 0; i < count; ++i) {
        // Ending exactly on a record boundary gets its own message; records already stored stay
        // usable. With a count of 5 and bytes for 3, it says 3 of 5.
        if (pos == indexLength) {
            Diagnostics::Report(name_, "the index ends after " + Number(i) + " of its " + Number(count) + " records");
            break;
        }
        std::uint32_t nameLength = 0;
        bool fits = index.Need(pos + 4);
        if (fits) nameLength = Load32(index.Data() + pos);
        // Checked before the length is used in Need, so an absurd name length does not make the
        // rest of the index be read.
        if (fits && nameLength > packed::kMaxNameLength) {
            Diagnostics::Report(name_, "record " + Number(i) + " has a name of " + Number(nameLength) +
                                           " bytes; the index ends there");
            break;
        }
        // The 12 bytes are the size and the two offset halves, 4 each; a record with a 9-byte name
        // takes 4 + 9 + 12 = 25 bytes.
        fits = fits && index.Need(pos + 4 + nameLength + 12);
        FileElement element;
        // Built after the last Need of this round, since Need may have moved the buffer.
        platform::ByteReader reader(index.Data(), fits ? index.Size() : 0, pos);
        if (!fits || !element.ReadRecord(reader)) {
            Diagnostics::Report(name_, "record " + Number(i) + " runs past the index; the index ends there");
            break;
        }
        // Moves on before the entry itself is judged, so that the continue statements below go to
        // the next record instead of reading this one again.
        pos = reader.Position();
        if (element.GetSize() > packed::kMaxEntrySize) {
            Diagnostics::Report(name_, element.GetName() + ": size " + Number(element.GetSize()) +
                                           " is more than an entry can hold; the entry is not used");
            continue;
        }
        // Compared without adding offset and size, as a 64-bit offset from the file could make the
        // sum wrap. In a file of 1000 bytes, offset 900 allows a size of 100, and 101 is dropped.
        if (element.GetOffset() > fileSize || element.GetSize() > fileSize - element.GetOffset()) {
            Diagnostics::Report(name_, element.GetName() + ": data past the end of the file; the entry is not used");
            continue;
        }
        // The map key needs its own copy, because the element holding the name is moved into the
        // map in the same call.
        std::string name = element.GetName();
        elements_.try_emplace(std::move(name), std::move(element));  // the first record of a name stays
    }
}

void PackedFile::Close() {
    // Ends the life of every element pointer Find has given out. name_ is left as it was, so
    // GetName still answers after closing.
    elements_.clear();
    open_ = false;
    diskPath_.clear();
    file_.reset();
}

const PackedFile::FileElement* PackedFile::Find(const std::string& name) const {
    if (!open_) return nullptr;
    auto it = elements_.find(name);
    return it == elements_.end() ? nullptr : &it->second;
}

const platform::files::ReadOnlyFile* PackedFile::FileForReading(
    std::optional<platform::files::ReadOnlyFile>& reopened) const {
    if (file_) return &*file_;
    std::string why;
    bool replaced = false;
    reopened = platform::files::ReadOnlyFile::OpenAgain(diskPath_, identity_, &why, &replaced);
    if (replaced) {
        // Another file took the archive's name: its bytes do not belong to this index.
        Diagnostics::Report(name_, "was replaced while the game ran; its entries are not read");
        return nullptr;
    }
    if (!reopened) {
        Diagnostics::Report(name_, "cannot be opened again: " + why);
        return nullptr;
    }
    return &*reopened;
}

int PackedFile::GetEntrySize(const std::string& name) const {
    const FileElement* e = Find(name);
    // The cast cannot go negative: ReadIndex dropped larger sizes. An empty entry also gives 0, so
    // 0 alone does not prove absence.
    return e ? static_cast<int>(e->GetSize()) : 0;
}

bool PackedFile::ReadBytes(const std::string& name, std::uint8_t* buffer, int size) const {
    const FileElement* e = Find(name);
    // A negative size must be refused before the cast below, which would turn it into a huge
    // count.
    if (!e || size < 0) return false;
    // Declared here because the returned pointer may point into it; it has to live until the read
    // is done.
    std::optional<platform::files::ReadOnlyFile> reopened;
    const platform::files::ReadOnlyFile* file = FileForReading(reopened);
    if (!file) return false;
    // For an entry of 100 bytes, a size of 64 reads 64 and a size of 500 reads 100; both count as
    // complete.
    std::size_t want = std::min<std::size_t>(static_cast<std::size_t>(size), e->GetSize());
    return file->ReadAt(buffer, want, e->GetOffset()) == want;
}

std::optional<std::vector<std::uint8_t>> PackedFile::ReadEntry(const std::string& name) const {
    const FileElement* e = Find(name);
    if (!e) return std::nullopt;
    const std::size_t total = e->GetSize();
    std::vector<std::uint8_t> bytes;
    try {
        Allocate(bytes, total);
    } catch (const std::bad_alloc&) {
        // Reported and answered as "not found": the caller goes on without the entry rather than
        // failing (and retrying) for ever.
        Diagnostics::Report(name_, name + ": " + Number(total) + " bytes cannot be held in memory; not read");
        return std::nullopt;
    }
    // An empty entry is present, so it yields an empty vector rather than nothing, and no file is
    // opened for it.
    if (total == 0) return bytes;
    std::optional<platform::files::ReadOnlyFile> reopened;
    const platform::files::ReadOnlyFile* file = FileForReading(reopened);
    if (!file) return std::nullopt;
    // One read for the whole entry, then one inversion pass while the block is still warm in the
    // cache (entries are mostly no larger than it).
    std::size_t got = file->ReadAt(bytes.data(), total, e->GetOffset());
    // Bytes that could not be read come back as 255, as zero bytes inverted.
    std::memset(bytes.data() + got, 0, total - got);
    InvertBytes(bytes.data(), total);
    return bytes;
}

bool PackedFile::ReadEntry(const std::string& name, std::vector<std::uint8_t>& out) const {
    std::optional<std::vector<std::uint8_t>> bytes = ReadEntry(name);
    if (!bytes) return false;
    out = std::move(*bytes);
    return true;
}

}  // namespace IO
