// One resource archive (.rpd) held open for reading.
//
// Layout (all integers unsigned 32-bit little-endian): the index length N, stored plain; the
// index, N bytes stored inverted: a record count, then per record the name length L, L bytes of
// name (CP932, ends early at a zero byte), the entry size and the entry's absolute file offset as
// a low and a high half; the entries' bytes, stored inverted, wherever the offsets say.
//
// Archives come from outside, so the index is checked against what the file holds: an index
// longer than the file makes the archive contribute nothing; a record that runs past the index
// ends the index there; a record whose size is 2^31 or more, or whose data run past the end of
// the file, contributes nothing. No allocation is sized from a length before that check.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace IO {

class PackedFile {
public:
    // One index record.
    class FileElement {
    public:
        // Parses the record at cursor, which may not run past end; on success moves cursor past
        // the record. False (cursor unchanged) when the record does not fit before end.
        bool ReadRecord(const std::uint8_t*& cursor, const std::uint8_t* end);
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
    // the file cannot be opened; a malformed index leaves the archive open with fewer entries.
    bool Open(const std::string& fileName);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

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
    // Absent name: data and size untouched. Otherwise size = the entry's size and data = a new[]
    // block of exactly that many bytes (the caller delete[]s it) holding the entry inverted back.
    // Bytes that could not be read come back as 255.
    void ReadEntry(const std::string& name, std::uint8_t*& data, int& size) const;
    // The same into a vector; false when absent.
    bool ReadEntry(const std::string& name, std::vector<std::uint8_t>& out) const;

private:
    const FileElement* Find(const std::string& name) const;
    // Reads the entry's bytes into dest and inverts them back; bytes past a short read become 255.
    void ReadInto(const FileElement& element, std::uint8_t* dest) const;

    int fd_ = -1;
    std::map<std::string, FileElement> elements_;
};

}  // namespace IO
