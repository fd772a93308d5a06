/*
 * Quads, clears and viewport changes are recorded as commands in frame_ and run later on an
 * off-screen framebuffer, which Present copies to the window. FlushPending runs what is still
 * pending, at Present or earlier when texels are about to change, a texture goes or the back
 * buffer is read. Textures keep their texels in memory, and a dirty one is uploaded when a quad
 * that shows it is executed. GL calls belong to the thread that ran Init; other threads may change
 * or delete textures, so texturesMutex_ guards the command list and the texture list, and it is
 * taken before a texture's own lock. A frame equal to the last one is neither drawn nor shown
 * again.
 */
#include "platform/gfx.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/window.h"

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

// The arguments swap places because glm multiplies for column vectors. The result applies a first
// and then b: scaling by 2 and then translating by 10 takes x = 3 to 16.
Matrix4 MatrixMultiply(const Matrix4& a, const Matrix4& b) { return FromGlm(ToGlm(b) * ToGlm(a)); }

// The offsets sit in the last row because a point is a row vector multiplied from the left.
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

// Takes an angle in radians and turns the x axis towards positive y: at a quarter turn (1, 0)
// becomes (0, 1), which is clockwise where y grows downwards.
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

// Maps l..r to -1..1, b..t to -1..1 and zn..zf to 0..1. With l = 0, r = 1024, b = 576, t = 0 the
// point (0, 0) lands at (-1, 1), the top left. Each pair must differ, or the division is by zero.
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

// ---- GL objects --------------------------------------------------------------------------------

namespace {

// There is no vertex buffer: each corner is three vec4 picked by gl_VertexID, so corner 2 reads
// entries 6, 7 and 8. The half-pixel shift is multiplied by p.w because the division by w comes
// after the shader.
constexpr const char* kVertexShader = R"(#version 330 core
uniform mat4 u_transform;
uniform vec2 u_halfPixel;
// Per corner: position, texture coordinate, colour.
uniform vec4 u_corners[12];
out vec2 v_uv;
out vec4 v_colour;
void main() {
    vec4 p = u_transform * vec4(u_corners[gl_VertexID * 3].xyz, 1.0);
    // Integer coordinates are pixel centres: move half a pixel right and down.
    p.xy += u_halfPixel * p.w;
    gl_Position = p;
    v_uv = u_corners[gl_VertexID * 3 + 1].xy;
    v_colour = u_corners[gl_VertexID * 3 + 2];
}
)";

// The corner colour multiplies the texel, alpha included; without a texture it is the output by
// itself.
constexpr const char* kFragmentShader = R"(#version 330 core
uniform sampler2D u_texture;
uniform int u_textured;
in vec2 v_uv;
in vec4 v_colour;
out vec4 o_colour;
void main() {
    o_colour = u_textured != 0 ? v_colour * texture(u_texture, v_uv) : v_colour;
}
)";

// Answers 0 when the source does not compile, with the shader object already deleted, so the
// caller has nothing to release for it.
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

// The GL names, uniform locations and cached bindings of one device. The cached values must follow
// the real GL state, since Execute skips a call when they already match.
struct Device::GlState {
    GLuint program = 0;
    GLint transform = -1;
    GLint halfPixel = -1;
    GLint corners = -1;
    GLint textured = -1;
    GLint sampler = -1;
    GLuint vao = 0;
    GLuint fbo = 0;
    GLuint colour = 0;  // the back buffer's colour texture
    // What is bound now, to skip redundant state changes.
    int blend = -1;
    // Each glBindTexture in this code records its name here; a new one must do the same, or the
    // next quad may be drawn with the wrong texture.
    GLuint boundTexture = 0;
    // -1 equals neither 0 nor 1, so the first quad sets the uniform whichever kind it is.
    int texturedFlag = -1;
    std::thread::id thread;
    std::vector<GLuint> orphanedTextures;  // names of textures deleted off the drawing thread
};

// ---- textures ----------------------------------------------------------------------------------

Texture::Texture(Device* device, int width, int height)
    : device_(device), width_(width), height_(height),
      texels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0) {}

// device_ is null when the device was destroyed first, as its destructor detaches the textures it
// still lists.
Texture::~Texture() {
    if (device_ != nullptr) device_->ForgetTexture(this);
}

// The texture stays locked until Unlock, so the calls must be paired and the pointer used only
// between them. On another thread nothing is flushed, and quads still pending will show the new
// texels.
std::uint8_t* Texture::Lock(int* pitch) {
    if (device_ != nullptr && device_->OnDrawingThread()) {
        // Quads recorded earlier in this frame still show the old texels. Flushed before the
        // texture's lock is taken: the device's lock always comes first (Present holds it while
        // it uploads textures), so the two are never taken in the opposite order.
        device_->FlushPending();
    }
    mutex_.lock();
    if (pitch != nullptr) *pitch = Pitch();
    return texels_.data();
}

void Texture::Unlock() {
    dirty_ = true;
    // The version goes up even if no texel changed. Quads recorded from now on carry the new
    // number, so a frame that shows this texture no longer equals the last one.
    ++version_;
    // Off the drawing thread the texture just stays dirty, and UploadIfDirty sends the texels when
    // a quad needs them.
    if (device_ != nullptr && device_->OnDrawingThread() && glName_ != 0) {
        glBindTexture(GL_TEXTURE_2D, glName_);
        device_->gl_->boundTexture = glName_;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_BYTE, texels_.data());
        dirty_ = false;
    }
    mutex_.unlock();
}

// Returns a copy made under the lock, so it waits for a writer on another thread to unlock.
std::vector<std::uint8_t> Texture::ReadTexels() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return texels_;
}

// Runs from Execute, while FlushPending holds the device's lock. A writer on another thread that
// has the texture locked makes the drawing thread wait here.
void Texture::UploadIfDirty() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!dirty_ || glName_ == 0) return;
    glBindTexture(GL_TEXTURE_2D, glName_);
    device_->gl_->boundTexture = glName_;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_BYTE, texels_.data());
    dirty_ = false;
}

// ---- device ------------------------------------------------------------------------------------

Device::Device() : gl_(std::make_unique<GlState>()) {}

// The device keeps a bare pointer to the window, so the window must outlive it. Answers null when
// Init fails or when the windowed attempt fails as well.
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

bool Device::Init() {
    // Set before anything else: the thread that gets here, with the GL context current, becomes
    // the drawing thread that OnDrawingThread compares against.
    gl_->thread = std::this_thread::get_id();
    // epoxy gives the version as major times ten plus minor, so 33 is OpenGL 3.3, which the
    // shaders' version line needs.
    if (epoxy_gl_version() < 33) return false;
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vs == 0 || fs == 0) {
        if (vs != 0) glDeleteShader(vs);
        if (fs != 0) glDeleteShader(fs);
        return false;
    }
    gl_->program = glCreateProgram();
    glAttachShader(gl_->program, vs);
    glAttachShader(gl_->program, fs);
    glLinkProgram(gl_->program);
    // GL keeps attached shaders alive until the program goes, so they can be given up here, before
    // the link result is known.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(gl_->program, GL_LINK_STATUS, &linked);
    if (!linked) return false;
    gl_->transform = glGetUniformLocation(gl_->program, "u_transform");
    gl_->halfPixel = glGetUniformLocation(gl_->program, "u_halfPixel");
    gl_->corners = glGetUniformLocation(gl_->program, "u_corners");
    gl_->textured = glGetUniformLocation(gl_->program, "u_textured");
    gl_->sampler = glGetUniformLocation(gl_->program, "u_texture");
    glUseProgram(gl_->program);
    glUniform1i(gl_->sampler, 0);
    // The core profile refuses to draw without a bound vertex array, so an empty one stays bound
    // although no attributes are used.
    glGenVertexArrays(1, &gl_->vao);
    glBindVertexArray(gl_->vao);
    glGenFramebuffers(1, &gl_->fbo);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_DITHER);
    // Quads are wound clockwise on screen; counter-clockwise triangles (a mirrored transform)
    // are culled, as the engine's drawing expects.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    return glGetError() == GL_NO_ERROR;
}

// Must run with the GL context still current. Textures that outlive the device lose their GL name
// and their pointer to it, so their destructors do not call back into it; their texels stay
// readable.
Device::~Device() {
    {
        std::lock_guard<std::mutex> lock(texturesMutex_);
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
    if (gl_->vao != 0) glDeleteVertexArrays(1, &gl_->vao);
    if (gl_->program != 0) glDeleteProgram(gl_->program);
}

bool Device::OnDrawingThread() const { return std::this_thread::get_id() == gl_->thread; }

// Called by the texture's destructor on whichever thread that runs. The flush comes before the
// lock because FlushPending takes the same mutex, which is not recursive.
void Device::ForgetTexture(Texture* texture) {
    // Recorded quads that show it are drawn before it goes.
    if (OnDrawingThread()) FlushPending();
    std::lock_guard<std::mutex> lock(texturesMutex_);
    textures_.erase(std::remove(textures_.begin(), textures_.end(), texture), textures_.end());
    if (!OnDrawingThread()) {
        // Deleted elsewhere: what the drawing thread has recorded must not reach it.
        for (std::size_t i = executed_; i < frame_.size(); ++i) {
            // The serial stays in the command, which is how Execute tells this quad from one
            // recorded without a texture and skips it instead of drawing plain colour.
            if (frame_[i].texture == texture) frame_[i].texture = nullptr;
        }
        lastValid_ = false;
    }
    if (texture->glName_ == 0) return;
    if (OnDrawingThread()) {
        // Deleting a bound texture sets GL's binding back to 0, and the cache follows. GL may hand
        // the same name out again.
        if (gl_->boundTexture == texture->glName_) gl_->boundTexture = 0;
        glDeleteTextures(1, &texture->glName_);
    } else {
        // This thread has no GL context to delete with, so the name waits for FlushPending or the
        // device's destructor.
        gl_->orphanedTextures.push_back(texture->glName_);
    }
    texture->glName_ = 0;
}

// Call it on the drawing thread. Answers null when a side is not positive or exceeds the GL limit,
// or when GL reports an error.
std::unique_ptr<Texture> Device::CreateTexture(int width, int height) {
    if (width <= 0 || height <= 0 || width > maxTextureSize_ || height > maxTextureSize_) return nullptr;
    std::unique_ptr<Texture> texture(new Texture(this, width, height));
    glGenTextures(1, &texture->glName_);
    glBindTexture(GL_TEXTURE_2D, texture->glName_);
    gl_->boundTexture = texture->glName_;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, texture->texels_.data());
    // Returning destroys the texture, whose destructor calls ForgetTexture and takes
    // texturesMutex_. The lock below must therefore not be held yet.
    if (glGetError() != GL_NO_ERROR) return nullptr;
    texture->dirty_ = false;
    std::lock_guard<std::mutex> lock(texturesMutex_);
    // A serial is not reused as an address can be, so a new texture at a deleted one's address
    // does not make two frames look equal.
    texture->serial_ = nextTextureSerial_++;
    textures_.push_back(texture.get());
    return texture;
}

// After SimulateDeviceLoss(2) this answers DeviceLost until two calls of Reset have failed, then
// DeviceNotReset; the third Reset can bring the device back.
Result Device::TestCooperativeLevel() const {
    if (!lost_) return Result::Ok;
    return failedResetsLeft_ > 0 ? Result::DeviceLost : Result::DeviceNotReset;
}

// False while the device is lost or a scene is already open. DrawQuad does not look at inScene_.
bool Device::BeginScene() {
    if (lost_ || inScene_) return false;
    inScene_ = true;
    return true;
}

void Device::EndScene() { inScene_ = false; }

// viewport_ changes at once because DrawQuad derives the half-pixel shift from it while recording;
// GL's viewport changes when the command runs.
void Device::SetViewport(const Viewport& viewport) {
    viewport_ = viewport;
    Command c;
    c.kind = Command::SetViewport;
    c.viewport = viewport;
    std::lock_guard<std::mutex> lock(texturesMutex_);
    frame_.push_back(c);
}

void Device::ApplyViewport(const Viewport& viewport) {
    // GL counts rows from the bottom: in a back buffer 576 high, y = 100 with height 200 starts at
    // row 276.
    glViewport(viewport.x, params_.backBufferHeight - viewport.y - viewport.height, viewport.width, viewport.height);
}

// The matrix is multiplied into each quad as it is recorded, so quads already in the list keep the
// old one. The same holds for SetView.
void Device::SetProjection(const Matrix4& projection) { projection_ = projection; }

void Device::SetView(const Matrix4& view) { view_ = view; }

void Device::BindTarget() { glBindFramebuffer(GL_FRAMEBUFFER, gl_->fbo); }

void Device::Clear(std::uint32_t colour) {
    ClearRect(0, 0, params_.backBufferWidth, params_.backBufferHeight, colour);
}

// Takes x1 and y1 as exclusive edges. The area is cut to the back buffer and nothing is recorded
// if none is left. The viewport does not limit it.
void Device::ClearRect(int x0, int y0, int x1, int y1, std::uint32_t colour) {
    x0 = std::clamp(x0, 0, params_.backBufferWidth);
    x1 = std::clamp(x1, 0, params_.backBufferWidth);
    y0 = std::clamp(y0, 0, params_.backBufferHeight);
    y1 = std::clamp(y1, 0, params_.backBufferHeight);
    if (x1 <= x0 || y1 <= y0) return;
    Command c;
    c.kind = Command::ClearRect;
    c.x0 = x0;
    c.y0 = y0;
    c.x1 = x1;
    c.y1 = y1;
    // Alpha is dropped because Execute clears to alpha 1 anyway, so colours that differ only in
    // alpha compare as equal.
    c.colour = colour & 0xFFFFFFu;
    std::lock_guard<std::mutex> lock(texturesMutex_);
    frame_.push_back(c);
}

void Device::ApplyBlend(Blend blend) {
    const int wanted = static_cast<int>(blend);
    if (gl_->blend == wanted) return;
    gl_->blend = wanted;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Subtract gives destination * (1 - alpha) - source * alpha: at alpha 0.5, 200 and 100 give
    // 50, where the other modes give 150. GL clamps results below 0.
    glBlendEquation(blend == Blend::Subtract ? GL_FUNC_REVERSE_SUBTRACT : GL_FUNC_ADD);
}

// Copies all the quad needs except the texels, so the caller may change the quad, the view or the
// projection afterwards. The texture is held by pointer, and ForgetTexture deals with its
// deletion. A lost device records nothing.
void Device::DrawQuad(const Quad& quad) {
    if (lost_) return;
    Command c;
    c.kind = Command::DrawQuad;
    c.blend = quad.blend;
    c.transform = MatrixMultiply(MatrixMultiply(quad.world, view_), projection_);
    // The fallback of 1 keeps an empty viewport from dividing by zero.
    const float vw = viewport_.width > 0 ? static_cast<float>(viewport_.width) : 1.0f;
    const float vh = viewport_.height > 0 ? static_cast<float>(viewport_.height) : 1.0f;
    // Clip space is 2 wide, so 1 / width is half a pixel: 1/1024 for a width of 1024. The vertical
    // one is negative because clip space's y points up.
    c.halfPixel[0] = 1.0f / vw;
    c.halfPixel[1] = -1.0f / vh;
    for (int i = 0; i < 4; ++i) {
        const Vertex& v = quad.vertices[i];
        // Twelve floats a corner, in the order of the shader's three vec4: position, texture
        // coordinate with two unused floats, colour.
        float* corner = c.corners + i * 12;
        corner[0] = v.x;
        corner[1] = v.y;
        corner[2] = v.z;
        corner[3] = 1.0f;
        corner[4] = v.u;
        corner[5] = v.v;
        corner[6] = 0.0f;
        corner[7] = 0.0f;
        // The colour is packed as 0xAARRGGBB and goes out as red, green, blue, alpha: 0x80FF0000
        // becomes 1, 0, 0 and about 0.502.
        corner[8] = static_cast<float>((v.colour >> 16) & 0xFF) / 255.0f;
        corner[9] = static_cast<float>((v.colour >> 8) & 0xFF) / 255.0f;
        corner[10] = static_cast<float>(v.colour & 0xFF) / 255.0f;
        corner[11] = static_cast<float>((v.colour >> 24) & 0xFF) / 255.0f;
    }
    if (Texture* texture = quad.texture) {
        c.texture = texture;
        c.textureSerial = texture->serial_;
        c.textureVersion = texture->version_.load();
    }
    std::lock_guard<std::mutex> lock(texturesMutex_);
    frame_.push_back(c);
    ++drawCalls_;
}

// Compares what would be drawn. Floats are compared by their bits, so 0 and -0 count as different;
// that costs a redraw but does not leave a stale picture.
bool Device::Command::operator==(const Command& o) const {
    if (kind != o.kind) return false;
    switch (kind) {
        case ClearRect:
            return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1 && colour == o.colour;
        case SetViewport:
            return std::memcmp(&viewport, &o.viewport, sizeof viewport) == 0;
        case DrawQuad:
            return blend == o.blend && textureSerial == o.textureSerial && textureVersion == o.textureVersion &&
                   (texture == nullptr) == (o.texture == nullptr) &&
                   std::memcmp(&transform, &o.transform, sizeof transform) == 0 &&
                   std::memcmp(halfPixel, o.halfPixel, sizeof halfPixel) == 0 &&
                   std::memcmp(corners, o.corners, sizeof corners) == 0;
    }
    return false;
}

// A frame that begins with such a clear does not depend on what the back buffer held before, which
// is what lets Present skip an identical one.
bool Device::CoversWholeTarget(const Command& c, const PresentParameters& params) {
    return c.kind == Command::ClearRect && c.x0 == 0 && c.y0 == 0 && c.x1 == params.backBufferWidth &&
           c.y1 == params.backBufferHeight;
}

// Runs one command with texturesMutex_ held by FlushPending. It relies on the off-screen
// framebuffer being bound already and does not bind it itself.
void Device::Execute(const Command& c) {
    switch (c.kind) {
        case Command::ClearRect:
            glEnable(GL_SCISSOR_TEST);
            // Turned over like the viewport: clearing rows 0 to 100 of 576 starts at GL row 476.
            glScissor(c.x0, params_.backBufferHeight - c.y1, c.x1 - c.x0, c.y1 - c.y0);
            glClearColor(static_cast<float>((c.colour >> 16) & 0xFF) / 255.0f,
                         static_cast<float>((c.colour >> 8) & 0xFF) / 255.0f, static_cast<float>(c.colour & 0xFF) / 255.0f,
                         1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
            return;
        case Command::SetViewport:
            ApplyViewport(c.viewport);
            return;
        case Command::DrawQuad:
            break;
    }
    // A texture deleted on another thread after this quad was recorded: nothing to show.
    if (c.textureSerial != 0 && c.texture == nullptr) return;
    ApplyBlend(c.blend);
    // No transpose is asked for: row-major storage for row vectors is already what GL reads as
    // column-major for column vectors.
    glUniformMatrix4fv(gl_->transform, 1, GL_FALSE, &c.transform.m[0][0]);
    glUniform2f(gl_->halfPixel, c.halfPixel[0], c.halfPixel[1]);
    glUniform4fv(gl_->corners, 12, c.corners);
    Texture* texture = c.texture;
    const int textured = texture != nullptr && texture->glName_ != 0 ? 1 : 0;
    if (textured) {
        // Comes before the binding check because an upload binds the texture itself, and the check
        // then has nothing to do.
        texture->UploadIfDirty();
        if (gl_->boundTexture != texture->glName_) {
            glBindTexture(GL_TEXTURE_2D, texture->glName_);
            gl_->boundTexture = texture->glName_;
        }
    }
    if (gl_->texturedFlag != textured) {
        glUniform1i(gl_->textured, textured);
        gl_->texturedFlag = textured;
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// Continues from executed_, so no command runs twice in a frame. Commands stay in frame_ after
// running, since Present compares the whole frame with the last.
void Device::FlushPending() {
    std::lock_guard<std::mutex> lock(texturesMutex_);
    for (; executed_ < frame_.size(); ++executed_) Execute(frame_[executed_]);
    // Textures freed on another thread give their names back here.
    if (!gl_->orphanedTextures.empty()) {
        glDeleteTextures(static_cast<GLsizei>(gl_->orphanedTextures.size()), gl_->orphanedTextures.data());
        gl_->orphanedTextures.clear();
    }
}

Result Device::Present() {
    // The same frame as the last, drawn over a back buffer that still holds it, changes nothing.
    bool unchanged;
    {
        std::lock_guard<std::mutex> lock(texturesMutex_);
        // Once part of the frame has been executed early, the back buffer no longer holds the last
        // picture, so executed_ must still be 0.
        unchanged = !lost_ && executed_ == 0 && lastValid_ && frame_ == last_;
    }
    if (unchanged) {
        std::lock_guard<std::mutex> lock(texturesMutex_);
        executed_ = frame_.size();
    } else {
        FlushPending();
    }
    {
        std::lock_guard<std::mutex> lock(texturesMutex_);
        // Worked out before the swap, while frame_ is still the frame just finished. The swap also
        // hands the old list's memory to the next frame.
        lastValid_ = !lost_ && !frame_.empty() && CoversWholeTarget(frame_.front(), params_);
        last_.swap(frame_);
        frame_.clear();
        executed_ = 0;
    }
    // A lost device still uses up its recorded frame, so commands do not pile up until Reset.
    if (lost_) return Result::DeviceLost;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    // y counts from the top here and the blit turns it over: a picture 1080 high at y = 0 in a
    // drawable 1200 high fills GL rows 120 to 1200.
    window_->GetPictureRect(x, y, w, h);
    int dw = 0;
    int dh = 0;
    window_->GetDrawableSize(dw, dh);
    // Even an unchanged picture must be shown again after a Reset or when the drawable has changed
    // size.
    if (unchanged && !showNeeded_ && dw == shownDrawableWidth_ && dh == shownDrawableHeight_) {
        ++unchangedFrames_;
        ++presents_;
        return Result::Ok;
    }
    showNeeded_ = false;
    shownDrawableWidth_ = dw;
    shownDrawableHeight_ = dh;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gl_->fbo);
    // The picture leaves part of the drawable free, so the bars around it are painted black first.
    if (w != dw || h != dh) {
        glViewport(0, 0, dw, dh);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The drawable's rows count from the bottom, as the back buffer's do.
    glBlitFramebuffer(0, 0, params_.backBufferWidth, params_.backBufferHeight, x, dh - y - h, x + w, dh - y,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    window_->SwapBuffers();
    // Execute counts on this binding and on the game's viewport, both of which showing the picture
    // may have replaced.
    BindTarget();
    ApplyViewport(viewport_);
    ++presents_;
    return Result::Ok;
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
    BindTarget();
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gl_->colour, 0);
    // The new texture's contents are undefined until something is written, so it starts black.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Sizes are checked before the window is touched, and params_ changes only after the window has
// accepted the mode, so a refusal keeps the old back buffer.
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
    {
        // Whatever was recorded was meant for the old back buffer, which is gone.
        std::lock_guard<std::mutex> lock(texturesMutex_);
        frame_.clear();
        executed_ = 0;
        lastValid_ = false;
    }
    showNeeded_ = true;
    if (wasLost) {
        // Every texture comes back from its texels, as a managed resource would.
        std::lock_guard<std::mutex> lock(texturesMutex_);
        for (Texture* t : textures_) {
            std::lock_guard<std::recursive_mutex> texelLock(t->mutex_);
            // The dirty mark makes the next quad that shows the texture upload it again, and the
            // new version keeps recorded frames from matching.
            t->dirty_ = true;
            ++t->version_;
        }
    }
    // Forgets the cached blend mode, so the next quad sets it in GL again.
    gl_->blend = -1;
    return Result::Ok;
}

// Copies an area as blue, green, red, alpha bytes, top row first. It must run on the drawing
// thread, and pending commands are executed even when the arguments are then refused.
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
        // The back buffer's alpha is a by-product of blending, so the copy is made opaque. Bytes
        // between the row's end and pitch are left alone.
        for (int col = 0; col < width; ++col) dst[col * 4 + 3] = 255;
    }
    return true;
}

// Sets flags and leaves the GL objects as they are. With 0 or a negative count the next Reset is
// not refused for the loss.
void Device::SimulateDeviceLoss(int failedResets) {
    lost_ = true;
    lastValid_ = false;
    failedResetsLeft_ = std::max(0, failedResets);
    inScene_ = false;
}

}  // namespace platform::gfx
