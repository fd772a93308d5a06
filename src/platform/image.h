// Images: information and decoding of PNG and JPEG images held in memory or on disk, into
// 32-bit texels (B, G, R, A bytes, top row first, rows width x 4 bytes apart), and PNG encoding
// of such texels.
//
// JPEG images are opaque (alpha 255). Grey, grey-with-alpha, paletted and 16-bit PNG images are
// expanded to 8-bit colour; a tRNS chunk becomes alpha. Malformed or truncated data, and images
// wider or taller than kMaxDimension, fail cleanly: no crash, no read outside the given bytes.
// Any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::image {

inline constexpr int kMaxDimension = 16384;

enum class FileFormat { Unknown = 0, Png, Jpeg };

struct Info {
    int width = 0;
    int height = 0;
    int depth = 1;      // always 1 (no volume images)
    int mipLevels = 1;  // always 1
    FileFormat format = FileFormat::Unknown;
    bool hasAlpha = false;  // the image carries alpha (PNG with an alpha channel or tRNS)
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> texels;  // width x height x 4 bytes, B, G, R, A
};

// The format told by the leading signature bytes.
FileFormat DetectFormat(const std::uint8_t* data, std::size_t size);

std::optional<Info> GetInfo(const std::uint8_t* data, std::size_t size);
// path: an engine path (see platform/files.h).
std::optional<Info> GetInfoFromFile(const std::string& path);

std::optional<Image> Decode(const std::uint8_t* data, std::size_t size);
std::optional<Image> DecodeFile(const std::string& path);

// PNG of width x height texels (B, G, R, A rows pitch bytes apart), 8-bit RGBA; nullopt for a
// size of 0 or above kMaxDimension.
std::optional<std::vector<std::uint8_t>> EncodePng(const std::uint8_t* texels, int width, int height,
                                                   int pitch);
// A picture scaled to outWidth x outHeight with a box filter: each new texel is the average of
// the source texels its area covers, each weighted by the part of it that lies inside (channels
// averaged apart, alpha like the others). A region of one colour keeps exactly that colour.
// nullopt for a size of 0 or above kMaxDimension.
std::optional<Image> ResampleBox(const std::uint8_t* texels, int width, int height, int pitch, int outWidth,
                                 int outHeight);

// The same written to a file (atomically replaced); false on failure.
bool SavePng(const std::string& path, const std::uint8_t* texels, int width, int height, int pitch);

}  // namespace platform::image
