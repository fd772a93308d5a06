// Interface placeholder: the libpng and libjpeg implementation follows.
#include "platform/image.h"

namespace platform::image {

FileFormat DetectFormat(const std::uint8_t*, std::size_t) { return FileFormat::Unknown; }
std::optional<Info> GetInfo(const std::uint8_t*, std::size_t) { return std::nullopt; }
std::optional<Info> GetInfoFromFile(const std::string&) { return std::nullopt; }
std::optional<Image> Decode(const std::uint8_t*, std::size_t) { return std::nullopt; }
std::optional<Image> DecodeFile(const std::string&) { return std::nullopt; }
std::optional<std::vector<std::uint8_t>> EncodePng(const std::uint8_t*, int, int, int) { return std::nullopt; }
bool SavePng(const std::string&, const std::uint8_t*, int, int, int) { return false; }

}  // namespace platform::image
