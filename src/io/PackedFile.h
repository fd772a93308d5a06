// One resource archive (.rpd) for reading.
//
// Layout (all integers unsigned 32-bit little-endian): the index length N, stored plain; the
// index, N bytes stored inverted: a record count, then per record the name length L, L bytes of
// name (CP932, ends early at a zero byte), the entry size and the entry's absolute file offset as
// a low and a high half; the entries' bytes, stored inverted, wherever the offsets say.
//
// Archives come from outside, so the index is checked against what the file holds and against
// what the packer can write (platform/packed_layout.h): an index longer than the file or than an
// archive can hold makes the archive contribute nothing; a record that runs past the index (or
// whose name is longer than a packed name can be) ends the index there; a record whose size is
// 2^31 or more, or whose data run past the end of the file, contributes nothing. The index is
// read only as far as its records reach, and nothing is sized from a length before those checks.
// What is dropped is said once on standard error (IO::Diagnostics).
//
// Descriptors: an archive opened with keepOpen holds its file open until Close; otherwise the
// file is opened for each read (and must still be the file whose index was read), so any number
// of archives costs no descriptors. The archive manager keeps the core archives' files open, and
// those of the first few others while the descriptor limit leaves room.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "platform/files.h"

namespace IO {

class PackedFile {
public:
    // One index record.
    class FileElement {
    public:
        // Parses the record at the reader's position; on success moves the reader past the
        // record. False (reader unchanged) when the record does not fit in the bytes left.
        bool ReadRecord(platform::ByteReader& reader);
        void SetName(const std::string& name) { name_ = name; }

        const std::string& GetName() const { return name_; }
        std::uint32_t GetSize() const { return size_; }
        std::uint64_t GetOffset() const { return (static_cast<std::uint64_t>(offsetHigh_) << 32) | offsetLow_; }

    private:
        std::string name_;
        std::uint32_t size_ = 0;
        std::uint32_t offsetLow_ = 0;
        std::uint32_t offsetHigh_ = 0;
    };

    PackedFile() = default;
    ~PackedFile();
    PackedFile(const PackedFile&) = delete;
    PackedFile& operator=(const PackedFile&) = delete;

    // Closes what is open, opens fileName (an engine path) and reads its index. False only when
    // the file cannot be opened (or is not a regular file); a malformed index leaves the archive
    // open with fewer entries. keepOpen: hold the descriptor until Close instead of opening the
    // file for each read.
    bool Open(const std::string& fileName, bool keepOpen = true);
    void Close();
    bool IsOpen() const { return open_; }
    // The archive's file name (without its folder), as messages name it.
    const std::string& GetName() const { return name_; }
    bool HoldsDescriptor() const { return file_.has_value(); }

    // Number of usable entries.
    std::size_t GetEntryCount() const { return elements_.size(); }
    // Calls f(element) for every usable entry, in name order.
    template <class F>
    void ForEachEntry(F&& f) const {
        for (const auto& [name, element] : elements_) f(element);
    }
    // The entry's size, 0 when absent.
    int GetEntrySize(const std::string& name) const;
    // Reads up to size bytes of the entry (never more than the entry holds) into buffer, still
    // inverted. False when closed, absent, or the read came up short (the bytes not read are
    // left as they were).
    bool ReadBytes(const std::string& name, std::uint8_t* buffer, int size) const;
    // The entry's bytes, inverted back; bytes that could not be read come back as 255. Nothing
    // when the entry is absent, when its file cannot be opened again, or when its size cannot be
    // held in memory -- the last two said once on standard error.
    std::optional<std::vector<std::uint8_t>> ReadEntry(const std::string& name) const;
    // The same into out; false (out untouched) when there is nothing.
    bool ReadEntry(const std::string& name, std::vector<std::uint8_t>& out) const;

    // Test hook: entries (and index reads) larger than limit behave as an allocation that fails;
    // 0 removes the limit.
    static void SetAllocationLimitForTests(std::size_t limit);

private:
    const FileElement* Find(const std::string& name) const;
    // The file for a read: the held one, or the file opened again into reopened (closed when the
    // caller's reopened goes); null when it cannot be had.
    const platform::files::ReadOnlyFile* FileForReading(std::optional<platform::files::ReadOnlyFile>& reopened) const;
    void ReadIndex(const platform::files::ReadOnlyFile& file);

    std::optional<platform::files::ReadOnlyFile> file_;  // held with keepOpen
    bool open_ = false;
    std::string diskPath_;
    std::string name_;
    platform::files::ReadOnlyFile::Identity identity_;  // the file whose index was read
    std::map<std::string, FileElement> elements_;
};

}  // namespace IO
