// Writers of the engine's two binary description files, in their exact layouts: frame-animation
// files (.frm) and character object files (.cobj). Used by the demo generator and by tests that
// build fixtures in memory. Text is given in UTF-8; the writers store it as each format wants it
// (the .frm image name as code page 932 bytes, .cobj text as UTF-8).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace objfiles {

struct FrmFrame {
    std::int32_t ms = 100;
    std::int32_t extra = 0;  // the second value per frame; the engine keeps it without using it
};

struct FrmFile {
    std::string image;  // sheet image file name with extension, under the texture Animation folder
    std::int32_t sheetWidth = 0, sheetHeight = 0;
    std::int32_t cellWidth = 0, cellHeight = 0;
    std::vector<FrmFrame> frames;
};

struct Rect {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
};

struct Part {
    std::string name;
    std::int32_t x = 0, y = 0;
    std::vector<Rect> frames;
};

struct Piece {
    std::int32_t hold = 0;
    Rect rect;
};

struct Animation {
    std::string name;
    std::int32_t x = 0, y = 0;
    std::vector<Piece> pieces;
};

struct CobjFile {
    std::string name;
    std::string texturePath;  // only the file name and extension are used by the engine
    std::int32_t yOffset = 0;
    Rect body;
    std::vector<Part> faces, eyes, mouths;
    std::vector<Animation> animations;
};

// Throws std::invalid_argument when the image name has no code page 932 form.
std::vector<std::uint8_t> WriteFrm(const FrmFile& file);
std::vector<std::uint8_t> WriteCobj(const CobjFile& file);

// Little-endian building blocks, for tests that write malformed files on purpose.
void PutInt32(std::vector<std::uint8_t>& out, std::int32_t v);
void PutString(std::vector<std::uint8_t>& out, const std::string& bytes);
void PutRect(std::vector<std::uint8_t>& out, const Rect& r);

}  // namespace objfiles
