/*
 * Copies a whole resource out of the archive manager and hands it out line by line. Open fills the
 * buffer, the read methods advance a shared position through it, and Close releases it.
 */
#include "io/MemStdioFile.h"

#include <cstring>

#include "io/PackedFileManager.h"

namespace IO {

bool MemStdioFile::Open(const std::string& path) {
    Close();
    PackedFileManager* archives = PackedFileManager::GetInstance();
    if (!archives) return false;
    std::optional<std::vector<std::uint8_t>> bytes = archives->ReadFile(path);
    if (!bytes) return false;
    data_ = std::move(*bytes);
    pos_ = 0;
    state_ = 0;
    return true;
}

void MemStdioFile::Close() {
    if (state_ != 0) return;
    data_.clear();
    data_.shrink_to_fit();
    pos_ = 0;
    state_ = -1;
}

bool MemStdioFile::ReadString(std::string& line) {
    // Same test as in ReadLine, so a true result with empty text means a blank line, not the end.
    if (state_ != 0 || pos_ + 2 > data_.size()) return false;
    line = ReadLine();
    return true;
}

std::string MemStdioFile::ReadLine() {
    if (state_ != 0 || pos_ + 2 > data_.size()) return {};
    const std::uint8_t* start = data_.data() + pos_;
    const std::size_t left = data_.size() - pos_;
    const void* lf = std::memchr(start, '\n', left);
    // For "ab\r\ncd" the first line takes 4 bytes and the second the remaining 2.
    const std::size_t lineLength = lf ? static_cast<const std::uint8_t*>(lf) - start + 1 : left;
    pos_ += lineLength;
    const void* zero = std::memchr(start, 0, lineLength);
    // A zero byte shortens only the text; the position has already moved past the whole line.
    std::size_t textLength = zero ? static_cast<const std::uint8_t*>(zero) - start : lineLength;
    std::string line(reinterpret_cast<const char*>(start), textLength);
    while (!line.empty() && line.back() == '\n') line.pop_back();
    while (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace IO
