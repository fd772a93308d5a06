/*
 * Draws into a CPU pixel buffer, renders text onto it with FreeType, and writes the result as PNG
 * or JPEG or reads such files back. Text arrives as UTF-8, is decoded to code points and rendered
 * glyph by glyph, and reaches the pixels through Canvas::Blend, which also does the clipping.
 * Measuring and drawing share one FreeType face whose current pixel size is remembered between
 * calls. The fontconfig lookup is shared by the whole process and runs once. Pixels carry
 * straight, not premultiplied, alpha.
 */
#include "demogen/canvas.h"

#include "encoders/file.h"
#include "encoders/image.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
// jpeglib.h needs the stdio declarations first.
#include <jpeglib.h>

namespace demogen {

// Turns hue, saturation and value into RGB. Index 0 gives h = 0.42, sector 0 and the colour 235,
// 160, 106; index 1 gives h of about 4.13, sector 4 and 122, 106, 235. Saturation and value must
// lie within 0 to 1, or the results no longer fit a byte.
Rgba DistinctColour(unsigned index, double saturation, double value) {
    double h = std::fmod(0.07 + index * 0.618033988749895, 1.0) * 6.0;
    int sector = static_cast<int>(h);
    double f = h - sector;
    double p = value * (1 - saturation), q = value * (1 - saturation * f), t = value * (1 - saturation * (1 - f));
    double r, g, b;
    switch (sector % 6) {
        case 0: r = value, g = t, b = p; break;
        case 1: r = q, g = value, b = p; break;
        case 2: r = p, g = value, b = t; break;
        case 3: r = p, g = q, b = value; break;
        case 4: r = t, g = p, b = value; break;
        default: r = value, g = p, b = q; break;
    }
    auto c = [](double v) { return static_cast<std::uint8_t>(std::lround(v * 255)); };
    return {c(r), c(g), c(b), 255};
}

Rgba TextColourOn(Rgba c) {
    // The weights add up to 1000, so lum stays within 0 to 255. For 235, 160, 106 it is 176, which
    // selects black.
    int lum = (c.r * 299 + c.g * 587 + c.b * 114) / 1000;
    return lum > 140 ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255};
}

// Scales the colour and leaves alpha alone. The cast truncates, so 235 at 0.5 becomes 117; a
// factor above 1 could overflow the byte.
Rgba Darker(Rgba c, double factor) {
    auto d = [&](std::uint8_t v) { return static_cast<std::uint8_t>(v * factor); };
    return {d(c.r), d(c.g), d(c.b), c.a};
}

std::uint32_t Hash(const std::string& s) {
    std::uint32_t h = 2166136261u;
    // Going through unsigned char keeps bytes above 0x7F from being sign-extended, which would
    // change the hash where char is signed.
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

Canvas::Canvas(int w, int h, Rgba fill) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h * 4) {
    FillRect(0, 0, w, h, fill);
}

// Overwrites pixels, alpha included, instead of blending. Parts outside the canvas are cut off,
// and a width or height of zero or less paints nothing.
void Canvas::FillRect(int x, int y, int w, int h, Rgba c) {
    int x0 = std::max(x, 0), y0 = std::max(y, 0), x1 = std::min(x + w, w_), y1 = std::min(y + h, h_);
    for (int j = y0; j < y1; ++j) {
        std::uint8_t* p = &px_[(static_cast<std::size_t>(j) * w_ + x0) * 4];
        for (int i = x0; i < x1; ++i, p += 4) {
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
}

void Canvas::Outline(int x, int y, int w, int h, Rgba c) {
    if (w <= 0 || h <= 0) return;
    FillRect(x, y, w, 1, c);
    FillRect(x, y + h - 1, w, 1, c);
    FillRect(x, y, 1, h, c);
    FillRect(x + w - 1, y, 1, h, c);
}

void Canvas::Blend(int x, int y, Rgba c, unsigned coverage, const Clip& clip) {
    // The clip is narrowed to the canvas here, so callers may pass one that reaches past the
    // edges.
    if (x < std::max(clip.x0, 0) || y < std::max(clip.y0, 0) || x >= std::min(clip.x1, w_) || y >= std::min(clip.y1, h_))
        return;
    std::uint8_t* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
    // Source-over with straight alpha: the mixed colour is divided by the resulting alpha oa.
    // Black at coverage 128 over opaque white gives 127 with alpha 255; over a clear pixel it
    // stays pure black and only the alpha becomes 128.
    double sa = c.a / 255.0 * coverage / 255.0, da = p[3] / 255.0;
    double oa = sa + da * (1 - sa);
    // Both pixels are fully clear, and the division in mix would be by zero.
    if (oa <= 0) return;
    auto mix = [&](std::uint8_t s, std::uint8_t d) {
        return static_cast<std::uint8_t>(std::lround((s * sa + d * da * (1 - sa)) / oa));
    };
    p[0] = mix(c.r, p[0]);
    p[1] = mix(c.g, p[1]);
    p[2] = mix(c.b, p[2]);
    p[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
}

namespace {

std::u32string DecodeUtf8(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one. Such a byte, or a sequence cut off by the end of the string, yields one '?' and the
        // scan moves on by a single byte.
        int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) {
            out += U'?';
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for two, three or four
        // bytes. E3 81 82 becomes 3, then 0xC1, then U+3042.
        char32_t cp = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out += cp;
        i += n;
    }
    return out;
}

// fontconfig's configuration is process-wide; look the face up once.
std::string FindFontFile(int& index) {
    static std::once_flag once;
    static std::string file;
    static int faceIndex = 0;
    // An early return still counts as done, so a failed lookup is not tried again; file then stays
    // empty and the Font constructor throws.
    std::call_once(once, [] {
        if (!FcInit()) return;
        std::atexit([] { FcFini(); });  // fontconfig keeps its configuration until told to let go
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("IPAGothic:lang=ja"));
        if (!pat) return;
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result;
        // This returns the closest installed font, which need not be the one asked for by name.
        FcPattern* match = FcFontMatch(nullptr, pat, &result);
        FcPatternDestroy(pat);
        if (!match) return;
        FcChar8* f = nullptr;
        int idx = 0;
        // The string belongs to match, so it is copied into file before the pattern is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch && f) file = reinterpret_cast<const char*>(f);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &idx) == FcResultMatch) faceIndex = idx;
        FcPatternDestroy(match);
    });
    index = faceIndex;
    return file;
}

}  // namespace

struct Font::Impl {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    // The size the face is set to now; 0 means none yet. Change the size only through SetSize, or
    // this goes stale and later text is measured at the wrong size.
    int px = 0;
    void SetSize(int size) {
        if (size != px) {
            FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
            px = size;
        }
    }
};

Font::Font() : impl_(std::make_unique<Impl>()) {
    int index = 0;
    file_ = FindFontFile(index);
    if (file_.empty()) throw std::runtime_error("fontconfig finds no font for IPAGothic (fonts-ipafont-gothic)");
    if (FT_Init_FreeType(&impl_->lib) != 0) throw std::runtime_error("FreeType does not start");
    if (FT_New_Face(impl_->lib, file_.c_str(), index, &impl_->face) != 0) {
        // The destructor does not run when a constructor throws, so the library has to be released
        // here.
        FT_Done_FreeType(impl_->lib);
        throw std::runtime_error("FreeType cannot open " + file_);
    }
}

Font::~Font() {
    // The face belongs to the library and must go first.
    FT_Done_Face(impl_->face);
    FT_Done_FreeType(impl_->lib);
}

// Adds up the advances in 1/64 pixel and rounds up once at the end, so 650 units (10.16 pixels)
// give 11. Characters that fail to load count nothing, just as Draw skips them.
int Font::Width(const std::string& utf8, int px) {
    impl_->SetSize(px);
    long pen = 0;
    for (char32_t cp : DecodeUtf8(utf8)) {
        if (FT_Load_Char(impl_->face, cp, FT_LOAD_DEFAULT) != 0) continue;
        pen += impl_->face->glyph->advance.x;
    }
    return static_cast<int>((pen + 63) >> 6);
}

int Font::LineHeight(int px) {
    impl_->SetSize(px);
    const FT_Size_Metrics& m = impl_->face->size->metrics;
    // The descender is negative below the baseline, so subtracting it adds its depth.
    return static_cast<int>((m.ascender - m.descender + 63) >> 6);
}

void Font::Draw(Canvas& canvas, int x, int y, const std::string& utf8, int px, Rgba colour, const Clip& clip) {
    impl_->SetSize(px);
    // FreeType places glyphs from the baseline, while y is the top of the line; the rounded-up
    // ascender bridges the two.
    int baseline = y + static_cast<int>((impl_->face->size->metrics.ascender + 63) >> 6);
    long pen = static_cast<long>(x) << 6;
    for (char32_t cp : DecodeUtf8(utf8)) {
        // Each load overwrites the face's single glyph slot, so a glyph is blended completely
        // before the next one is loaded.
        if (FT_Load_Char(impl_->face, cp, FT_LOAD_RENDER) != 0) continue;
        FT_GlyphSlot g = impl_->face->glyph;
        const FT_Bitmap& bm = g->bitmap;
        int gx = static_cast<int>(pen >> 6) + g->bitmap_left, gy = baseline - g->bitmap_top;
        for (unsigned j = 0; j < bm.rows; ++j) {
            const unsigned char* row = bm.buffer + static_cast<long>(j) * bm.pitch;
            for (unsigned i = 0; i < bm.width; ++i)
                if (row[i]) canvas.Blend(gx + static_cast<int>(i), gy + static_cast<int>(j), colour, row[i], clip);
        }
        pen += g->advance.x;
    }
}

// Steps down a pixel at a time from maxPx. At minPx it stops without a further test, so the text
// may still be too large and callers rely on clipping.
int Font::FitSize(const std::string& utf8, int maxPx, int minPx, int w, int h) {
    int px = maxPx;
    while (px > minPx && (Width(utf8, px) > w || LineHeight(px) > h)) --px;
    return px;
}

namespace {

// The size of each line that fits a w x h box: the first line is the name and gets the most room;
// later lines are details at up to half, shown only where they fit and can be read (a small
// box shows its name alone).
std::vector<int> LineSizes(Font& font, int w, int h, const std::vector<std::string>& lines, int maxPx, int& total) {
    const int room = std::max(1, h - 2);
    std::vector<int> sizes;
    total = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A maxPx below 16 caps the details under 8 pixels, and the test below then drops them: 15
        // gives a cap of 7, so only the name is left.
        const int cap = i == 0 ? maxPx : std::max(6, maxPx / 2);
        const int px = font.FitSize(lines[i], cap, 5, w - 2, i == 0 ? room : room / 2);
        // Stopping at the first line that fails keeps sizes a prefix of lines, so index i means
        // the same line in both. The first line is kept even when it does not fit.
        if (i > 0 && (px < 8 || total + font.LineHeight(px) > room)) break;
        sizes.push_back(px);
        total += font.LineHeight(px);
    }
    return sizes;
}

}  // namespace

void DrawCornerLines(Canvas& canvas, Font& font, int x, int y, int w, int h, const std::vector<std::string>& lines,
                     int maxPx, Rgba colour) {
    constexpr int kMargin = 4;
    // The label keeps to the top quarter's height (a small rectangle gives it one short line),
    // so text the game draws over the middle never meets it.
    const int bw = w - 2 * kMargin, bh = std::min(h - 2 * kMargin, std::max(h / 4, 16));
    if (lines.empty() || bw <= 0 || bh <= 0) return;
    int total = 0;
    const std::vector<int> sizes = LineSizes(font, bw, bh, lines, maxPx, total);
    Clip clip{std::max(x + kMargin, 0), std::max(y + kMargin, 0), x + kMargin + bw, y + kMargin + bh};
    int top = y + kMargin;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        font.Draw(canvas, x + kMargin, top, lines[i], sizes[i], colour, clip);
        top += font.LineHeight(sizes[i]);
    }
}

namespace {

// Closes the handle on scope exit. f is null when opening failed, so users have to test it.
struct File {
    FILE* f;
    explicit File(const std::string& path, const char* mode) : f(std::fopen(path.c_str(), mode)) {}
    ~File() {
        if (f) std::fclose(f);
    }
};

}  // namespace

namespace {

// The canvas without its alpha bytes: R, G, B rows.
std::vector<std::uint8_t> RgbOf(const Canvas& canvas) {
    const std::vector<std::uint8_t>& px = canvas.Pixels();
    std::vector<std::uint8_t> rgb;
    rgb.reserve(px.size() / 4 * 3);
    for (std::size_t i = 0; i < px.size(); i += 4) rgb.insert(rgb.end(), px.begin() + i, px.begin() + i + 3);
    return rgb;
}

}  // namespace

void WritePng(const std::string& path, const Canvas& canvas, bool alpha) {
    encoders::PngLayout layout;
    layout.width = canvas.Width();
    layout.height = canvas.Height();
    layout.colourType = alpha ? 6 : 2;  // RGBA or RGB, 8 bits a sample
    layout.rows = alpha ? canvas.Pixels() : RgbOf(canvas);
    encoders::WriteFile(path, encoders::EncodePng(layout));
}

void WriteJpeg(const std::string& path, const Canvas& canvas) {
    encoders::WriteFile(path, encoders::EncodeJpeg(canvas.Width(), canvas.Height(), 3, RgbOf(canvas), 85));
}

namespace {

struct JpegErr {
    // Must stay the first member: error_exit gets a pointer to mgr and casts it to the whole
    // struct.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

bool ReadJpeg(const std::string& path, int& w, int& h, std::vector<std::uint8_t>& rgba) {
    // Opened before setjmp, so the handle is also closed when a decoding error jumps back.
    File in(path, "rb");
    if (!in.f) return false;
    // libjpeg reports errors through error_exit, which must not return: jump back here so a
    // damaged file ends the probe instead of the process. Only C frames lie in between.
    jpeg_decompress_struct cinfo{};
    JpegErr err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegErr*>(c->err)->jump, 1); };
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, in.f);
    jpeg_read_header(&cinfo, TRUE);
    // Set after the header is read, which fills in the defaults, and before decompression starts,
    // which uses the value.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    w = static_cast<int>(cinfo.output_width);
    h = static_cast<int>(cinfo.output_height);
    rgba.assign(static_cast<std::size_t>(w) * h * 4, 255);
    // Each row is decoded into the start of its own RGBA row and spread out from the end, so
    // no buffer besides the result is touched between the jump point and the decoder.
    while (cinfo.output_scanline < cinfo.output_height) {
        std::size_t y = cinfo.output_scanline;
        std::uint8_t* line = &rgba[y * w * 4];
        JSAMPROW r = line;
        jpeg_read_scanlines(&cinfo, &r, 1);
        // Pixel i moves from byte 3i to byte 4i. Going from the last pixel down means each write
        // lands on bytes already moved; going up, pixel 0's alpha would destroy pixel 1's red.
        for (int i = w - 1; i >= 0; --i) {
            line[i * 4 + 3] = 255;
            for (int k = 2; k >= 0; --k) line[i * 4 + k] = line[i * 3 + k];
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

bool ReadImage(const std::string& path, int& w, int& h, bool& hasAlpha, std::vector<std::uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // The content decides, not the file name: whatever does not begin as a PNG is tried as a JPEG.
    // A PNG that fails later, in its pixel data, returns false without that second try.
    if (png_image_begin_read_from_file(&image, path.c_str())) {
        // Has to be read before format is overwritten with the layout wanted for the output.
        hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
        image.format = PNG_FORMAT_RGBA;
        w = static_cast<int>(image.width);
        h = static_cast<int>(image.height);
        rgba.assign(PNG_IMAGE_SIZE(image), 0);
        bool ok = png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
        png_image_free(&image);
        return ok;
    }
    png_image_free(&image);
    hasAlpha = false;
    return ReadJpeg(path, w, h, rgba);
}

}  // namespace demogen
