#include "platform/glyph.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <list>
#include <map>
#include <memory>
#include <unordered_map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/font.h"
#include "platform/mbcs.h"

namespace platform::glyph {

namespace {

// The layout rules of an outlined path string: the first glyph starts a sixth of the em in from
// the layout point, and the baseline lies the face's cell ascent below it.
constexpr double kLeadingPadding = 1.0 / 6.0;

// Colours of the three layers, as alpha and grey.
constexpr int kShadowAlpha = 64, kShadowGrey = 200;
constexpr int kOutlineAlpha = 192, kOutlineGrey = 128;

// The outline pen is a hairline; narrow pens draw one device pixel wide: the pen covers what
// lies within half a pixel of the path's edge (26.6 units: a whole pixel across).
constexpr FT_Pos kPenWidth = 64;

struct LoadedFace {
    FT_Face face = nullptr;
    bool boldStyle = false;
    // The face's file and index: the same in every engine, so pictures cached by one serve all.
    std::string id;
    // One size object per pixel size: changing a face's size anew resets its scaled state, which
    // costs far more than switching to a size made before.
    std::map<int, FT_Size> sizes;

    bool UseSize(int pixels) {
        auto it = sizes.find(pixels);
        if (it == sizes.end()) {
            FT_Size size = nullptr;
            if (FT_New_Size(face, &size) != 0) return false;
            if (FT_Activate_Size(size) != 0 || FT_Set_Pixel_Sizes(face, 0, pixels) != 0) {
                FT_Done_Size(size);
                return false;
            }
            sizes.emplace(pixels, size);
            return true;
        }
        return FT_Activate_Size(it->second) == 0;
    }
};

class GlyphEngine {
public:
    ~GlyphEngine() {
        for (auto& [key, loaded] : faces_) {
            if (loaded.face) FT_Done_Face(loaded.face);
        }
        if (library_) FT_Done_FreeType(library_);
    }

    std::mutex mutex;

    FT_Library Library() {
        if (!library_ && FT_Init_FreeType(&library_) != 0) library_ = nullptr;
        return library_;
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
                loaded.id = face.file + '#' + std::to_string(face.index);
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

    // The best face for a family as the program's own fontconfig configuration matches it.
    static Face Match(const char* family, bool bold) {
        Face result;
        font::WithConfig([&](FcConfig* config) {
            if (config) result = MatchIn(config, family, bold);
        });
        return result;
    }

    static Face MatchIn(FcConfig* config, const char* family, bool bold) {
        Face result;
        FcPattern* pattern = FcPatternCreate();
        if (!pattern) return result;
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult status = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &status);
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
    std::map<std::pair<std::string, bool>, Face> resolved_;
    std::map<std::pair<std::string, int>, LoadedFace> faces_;
};

// FreeType objects may not be used from two threads at once, and one lock over them all would
// make the drawing thread wait for every picture a worker prepares. So the pictures made ahead
// (PrepareOutlinedText, and whatever a thread measures inside a PreparingScope) come from a
// library and faces of their own; everything else uses the first engine.
GlyphEngine& DrawingEngine() {
    static GlyphEngine engine;
    return engine;
}

GlyphEngine& PreparingEngine() {
    static GlyphEngine engine;
    return engine;
}

thread_local int preparingDepth = 0;

GlyphEngine& Engine() { return preparingDepth > 0 ? PreparingEngine() : DrawingEngine(); }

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

// Grey coverage, 0..255, top row first. Reset keeps the storage, so the buffers of one engine
// serve every letter without allocating.
struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> values;

    void Reset(int w, int h) {
        width = std::max(w, 0);
        height = std::max(h, 0);
        values.assign(std::size_t(width) * height, 0);
    }
    std::uint8_t At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return values[std::size_t(y) * width + x];
    }
};

// The three coverages of an outlined text and its picture on a transparent bitmap. Rasterising
// the outline is most of a letter's cost and a page repeats its characters, so the layers of
// recent texts are kept (least recently used first out); a worker can make them ahead of the
// drawing. Never changed once made: a reader keeps its share while another thread replaces them.
struct Layers {
    Coverage fill, outer, inner;
    // The layers composited onto a fully transparent bitmap (rows width * 4 bytes).
    std::vector<std::uint8_t> onTransparent;
};

// The three grey layers (alphas 0..255, already scaled by coverage) over a transparent pixel, in
// integers: premultiplied grey and alpha, both scaled by 255.
inline void OverTransparent(std::uint8_t* px, int shadowAlpha, int fillAlpha, int penAlpha) {
    int grey = kShadowGrey * shadowAlpha;
    int alpha = shadowAlpha * 255;
    grey = 255 * fillAlpha + grey * (255 - fillAlpha) / 255;
    alpha = 255 * fillAlpha + alpha * (255 - fillAlpha) / 255;
    grey = kOutlineGrey * penAlpha + grey * (255 - penAlpha) / 255;
    alpha = 255 * penAlpha + alpha * (255 - penAlpha) / 255;
    if (alpha <= 0) {
        px[0] = px[1] = px[2] = px[3] = 0;
        return;
    }
    const auto g = static_cast<std::uint8_t>(std::min(255, (grey * 255 + alpha / 2) / alpha));
    px[0] = px[1] = px[2] = g;
    px[3] = static_cast<std::uint8_t>(std::min(255, (alpha + 127) / 255));
}

bool IsTransparent(const Bitmap& target) {
    thread_local std::vector<std::uint8_t> zeros;
    const std::size_t rowBytes = std::size_t(target.width) * 4;
    if (zeros.size() < rowBytes) zeros.resize(rowBytes, 0);
    for (int py = 0; py < target.height; ++py) {
        if (std::memcmp(target.bits + std::size_t(py) * target.pitch, zeros.data(), rowBytes) != 0) return false;
    }
    return true;
}

// Shared by every thread under a lock of its own, held only to find, add or drop an entry.
class LayerCache {
public:
    static constexpr std::size_t kCapacity = 1024;

    // The layers of the key (now the most recently used), or null; counted as a hit or a miss
    // when `count`.
    std::shared_ptr<const Layers> Find(const std::string& key, bool count) {
        std::lock_guard lock(mutex_);
        auto it = index_.find(key);
        if (it == index_.end()) {
            if (count) ++stats_.misses;
            return nullptr;
        }
        if (count) ++stats_.hits;
        entries_.splice(entries_.begin(), entries_, it->second);
        return it->second->second;
    }

    // Adds (or replaces) the key's layers as the most recently used; the oldest go beyond the
    // capacity.
    void Add(const std::string& key, std::shared_ptr<const Layers> layers, bool prepared) {
        std::lock_guard lock(mutex_);
        if (prepared) ++stats_.prepared;
        auto it = index_.find(key);
        if (it != index_.end()) {
            it->second->second = std::move(layers);
            entries_.splice(entries_.begin(), entries_, it->second);
            return;
        }
        entries_.emplace_front(key, std::move(layers));
        index_[key] = entries_.begin();
        while (entries_.size() > kCapacity) {
            index_.erase(entries_.back().first);
            entries_.pop_back();
        }
    }

    void Clear() {
        std::lock_guard lock(mutex_);
        entries_.clear();
        index_.clear();
        stats_ = CacheStatistics();
    }

    CacheStatistics Statistics() {
        std::lock_guard lock(mutex_);
        return stats_;
    }

private:
    std::mutex mutex_;
    std::list<std::pair<std::string, std::shared_ptr<const Layers>>> entries_;
    std::unordered_map<std::string, std::list<std::pair<std::string, std::shared_ptr<const Layers>>>::iterator>
        index_;
    CacheStatistics stats_;
};

LayerCache& Cache() {
    static LayerCache cache;
    return cache;
}

Coverage& PlainScratch() {
    static Coverage coverage;
    return coverage;
}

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

// Source-over compositing of opaque grey layers onto one non-premultiplied B, G, R, A pixel,
// in premultiplied form while the layers go on.
struct Pixel {
    float b = 0, g = 0, r = 0, a = 0;

    explicit Pixel(const std::uint8_t* px) {
        if (px[3] == 0) return;
        a = px[3] / 255.0f;
        b = px[0] * a;
        g = px[1] * a;
        r = px[2] * a;
    }
    // A layer of colour (r, g, b) at alpha 0..255 (already scaled by coverage).
    void Over(float lr, float lg, float lb, int alpha) {
        if (alpha <= 0) return;
        const float sa = alpha / 255.0f, keep = 1.0f - sa;
        r = lr * sa + r * keep;
        g = lg * sa + g * keep;
        b = lb * sa + b * keep;
        a = sa + a * keep;
    }
    void Store(std::uint8_t* px) const {
        if (a <= 0.0f) {
            px[0] = px[1] = px[2] = px[3] = 0;
            return;
        }
        auto channel = [&](float premultiplied) {
            return static_cast<std::uint8_t>(std::clamp(static_cast<int>(premultiplied / a + 0.5f), 0, 255));
        };
        px[0] = channel(b);
        px[1] = channel(g);
        px[2] = channel(r);
        px[3] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(a * 255.0f + 0.5f), 0, 255));
    }
};

// Grows (positive) or shrinks (negative) an outline by `amount` across, about its own middle.
void Grow(FT_Outline* outline, FT_Pos amount) {
    FT_Outline_EmboldenXY(outline, amount, amount);
    FT_Outline_Translate(outline, -amount / 2, -amount / 2);
}

// Rasterises the fill (grown by the shadow offset on the top and left) and the pen's outer and
// inner edges of an outlined text laid out from (x, y).
void RasteriseLayers(FT_Library library, LoadedFace* loaded, int emSize, int x, int y, std::string_view text,
                     int offset, int w, int h, Layers& layers) {
    FT_Face face = loaded->face;
    Coverage& fill = layers.fill;
    Coverage& outer = layers.outer;
    Coverage& inner = layers.inner;
    fill.Reset(w + offset, h + offset);
    outer.Reset(w, h);
    inner.Reset(w, h);
    auto [ascent, descent] = CellMetrics(face);
    (void)descent;
    const double ascentPx = static_cast<double>(ascent) * emSize / face->units_per_EM;
    const double originX = x + emSize * kLeadingPadding;
    const double baseline = y + ascentPx;  // from the top
    const FT_Pos embolden = loaded->boldStyle ? 0 : static_cast<FT_Pos>(std::lround(emSize * 64.0 / 24.0));

    // 26.6, y up from the bottom edge (which the top margin of the fill coverage does not move).
    FT_Pos penX = static_cast<FT_Pos>(std::lround((originX + offset) * 64.0));
    const FT_Pos baseY = static_cast<FT_Pos>(std::lround((h - baseline) * 64.0));
    for (char32_t cp : CodePoints(text)) {
        if (FT_Load_Glyph(face, FT_Get_Char_Index(face, cp), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) continue;
        FT_GlyphSlot slot = face->glyph;
        const FT_Pos advance = (slot->linearHoriAdvance + 512) >> 10;  // 16.16 -> 26.6
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            FT_Outline* outline = &slot->outline;
            if (embolden > 0) FT_Outline_EmboldenXY(outline, embolden, embolden);
            FT_Outline_Translate(outline, penX, baseY);
            Rasterise(library, outline, fill);
            // The pen in the target's own frame.
            FT_Outline_Translate(outline, -offset * 64, 0);
            Grow(outline, kPenWidth);
            Rasterise(library, outline, outer);
            Grow(outline, -2 * kPenWidth);
            Rasterise(library, outline, inner);
        }
        penX += advance + embolden;
    }

}

// Everything that decides an outlined text's pixels.
std::string LayerKey(const LoadedFace& loaded, int emSize, int w, int h, int x, int y, bool shadow,
                     std::string_view text) {
    std::string key = loaded.id + ':' + std::to_string(emSize) + ':' + std::to_string(w) + 'x' + std::to_string(h) +
                      '@' + std::to_string(x) + ',' + std::to_string(y) + (shadow ? "s:" : ":");
    key.append(text);
    return key;
}

// The fill is rasterised once into a coverage grown by the shadow offset on the top and left:
// the fill at (px, py) is fill(px + offset, py + offset), the shadow at (px, py) is fill(px, py).
// The pen is what lies between the path grown and shrunk by half a pixel on every side. The
// picture on a transparent bitmap is composited at once: a letter's texture starts transparent.
std::shared_ptr<Layers> MakeLayers(FT_Library library, LoadedFace* loaded, int emSize, int x, int y,
                                   std::string_view text, bool shadow, int w, int h) {
    auto layers = std::make_shared<Layers>();
    const int offset = shadow ? emSize / 10 : 0;
    RasteriseLayers(library, loaded, emSize, x, y, text, offset, w, h, *layers);
    const Coverage& fill = layers->fill;
    layers->onTransparent.assign(std::size_t(w) * h * 4, 0);
    for (int py = 0; py < h; ++py) {
        std::uint8_t* row = &layers->onTransparent[std::size_t(py) * w * 4];
        const std::uint8_t* fillRow = &fill.values[std::size_t(py + offset) * fill.width + offset];
        const std::uint8_t* shadowRow = &fill.values[std::size_t(py) * fill.width];
        const std::uint8_t* outerRow = &layers->outer.values[std::size_t(py) * w];
        const std::uint8_t* innerRow = &layers->inner.values[std::size_t(py) * w];
        for (int px = 0; px < w; ++px) {
            const int shadowCov = shadow ? shadowRow[px] : 0;
            const int fillCov = fillRow[px];
            const int penCov = std::max(0, outerRow[px] - innerRow[px]);
            if ((shadowCov | fillCov | penCov) == 0) continue;
            OverTransparent(row + px * 4, shadowCov * kShadowAlpha / 255, fillCov, penCov * kOutlineAlpha / 255);
        }
    }
    return layers;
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
    if (!loaded->UseSize(emPixels)) return extent;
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

PreparingScope::PreparingScope() { ++preparingDepth; }

PreparingScope::~PreparingScope() { --preparingDepth; }

void RenderOutlinedText(const Bitmap& target, int x, int y, const std::string& family, int emSize,
                        std::string_view text, bool shadow) {
    if (!target.bits || target.width <= 0 || target.height <= 0 || emSize <= 0 || text.empty()) return;
    const int w = target.width, h = target.height;
    std::shared_ptr<const Layers> layers;
    {
        GlyphEngine& engine = Engine();
        std::lock_guard lock(engine.mutex);
        LoadedFace* loaded = engine.Open(family, true);
        FT_Library library = engine.Library();
        if (!loaded || !library) return;
        if (!loaded->UseSize(emSize)) return;
        const std::string key = LayerKey(*loaded, emSize, w, h, x, y, shadow, text);
        layers = Cache().Find(key, true);
        if (!layers) {
            std::shared_ptr<Layers> made = MakeLayers(library, loaded, emSize, x, y, text, shadow, w, h);
            Cache().Add(key, made, false);
            layers = std::move(made);
        }
    }
    if (IsTransparent(target)) {
        for (int py = 0; py < h; ++py) {
            std::copy_n(&layers->onTransparent[std::size_t(py) * w * 4], std::size_t(w) * 4,
                        target.bits + std::size_t(py) * target.pitch);
        }
        return;
    }

    const int offset = shadow ? emSize / 10 : 0;
    const Coverage& fill = layers->fill;
    for (int py = 0; py < h; ++py) {
        std::uint8_t* row = target.bits + std::size_t(py) * target.pitch;
        // Rows of the three coverages for this target row; the fill row is `offset` further down
        // and right in its grown coverage, the shadow row is the fill coverage's own row.
        const std::uint8_t* fillRow = &fill.values[std::size_t(py + offset) * fill.width + offset];
        const std::uint8_t* shadowRow = &fill.values[std::size_t(py) * fill.width];
        const std::uint8_t* outerRow = &layers->outer.values[std::size_t(py) * w];
        const std::uint8_t* innerRow = &layers->inner.values[std::size_t(py) * w];
        for (int px = 0; px < w; ++px) {
            const int shadowCov = shadow ? shadowRow[px] : 0;
            const int fillCov = fillRow[px];
            const int penCov = std::max(0, outerRow[px] - innerRow[px]);
            if ((shadowCov | fillCov | penCov) == 0) continue;
            Pixel pixel(row + px * 4);
            pixel.Over(kShadowGrey, kShadowGrey, kShadowGrey, shadowCov * kShadowAlpha / 255);
            pixel.Over(255, 255, 255, fillCov);
            pixel.Over(kOutlineGrey, kOutlineGrey, kOutlineGrey, penCov * kOutlineAlpha / 255);
            pixel.Store(row + px * 4);
        }
    }
}

bool PrepareOutlinedText(int width, int height, int x, int y, const std::string& family, int emSize,
                         std::string_view text, bool shadow) {
    if (width <= 0 || height <= 0 || emSize <= 0 || text.empty()) return false;
    PreparingScope scope;
    GlyphEngine& engine = Engine();
    std::lock_guard lock(engine.mutex);
    LoadedFace* loaded = engine.Open(family, true);
    FT_Library library = engine.Library();
    if (!loaded || !library || !loaded->UseSize(emSize)) return false;
    const std::string key = LayerKey(*loaded, emSize, width, height, x, y, shadow, text);
    if (Cache().Find(key, false)) return false;
    Cache().Add(key, MakeLayers(library, loaded, emSize, x, y, text, shadow, width, height), true);
    return true;
}

CacheStatistics GetCacheStatistics() { return Cache().Statistics(); }

void ClearCache() { Cache().Clear(); }

void DrawPlainText(const Bitmap& target, int x, int y, const std::string& family, int pixelHeight,
                   std::string_view text, std::uint32_t rgb) {
    if (!target.bits || target.width <= 0 || target.height <= 0 || pixelHeight <= 0 || text.empty()) return;
    GlyphEngine& engine = Engine();
    std::lock_guard lock(engine.mutex);
    LoadedFace* loaded = engine.Open(family, false);
    FT_Library library = engine.Library();
    if (!loaded || !library) return;
    FT_Face face = loaded->face;
    if (!loaded->UseSize(pixelHeight)) return;
    Coverage& cov = PlainScratch();
    cov.Reset(target.width, target.height);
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
            if (int c = cov.At(px, py)) {
                Pixel pixel(row + px * 4);
                pixel.Over(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), c);
                pixel.Store(row + px * 4);
            }
        }
    }
}

}  // namespace platform::glyph
