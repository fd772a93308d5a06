/*
 * Builds a demo's resource folder from list files and a scenario tree, checks script line widths,
 * and prints facts about finished media files. Build gathers one Item per output file, checks
 * kinds, places and name clashes across the whole set, and only then empties the output folder.
 * Worker threads next claim items by index, and each item's kind selects the maker that reads its
 * options and writes its file. A maker reports trouble through Item::Fail; the worker stores the
 * message under the item's index, and the first in item order is thrown at the end.
 * CheckScriptWidths reads the same scenario items but writes nothing, while Probe works on a
 * single file by itself.
 */
#include "demogen/generate.h"

#include "demogen/canvas.h"
#include "demogen/list.h"
#include "demogen/movie.h"
#include "demogen/objects.h"
#include "demogen/script_width.h"
#include "demogen/sound.h"
#include "encoders/movie.h"
#include "encoders/ogg.h"
#include "platform/mbcs.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <ostream>
#include <sstream>
#include <thread>

namespace demogen {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMarker = ".demogen";  // marks an output folder this tool may empty
// Limits picture, sheet and movie sides as well as ParseRect's numbers, so a sum such as x + w
// stays far from overflowing an int.
constexpr int kMaxSide = 4096;

// Touches only A to Z, whatever the locale. The bytes of multi-byte UTF-8 letters are all 0x80 or
// above and pass through unchanged.
std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Works on the file name alone, so a dot in a folder name does not count. The result is in lower
// case and keeps its dot: "a.b.PNG" gives ".png", and a name without a dot gives an empty string.
std::string Extension(const std::string& path) {
    std::string name = fs::path(path).filename().string();
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : LowerAscii(name.substr(dot));
}

std::string FileName(const std::string& path) { return fs::path(path).filename().string(); }

std::string SizeText(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

bool ReadBytes(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    // Judged by the input stream: copying an empty file sets the fail bit on s, yet it is a good
    // read of zero bytes.
    return !in.bad();
}

void WriteBytes(const Item& item, const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a full disk shows up in the test that follows.
    out.close();
    if (!out) item.Fail("cannot write " + p.string());
}

// An empty text gives the fallback, and a leading '#' is optional. "3080FF" becomes 48, 128, 255.
Rgba ParseColour(const Item& item, const std::string& text, Rgba fallback) {
    if (text.empty()) return fallback;
    std::string t = text[0] == '#' ? text.substr(1) : text;
    // Exactly six hex digits get past this, so stoul below can neither throw nor stop early.
    if (t.size() != 6 || t.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        item.Fail("colour=" + text + " is not RRGGBB");
    unsigned v = static_cast<unsigned>(std::stoul(t, nullptr, 16));
    return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v), 255};
}

// Everything a kind needs while it makes one resource.
struct Context {
    fs::path demoDir;
    fs::path outDir;
    // Set only in each worker's own copy of the context. In Build's shared copy and in
    // CheckScriptWidths it stays empty, and calling it there would throw.
    std::function<Font&()> font;  // one per worker thread

    fs::path Out(const Item& item) const { return outDir / item.outPath; }
    // Fails the item unless from= names an existing regular file, so callers get a path they can
    // go on to open.
    fs::path Source(const Item& item) const {
        std::string from = item.Text("from", "");
        if (from.empty()) item.Fail("needs from=FILE (relative to the demo folder)");
        fs::path p = demoDir / CheckedSourcePath(item, from);
        if (!fs::is_regular_file(p)) item.Fail("from=" + from + " is not a file in the demo folder");
        return p;
    }
};

void SaveImage(const Item& item, const Context& ctx, const Canvas& canvas, bool alpha) {
    std::string ext = Extension(item.path);
    if (ext == ".png") {
        WritePng(ctx.Out(item).string(), canvas, alpha);
    } else if (ext == ".jpg" || ext == ".jpeg") {
        // Refused because the JPEG path drops the alpha bytes, which would turn clear areas into
        // their stored colour.
        if (alpha) item.Fail("JPEG holds no alpha; use a .png name");
        WriteJpeg(ctx.Out(item).string(), canvas);
    } else {
        item.Fail("an image's name must end in .png, .jpg or .jpeg");
    }
}

// "X,Y,W,H[,LABEL]" of a cell or box; the label is whatever follows the fourth comma, so it may
// hold commas itself.
Rect ParseRect(const Item& item, const std::string& key, const std::string& text, const std::string& fallback) {
    Rect r;
    std::size_t pos = 0;
    int* fields[4] = {&r.x, &r.y, &r.w, &r.h};
    for (int k = 0; k < 4; ++k) {
        std::size_t comma = text.find(',', pos);
        std::string part = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        char* end = nullptr;
        long v = std::strtol(part.c_str(), &end, 10);
        // The number has to fill its whole field, so "12px" is refused, and so is an empty field,
        // which strtol would read as 0. Values too large for a long are clamped by strtol and then
        // fail the range test.
        if (part.empty() || *end != '\0' || v < -kMaxSide || v > kMaxSide)
            item.Fail(key + "=" + text + " is not X,Y,W,H[,LABEL]");
        *fields[k] = static_cast<int>(v);
        if (k < 3 && comma == std::string::npos) item.Fail(key + "=" + text + " is not X,Y,W,H[,LABEL]");
        pos = comma == std::string::npos ? text.size() : comma + 1;
    }
    // Both a missing fifth field and a bare trailing comma leave pos at the end, and the fallback
    // is used.
    r.label = pos < text.size() ? text.substr(pos) : fallback;
    return r;
}

// image PATH size=WxH [colour=RRGGBB] [label=TEXT] [box=X,Y,W,H[,LABEL] ...] [alpha]
void MakeImage(const Item& item, const Context& ctx) {
    Size s = item.SizeOf("size", kMaxSide);
    bool alpha = item.Flag("alpha");
    // The default colour depends only on the path, so a picture keeps it from run to run, whatever
    // else the lists hold.
    Rgba colour = ParseColour(item, item.Text("colour", ""), DistinctColour(Hash(item.path) % 97));
    std::string label = item.Text("label", FileName(item.path));
    std::vector<Rect> boxes;
    for (const std::string& text : item.All("box")) {
        boxes.push_back(ParseRect(item, "box", text, ""));
        const Rect& r = boxes.back();
        // Eight pixels leave room for both frame outlines. A box that small shows no label: four
        // pixels go to the frame and eight to the text margins.
        if (r.x < 0 || r.y < 0 || r.w < 8 || r.h < 8 || r.x + r.w > s.w || r.y + r.h > s.h)
            item.Fail("box=" + text + " does not lie inside the " + SizeText(s.w, s.h) + " picture");
    }
    // The options are read above this call; a new one belongs there as well.
    item.CheckAllUsed();

    Canvas canvas(s.w, s.h, alpha ? Rgba{0, 0, 0, 0} : colour);
    Rgba ink = alpha ? colour : TextColourOn(colour);
    if (!alpha) {
        // A 64-pixel grid shows scale and offset when the picture is drawn.
        Rgba grid = Darker(colour, 0.85);
        // Starts at 64 because the outline covers the edge: a width of 200 gets lines at 64, 128
        // and 192, and one of 64 or less gets none.
        for (int x = 64; x < s.w; x += 64) canvas.FillRect(x, 0, 1, s.h, grid);
        for (int y = 64; y < s.h; y += 64) canvas.FillRect(0, y, s.w, 1, grid);
    }
    canvas.Outline(0, 0, s.w, s.h, alpha ? colour : Darker(colour, 0.5));
    // The name in a corner: the game draws its own text over a picture's middle (a dialog's
    // question over its panel), and a centred name would run under it.
    DrawCornerLines(canvas, ctx.font(), 0, 0, s.w, s.h, {label, SizeText(s.w, s.h)}, std::max(8, std::min(20, s.h / 8)),
                    ink);
    // Boxes show where something can be clicked: a two-pixel frame and the label in its corner.
    Rgba frame = alpha ? colour : TextColourOn(colour);
    for (const Rect& r : boxes) {
        canvas.Outline(r.x, r.y, r.w, r.h, frame);
        // The second ring lies one pixel further in, so the frame never leaves the box's own area.
        canvas.Outline(r.x + 1, r.y + 1, r.w - 2, r.h - 2, frame);
        if (!r.label.empty()) DrawCornerLines(canvas, ctx.font(), r.x + 2, r.y + 2, r.w - 4, r.h - 4, {r.label}, 24, frame);
    }
    SaveImage(item, ctx, canvas, alpha);
}

// A tall, narrow cell's label written downwards, a letter under the other, each centred and as
// large as the cell's width allows (a tab that only shows its edge).
void DrawDownwards(Canvas& canvas, Font& font, const Rect& r, Rgba colour) {
    std::vector<std::string> letters;
    for (std::size_t i = 0; i < r.label.size();) {
        const unsigned char lead = static_cast<unsigned char>(r.label[i]);
        // The lead byte tells how many bytes make up the letter. n is at least 1, so the loop
        // always ends, and substr cuts a sequence that runs past the end of the label.
        const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        letters.push_back(r.label.substr(i, n));
        i += n;
    }
    if (letters.empty()) return;
    // Three pixels are kept free at the top and at the bottom: a cell 100 high with four letters
    // leaves 94 / 4 = 23 for each. The check for no letters above protects this division.
    const int room = (r.h - 6) / static_cast<int>(letters.size());
    int px = 20;
    // The letter that needs the smallest size sets it for all, so the column looks even.
    for (const std::string& letter : letters) px = std::min(px, font.FitSize(letter, 20, 6, r.w - 4, room));
    const Clip clip{std::max(r.x, 0), std::max(r.y, 0), r.x + r.w, r.y + r.h};
    int top = r.y + 3;
    for (const std::string& letter : letters) {
        font.Draw(canvas, r.x + (r.w - font.Width(letter, px)) / 2, top, letter, px, colour, clip);
        // Letters sit at their natural line height when there is room to spare and move closer
        // together when there is not, so they do not spread over a tall cell.
        top += std::min(room, font.LineHeight(px));
    }
}

// A soft shape filling a cell: clear over most of it, its black rising smoothly into the cell's
// corners and edges (an aura, a vignette: what a picture taken away from the screen darkens); the
// clear middle grows a little from cell to cell, so the frames of an animation breathe.
void SoftCell(Canvas& canvas, const Rect& r, int index) {
    const double inner = 0.95 + 0.03 * (index % 4);
    const double outer = inner + 0.45;
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
            // u and v run from -1 to 1 across the cell, so the clear middle is an ellipse that
            // follows the cell's shape. Adding 0.5 measures at pixel centres and keeps both halves
            // symmetric.
            const double u = (x + 0.5 - r.x - r.w / 2.0) / (r.w / 2.0);
            const double v = (y + 0.5 - r.y - r.h / 2.0) / (r.h / 2.0);
            double t = (std::sqrt(u * u + v * v) - inner) / (outer - inner);
            t = std::clamp(t, 0.0, 1.0);
            // Smoothstep: the slope is zero at both ends, so no visible ring marks where the
            // shading starts or stops.
            const double weight = t * t * (3 - 2 * t);
            // FillRect replaces the pixel, so the alpha is stored exactly and anything drawn there
            // earlier is gone.
            canvas.FillRect(x, y, 1, 1, Rgba{0, 0, 0, static_cast<std::uint8_t>(std::lround(220 * weight))});
        }
    }
}

// sheet PATH size=WxH cell=X,Y,W,H[,LABEL] ... | grid=CWxCH[,COUNT]  [alpha] [soft] [downwards]
void MakeSheet(const Item& item, const Context& ctx) {
    Size s = item.SizeOf("size", kMaxSide);
    bool alpha = item.Flag("alpha");
    bool soft = item.Flag("soft");
    bool downwards = item.Flag("downwards");
    std::vector<Rect> cells;
    // A cell without a label is named by its position in the list, "#0" for the first.
    for (const std::string& text : item.All("cell")) cells.push_back(ParseRect(item, "cell", text, "#" + std::to_string(cells.size())));
    std::string grid = item.Text("grid", "");
    if (!grid.empty()) {
        int cw = 0, ch = 0, count = -1;
        char x = 0;
        // sscanf returns how many values it read: 3 for "32x48" and 4 for "32x48,5". The separator
        // is read as a character and checked on the next line.
        int n = std::sscanf(grid.c_str(), "%d%c%d,%d", &cw, &x, &ch, &count);
        if (n < 3 || (x != 'x' && x != 'X') || cw < 1 || ch < 1) item.Fail("grid=" + grid + " is not CWxCH[,COUNT]");
        // Division drops partial cells: a sheet 100 wide holds three columns of 32 and leaves 4
        // pixels over.
        int cols = s.w / cw, rows = s.h / ch;
        if (cols < 1 || rows < 1) item.Fail("grid=" + grid + ": the cell is larger than the sheet");
        if (n < 4) count = cols * rows;
        if (count < 1 || count > cols * rows) item.Fail("grid=" + grid + ": the sheet holds " + std::to_string(cols * rows) + " cells");
        // Row by row from the top left: with three columns, cell 4 is the second one in the second
        // row. The labels are plain numbers without '#'.
        for (int i = 0; i < count; ++i) cells.push_back({(i % cols) * cw, (i / cols) * ch, cw, ch, std::to_string(i)});
    }
    item.CheckAllUsed();
    if (cells.empty()) item.Fail("a sheet needs cell=X,Y,W,H[,LABEL] or grid=CWxCH[,COUNT]");
    for (const Rect& r : cells) {
        if (r.x < 0 || r.y < 0 || r.w < 1 || r.h < 1 || r.x + r.w > s.w || r.y + r.h > s.h)
            item.Fail("cell " + r.label + " (" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) +
                      "," + std::to_string(r.h) + ") does not lie inside the " + SizeText(s.w, s.h) + " sheet");
    }

    Font& font = ctx.font();
    Canvas canvas(s.w, s.h, alpha ? Rgba{0, 0, 0, 0} : Rgba{200, 200, 200, 255});
    // Odd rows of the checker start 16 pixels further right, which makes the squares alternate.
    if (!alpha) {
        // A checker where no cell lies, so uncut parts of the sheet are told apart from cells.
        for (int y = 0; y < s.h; y += 16)
            for (int x = (y / 16) % 2 * 16; x < s.w; x += 32) canvas.FillRect(x, y, 16, 16, Rgba{176, 176, 176, 255});
    }
    // The sheet's own name is drawn before the cells, which then paint over it, so it shows only
    // where it does not disturb a cell.
    std::string name = FileName(item.path);
    int px = font.FitSize(name, 14, 6, s.w - 4, s.h);
    font.Draw(canvas, 2, 1, name, px, alpha ? Rgba{64, 64, 64, 255} : Rgba{40, 40, 40, 255}, canvas.Whole());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Rect& r = cells[i];
        Rgba c = DistinctColour(static_cast<unsigned>(i));
        if (soft) {
            SoftCell(canvas, r, static_cast<int>(i));
            // Makes TextColourOn choose white for the label, since the cell is shaded in black.
            c = Rgba{0, 0, 0, 255};
        } else {
            canvas.FillRect(r.x, r.y, r.w, r.h, c);
            canvas.Outline(r.x, r.y, r.w, r.h, Darker(c, 0.55));
        }
        // Cells less than twice as tall as wide keep the corner label even with the flag set. A
        // downwards label leaves out the size and position lines.
        if (downwards && r.h >= 2 * r.w) {
            DrawDownwards(canvas, font, r, TextColourOn(c));
            continue;
        }
        std::string at = "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ")";
        // The cell's name in its corner, as a picture's: a dialog's panel is a cell, and the
        // question's lines run over its middle.
        DrawCornerLines(canvas, font, r.x + 1, r.y + 1, r.w - 2, r.h - 2, {r.label, SizeText(r.w, r.h), at},
                        std::max(8, std::min(20, r.h / 3)), TextColourOn(c));
    }
    SaveImage(item, ctx, canvas, alpha);
}

// sound PATH seconds=S [rate=HZ] [channels=1|2] [tone=HZ[,HZ...]] [note=S] [volume=V] [wave=tone|voice]
void MakeSound(const Item& item, const Context& ctx) {
    if (Extension(item.path) != ".ogg") item.Fail("a sound's name must end in .ogg");
    SoundParams params;
    params.seconds = item.Number("seconds", 1.0, 0.01, 600);
    params.rate = item.Integer("rate", 44100, 8000, 192000);
    params.channels = item.Integer("channels", 1, 1, 2);
    std::string wave = item.Text("wave", "tone");
    if (wave != "tone" && wave != "voice") item.Fail("wave=" + wave + ": tone or voice");
    params.voice = wave == "voice";
    params.tones = item.Numbers("tone", {params.voice ? 220.0 : 440.0});
    // Half the sample rate is the highest frequency samples can carry, so at 8000 Hz a tone may go
    // up to 4000.
    for (double f : params.tones)
        if (f < 20 || f > params.rate / 2.0) item.Fail("tone=" + std::to_string(f) + " lies outside 20 Hz to half the rate");
    params.note = item.Number("note", 0, 0, 600);
    params.volume = item.Number("volume", 0.5, 0, 1);
    // Derived from the path, so the same list line gives the same seed on every run.
    params.seed = Hash(item.path);
    item.CheckAllUsed();
    // Low quality keeps the demo small; the placeholders only need to be heard.
    encoders::WriteOgg(ctx.Out(item).string(), Synthesize(params), params.channels, params.rate, 0.0f, Hash(item.path));
}

// movie PATH size=WxH [seconds=S] [fps=N] [rate=HZ] [channels=1|2]
void MakeMovie(const Item& item, const Context& ctx) {
    if (item.place != Place::Movie) item.Fail("movies are loose files: the path must start with Movie/");
    if (Extension(item.path) != ".dat") item.Fail("a movie's name must end in .dat");
    Size s = item.SizeOf("size", kMaxSide);
    if (s.w % 2 || s.h % 2) item.Fail("a movie's width and height must be even");
    MovieParams params;
    params.width = s.w;
    params.height = s.h;
    double seconds = item.Number("seconds", 2, 0.1, 600);
    params.fps = item.Integer("fps", 30, 1, 60);
    params.rate = item.Integer("rate", 44100, 8000, 48000);
    params.channels = item.Integer("channels", 2, 1, 2);
    item.CheckAllUsed();
    // Two seconds at 30 frames a second give 60 frames. A tenth of a second at 1 frame a second
    // rounds to 0 and is raised to a single frame.
    params.frames = std::max(1, static_cast<int>(std::lround(seconds * params.fps)));

    Font& font = ctx.font();
    const std::string name = FileName(item.path);
    const Rgba base = DistinctColour(Hash(item.path) % 97, 0.45, 0.7);
    // The size is fitted once to the longest counter the movie will show, so the text does not
    // change size when the frame number gains a digit.
    const std::string widest = "frame " + std::to_string(params.frames) + " / " + std::to_string(params.frames);
    const int bigPx = font.FitSize(widest, std::max(8, s.h / 6), 6, s.w * 8 / 10, s.h / 3);
    const int smallPx = std::max(6, bigPx / 2);
    const int barW = std::max(2, s.w / 16), barH = std::max(2, s.h / 20);
    // Paints frame f, counted from 0, while the counter on screen starts at 1. The canvas is
    // filled anew first, so nothing from an earlier frame is relied on. The references captured
    // here are used only during this call.
    WriteMovie(ctx.Out(item).string(), params, [&](int f, Canvas& c) {
        double t = static_cast<double>(f) / params.fps;
        // The picture flashes with the beep at every whole second, so sound and picture can be
        // checked for sync by eye and ear.
        bool flash = t - std::floor(t) < 0.1;
        // At 30 frames a second the first three frames of each second are bright.
        Rgba bg = flash ? Rgba{240, 240, 240, 255} : base;
        Rgba ink = TextColourOn(bg);
        c.FillRect(0, 0, s.w, s.h, bg);
        c.Outline(0, 0, s.w, s.h, ink);
        // The top-left corner is marked, so a picture drawn upside down or mirrored shows.
        c.FillRect(0, 0, barH * 2, barH * 2, Rgba{255, 0, 0, 255});
        font.Draw(c, barH * 2 + 4, 2, "top left", smallPx, ink, c.Whole());
        std::string counter = "frame " + std::to_string(f + 1) + " / " + std::to_string(params.frames);
        char when[32];
        std::snprintf(when, sizeof when, "%.2f s", t);
        int y = s.h / 2 - font.LineHeight(bigPx);
        font.Draw(c, (s.w - font.Width(counter, bigPx)) / 2, y, counter, bigPx, ink, c.Whole());
        y += font.LineHeight(bigPx);
        font.Draw(c, (s.w - font.Width(when, smallPx)) / 2, y, when, smallPx, ink, c.Whole());
        y += font.LineHeight(smallPx);
        font.Draw(c, (s.w - font.Width(name, smallPx)) / 2, y, name, smallPx, ink, c.Whole());
        int travel = s.w - barW;
        // The bar touches the left edge in the first frame and the right edge in the last. At 640
        // wide it is 40 wide and travels 600, so in a movie of 60 frames frame 30 puts it at 305.
        // A single frame would divide by zero, hence the test.
        int bx = params.frames > 1 ? travel * f / (params.frames - 1) : 0;
        c.FillRect(bx, s.h - barH - 2, barW, barH, ink);
    });
}

// Converts UTF-8 text to CP932; the first line that cannot be held is named.
std::string ToCp932(const Item& item, std::string text) {
    // A UTF-8 byte order mark has no counterpart in code page 932 and would make the conversion
    // fail.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    if (auto converted = platform::mbcs::FromUtf8(text)) return *converted;
    // Reached only after the whole text was refused; converting line by line then finds the first
    // line to blame. Nothing is returned past this point, so the code depends on Fail not coming
    // back.
    std::istringstream lines(text);
    std::string line;
    for (int n = 1; std::getline(lines, line); ++n)
        if (!platform::mbcs::FromUtf8(line)) item.Fail("line " + std::to_string(n) + " holds text code page 932 cannot hold");
    item.Fail("the text cannot be held in code page 932");
}

// text PATH from=FILE   (UTF-8 in the demo folder, written as CP932)
void MakeText(const Item& item, const Context& ctx) {
    fs::path src = ctx.Source(item);
    item.CheckAllUsed();
    std::string bytes;
    // An empty source file is not an error; it gives an empty output file.
    if (!ReadBytes(src, bytes)) item.Fail("cannot read " + src.string());
    WriteBytes(item, ctx.Out(item), ToCp932(item, bytes));
}

// raw PATH from=FILE   (copied as it is)
void MakeRaw(const Item& item, const Context& ctx) {
    fs::path src = ctx.Source(item);
    item.CheckAllUsed();
    std::string bytes;
    if (!ReadBytes(src, bytes)) item.Fail("cannot read " + src.string());
    WriteBytes(item, ctx.Out(item), bytes);
}

// frm and cobj PATH ...   (the screen objects' description files; see demogen/objects.h)
void MakeFrm(const Item& item, const Context& ctx) { WriteBytes(item, ctx.Out(item), FrmBytes(item)); }
void MakeCobj(const Item& item, const Context& ctx) { WriteBytes(item, ctx.Out(item), CobjBytes(item)); }

using Maker = void (*)(const Item&, const Context&);

// The kinds a list line can name. A new kind is one function and one row here.
const std::map<std::string, Maker>& Kinds() {
    static const std::map<std::string, Maker> kinds = {
        {"image", MakeImage}, {"sheet", MakeSheet}, {"sound", MakeSound},
        {"movie", MakeMovie}, {"text", MakeText},   {"raw", MakeRaw},
        {"frm", MakeFrm},     {"cobj", MakeCobj},
    };
    return kinds;
}

// Every file below demo/scenario/ is a script: packed as Scenario/<its path>, converted to CP932.
void AddScenarioTree(const fs::path& demoDir, std::vector<Item>& items) {
    fs::path root = demoDir / "scenario";
    if (!fs::is_directory(root)) return;
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        std::string name = it->path().filename().string();
        if (!name.empty() && name[0] == '.') {  // editor and version-control files
            // Skipping a hidden folder alone would still let the iterator walk into it; this drops
            // its contents too.
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        // generic_string gives forward slashes on every platform, as the item paths need.
        if (it->is_regular_file()) files.push_back(it->path().lexically_relative(root).generic_string());
    }
    // Directory order is unspecified; sorting keeps the item order, and with it the first error
    // reported, the same everywhere.
    std::sort(files.begin(), files.end());
    for (const std::string& rel : files) {
        Item item;
        item.where = "scenario/" + rel;
        item.kind = "text";
        item.path = "Scenario/" + rel;
        item.fields.emplace_back("from", "scenario/" + rel);
        ResolvePath(item);
        items.push_back(std::move(item));
    }
}

// Empties the folder only if it carries the marker. A missing or empty folder is accepted without
// one; a folder with other contents is refused before anything is deleted.
void PrepareOutput(const fs::path& out) {
    if (fs::exists(out)) {
        if (!fs::is_directory(out)) throw std::runtime_error("" + out.string() + " is not a folder");
        bool empty = fs::directory_iterator(out) == fs::directory_iterator();
        if (!empty && !fs::exists(out / kMarker))
            throw std::runtime_error("" + out.string() + " holds files this tool did not make; not emptying it");
        for (const auto& e : fs::directory_iterator(out)) fs::remove_all(e.path());
    }
    fs::create_directories(out);
    // Written straight after emptying and before any resource, so a run that breaks off leaves a
    // folder the next run may still empty.
    std::ofstream(out / kMarker) << "made by demogen; emptied on every run\n";
    for (Place p : {Place::Texture, Place::Object, Place::Scenario, Place::Sound, Place::Movie, Place::Launcher})
        fs::create_directories(out / PlaceFolder(p));
}

}  // namespace

void Build(const BuildOptions& options) {
    Context ctx;
    ctx.demoDir = options.demoDir;
    ctx.outDir = options.outDir;

    std::vector<Item> items;
    fs::path lists = ctx.demoDir / "lists";
    std::vector<fs::path> files;
    // The lists folder is optional; a demo may consist of scenario files alone.
    if (fs::is_directory(lists))
        for (const auto& e : fs::directory_iterator(lists))
            if (e.is_regular_file() && Extension(e.path().string()) == ".txt") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        std::vector<Item> more = ReadListFile(f.string(), "lists/" + f.filename().string());
        items.insert(items.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    AddScenarioTree(ctx.demoDir, items);

    // Two lines may not make one file. Archive entries are found without regard to the case of
    // single-byte letters, so they collide case-blind; loose movies and the launcher's pictures
    // are opened by exact name.
    std::map<std::string, const Item*> seen;
    // seen points into items, so items must not grow or be reordered once this loop has started.
    for (const Item& item : items) {
        // The message spells out the kinds by hand, so a new row in Kinds() needs its name here
        // too. This check also means the at() in the workers always finds its entry.
        if (!Kinds().count(item.kind)) item.Fail("unknown kind (image, sheet, sound, movie, text, raw, frm, cobj)");
        if (item.kind != "movie" && item.place == Place::Movie) item.Fail("only movies go into the Movie folder");
        if (item.place == Place::Launcher && item.kind != "image" && item.kind != "sheet" && item.kind != "raw")
            item.Fail("only pictures (image, sheet, raw) go into the Launcher folder");
        if (item.place != Place::Movie && !platform::mbcs::FromUtf8(item.path))
            item.Fail("the name cannot be held in code page 932, so the game could not look it up");
        const bool loose = item.place == Place::Movie || item.place == Place::Launcher;
        // "A.png" and "a.png" in the same archive folder clash, but as two Launcher files they may
        // stand side by side.
        std::string key = loose ? item.outPath : LowerAscii(item.outPath);
        auto [it, fresh] = seen.emplace(key, &item);
        // emplace keeps the older entry, so the message names the line that claimed the file
        // first.
        if (!fresh) item.Fail("makes the same file as " + it->second->where);
    }

    // Comes after the checks above, so a list they reject leaves the previous output untouched.
    PrepareOutput(ctx.outDir);
    // The folders are made before any thread starts, so the makers only have to open their files.
    for (const Item& item : items) fs::create_directories(ctx.Out(item).parent_path());

    // Without an explicit count the machine decides, up to 8; hardware_concurrency may return 0,
    // which becomes 1. An explicit count may exceed 8.
    int jobs = options.jobs > 0 ? options.jobs : static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    // More threads than items would have nothing to do. With no items one worker still runs and
    // finds the list empty.
    jobs = std::max(1, std::min<int>(jobs, static_cast<int>(items.size())));
    std::atomic<std::size_t> next{0};
    // Sized before the threads start, and each worker writes only to the index it claimed, so no
    // lock is needed.
    std::vector<std::string> errors(items.size());
    auto worker = [&] {
        std::unique_ptr<Font> font;
        Context local = ctx;
        local.font = [&]() -> Font& {
            // The font is opened by the first item that asks for it, so a worker that only handles
            // sounds or copies never loads one. If opening throws, the error goes to that item and
            // the next one tries again.
            if (!font) font = std::make_unique<Font>();
            return *font;
        };
        // The atomic increment hands each index to exactly one worker.
        for (std::size_t i; (i = next++) < items.size();) {
            try {
                Kinds().at(items[i].kind)(items[i], local);
            } catch (const std::exception& e) {
                // An exception that left a thread would end the process. Storing it lets the
                // remaining items finish.
                errors[i] = e.what();
            }
        }
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works as well.
    for (int t = 1; t < jobs; ++t) threads.emplace_back(worker);
    worker();
    // Joining has to come before errors is read, since the threads may still be writing to it.
    for (std::thread& t : threads) t.join();
    // Goes by item order, not by time, so the same error is reported however the threads happened
    // to run. Later errors are not shown.
    for (const std::string& e : errors)
        if (!e.empty()) throw ListError(e);
}

// Unlike Build, this gathers the problems of all scripts and throws them as one error, a line for
// each. A file that cannot be read or converted still ends the check at once.
void CheckScriptWidths(const std::string& demoDir) {
    Context ctx;
    // outDir stays empty, since only Source is used here.
    ctx.demoDir = demoDir;
    std::vector<Item> items;
    AddScenarioTree(ctx.demoDir, items);
    std::string overwide;
    for (const Item& item : items) {
        if (Extension(item.path) != ".quarn") continue;
        std::string bytes;
        const fs::path src = ctx.Source(item);
        if (!ReadBytes(src, bytes)) item.Fail("cannot read " + src.string());
        // The widths are measured on the converted text, the same bytes MakeText would write.
        for (const std::string& problem : OverwideLines(ToCp932(item, bytes)))
            overwide += (overwide.empty() ? "" : "\n") + item.where + ": " + problem;
    }
    if (!overwide.empty()) throw ListError(overwide);
}

// Prints lines that start with a keyword, for images, sounds and movies alike. On failure the last
// line starts with "error" and the result is false, though lines printed earlier remain.
bool Probe(const std::string& file, const std::vector<std::string>& points, std::ostream& out) {
    std::string ext = Extension(file);
    auto printPixels = [&](const std::vector<std::uint8_t>& px, int w, int h) {
        for (const std::string& p : points) {
            int x = -1, y = -1;
            // Besides the bounds, this tests that the buffer really holds w x h pixels, so a movie
            // whose first frame is missing gives an error line instead of a read past the end.
            if (std::sscanf(p.c_str(), "%d,%d", &x, &y) != 2 || x < 0 || y < 0 || x >= w || y >= h ||
                px.size() < static_cast<std::size_t>(w) * h * 4) {
                out << "error point " << p << " is not X,Y inside the picture\n";
                return false;
            }
            const std::uint8_t* q = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            out << "pixel " << x << " " << y << " " << int(q[0]) << " " << int(q[1]) << " " << int(q[2]) << " "
                << int(q[3]) << "\n";
        }
        return true;
    };
    // The suffix only chooses the reader. ReadImage goes by content, so a PNG named .jpg is still
    // decoded.
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") {
        int w = 0, h = 0;
        bool alpha = false;
        std::vector<std::uint8_t> px;
        if (!ReadImage(file, w, h, alpha, px)) {
            out << "error cannot decode " << file << "\n";
            return false;
        }
        out << "image " << w << " " << h << " " << (alpha ? "alpha" : "opaque") << "\n";
        return printPixels(px, w, h);
    }
    // Points are ignored for sounds, which have no pixels.
    if (ext == ".ogg") {
        OggInfo info;
        if (!ReadOgg(file, info)) {
            out << "error cannot decode " << file << "\n";
            return false;
        }
        out << "sound " << info.rate << " " << info.channels << " " << info.frames << "\n";
        out << "levels";
        for (int l : info.levels) out << " " << l;
        out << "\n";
        return true;
    }
    // Any other suffix is tried as a movie, and the reader supplies the reason when that fails.
    encoders::MovieInfo info;
    std::string why;
    if (!encoders::ReadMovie(file, info, why)) {
        out << "error " << why << "\n";
        return false;
    }
    out << "movie " << info.format << "\n";
    // "none" stands in for an empty codec name, so the number of fields on the line stays the same
    // for a program that splits it at spaces.
    out << "video " << (info.videoCodec.empty() ? "none" : info.videoCodec) << " " << info.width << " " << info.height
        << " " << info.frames << " " << info.fps << "\n";
    out << "audio " << (info.audioCodec.empty() ? "none" : info.audioCodec) << " " << info.rate << " " << info.channels
        << " " << info.audioSamples << "\n";
    return printPixels(info.firstFrame, info.width, info.height);  // of the first frame
}

}  // namespace demogen
