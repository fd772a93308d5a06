#include "platform/glyph.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/mbcs.h"

namespace platform::glyph {

namespace {

// The layout rules of an outlined path string: the first glyph starts a sixth of the em in from
// the layout point, and the baseline lies the face's cell ascent below it.
constexpr double kLeadingPadding = 1.0 / 6.0;

// Colours of the three layers, as alpha and grey.
constexpr int kShadowAlpha = 64, kShadowGrey = 200;
constexpr int kOutlineAlpha = 192, kOutlineGrey = 128;

// The outline pen is a hairline; narrow pens draw one device pixel wide, so its half-width is
// half a pixel (26.6 units).
constexpr FT_Fixed kPenRadius = 32;

struct LoadedFace {
    FT_Face face = nullptr;
    bool boldStyle = false;
};

class GlyphEngine {
public:
    ~GlyphEngine() {
        for (auto& [key, loaded] : faces_) {
            if (loaded.face) FT_Done_Face(loaded.face);
        }
        if (stroker_) FT_Stroker_Done(stroker_);
        if (library_) FT_Done_FreeType(library_);
    }

    std::mutex mutex;

    FT_Library Library() {
        if (!library_ && FT_Init_FreeType(&library_) != 0) library_ = nullptr;
        return library_;
    }

    FT_Stroker Stroker() {
        if (!stroker_ && Library() && FT_Stroker_New(library_, &stroker_) != 0) stroker_ = nullptr;
        return stroker_;
    }

    Face Resolve(const std::string& family, bool bold) {
        auto key = std::make_pair(family, bold);
        auto it = resolved_.find(key);
        if (it != resolved_.end()) return it->second;
        Face face = Lookup(family, bold);
        resolved_.emplace(key, face);
        return face;
    }

    // The FreeType face for a family, opened once per file.
    LoadedFace* Open(const std::string& family, bool bold) {
        Face face = Resolve(family, bold);
        if (face.file.empty() || !Library()) return nullptr;
        auto key = std::make_pair(face.file, face.index);
        auto it = faces_.find(key);
        if (it == faces_.end()) {
            LoadedFace loaded;
            if (FT_New_Face(library_, face.file.c_str(), face.index, &loaded.face) != 0) {
                loaded.face = nullptr;
            } else {
                loaded.boldStyle = face.boldFace || (loaded.face->style_flags & FT_STYLE_FLAG_BOLD);
            }
            it = faces_.emplace(key, loaded).first;
        }
        return it->second.face ? &it->second : nullptr;
    }

private:
    static Face Lookup(const std::string& family, bool bold) {
        Face result;
        std::string utf8 = mbcs::ToUtf8(family).value_or(std::string());
        if (!utf8.empty()) {
            result = Match(utf8.c_str(), bold);
            if (!result.exact) result = Face();
        }
        if (result.file.empty()) {
            // Not installed: the face fontconfig substitutes for Japanese text.
            result = Match("sans-serif", bold);
            result.exact = false;
        }
        return result;
    }

    // Family names compare as fontconfig compares them: ignoring ASCII case and blanks.
    static bool SameFamily(std::string a, std::string b) {
        auto strip = [](std::string& s) { s.erase(std::remove(s.begin(), s.end(), ' '), s.end()); };
        strip(a);
        strip(b);
        return FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(a.c_str()),
                                  reinterpret_cast<const FcChar8*>(b.c_str())) == 0;
    }

    static Face Match(const char* family, bool bold) {
        Face result;
        FcPattern* pattern = FcPatternCreate();
        if (!pattern) return result;
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult status = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &status);
        FcPatternDestroy(pattern);
        if (!match) return result;
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            result.file = reinterpret_cast<const char*>(file);
            int index = 0;
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) result.index = index;
            int weight = FC_WEIGHT_REGULAR;
            if (FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch) {
                result.boldFace = weight >= FC_WEIGHT_DEMIBOLD;
            }
            FcChar8* name = nullptr;
            for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
                if (i == 0) result.family = reinterpret_cast<const char*>(name);
                if (SameFamily(reinterpret_cast<const char*>(name), family)) {
                    result.exact = true;
                }
            }
        }
        FcPatternDestroy(match);
        return result;
    }

    FT_Library library_ = nullptr;
    FT_Stroker stroker_ = nullptr;
    std::map<std::pair<std::string, bool>, Face> resolved_;
    std::map<std::pair<std::string, int>, LoadedFace> faces_;
};

GlyphEngine& Engine() {
    static GlyphEngine engine;
    return engine;
}

// The code points of a CP932 text, one per character; characters without a Unicode form are
// left out.
std::u32string CodePoints(std::string_view text) {
    std::u32string out;
    mbcs::ForEachChar(text, [&](std::size_t pos, std::size_t n) {
        if (auto u = mbcs::ToUtf32(text.substr(pos, n)); u && !u->empty()) out += *u;
    });
    return out;
}

// The face's cell ascent and descent in font units, as the screen font's metrics report them.
std::pair<int, int> CellMetrics(FT_Face face) {
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && (os2->usWinAscent + os2->usWinDescent) > 0) {
        return {os2->usWinAscent, os2->usWinDescent};
    }
    return {face->ascender, -face->descender};
}

// Grey coverage, 0..255, top row first.
struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> values;

    Coverage(int w, int h) : width(std::max(w, 0)), height(std::max(h, 0)), values(std::size_t(width) * height) {}
    std::uint8_t At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return values[std::size_t(y) * width + x];
    }
};

void SpanToCoverage(int y, int count, const FT_Span* spans, void* user) {
    auto* cov = static_cast<Coverage*>(user);
    // Outlines are placed with y up from the bottom edge of the coverage.
    int row = cov->height - 1 - y;
    if (row < 0 || row >= cov->height) return;
    std::uint8_t* line = cov->values.data() + std::size_t(row) * cov->width;
    for (int i = 0; i < count; ++i) {
        int from = std::max<int>(spans[i].x, 0);
        int to = std::min<int>(spans[i].x + spans[i].len, cov->width);
        for (int x = from; x < to; ++x) line[x] = std::max(line[x], spans[i].coverage);
    }
}

void Rasterise(FT_Library library, FT_Outline* outline, Coverage& cov) {
    if (cov.width == 0 || cov.height == 0) return;
    FT_Raster_Params params{};
    params.source = outline;
    params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
    params.gray_spans = SpanToCoverage;
    params.user = &cov;
    params.clip_box.xMin = 0;
    params.clip_box.yMin = 0;
    params.clip_box.xMax = cov.width;
    params.clip_box.yMax = cov.height;
    FT_Outline_Render(library, outline, &params);
}

// Source-over of an opaque colour at `alpha` (0..255, already scaled by coverage) onto a
// non-premultiplied B, G, R, A pixel.
void Over(std::uint8_t* px, int r, int g, int b, int alpha) {
    if (alpha <= 0) return;
    float sa = alpha / 255.0f;
    float da = px[3] / 255.0f;
    float oa = sa + da * (1.0f - sa);
    auto mix = [&](int src, int dst) {
        float v = (src * sa + dst * da * (1.0f - sa)) / oa;
        return static_cast<std::uint8_t>(std::clamp(static_cast<int>(v + 0.5f), 0, 255));
    };
    px[0] = mix(b, px[0]);
    px[1] = mix(g, px[1]);
    px[2] = mix(r, px[2]);
    px[3] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(oa * 255.0f + 0.5f), 0, 255));
}

// Lays out a text's glyph outlines from a pen origin (26.6, y up) and hands each one, already
// placed, to `sink` (FT_Glyph, owned by the caller of the sink only for the call).
template <class Sink>
void ForEachPlacedGlyph(FT_Face face, std::string_view text, FT_Pos penX, FT_Pos baselineY,
                        FT_Pos embolden, Sink&& sink) {
    for (char32_t cp : CodePoints(text)) {
        FT_UInt index = FT_Get_Char_Index(face, cp);
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) continue;
        FT_GlyphSlot slot = face->glyph;
        FT_Pos advance = (slot->linearHoriAdvance + 512) >> 10;  // 16.16 -> 26.6
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            if (embolden > 0) FT_Outline_EmboldenXY(&slot->outline, embolden, embolden);
            FT_Outline_Translate(&slot->outline, penX, baselineY);
            FT_Glyph glyph = nullptr;
            if (FT_Get_Glyph(slot, &glyph) == 0) {
                sink(glyph);
                FT_Done_Glyph(glyph);
            }
        }
        penX += advance + embolden;
    }
}

}  // namespace

Face ResolveFace(const std::string& family, bool bold) {
    GlyphEngine& engine = Engine();
    std::lock_guard lock(engine.mutex);
    return engine.Resolve(family, bold);
}

int PointsToPixels(int pointSize) {
    // pointSize x 96 / 72, rounded to nearest as a device's point conversion does.
    return static_cast<int>((static_cast<long long>(pointSize) * 96 * 2 + 72) / (72 * 2));
}

Extent MeasureTextPixels(const std::string& family, int emPixels, std::string_view text) {
    Extent extent;
    if (emPixels <= 0 || text.empty()) return extent;
    GlyphEngine& engine = Engine();
    std::lock_guard lock(engine.mutex);
    LoadedFace* loaded = engine.Open(family, false);
    if (!loaded) return extent;
    FT_Face face = loaded->face;
    if (FT_Set_Pixel_Sizes(face, 0, emPixels) != 0) return extent;
    std::u32string cps = CodePoints(text);
    if (cps.empty()) return extent;
    for (char32_t cp : cps) {
        FT_Fixed advance = 0;
        if (FT_Get_Advance(face, FT_Get_Char_Index(face, cp), FT_LOAD_NO_HINTING, &advance) == 0) {
            extent.cx += static_cast<int>((advance + 0x8000) >> 16);  // whole pixels per glyph
        }
    }
    auto [ascent, descent] = CellMetrics(face);
    double scale = static_cast<double>(emPixels) / face->units_per_EM;
    extent.cy = static_cast<int>(std::lround(ascent * scale) + std::lround(descent * scale));
    return extent;
}

Extent MeasureText(const std::string& family, int pointSize, std::string_view text) {
    return MeasureTextPixels(family, PointsToPixels(pointSize), text);
}

void RenderOutlinedText(const Bitmap& target, int x, int y, const std::string& family, int emSize,
                        std::string_view text, bool shadow) {
    if (!target.bits || target.width <= 0 || target.height <= 0 || emSize <= 0 || text.empty()) return;
    GlyphEngine& engine = Engine();
    std::lock_guard lock(engine.mutex);
    LoadedFace* loaded = engine.Open(family, true);
    FT_Library library = engine.Library();
    FT_Stroker stroker = engine.Stroker();
    if (!loaded || !library || !stroker) return;
    FT_Face face = loaded->face;
    if (FT_Set_Pixel_Sizes(face, 0, emSize) != 0) return;

    const int offset = shadow ? emSize / 10 : 0;
    const int w = target.width, h = target.height;
    // The fill is rasterised once into a coverage grown by the shadow offset on the top and left:
    // the fill at (px, py) is fill(px + offset, py + offset), the shadow at (px, py) is fill(px, py).
    Coverage fill(w + offset, h + offset);
    Coverage pen(w, h);

    auto [ascent, descent] = CellMetrics(face);
    (void)descent;
    double ascentPx = static_cast<double>(ascent) * emSize / face->units_per_EM;
    double originX = x + emSize * kLeadingPadding;
    double originY = y + ascentPx;  // baseline, from the top
    FT_Pos embolden = loaded->boldStyle ? 0 : static_cast<FT_Pos>(std::lround(emSize * 64.0 / 24.0));

    FT_Stroker_Set(stroker, kPenRadius, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    ForEachPlacedGlyph(face, text, static_cast<FT_Pos>(std::lround((originX + offset) * 64.0)),
                       static_cast<FT_Pos>(std::lround((fill.height - (originY + offset)) * 64.0)), embolden,
                       [&](FT_Glyph glyph) {
                           auto* outline = &reinterpret_cast<FT_OutlineGlyph>(glyph)->outline;
                           Rasterise(library, outline, fill);
                           // The pen follows the same path in the target's own frame.
                           FT_Glyph stroked = nullptr;
                           if (FT_Glyph_Copy(glyph, &stroked) != 0) return;
                           if (FT_Glyph_Stroke(&stroked, stroker, 1) == 0 &&
                               stroked->format == FT_GLYPH_FORMAT_OUTLINE) {
                               auto* strokedOutline = &reinterpret_cast<FT_OutlineGlyph>(stroked)->outline;
                               FT_Outline_Translate(strokedOutline, -offset * 64, 0);
                               Rasterise(library, strokedOutline, pen);
                           }
                           FT_Done_Glyph(stroked);
                       });

    for (int py = 0; py < h; ++py) {
        std::uint8_t* row = target.bits + std::size_t(py) * target.pitch;
        for (int px = 0; px < w; ++px) {
            int shadowCov = shadow ? fill.At(px, py) : 0;
            int fillCov = fill.At(px + offset, py + offset);
            int penCov = pen.At(px, py);
            if ((shadowCov | fillCov | penCov) == 0) continue;
            std::uint8_t* p = row + px * 4;
            Over(p, kShadowGrey, kShadowGrey, kShadowGrey, shadowCov * kShadowAlpha / 255);
            Over(p, 255, 255, 255, fillCov);
            Over(p, kOutlineGrey, kOutlineGrey, kOutlineGrey, penCov * kOutlineAlpha / 255);
        }
    }
}

void DrawPlainText(const Bitmap& target, int x, int y, const std::string& family, int pixelHeight,
                   std::string_view text, std::uint32_t rgb) {
    if (!target.bits || target.width <= 0 || target.height <= 0 || pixelHeight <= 0 || text.empty()) return;
    GlyphEngine& engine = Engine();
    std::lock_guard lock(engine.mutex);
    LoadedFace* loaded = engine.Open(family, false);
    FT_Library library = engine.Library();
    if (!loaded || !library) return;
    FT_Face face = loaded->face;
    if (FT_Set_Pixel_Sizes(face, 0, pixelHeight) != 0) return;
    Coverage cov(target.width, target.height);
    auto [ascent, descent] = CellMetrics(face);
    (void)descent;
    double baseline = y + static_cast<double>(ascent) * pixelHeight / face->units_per_EM;
    // A screen font advances in whole pixels.
    FT_Pos penX = static_cast<FT_Pos>(x) * 64;
    for (char32_t cp : CodePoints(text)) {
        FT_UInt index = FT_Get_Char_Index(face, cp);
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) continue;
        FT_GlyphSlot slot = face->glyph;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            FT_Outline_Translate(&slot->outline, penX,
                                 static_cast<FT_Pos>(std::lround((cov.height - baseline) * 64.0)));
            Rasterise(library, &slot->outline, cov);
        }
        penX += ((slot->linearHoriAdvance + 0x8000) >> 16) * 64;
    }
    int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    for (int py = 0; py < target.height; ++py) {
        std::uint8_t* row = target.bits + std::size_t(py) * target.pitch;
        for (int px = 0; px < target.width; ++px) {
            if (int c = cov.At(px, py)) Over(row + px * 4, r, g, b, c);
        }
    }
}

}  // namespace platform::glyph
