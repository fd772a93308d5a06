// A line reader over one resource held in memory, for the script parser and the other readers of
// text resources. Owners embed it by value; it goes from nothing loaded to loaded with Open and
// back with Close.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace IO {

class MemStdioFile {
public:
    MemStdioFile() = default;
    ~MemStdioFile() = default;  // frees a block still loaded
    MemStdioFile(const MemStdioFile&) = delete;
    MemStdioFile& operator=(const MemStdioFile&) = delete;

    // Reads the resource at path through the archive manager; false when it is not found (or
    // there is no archive manager). A reader still loaded is closed first.
    bool Open(const std::string& path);
    void Close();
    bool IsLoaded() const { return state_ == 0; }
    // -1 nothing loaded, 0 loaded.
    int GetState() const { return state_; }

    // False when nothing is loaded or fewer than two bytes remain; otherwise line = ReadLine().
    bool ReadString(std::string& line);
    // The next line without its line feed and the carriage returns before it; the text ends at a
    // zero byte inside the line. Empty when nothing is loaded or fewer than two bytes remain, so
    // a last line of a single byte without a line feed is never returned.
    std::string ReadLine();

private:
    int state_ = -1;
    std::vector<std::uint8_t> data_;
    std::size_t pos_ = 0;
};

}  // namespace IO
