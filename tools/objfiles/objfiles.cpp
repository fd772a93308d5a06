/*
 * Serialises the two description structures into byte vectors, field after field with no padding
 * or tags, so a reader knows a value only by its position and the order of the calls is the
 * format. Everything rests on PutInt32; strings and lists carry their count in front.
 */
#include "objfiles/objfiles.h"

#include <stdexcept>

#include "platform/mbcs.h"

namespace objfiles {

void PutInt32(std::vector<std::uint8_t>& out, std::int32_t v) {
    // Shifting the unsigned copy keeps the two's complement bits: -2 is stored as FE FF FF FF.
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

void PutString(std::vector<std::uint8_t>& out, const std::string& bytes) {
    // The length counts bytes, not characters, and no terminator follows: "ab" gives 02 00 00 00
    // 61 62.
    PutInt32(out, static_cast<std::int32_t>(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

void PutRect(std::vector<std::uint8_t>& out, const Rect& r) {
    PutInt32(out, r.x);
    PutInt32(out, r.y);
    PutInt32(out, r.width);
    PutInt32(out, r.height);
}

std::vector<std::uint8_t> WriteFrm(const FrmFile& file) {
    // Converted first, so the stored length is that of the code page 932 bytes.
    auto image = platform::mbcs::FromUtf8(file.image);
    if (!image) throw std::invalid_argument("frm image name has no code page 932 form: " + file.image);
    std::vector<std::uint8_t> out;
    PutString(out, *image);
    PutInt32(out, file.sheetWidth);
    PutInt32(out, file.sheetHeight);
    PutInt32(out, file.cellWidth);
    PutInt32(out, file.cellHeight);
    PutInt32(out, static_cast<std::int32_t>(file.frames.size()));
    for (const auto& f : file.frames) {
        PutInt32(out, f.ms);
        PutInt32(out, f.extra);
    }
    return out;
}

namespace {

void PutParts(std::vector<std::uint8_t>& out, const std::vector<Part>& parts) {
    PutInt32(out, static_cast<std::int32_t>(parts.size()));
    for (const auto& p : parts) {
        // A fixed zero opens each part; leaving it out would shift every later field by four
        // bytes.
        PutInt32(out, 0);
        PutString(out, p.name);
        PutInt32(out, p.x);
        PutInt32(out, p.y);
        PutInt32(out, static_cast<std::int32_t>(p.frames.size()));
        for (const auto& r : p.frames) PutRect(out, r);
    }
}

}  // namespace

std::vector<std::uint8_t> WriteCobj(const CobjFile& file) {
    std::vector<std::uint8_t> out;
    PutString(out, file.name);
    PutString(out, file.texturePath);
    PutInt32(out, file.yOffset);
    PutRect(out, file.body);
    // The three lists share one layout, so only their order tells them apart.
    PutParts(out, file.faces);
    PutParts(out, file.eyes);
    PutParts(out, file.mouths);
    PutInt32(out, static_cast<std::int32_t>(file.animations.size()));
    for (const auto& a : file.animations) {
        PutString(out, a.name);
        PutInt32(out, a.x);
        PutInt32(out, a.y);
        PutInt32(out, static_cast<std::int32_t>(a.pieces.size()));
        for (const auto& p : a.pieces) {
            // Pieces open with a fixed zero too, which makes each one six integers, or 24 bytes.
            PutInt32(out, 0);
            PutInt32(out, p.hold);
            PutRect(out, p.rect);
        }
    }
    return out;
}

}  // namespace objfiles
