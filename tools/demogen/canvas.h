// An RGBA picture to draw placeholders on, text through FreeType with a Japanese font found by
// fontconfig, and PNG/JPEG files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace demogen {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// Distinct colours for neighbouring indices (hues a golden angle apart).
Rgba DistinctColour(unsigned index, double saturation = 0.55, double value = 0.92);
// Black or white, whichever reads better on c.
Rgba TextColourOn(Rgba c);
Rgba Darker(Rgba c, double factor);
std::uint32_t Hash(const std::string& s);  // FNV-1a; the same on every run

struct Clip {
    int x0, y0, x1, y1;  // half-open
};

class Canvas {
public:
    Canvas(int w, int h, Rgba fill);
    int Width() const { return w_; }
    int Height() const { return h_; }
    const std::vector<std::uint8_t>& Pixels() const { return px_; }  // R, G, B, A rows, top first

    void FillRect(int x, int y, int w, int h, Rgba c);
    // A one-pixel outline on the rectangle's own outermost pixels, so its exact extent shows.
    void Outline(int x, int y, int w, int h, Rgba c);
    // Composites c with the given coverage (0-255) over the pixel, inside the clip only.
    void Blend(int x, int y, Rgba c, unsigned coverage, const Clip& clip);
    Clip Whole() const { return {0, 0, w_, h_}; }

private:
    int w_, h_;
    std::vector<std::uint8_t> px_;
};

// One font face at a time; not shared between threads.
class Font {
public:
    Font();  // finds "IPAGothic" (Japanese) through fontconfig; throws std::runtime_error
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& File() const { return file_; }
    int Width(const std::string& utf8, int px);
    int LineHeight(int px);
    // Draws one line with its top at y, clipped to clip.
    void Draw(Canvas& canvas, int x, int y, const std::string& utf8, int px, Rgba colour, const Clip& clip);
    // The largest size up to maxPx (at least minPx) at which the line fits w x h.
    int FitSize(const std::string& utf8, int maxPx, int minPx, int w, int h);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string file_;
};

// Lines of text in the rectangle's top-left corner, each at the largest size that fits (up to
// maxPx; the first line is the name, later ones details at up to half, dropped where they do not
// fit), inside a 4-pixel margin and within the top quarter of its height (at least 16 pixels),
// clipped there: a name that stays clear of what the game draws over the middle of a picture or
// a sheet's cell.
void DrawCornerLines(Canvas& canvas, Font& font, int x, int y, int w, int h, const std::vector<std::string>& lines,
                     int maxPx, Rgba colour);

// Writes PNG (RGBA when alpha, else RGB) or JPEG (quality 85, opaque). Throws std::runtime_error.
void WritePng(const std::string& path, const Canvas& canvas, bool alpha);
void WriteJpeg(const std::string& path, const Canvas& canvas);

// Decodes a PNG or JPEG into RGBA; false when it cannot be read.
bool ReadImage(const std::string& path, int& w, int& h, bool& hasAlpha, std::vector<std::uint8_t>& rgba);

}  // namespace demogen
