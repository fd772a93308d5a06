/*
 * Turns one list item into the bytes of an object file, without touching the disk. Option texts
 * are cut at their separators, parsed into numbers, rectangles and parts, gathered in an objfiles
 * structure and then serialised. Bad input ends in item.Fail, and the code after each check relies
 * on that call not returning. CheckAllUsed comes after the last option has been read.
 */
#include "demogen/objects.h"

#include <cstdlib>
#include <vector>

#include "objfiles/objfiles.h"

namespace demogen {

namespace {

// Empty pieces are kept: "a//b" gives three pieces and an empty text gives one, so the result is
// never empty and a doubled separator reaches the number checks.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    for (;;) {
        std::size_t next = s.find(sep, pos);
        out.push_back(s.substr(pos, next == std::string::npos ? std::string::npos : next - pos));
        if (next == std::string::npos) return out;
        pos = next + 1;
    }
}

// strtol stops at the first character it cannot use, so "12px" fails because the end is not the
// terminator. Empty text would pass that test and is checked separately. The bounds also catch
// values that strtol clamps, and keep the cast to int exact.
int ToInt(const Item& item, const std::string& what, const std::string& text) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < -100000 || v > 100000) item.Fail(what + ": \"" + text + "\" is not a whole number");
    return static_cast<int>(v);
}

// A doubled comma still counts as a piece: "1,,2,3" passes the count of 4 and then fails in ToInt
// on the empty piece.
std::vector<int> Ints(const Item& item, const std::string& what, const std::string& text, std::size_t count) {
    std::vector<std::string> parts = Split(text, ',');
    if (parts.size() != count) item.Fail(what + ": \"" + text + "\" needs " + std::to_string(count) + " numbers");
    std::vector<int> out;
    for (const auto& p : parts) out.push_back(ToInt(item, what, p));
    return out;
}

// The position may be negative; only the width and height must be at least 1.
objfiles::Rect RectOf(const Item& item, const std::string& what, const std::string& text) {
    std::vector<int> v = Ints(item, what, text, 4);
    if (v[2] < 1 || v[3] < 1) item.Fail(what + ": \"" + text + "\" has no area");
    return {v[0], v[1], v[2], v[3]};
}

// NAME@X,Y:REST -> name, x, y, REST
void Head(const Item& item, const std::string& key, const std::string& text, std::string& name, int& x, int& y,
          std::string& rest) {
    // The colon is looked for after the '@', so a name may hold a colon. "smile@10,20:0,0,64,32"
    // gives "smile", 10, 20 and "0,0,64,32".
    std::size_t at = text.find('@');
    std::size_t colon = at == std::string::npos ? std::string::npos : text.find(':', at);
    if (at == std::string::npos || colon == std::string::npos) item.Fail(key + "=" + text + " is not NAME@X,Y:...");
    name = text.substr(0, at);
    std::vector<int> xy = Ints(item, key, text.substr(at + 1, colon - at - 1), 2);
    x = xy[0];
    y = xy[1];
    rest = text.substr(colon + 1);
}

// A part has at least one frame, since an empty REST still yields one piece, which RectOf refuses.
std::vector<objfiles::Part> PartsOf(const Item& item, const std::string& key) {
    std::vector<objfiles::Part> out;
    for (const std::string& text : item.All(key)) {
        objfiles::Part part;
        std::string rest;
        Head(item, key, text, part.name, part.x, part.y, rest);
        for (const std::string& r : Split(rest, '/')) part.frames.push_back(RectOf(item, key, r));
        out.push_back(std::move(part));
    }
    return out;
}

std::string Bytes(const std::vector<std::uint8_t>& v) { return std::string(v.begin(), v.end()); }

}  // namespace

std::string FrmBytes(const Item& item) {
    objfiles::FrmFile f;
    f.image = item.Text("image", "");
    if (f.image.empty()) item.Fail("needs image=FILE (the sheet, beside the .frm under Animation)");
    Size sheet = item.SizeOf("sheet", 4096);
    Size cell = item.SizeOf("cell", 4096);
    f.sheetWidth = sheet.w;
    f.sheetHeight = sheet.h;
    f.cellWidth = cell.w;
    f.cellHeight = cell.h;
    std::vector<double> ms = item.Numbers("ms", {100});
    int frames = item.Integer("frames", static_cast<int>(ms.size()), 0, 4096);
    item.CheckAllUsed();
    // Past this check both divisions below give at least 1.
    if (cell.w > sheet.w || cell.h > sheet.h) item.Fail("the cell is larger than the sheet");
    // Only whole cells count: a 100x50 sheet with 32x25 cells holds 3 * 2 = 6.
    const int capacity = (sheet.w / cell.w) * (sheet.h / cell.h);
    if (frames > capacity) item.Fail("the sheet holds " + std::to_string(capacity) + " cells");
    for (int i = 0; i < frames; ++i) {
        // A shorter list of times repeats its last value.
        double t = ms[std::min<std::size_t>(static_cast<std::size_t>(i), ms.size() - 1)];
        f.frames.push_back({static_cast<std::int32_t>(t), 0});
    }
    try {
        return Bytes(objfiles::WriteFrm(f));
    } catch (const std::exception& e) {
        item.Fail(e.what());
    }
}

std::string CobjBytes(const Item& item) {
    objfiles::CobjFile f;
    f.name = item.Text("name", "");
    f.texturePath = item.Text("texture", "");
    if (f.name.empty() || f.texturePath.empty()) item.Fail("needs name=TEXT and texture=FILE");
    f.yOffset = item.Integer("yoffset", 0, -4096, 4096);
    f.body = RectOf(item, "body", item.Text("body", ""));
    f.faces = PartsOf(item, "face");
    f.eyes = PartsOf(item, "eyes");
    f.mouths = PartsOf(item, "mouth");
    for (const std::string& text : item.All("anim")) {
        objfiles::Animation a;
        std::string rest;
        Head(item, "anim", text, a.name, a.x, a.y, rest);
        for (const std::string& p : Split(rest, '/')) {
            // Head took only the first colon after the '@', so "blink@5,6:3:0,0,8,8/2:8,0,8,8"
            // leaves "3:0,0,8,8" and "2:8,0,8,8" here, with holds 3 and 2.
            std::size_t colon = p.find(':');
            if (colon == std::string::npos) item.Fail("anim=" + text + ": a piece is HOLD:X,Y,W,H");
            objfiles::Piece piece;
            piece.hold = ToInt(item, "anim", p.substr(0, colon));
            piece.rect = RectOf(item, "anim", p.substr(colon + 1));
            a.pieces.push_back(piece);
        }
        f.animations.push_back(std::move(a));
    }
    item.CheckAllUsed();
    return Bytes(objfiles::WriteCobj(f));
}

}  // namespace demogen
