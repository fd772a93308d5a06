// The GL side of the device: its programs, carrying out the recorded frame, presenting it as
// the window keeps its picture, reset and read-back of the back buffer.
#include "platform/gfx.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx_internal.h"
#include "platform/window.h"
#include "platform/x11_connection.h"

namespace platform::gfx {

// ---- GL objects --------------------------------------------------------------------------------

namespace {

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec4 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
out vec2 v_uv;
out vec4 v_colour;
void main() {
    gl_Position = a_position;
    v_uv = a_uv;
    v_colour = a_colour;
}
)";

// Two programs, textured and plain, rather than one with a branch: a software rasteriser
// shades the branch-free form faster.
constexpr const char* kTexturedFragmentShader = R"(#version 330 core
uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_colour;
out vec4 o_colour;
void main() {
    o_colour = v_colour * texture(u_texture, v_uv);
}
)";

// A textured quad whose texel alphas are moved by a whole number first (Quad::alphaOffset): the
// texel's alpha back in 0 .. 255, the offset added and clamped in integers, so the quad shows
// what the textured program shows for a texture holding those alphas.
constexpr const char* kOffsetFragmentShader = R"(#version 330 core
uniform sampler2D u_texture;
uniform int u_alphaOffset;
in vec2 v_uv;
in vec4 v_colour;
out vec4 o_colour;
void main() {
    vec4 texel = texture(u_texture, v_uv);
    int alpha = clamp(int(texel.a * 255.0 + 0.5) + u_alphaOffset, 0, 255);
    o_colour = v_colour * vec4(texel.rgb, float(alpha) / 255.0);
}
)";

constexpr const char* kPlainFragmentShader = R"(#version 330 core
in vec2 v_uv;
in vec4 v_colour;
out vec4 o_colour;
void main() {
    o_colour = v_colour;
}
)";

GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// ---- device ------------------------------------------------------------------------------------

Device::Device() : gl_(std::make_unique<GlState>()) {}

std::unique_ptr<Device> Device::Create(window::Window& window, const PresentParameters& params) {
    std::unique_ptr<Device> device(new Device());
    device->window_ = &window;
    if (!device->Init()) return nullptr;
    if (device->Reset(params) != Result::Ok) {
        // A refused full-screen mode still leaves a usable device in a window.
        PresentParameters windowed = params;
        windowed.windowed = true;
        if (device->Reset(windowed) != Result::Ok) return nullptr;
    }
    return device;
}

namespace {

GLuint Link(const char* vertexSource, const char* fragmentSource) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (vs == 0 || fs == 0) {
        if (vs != 0) glDeleteShader(vs);
        if (fs != 0) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace

bool Device::Init() {
    gl_->thread = std::this_thread::get_id();
    if (epoxy_gl_version() < 33) return false;
    gl_->programs[0] = Link(kVertexShader, kPlainFragmentShader);
    gl_->programs[1] = Link(kVertexShader, kTexturedFragmentShader);
    gl_->programs[2] = Link(kVertexShader, kOffsetFragmentShader);
    if (gl_->programs[0] == 0 || gl_->programs[1] == 0 || gl_->programs[2] == 0) return false;
    glUseProgram(gl_->programs[2]);
    glUniform1i(glGetUniformLocation(gl_->programs[2], "u_texture"), 0);
    gl_->offsetLocation = glGetUniformLocation(gl_->programs[2], "u_alphaOffset");
    glUniform1i(gl_->offsetLocation, 0);
    glUseProgram(gl_->programs[1]);
    glUniform1i(glGetUniformLocation(gl_->programs[1], "u_texture"), 0);
    glGenVertexArrays(1, &gl_->vao);
    glBindVertexArray(gl_->vao);
    glGenBuffers(1, &gl_->vbo);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->vbo);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(16));
    glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex), reinterpret_cast<void*>(24));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glGenFramebuffers(1, &gl_->fbo);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_DITHER);
    // Quads are wound clockwise on screen; counter-clockwise triangles (a mirrored transform)
    // are culled, as the engine's drawing expects.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glActiveTexture(GL_TEXTURE0);
    offer_ = DetectWindowOffer();
    keepMode_ = offer_.best;
    return glGetError() == GL_NO_ERROR;
}

Device::~Device() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (Texture* t : textures_) {
            if (t->glName_ != 0) glDeleteTextures(1, &t->glName_);
            t->glName_ = 0;
            t->device_ = nullptr;
        }
        textures_.clear();
        if (!gl_->orphanedTextures.empty()) {
            glDeleteTextures(static_cast<GLsizei>(gl_->orphanedTextures.size()), gl_->orphanedTextures.data());
        }
    }
    if (gl_->colour != 0) glDeleteTextures(1, &gl_->colour);
    if (gl_->fbo != 0) glDeleteFramebuffers(1, &gl_->fbo);
    if (gl_->cacheColour != 0) glDeleteTextures(1, &gl_->cacheColour);
    if (gl_->cacheFbo != 0) glDeleteFramebuffers(1, &gl_->cacheFbo);
    if (gl_->vbo != 0) glDeleteBuffers(1, &gl_->vbo);
    if (gl_->vao != 0) glDeleteVertexArrays(1, &gl_->vao);
    for (GLuint program : gl_->programs) {
        if (program != 0) glDeleteProgram(program);
    }
}

bool Device::OnDrawingThread() const { return std::this_thread::get_id() == gl_->thread; }

Result Device::TestCooperativeLevel() const {
    if (!lost_) return Result::Ok;
    return failedResetsLeft_ > 0 ? Result::DeviceLost : Result::DeviceNotReset;
}

void Device::ApplyViewport(const Viewport& viewport) {
    glViewport(viewport.x, params_.backBufferHeight - viewport.y - viewport.height, viewport.width, viewport.height);
    gl_->viewport[0] = -1;
}

std::size_t Device::CachedPrefix(std::size_t to, bool mayBuild) {
    if (cacheRound_ == round_) return std::min(cacheUse_, to);
    cacheRound_ = round_;
    cacheUse_ = 0;
    const int w = params_.backBufferWidth;
    const int h = params_.backBufferHeight;
    // Only a frame that starts from a whole clear is told by its commands alone; a texture
    // freed elsewhere leaves commands that look the same but draw nothing.
    if (fullRedraw_ || lost_ || !deadSerials_.empty() || !StartsWithWholeClear(frame_)) return 0;
    // The first commands that stood unchanged since the last frame are likely to stand in the
    // next ones too. Caching them pays when they draw clearly more than the copy of the picture,
    // which costs about one opaque quad over the whole target.
    const std::size_t steady = CommonPrefix(last_, to);
    const std::int64_t worth = std::int64_t(w) * h * 5 / 4;
    std::size_t have = 0;
    if (!cached_.empty()) {
        // Part of a frame carried out early (a capture, new texels): the cache stays for the
        // next frame.
        if (cached_.size() > to) return 0;
        if (CommonPrefix(cached_, to) == cached_.size()) {
            have = cached_.size();
        } else {
            cached_.clear();
        }
    }
    // A frame drawn only in part would pay for drawing the whole prefix: it takes what there is.
    // Extending the cache costs nothing (the commands are drawn into it rather than into the
    // back buffer); making it anew costs the copy.
    if (!mayBuild || steady <= have || (have == 0 && CoveredArea(0, steady) < worth)) {
        cacheUse_ = have;
        return cacheUse_;
    }
    // Draw the commands up to `steady` into the cache (from what it holds, when it holds a part).
    GlState& g = *gl_;
    if (g.cacheFbo == 0) glGenFramebuffers(1, &g.cacheFbo);
    if (g.cacheColour == 0 || g.cacheWidth != w || g.cacheHeight != h) {
        if (g.cacheColour != 0) glDeleteTextures(1, &g.cacheColour);
        glGenTextures(1, &g.cacheColour);
        glBindTexture(GL_TEXTURE_2D, g.cacheColour);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        g.boundTexture = g.cacheColour;
        glBindFramebuffer(GL_FRAMEBUFFER, g.cacheFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.cacheColour, 0);
        g.cacheWidth = w;
        g.cacheHeight = h;
        have = 0;
        cached_.clear();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, g.cacheFbo);
    Draw(have, steady, nullptr, false);
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    cached_.insert(cached_.end(), frame_.begin() + static_cast<std::ptrdiff_t>(have),
                   frame_.begin() + static_cast<std::ptrdiff_t>(steady));
    cacheUse_ = steady;
    return cacheUse_;
}

void Device::Run(std::size_t from, std::size_t to, const Rect* clip) {
    // A frame drawn from its start begins with the cached picture of its first commands, when
    // they are the cached ones.
    std::size_t start = from;
    bool fromCache = false;
    if (from == 0) {
        start = CachedPrefix(to, clip == nullptr);
        fromCache = start > 0;
    }
    Draw(start, to, clip, fromCache);
}

void Device::Draw(std::size_t from, std::size_t to, const Rect* clip, bool fromCache) {
    GlState& g = *gl_;
    const Rect whole{0, 0, params_.backBufferWidth, params_.backBufferHeight};
    const Rect area = clip != nullptr ? *clip : whole;
    auto intersect = [](const Rect& a, const Rect& b) {
        return Rect{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    };
    g.vertices.clear();
    g.ops.clear();
    std::size_t quads = 0;
    // What the last opaque quad over the whole target hides is not drawn.
    for (std::size_t i = to; i > from; --i) {
        const Command& c = frame_[i - 1];
        if (!c.coversTarget || c.dead) continue;
        // A texture deleted after the quad was recorded: it shows nothing (see below).
        if (c.key.textureSerial != 0 && (c.texture == nullptr || c.texture->glName_ == 0)) continue;
        from = i - 1;
        fromCache = false;
        break;
    }
    for (std::size_t i = from; i < to; ++i) {
        const Command& c = frame_[i];
        if (c.key.kind == 0) {
            const Rect r = intersect(c.key.rect, area);
            if (r.Empty()) continue;
            GlState::Op op;
            op.clear = true;
            op.rect = r;
            op.colour = c.key.colour[0];
            g.ops.push_back(op);
            continue;
        }
        if (c.dead || intersect(c.key.rect, area).Empty()) continue;
        const GLuint texture = c.texture != nullptr ? c.texture->glName_ : 0;
        // A texture deleted after this quad was recorded: nothing to show.
        if (c.key.textureSerial != 0 && texture == 0) continue;
        const int state = c.opaque ? kBlendOpaque : c.key.blend;
        GlState::Op* last = g.ops.empty() ? nullptr : &g.ops.back();
        const std::int32_t offset = texture != 0 ? c.key.alphaOffset : 0;
        if (last == nullptr || last->clear || last->texture != texture || last->state != state ||
            last->alphaOffset != offset ||
            std::memcmp(last->first->key.viewport, c.key.viewport, sizeof c.key.viewport) != 0) {
            GlState::Op op;
            op.first = &c;
            op.texture = texture;
            op.state = state;
            op.alphaOffset = offset;
            op.firstQuad = quads;
            g.ops.push_back(op);
            last = &g.ops.back();
        }
        ++last->quads;
        ++quads;
        // Two triangles of the strip (0, 1, 2, 3), wound as the strip winds them.
        for (int v : {0, 1, 2, 2, 1, 3}) {
            GpuVertex gv;
            std::memcpy(gv.position, c.key.position[v], sizeof gv.position);
            gv.uv[0] = c.key.uv[v][0];
            gv.uv[1] = c.key.uv[v][1];
            gv.colour = c.key.colour[v];
            g.vertices.push_back(gv);
        }
    }
    if (g.ops.empty() && !fromCache) return;
    if (quads > 0) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vertices.size() * sizeof(GpuVertex)),
                     g.vertices.data(), GL_STREAM_DRAW);
    }
    const int h = params_.backBufferHeight;
    auto scissor = [&](const Rect& r) { glScissor(r.x0, h - r.y1, r.x1 - r.x0, r.y1 - r.y0); };
    if (clip != nullptr) {
        glEnable(GL_SCISSOR_TEST);
        scissor(area);
    }
    if (fromCache) {
        // Rows count from the bottom in both.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, g.cacheFbo);
        glBlitFramebuffer(area.x0, h - area.y1, area.x1, h - area.y0, area.x0, h - area.y1, area.x1, h - area.y0,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, g.fbo);
    }
    for (const GlState::Op& op : g.ops) {
        if (op.clear) {
            if (clip == nullptr) glEnable(GL_SCISSOR_TEST);
            scissor(op.rect);
            glClearColor(static_cast<float>((op.colour >> 16) & 0xFF) / 255.0f,
                         static_cast<float>((op.colour >> 8) & 0xFF) / 255.0f,
                         static_cast<float>(op.colour & 0xFF) / 255.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            if (clip == nullptr) {
                glDisable(GL_SCISSOR_TEST);
            } else {
                scissor(area);
            }
            continue;
        }
        const std::int32_t* vp = op.first->key.viewport;
        if (std::memcmp(g.viewport, vp, sizeof g.viewport) != 0) {
            glViewport(vp[0], h - vp[1] - vp[3], vp[2], vp[3]);
            std::memcpy(g.viewport, vp, sizeof g.viewport);
        }
        if (g.blend != op.state) {
            if (op.state == kBlendOpaque) {
                glDisable(GL_BLEND);
            } else {
                if (g.blend == kBlendOpaque || g.blend < 0) glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glBlendEquation(op.state == kBlendSubtract ? GL_FUNC_REVERSE_SUBTRACT : GL_FUNC_ADD);
            }
            g.blend = op.state;
        }
        const int program = op.texture == 0 ? kProgramPlain : op.alphaOffset != 0 ? kProgramOffset : kProgramTextured;
        if (op.texture != 0 && g.boundTexture != op.texture) {
            glBindTexture(GL_TEXTURE_2D, op.texture);
            g.boundTexture = op.texture;
        }
        if (g.program != program) {
            glUseProgram(g.programs[program]);
            g.program = program;
        }
        if (program == kProgramOffset && g.offset != op.alphaOffset) {
            glUniform1i(g.offsetLocation, op.alphaOffset);
            g.offset = op.alphaOffset;
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(op.firstQuad * 6), static_cast<GLsizei>(op.quads * 6));
        ++stats_.drawCalls;
        stats_.quads += static_cast<int>(op.quads);
    }
    if (clip != nullptr) glDisable(GL_SCISSOR_TEST);
}

void Device::FlushPending() {
    std::lock_guard<std::mutex> lock(mutex_);
    FlushPendingLocked();
}

void Device::FlushPendingLocked() {
    if (executed_ < frame_.size()) {
        Prepare(executed_);
        // The first flush of a frame draws it whole; later parts draw over what is there.
        if (executed_ == 0) stats_.redrawnPixels += std::int64_t(params_.backBufferWidth) * params_.backBufferHeight;
        Run(executed_, frame_.size(), nullptr);
        executed_ = frame_.size();
    }
    ++round_;
    // Textures freed on another thread give their names back here.
    if (!gl_->orphanedTextures.empty()) {
        glDeleteTextures(static_cast<GLsizei>(gl_->orphanedTextures.size()), gl_->orphanedTextures.data());
        gl_->orphanedTextures.clear();
    }
}

Result Device::Present() {
    std::vector<Rect> damage;
    bool unchanged = false;
    bool known = false;  // damage holds every region where this frame differs from the last
    bool limited = false;
    {
        // Once per frame: no texture may go while its quads are carried out.
        std::lock_guard<std::mutex> lock(mutex_);
        if (!lost_ && lastValid_ && !fullRedraw_ && deadSerials_.empty() && StartsWithWholeClear(frame_)) {
            Prepare(0);
            known = Damage(damage);
            unchanged = known && damage.empty();
        }
        // A frame already carried out in part (a capture, or new texels for a texture it had
        // drawn) is finished whole, but still only its damage needs showing.
        limited = known && executed_ == 0;
        if (limited) {
            for (const Rect& r : damage) {
                Run(0, frame_.size(), &r);
                stats_.redrawnPixels += r.Area();
            }
            executed_ = frame_.size();
            ++round_;
            if (!gl_->orphanedTextures.empty()) {
                glDeleteTextures(static_cast<GLsizei>(gl_->orphanedTextures.size()), gl_->orphanedTextures.data());
                gl_->orphanedTextures.clear();
            }
        } else {
            FlushPendingLocked();
        }
        lastValid_ = !lost_ && StartsWithWholeClear(frame_);
        last_.swap(frame_);
        frame_.clear();
        executed_ = 0;
        prepared_ = 0;
        // Every command that could name a texture freed elsewhere has now been dropped.
        deadSerials_.clear();
    }
    if (lost_) {
        lastStats_ = stats_;
        stats_ = FrameStatistics{};
        return Result::DeviceLost;
    }
    if (unchanged) {
        int dw = 0;
        int dh = 0;
        window_->GetDrawableSize(dw, dh);
        if (!showNeeded_ && dw == shownDrawableWidth_ && dh == shownDrawableHeight_) {
            ++unchangedFrames_;
            ++presents_;
            lastStats_ = stats_;
            stats_ = FrameStatistics{};
            return Result::Ok;
        }
    }
    Show(damage, !known);
    ++presents_;
    lastStats_ = stats_;
    stats_ = FrameStatistics{};
    return Result::Ok;
}

const char* Device::WindowKeepMode() const {
    switch (keepMode_) {
        case Keep::Preserved:
            return "preserved";
        case Keep::EglBufferAge:
        case Keep::GlxBufferAge:
            return "buffer-age";
        case Keep::GlxCopySubBuffer:
            return "copy-sub-buffer";
        case Keep::EglSwapDamage:
            return "swap-damage";
        case Keep::Nothing:
            break;
    }
    return "none";
}

bool Device::UseWindowKeepMode(const char* mode) {
    if (mode == nullptr) return false;
    const std::string name = mode;
    Keep keep = Keep::Nothing;
    if (name == "none") {
        keep = Keep::Nothing;
    } else if (name == "preserved" && offer_.best == Keep::Preserved) {
        keep = Keep::Preserved;
    } else if (name == "buffer-age" && (offer_.eglBufferAge || offer_.glxBufferAge)) {
        keep = offer_.eglBufferAge ? Keep::EglBufferAge : Keep::GlxBufferAge;
    } else if (name == "copy-sub-buffer" && offer_.glxCopySubBuffer) {
        keep = Keep::GlxCopySubBuffer;
    } else if (name == "swap-damage" && offer_.eglSwapDamage) {
        keep = Keep::EglSwapDamage;
    } else {
        return false;
    }
    keepMode_ = keep;
    shownHistory_.clear();
    showNeeded_ = true;
    return true;
}

void Device::Show(const std::vector<Rect>& damage, bool whole) {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    window_->GetPictureRect(x, y, w, h);
    int dw = 0;
    int dh = 0;
    window_->GetDrawableSize(dw, dh);
    const int bw = params_.backBufferWidth;
    const int bh = params_.backBufferHeight;
    const Rect all{0, 0, bw, bh};
    // Another layout: the window is shown again whole. A scaled picture (full screen in a
    // display size other than the back buffer's) is always copied whole, since a scaled copy of
    // a part need not sample as the whole copy does, but only its changed part is put on screen.
    const bool relayout = showNeeded_ || dw != shownDrawableWidth_ || dh != shownDrawableHeight_ ||
                          x != shownX_ || y != shownY_;
    const bool scaled = w != bw || h != bh;
    // What the window's back buffer holds now: the picture shown `age` presents ago (0: unknown).
    // Copying into the window's back buffer without swapping leaves it as the last present did.
    int age = 0;
    switch (keepMode_) {
        case Keep::Preserved:
        case Keep::GlxCopySubBuffer:
            age = 1;
            break;
        case Keep::EglBufferAge:
        case Keep::GlxBufferAge:
            age = WindowBufferAge();
            break;
        case Keep::EglSwapDamage:
        case Keep::Nothing:
            break;
    }
    if (relayout || scaled) age = 0;
    std::vector<Rect> copy;
    if (!whole && age >= 1 && static_cast<std::size_t>(age - 1) <= shownHistory_.size()) {
        copy = damage;
        for (int k = 0; k < age - 1; ++k) copy.insert(copy.end(), shownHistory_[k].begin(), shownHistory_[k].end());
    } else {
        copy.assign(1, all);
    }
    const bool copyAll = copy.size() == 1 && copy[0].x0 == 0 && copy[0].y0 == 0 && copy[0].x1 == bw && copy[0].y1 == bh;
    // What changed on screen since the last present, in window pixels.
    std::vector<Rect> changed;
    if (whole || relayout) {
        changed.push_back(Rect{0, 0, dw, dh});
    } else if (scaled) {
        // The window pixels whose samples may lie in the damage, with a pixel to spare.
        for (const Rect& r : damage) {
            changed.push_back(Rect{std::max(0, x + r.x0 * w / bw - 1), std::max(0, y + r.y0 * h / bh - 1),
                                   std::min(dw, x + (r.x1 * w + bw - 1) / bw + 1),
                                   std::min(dh, y + (r.y1 * h + bh - 1) / bh + 1)});
        }
    } else {
        for (const Rect& r : damage) changed.push_back(Rect{x + r.x0, y + r.y0, x + r.x1, y + r.y1});
    }
    shownHistory_.insert(shownHistory_.begin(), whole ? std::vector<Rect>{all} : damage);
    if (shownHistory_.size() > 3) shownHistory_.pop_back();
    showNeeded_ = false;
    shownDrawableWidth_ = dw;
    shownDrawableHeight_ = dh;
    shownX_ = x;
    shownY_ = y;
    std::vector<Rect> declared;
    if (copyAll) {
        declared.push_back(Rect{0, 0, dw, dh});
    } else {
        for (const Rect& r : copy) declared.push_back(Rect{x + r.x0, y + r.y0, x + r.x1, y + r.y1});
    }
    DeclareDamage(declared);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gl_->fbo);
    if (relayout && keepMode_ == Keep::GlxCopySubBuffer) {
        // Mesa's software rasteriser learns a new drawable size only at a swap: without one,
        // the window's back buffer would keep its old size. The swap shows that buffer's last
        // picture, which the whole copy below replaces at once.
        window_->SwapBuffers();
    }
    if (copyAll) {
        if (w != dw || h != dh) {
            glViewport(0, 0, dw, dh);
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            gl_->viewport[0] = -1;
        }
        // The drawable's rows count from the bottom, as the back buffer's do.
        glBlitFramebuffer(0, 0, bw, bh, x, dh - y - h, x + w, dh - y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        stats_.shownPixels += all.Area();
    } else {
        // One to one: each damaged rectangle goes to the same place in the picture.
        for (const Rect& r : copy) {
            glBlitFramebuffer(r.x0, bh - r.y1, r.x1, bh - r.y0, x + r.x0, dh - y - r.y1, x + r.x1, dh - y - r.y0,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
            stats_.shownPixels += r.Area();
        }
    }
    PutOnScreen(changed, whole || relayout);
    glBindFramebuffer(GL_FRAMEBUFFER, gl_->fbo);
}

bool Device::ReadWindow(int x, int y, int width, int height, std::uint8_t* out) const {
    if (x11::ReadShownPixels(static_cast<SDL_Window*>(window_->NativeHandle()), x, y, width, height, out)) return true;
    int dw = 0;
    int dh = 0;
    window_->GetDrawableSize(dw, dh);
    if (out == nullptr || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > dw || y + height > dh) {
        return false;
    }
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, dh - y - height, width, height, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gl_->fbo);
    for (int row = 0; row < height; ++row) {
        std::memcpy(out + static_cast<std::size_t>(row) * width * 4,
                    rows.data() + static_cast<std::size_t>(height - 1 - row) * width * 4, static_cast<std::size_t>(width) * 4);
    }
    return true;
}

void Device::ResizeBackBuffer(int width, int height) {
    if (gl_->colour != 0) glDeleteTextures(1, &gl_->colour);
    glGenTextures(1, &gl_->colour);
    glBindTexture(GL_TEXTURE_2D, gl_->colour);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    gl_->boundTexture = gl_->colour;
    glBindFramebuffer(GL_FRAMEBUFFER, gl_->fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gl_->colour, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

Result Device::Reset(const PresentParameters& params) {
    if (lost_) {
        if (failedResetsLeft_ > 0) {
            --failedResetsLeft_;
            return Result::DeviceLost;
        }
    }
    if (params.backBufferWidth <= 0 || params.backBufferHeight <= 0 ||
        params.backBufferWidth > maxTextureSize_ || params.backBufferHeight > maxTextureSize_) {
        return Result::Failed;
    }
    if (!params.windowed) {
        if (!window_->EnterFullScreen(params.backBufferWidth, params.backBufferHeight)) return Result::Failed;
    } else {
        window_->LeaveFullScreen();
    }
    const bool wasLost = lost_;
    lost_ = false;
    inScene_ = false;
    params_ = params;
    window_->SetLogicalSize(params.backBufferWidth, params.backBufferHeight);
    ResizeBackBuffer(params.backBufferWidth, params.backBufferHeight);
    viewport_ = Viewport{0, 0, params.backBufferWidth, params.backBufferHeight, 0.0f, 1.0f};
    ApplyViewport(viewport_);
    // Whatever was recorded was meant for the old back buffer, which is gone.
    frame_.clear();
    cached_.clear();
    executed_ = 0;
    prepared_ = 0;
    ++round_;
    lastValid_ = false;
    showNeeded_ = true;
    if (wasLost) {
        // Every texture comes back from its texels, as a managed resource would.
        std::lock_guard<std::mutex> lock(mutex_);
        for (Texture* t : textures_) {
            std::lock_guard<std::recursive_mutex> texelLock(t->mutex_);
            t->dirty_ = true;
            t->dirtyTop_ = 0;
            t->dirtyBottom_ = t->height_;
            ++t->version_;
        }
    }
    gl_->blend = -1;
    return Result::Ok;
}

bool Device::ReadBackBuffer(int x, int y, int width, int height, std::uint8_t* out, int pitch) const {
    // Reading sees everything drawn so far.
    const_cast<Device*>(this)->FlushPending();
    if (out == nullptr || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > params_.backBufferWidth ||
        y + height > params_.backBufferHeight || pitch < width * 4) {
        return false;
    }
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gl_->fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, params_.backBufferHeight - y - height, width, height, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
    for (int row = 0; row < height; ++row) {
        // Read rows count from the bottom.
        const std::uint8_t* src = rows.data() + static_cast<std::size_t>(height - 1 - row) * width * 4;
        std::uint8_t* dst = out + static_cast<std::size_t>(row) * pitch;
        std::memcpy(dst, src, static_cast<std::size_t>(width) * 4);
        for (int col = 0; col < width; ++col) dst[col * 4 + 3] = 255;
    }
    return true;
}

void Device::SimulateDeviceLoss(int failedResets) {
    {
        // What only the GL texture holds is read back while it still can be: the reset restores
        // every texture from its texels.
        std::lock_guard<std::mutex> lock(mutex_);
        for (Texture* t : textures_) {
            std::lock_guard<std::recursive_mutex> texelLock(t->mutex_);
            t->HoldTexelsLocked();
        }
    }
    lost_ = true;
    cached_.clear();
    lastValid_ = false;
    failedResetsLeft_ = std::max(0, failedResets);
    inScene_ = false;
}

}  // namespace platform::gfx

// ---- how the window keeps its picture ----------------------------------------------------------
// Last in the file: the window-system headers define many short macros.

#include <SDL.h>
#include <epoxy/egl.h>
#include <epoxy/glx.h>

namespace platform::gfx {

Device::WindowOffer Device::DetectWindowOffer() {
    WindowOffer offer;
    // SDL's offscreen driver draws into an EGL pbuffer, which a swap leaves as it is.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "offscreen") == 0) {
        offer.best = Keep::Preserved;
        return offer;
    }
    if (epoxy_has_egl() && eglGetCurrentContext() != EGL_NO_CONTEXT) {
        EGLDisplay display = eglGetCurrentDisplay();
        EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
        offer.eglBufferAge = epoxy_has_egl_extension(display, "EGL_EXT_buffer_age");
        offer.eglSwapDamage = epoxy_has_egl_extension(display, "EGL_KHR_swap_buffers_with_damage") ||
                              epoxy_has_egl_extension(display, "EGL_EXT_swap_buffers_with_damage");
        offer.eglPartialUpdate = offer.eglBufferAge && epoxy_has_egl_extension(display, "EGL_KHR_partial_update");
        EGLint behaviour = 0;
        if (eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) && behaviour == EGL_BUFFER_PRESERVED) {
            offer.best = Keep::Preserved;
        } else if (offer.eglBufferAge) {
            offer.best = Keep::EglBufferAge;
        } else if (offer.eglSwapDamage) {
            offer.best = Keep::EglSwapDamage;
        }
        return offer;
    }
    if (driver != nullptr && std::strcmp(driver, "x11") == 0 && glXGetCurrentContext() != nullptr) {
        Display* display = glXGetCurrentDisplay();
        if (display == nullptr) return offer;
        offer.glxBufferAge = epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_EXT_buffer_age");
        offer.glxCopySubBuffer = epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_MESA_copy_sub_buffer");
        // Putting the damage straight on screen beats a swap of the whole window, which is what
        // a software rasteriser (the usual reason for this extension) does on every swap.
        if (offer.glxCopySubBuffer) {
            offer.best = Keep::GlxCopySubBuffer;
        } else if (offer.glxBufferAge) {
            offer.best = Keep::GlxBufferAge;
        }
    }
    return offer;
}

int Device::WindowBufferAge() const {
    if (keepMode_ == Keep::EglBufferAge) {
        EGLint age = 0;
        if (!eglQuerySurface(eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW), EGL_BUFFER_AGE_EXT, &age)) return 0;
        return age;
    }
    if (keepMode_ == Keep::GlxBufferAge) {
        unsigned int age = 0;
        glXQueryDrawable(glXGetCurrentDisplay(), glXGetCurrentDrawable(), GLX_BACK_BUFFER_AGE_EXT, &age);
        return static_cast<int>(age);
    }
    return keepMode_ == Keep::Preserved ? 1 : 0;
}

namespace {

// EGL's rectangles: x, y, width, height from the bottom-left of the surface.
template <class Rects>
std::vector<EGLint> EglRects(const Rects& rects, int drawableHeight) {
    std::vector<EGLint> out;
    out.reserve(rects.size() * 4);
    for (const auto& r : rects) {
        out.push_back(r.x0);
        out.push_back(drawableHeight - r.y1);
        out.push_back(r.x1 - r.x0);
        out.push_back(r.y1 - r.y0);
    }
    return out;
}

}  // namespace

void Device::DeclareDamage(const std::vector<Rect>& rects) {
    if (keepMode_ != Keep::EglBufferAge || !offer_.eglPartialUpdate || rects.empty()) return;
    std::vector<EGLint> egl = EglRects(rects, shownDrawableHeight_);
    eglSetDamageRegionKHR(eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW), egl.data(),
                          static_cast<EGLint>(rects.size()));
}

void Device::PutOnScreen(const std::vector<Rect>& rects, bool whole) {
    const int dh = shownDrawableHeight_;
    std::int64_t area = 0;
    for (const Rect& r : rects) area += r.Area();
    switch (keepMode_) {
        case Keep::GlxCopySubBuffer: {
            Display* display = glXGetCurrentDisplay();
            const GLXDrawable drawable = glXGetCurrentDrawable();
            for (const Rect& r : rects) {
                if (r.Empty()) continue;
                glXCopySubBufferMESA(display, drawable, r.x0, dh - r.y1, r.x1 - r.x0, r.y1 - r.y0);
            }
            stats_.screenPixels += area;
            return;
        }
        case Keep::EglBufferAge:
        case Keep::EglSwapDamage:
            if (offer_.eglSwapDamage && !whole && !rects.empty()) {
                EGLDisplay display = eglGetCurrentDisplay();
                EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
                std::vector<EGLint> egl = EglRects(rects, dh);
                const EGLint count = static_cast<EGLint>(rects.size());
                const bool khr = epoxy_has_egl_extension(display, "EGL_KHR_swap_buffers_with_damage");
                if (khr ? eglSwapBuffersWithDamageKHR(display, surface, egl.data(), count)
                        : eglSwapBuffersWithDamageEXT(display, surface, egl.data(), count)) {
                    stats_.screenPixels += area;
                    return;
                }
            }
            break;
        case Keep::Preserved:
        case Keep::GlxBufferAge:
        case Keep::Nothing:
            break;
    }
    window_->SwapBuffers();
    stats_.screenPixels += std::int64_t(shownDrawableWidth_) * shownDrawableHeight_;
}

}  // namespace platform::gfx
