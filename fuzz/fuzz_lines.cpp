// Text resources read line by line (scripts, the already-read list): any bytes give lines that
// hold no line feed, no zero byte and no trailing carriage return, and that are, in order, the
// resource's lines as a plain split at line feeds gives them; reading always ends.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "io/MemStdioFile.h"
#include "io/PackedFileManager.h"

namespace {

const std::uint8_t* g_data = nullptr;
std::size_t g_size = 0;

// A line as the reader is meant to give it: up to and without the line feed, cut at a zero
// byte, carriage returns before the line feed dropped; none once fewer than two bytes remain.
std::vector<std::string> Expected(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos + 2 <= size) {
        std::size_t end = pos;
        while (end < size && data[end] != '\n') ++end;
        std::string line(reinterpret_cast<const char*>(data + pos), end - pos);
        pos = end < size ? end + 1 : end;
        line = line.substr(0, line.find('\0'));
        while (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

// The archive manager's lookup, standing in for the archives: every path names the fuzz input.
IO::PackedFileManager::~PackedFileManager() = default;
std::optional<std::vector<std::uint8_t>> IO::PackedFileManager::ReadFile(const std::string&) const {
    return std::vector<std::uint8_t>(g_data, g_data + g_size);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto* archives = new IO::PackedFileManager;
    (void)archives;
    g_data = data;
    g_size = size;
    IO::MemStdioFile reader;
    if (!reader.Open("Scenario\\fuzz.txt") || !reader.IsLoaded()) std::abort();
    std::vector<std::string> lines;
    std::string line;
    while (reader.ReadString(line)) {
        if (lines.size() > size) std::abort();  // every line takes at least one byte
        if (line.find('\n') != std::string::npos || line.find('\0') != std::string::npos) std::abort();
        if (!line.empty() && line.back() == '\r') std::abort();
        lines.push_back(line);
    }
    if (!reader.ReadLine().empty()) std::abort();
    if (lines != Expected(data, size)) std::abort();
    reader.Close();
    if (reader.IsLoaded() || reader.ReadString(line)) std::abort();
    return 0;
}
