// Recording of the drawing commands and the damage: what a frame draws, and where it draws
// differently from the last one.
#include "platform/gfx.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/gfx_internal.h"

namespace platform::gfx {

// ---- matrices ----------------------------------------------------------------------------------
// Our matrices are row-major for row vectors; glm's are column-major for column vectors. The
// same sixteen floats read either way are transposes of each other, so a row-vector product
// A x B is glm's B * A over the reinterpreted storage.

namespace {

glm::mat4 ToGlm(const Matrix4& m) { return glm::make_mat4(&m.m[0][0]); }

Matrix4 FromGlm(const glm::mat4& g) {
    Matrix4 r;
    std::memcpy(&r.m[0][0], glm::value_ptr(g), sizeof(r.m));
    return r;
}

}  // namespace

Matrix4 MatrixIdentity() { return FromGlm(glm::mat4(1.0f)); }

Matrix4 MatrixMultiply(const Matrix4& a, const Matrix4& b) { return FromGlm(ToGlm(b) * ToGlm(a)); }

Matrix4 MatrixTranslation(float x, float y, float z) {
    Matrix4 r = MatrixIdentity();
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

Matrix4 MatrixScaling(float x, float y, float z) {
    Matrix4 r = MatrixIdentity();
    r.m[0][0] = x;
    r.m[1][1] = y;
    r.m[2][2] = z;
    return r;
}

Matrix4 MatrixRotationZ(float angle) {
    Matrix4 r = MatrixIdentity();
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}

Matrix4 MatrixOrthoOffCenterLH(float l, float r, float b, float t, float zn, float zf) {
    Matrix4 m = MatrixIdentity();
    m.m[0][0] = 2.0f / (r - l);
    m.m[1][1] = 2.0f / (t - b);
    m.m[2][2] = 1.0f / (zf - zn);
    m.m[3][0] = (l + r) / (l - r);
    m.m[3][1] = (t + b) / (b - t);
    m.m[3][2] = zn / (zn - zf);
    return m;
}

// ---- recording ---------------------------------------------------------------------------------

namespace {

// How far short of half a pixel the corners move right and down. Integer coordinates are
// pixel centres, so a board scaled by an integer about its centre has its edges, and its texel
// boundaries, exactly on pixel centres. Moving everything a fraction of a pixel up and left
// settles every such tie one way, the top-left way: the top and left edges' pixels are inside,
// and a pixel centre on a texel boundary samples the texel below and to the right of it,
// whichever way the GL's rasteriser breaks ties and whatever its target's row order. The
// fraction survives the rasteriser's snapping of positions to 1/256 pixel.
constexpr float kTieShift = 1.0f / 64.0f;

std::uint64_t HashBytes(const void* data, std::size_t size) {
    // Word-wise multiply-xorshift; size is a multiple of 8.
    const unsigned char* p = static_cast<const unsigned char*>(data);
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h ^= w;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    return h;
}

}  // namespace

bool Device::BeginScene() {
    if (lost_ || inScene_) return false;
    inScene_ = true;
    return true;
}

void Device::EndScene() { inScene_ = false; }

// The viewport is part of every quad recorded after it (a change alone draws nothing).
void Device::SetViewport(const Viewport& viewport) { viewport_ = viewport; }

void Device::SetProjection(const Matrix4& projection) { projection_ = projection; }

void Device::SetView(const Matrix4& view) { view_ = view; }

void Device::Clear(std::uint32_t colour) {
    ClearRect(0, 0, params_.backBufferWidth, params_.backBufferHeight, colour);
}

void Device::Record(Command& c) {
    // A quad's hash waits for Prepare, which fixes its texture's version.
    if (c.key.kind == 0) c.hash = HashBytes(&c.key, sizeof c.key);
    frame_.push_back(c);
}

void Device::ClearRect(int x0, int y0, int x1, int y1, std::uint32_t colour) {
    x0 = std::clamp(x0, 0, params_.backBufferWidth);
    x1 = std::clamp(x1, 0, params_.backBufferWidth);
    y0 = std::clamp(y0, 0, params_.backBufferHeight);
    y1 = std::clamp(y1, 0, params_.backBufferHeight);
    if (x1 <= x0 || y1 <= y0) return;
    Command c;
    c.key.kind = 0;
    c.key.rect = Rect{x0, y0, x1, y1};
    c.key.colour[0] = colour & 0xFFFFFFu;
    Record(c);
}

void Device::DrawQuad(const Quad& quad) {
    if (lost_) return;
    // Alpha 0 everywhere: the picture stays as it is (normal: x 1 + 0; subtractive: x 1 - 0).
    if ((quad.vertices[0].colour >> 24) == 0 && (quad.vertices[1].colour >> 24) == 0 &&
        (quad.vertices[2].colour >> 24) == 0 && (quad.vertices[3].colour >> 24) == 0) {
        ++drawCalls_;
        return;
    }
    Command c;
    Command::Key& k = c.key;
    k.kind = 1;
    k.blend = quad.blend == Blend::Subtract ? kBlendSubtract : kBlendNormal;
    k.viewport[0] = viewport_.x;
    k.viewport[1] = viewport_.y;
    k.viewport[2] = viewport_.width;
    k.viewport[3] = viewport_.height;
    const Matrix4 t = MatrixMultiply(MatrixMultiply(quad.world, view_), projection_);
    const float vw = viewport_.width > 0 ? static_cast<float>(viewport_.width) : 1.0f;
    const float vh = viewport_.height > 0 ? static_cast<float>(viewport_.height) : 1.0f;
    // Half a pixel (less the tie shift) right and down, in clip units.
    const float hx = (1.0f - 2.0f * kTieShift) / vw;
    const float hy = -(1.0f - 2.0f * kTieShift) / vh;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    bool bounded = true;
    for (int i = 0; i < 4; ++i) {
        const Vertex& v = quad.vertices[i];
        float p[4];
        for (int col = 0; col < 4; ++col) {
            p[col] = v.x * t.m[0][col] + v.y * t.m[1][col] + v.z * t.m[2][col] + t.m[3][col];
        }
        p[0] += hx * p[3];
        p[1] += hy * p[3];
        std::memcpy(k.position[i], p, sizeof p);
        k.uv[i][0] = v.u;
        k.uv[i][1] = v.v;
        k.colour[i] = v.colour;
        if (!(p[3] > 1e-6f) || !std::isfinite(p[0]) || !std::isfinite(p[1])) {
            bounded = false;
            continue;
        }
        // Window pixels, top-down.
        const float wx = static_cast<float>(viewport_.x) + (p[0] / p[3] + 1.0f) * 0.5f * vw;
        const float wy = static_cast<float>(viewport_.y) + (1.0f - p[1] / p[3]) * 0.5f * vh;
        minX = std::min(minX, wx);
        maxX = std::max(maxX, wx);
        minY = std::min(minY, wy);
        maxY = std::max(maxY, wy);
    }
    // What it may touch: its bounds with a pixel to spare, inside the viewport and the target.
    Rect r{viewport_.x, viewport_.y, viewport_.x + viewport_.width, viewport_.y + viewport_.height};
    r.x0 = std::max(r.x0, 0);
    r.y0 = std::max(r.y0, 0);
    r.x1 = std::min(r.x1, params_.backBufferWidth);
    r.y1 = std::min(r.y1, params_.backBufferHeight);
    if (bounded) {
        const float lim = 1e6f;
        r.x0 = std::max(r.x0, static_cast<int>(std::floor(std::max(minX, -lim))) - 1);
        r.y0 = std::max(r.y0, static_cast<int>(std::floor(std::max(minY, -lim))) - 1);
        r.x1 = std::min(r.x1, static_cast<int>(std::ceil(std::min(maxX, lim))) + 1);
        r.y1 = std::min(r.y1, static_cast<int>(std::ceil(std::min(maxY, lim))) + 1);
    }
    if (r.Empty()) r = Rect{};
    k.rect = r;
    if (Texture* texture = quad.texture) {
        c.texture = texture;
        k.textureSerial = texture->serial_;
        k.alphaOffset = std::clamp(quad.alphaOffset, -255, 255);
        texture->recordedRound_ = round_;
    }
    c.coversTarget = CoversTarget(k);
    Record(c);
    ++drawCalls_;
}

bool Device::CoversTarget(const Command::Key& k) const {
    // The whole target as viewport, and an unturned rectangle past every pixel centre, facing
    // the viewer; opacity is known once Prepare has seen the texture.
    const int w = params_.backBufferWidth;
    const int h = params_.backBufferHeight;
    if (k.viewport[0] != 0 || k.viewport[1] != 0 || k.viewport[2] != w || k.viewport[3] != h) return false;
    float x[4];
    float y[4];
    for (int i = 0; i < 4; ++i) {
        if (k.position[i][3] != 1.0f) return false;
        // Window pixels, top-down; pixel centres at n + 0.5.
        x[i] = (k.position[i][0] + 1.0f) * 0.5f * static_cast<float>(w);
        y[i] = (1.0f - k.position[i][1]) * 0.5f * static_cast<float>(h);
    }
    // The strip's corners: 0 and 3 opposite, 1 and 2 opposite, sides along the axes.
    const bool upright = x[0] == x[1] && x[2] == x[3] && y[0] == y[2] && y[1] == y[3];
    const bool sideways = x[0] == x[2] && x[1] == x[3] && y[0] == y[1] && y[2] == y[3];
    if (!upright && !sideways) return false;
    constexpr float kInside = 0.25f;
    if (std::min(x[0], x[3]) > kInside || std::max(x[0], x[3]) < static_cast<float>(w) - kInside) return false;
    if (std::min(y[0], y[3]) > kInside || std::max(y[0], y[3]) < static_cast<float>(h) - kInside) return false;
    // Clockwise on screen (top-down y: a positive cross product), as the front face is.
    const float cross = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    return cross > 0.0f;
}

bool Device::Command::SameAs(const Command& o) const {
    return hash == o.hash && std::memcmp(&key, &o.key, sizeof key) == 0;
}

bool Device::StartsWithWholeClear(const std::vector<Command>& commands) const {
    if (commands.empty()) return false;
    const Rect& r = commands.front().key.rect;
    return commands.front().key.kind == 0 && r.x0 == 0 && r.y0 == 0 && r.x1 == params_.backBufferWidth &&
           r.y1 == params_.backBufferHeight;
}

void Device::Prepare(std::size_t from) {
    from = std::max(from, prepared_);
    const bool anyDead = !deadSerials_.empty();
    Texture* previous = nullptr;
    bool previousOpaque = false;
    for (std::size_t i = from; i < frame_.size(); ++i) {
        Command& c = frame_[i];
        if (c.key.kind != 1) continue;
        bool opaqueTexels = true;
        if (c.key.textureSerial != 0) {
            if (anyDead && std::find(deadSerials_.begin(), deadSerials_.end(), c.key.textureSerial) != deadSerials_.end()) {
                c.dead = true;
                c.texture = nullptr;
                continue;
            }
            if (c.texture != previous) {
                previous = c.texture;
                const std::uint64_t before = c.texture->uploadedVersion_;
                previousOpaque = c.texture->UploadIfDirty();
                if (c.texture->uploadedVersion_ != before) ++stats_.textureUploads;
            }
            opaqueTexels = previousOpaque;
            c.key.textureVersion = c.texture->uploadedVersion_;
        }
        // A raised alpha stays 255 over opaque texels; a lowered one does not.
        c.opaque = opaqueTexels && c.key.alphaOffset >= 0 && c.key.blend == kBlendNormal &&
                   (c.key.colour[0] >> 24) == 0xFF && (c.key.colour[1] >> 24) == 0xFF &&
                   (c.key.colour[2] >> 24) == 0xFF && (c.key.colour[3] >> 24) == 0xFF;
        c.coversTarget = c.coversTarget && c.opaque;
        c.hash = HashBytes(&c.key, sizeof c.key);
    }
    prepared_ = frame_.size();
}

std::size_t Device::CommonPrefix(const std::vector<Command>& a, std::size_t to) const {
    const std::size_t n = std::min(to, a.size());
    std::size_t i = 0;
    while (i < n && frame_[i].SameAs(a[i])) ++i;
    return i;
}

std::int64_t Device::CoveredArea(std::size_t from, std::size_t to) const {
    std::int64_t area = 0;
    for (std::size_t i = from; i < to; ++i) {
        if (frame_[i].key.kind == 1 && !frame_[i].dead) area += frame_[i].key.rect.Area();
    }
    return area;
}

bool Device::Damage(std::vector<Rect>& out) const {
    out.clear();
    std::vector<Rect> changed;
    auto add = [&](const Command& c) {
        if (!c.key.rect.Empty()) changed.push_back(c.key.rect);
    };
    // Match the two lists in order, greedily: where they part, the nearest pair of equal
    // commands (fewest skipped on both sides) joins them again; what is skipped is damage.
    // Any matching in order is sound, the greedy one is merely cheap.
    // Pixels outside every skipped command's rectangle see the same commands in the same order
    // in both frames, so they keep their picture.
    constexpr std::size_t kLookAhead = 48;
    const std::size_t na = last_.size();
    const std::size_t nb = frame_.size();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < na && j < nb) {
        if (last_[i].SameAs(frame_[j])) {
            ++i;
            ++j;
            continue;
        }
        bool found = false;
        for (std::size_t d = 1; d <= kLookAhead && !found; ++d) {
            for (std::size_t di = 0; di <= d; ++di) {
                const std::size_t dj = d - di;
                if (i + di >= na || j + dj >= nb || !last_[i + di].SameAs(frame_[j + dj])) continue;
                for (std::size_t k = i; k < i + di; ++k) add(last_[k]);
                for (std::size_t k = j; k < j + dj; ++k) add(frame_[k]);
                i += di;
                j += dj;
                found = true;
                break;
            }
        }
        if (!found) {
            // Nothing near joins them: both count as changed.
            add(last_[i++]);
            add(frame_[j++]);
        }
    }
    for (; i < na; ++i) add(last_[i]);
    for (; j < nb; ++j) add(frame_[j]);
    // Few rectangles: near ones merge, since each costs a pass over the frame.
    constexpr int kNear = 16;
    auto unite = [](const Rect& a, const Rect& b) {
        return Rect{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    };
    for (Rect r : changed) {
        for (std::size_t k = 0; k < out.size();) {
            const Rect& e = out[k];
            if (e.x0 <= r.x1 + kNear && r.x0 <= e.x1 + kNear && e.y0 <= r.y1 + kNear && r.y0 <= e.y1 + kNear) {
                r = unite(r, e);
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(k));
                k = 0;
            } else {
                ++k;
            }
        }
        out.push_back(r);
    }
    constexpr std::size_t kMostRects = 8;
    if (out.size() > kMostRects) {
        Rect all = out.front();
        for (const Rect& r : out) all = unite(all, r);
        out.assign(1, all);
    }
    std::int64_t area = 0;
    for (const Rect& r : out) area += r.Area();
    // Most of the picture changed: one whole pass is cheaper.
    return area * 2 <= std::int64_t(params_.backBufferWidth) * params_.backBufferHeight;
}

}  // namespace platform::gfx
