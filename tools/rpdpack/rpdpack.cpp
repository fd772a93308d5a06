#include "rpdpack/rpdpack.h"

#include <stdexcept>

namespace rpdpack {

namespace {

constexpr std::uint64_t kLimit = 0x80000000u;  // sizes of 2^31 and more are refused by readers

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint32_t Get32(const std::vector<std::uint8_t>& b, std::size_t pos) {
    if (pos + 4 > b.size()) throw std::runtime_error("rpdpack: truncated archive");
    return static_cast<std::uint32_t>(b[pos]) | static_cast<std::uint32_t>(b[pos + 1]) << 8 |
           static_cast<std::uint32_t>(b[pos + 2]) << 16 | static_cast<std::uint32_t>(b[pos + 3]) << 24;
}

}  // namespace

std::vector<std::uint8_t> Build(const std::vector<Entry>& entries) {
    std::uint64_t indexSize = 4;
    for (const Entry& e : entries) {
        if (e.name.empty()) throw std::invalid_argument("rpdpack: empty entry name");
        if (e.name.find('\0') != std::string::npos) throw std::invalid_argument("rpdpack: zero byte in a name");
        if (e.data.size() >= kLimit) throw std::invalid_argument("rpdpack: entry too large: " + e.name);
        indexSize += 16 + e.name.size();
    }
    if (indexSize >= kLimit) throw std::invalid_argument("rpdpack: index too large");

    std::vector<std::uint8_t> index;
    index.reserve(indexSize);
    Put32(index, static_cast<std::uint32_t>(entries.size()));
    std::uint64_t offset = 4 + indexSize;
    for (const Entry& e : entries) {
        Put32(index, static_cast<std::uint32_t>(e.name.size()));
        index.insert(index.end(), e.name.begin(), e.name.end());
        Put32(index, static_cast<std::uint32_t>(e.data.size()));
        Put32(index, static_cast<std::uint32_t>(offset));
        Put32(index, static_cast<std::uint32_t>(offset >> 32));
        offset += e.data.size();
    }

    std::vector<std::uint8_t> image;
    image.reserve(offset);
    Put32(image, static_cast<std::uint32_t>(index.size()));
    for (std::uint8_t b : index) image.push_back(static_cast<std::uint8_t>(~b));
    for (const Entry& e : entries)
        for (std::uint8_t b : e.data) image.push_back(static_cast<std::uint8_t>(~b));
    return image;
}

std::vector<Entry> Parse(const std::vector<std::uint8_t>& image) {
    std::uint32_t n = Get32(image, 0);
    if (n > image.size() - 4) throw std::runtime_error("rpdpack: index past the end");
    std::vector<std::uint8_t> index(image.begin() + 4, image.begin() + 4 + n);
    for (auto& b : index) b = static_cast<std::uint8_t>(~b);
    std::uint32_t count = Get32(index, 0);
    std::size_t pos = 4;
    std::vector<Entry> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t len = Get32(index, pos);
        pos += 4;
        if (len > index.size() - pos) throw std::runtime_error("rpdpack: record past the index");
        Entry e;
        e.name.assign(reinterpret_cast<const char*>(index.data() + pos), len);
        pos += len;
        std::uint32_t size = Get32(index, pos);
        std::uint64_t off = Get32(index, pos + 4) | static_cast<std::uint64_t>(Get32(index, pos + 8)) << 32;
        pos += 12;
        if (off > image.size() || size > image.size() - off) throw std::runtime_error("rpdpack: entry past the end");
        e.data.assign(image.begin() + static_cast<std::ptrdiff_t>(off),
                      image.begin() + static_cast<std::ptrdiff_t>(off + size));
        for (auto& b : e.data) b = static_cast<std::uint8_t>(~b);
        entries.push_back(std::move(e));
    }
    return entries;
}

std::vector<Entry> CollectFolder(const std::string&, const std::string&) {
    throw std::runtime_error("rpdpack: CollectFolder is not built yet");
}

}  // namespace rpdpack
