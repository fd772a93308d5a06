// The drawing device over OpenGL 3.3 core: 32-bit textures with a CPU-side texel buffer,
// textured and plain quads with a world and a projection matrix, normal and subtractive
// blending, clears, a persistent back buffer that Present shows in the window, read-back of that
// back buffer, and the cooperative-level test and reset of a device that can be lost.
//
// Conventions, as the engine's drawing code expects them:
// - Matrices are row-major and transform row vectors (v' = v x M); a product A x B applies A
//   first.
// - Screen space: pixel (0, 0) is the top-left of the back buffer and integer coordinates are
//   pixel centres, so a quad whose corners lie half a pixel outside the pixel grid (-0.5 ...
//   w - 0.5) maps its texels one to one onto pixels.
// - Colours are 0xAARRGGBB; texels are stored as the bytes B, G, R, A.
// - The projection's depth range is 0 to 1.
//
// The device lives on the thread that created the window's context; every operation runs there,
// except Texture::Lock and Texture::Unlock, which any thread may call (see Texture).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::window {
class Window;
}

namespace platform::gfx {

struct Matrix4 {
    float m[4][4];
};

Matrix4 MatrixIdentity();
// a x b: a applies first.
Matrix4 MatrixMultiply(const Matrix4& a, const Matrix4& b);
Matrix4 MatrixTranslation(float x, float y, float z);
Matrix4 MatrixScaling(float x, float y, float z);
// Rotation about z by angle radians (positive turns x toward y).
Matrix4 MatrixRotationZ(float angle);
// Left-handed orthographic projection of the box [left, right] x [bottom, top] x [zn, zf]
// onto x, y in [-1, 1] and z in [0, 1].
Matrix4 MatrixOrthoOffCenterLH(float left, float right, float bottom, float top, float zn, float zf);

struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
};

enum class Result {
    Ok,
    DeviceLost,      // lost and not resettable yet
    DeviceNotReset,  // lost, and a Reset may now succeed
    Failed,          // the request could not be carried out
};

enum class SwapEffect { Discard, Copy };

// What the back buffer is and how it is shown.
struct PresentParameters {
    int backBufferWidth = 0;
    int backBufferHeight = 0;
    int backBufferCount = 1;
    bool windowed = true;
    SwapEffect swapEffect = SwapEffect::Discard;
    bool lockableBackBuffer = true;
    int refreshRate = 0;           // full screen; 0 leaves it to the display
    int presentationInterval = 0;  // 0: the default
};

// One corner of a quad: 24 bytes, as the vertex buffers of the engine hold them.
struct Vertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    std::uint32_t colour = 0;  // 0xAARRGGBB
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(Vertex) == 24);

enum class Blend {
    Normal,    // source x alpha + picture x (1 - alpha)
    Subtract,  // picture x (1 - alpha) - source x alpha
};

class Device;

// A 32-bit texture of any size (no rounding to powers of two), sampled by point with wrapping
// addressing. It keeps its texels in a CPU-side buffer (B, G, R, A bytes, rows Pitch() bytes
// apart, top row first), so it survives a device reset.
//
// Texels are written under a TexelLock, which may be taken on any thread (a movie's decoder
// fills its frame texture this way). Giving it back on the drawing thread uploads the texels at
// once; on another thread it leaves them marked, and they go up before the texture is next
// drawn. Creating, drawing and deleting happen on the drawing thread.
class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Pitch() const { return width_ * 4; }

    // A copy of the texels (B, G, R, A rows, top first).
    std::vector<std::uint8_t> ReadTexels() const;

private:
    friend class Device;
    friend class TexelLock;
    // The whole level's texels, held until Unlock; a second Lock waits until then. Only
    // TexelLock calls them, so a writer that throws still gives the texels back.
    std::uint8_t* Lock(int* pitch = nullptr);
    void Unlock();
    Texture(Device* device, int width, int height);
    void UploadIfDirty();  // drawing thread

    Device* device_;
    int width_;
    int height_;
    // Recursive: drawing recorded earlier in the frame is carried out from inside Unlock.
    mutable std::recursive_mutex mutex_;
    std::vector<std::uint8_t> texels_;
    bool dirty_ = true;
    unsigned glName_ = 0;
    // Identity and content version, so a frame can tell whether it shows the same picture as
    // the last one (addresses are reused; serials are not).
    std::uint64_t serial_ = 0;
    std::atomic<std::uint64_t> version_{0};
};

// The texels of one texture held for writing, for as long as the lock lives: taken on
// construction (waiting while another holds them), given back and marked changed on destruction,
// whether the writer returns or throws.
class TexelLock {
public:
    explicit TexelLock(Texture& texture) : texture_(texture), texels_(texture.Lock(&pitch_)) {}
    ~TexelLock() { texture_.Unlock(); }
    TexelLock(const TexelLock&) = delete;
    TexelLock& operator=(const TexelLock&) = delete;

    // Rows of Pitch() bytes, top row first, B, G, R, A.
    std::uint8_t* Texels() const { return texels_; }
    int Pitch() const { return pitch_; }

private:
    Texture& texture_;
    int pitch_ = 0;
    std::uint8_t* texels_;
};

// A quad: four corners drawn as a triangle strip (0, 1, 2, 3), under a world matrix.
struct Quad {
    Vertex vertices[4];
    Matrix4 world = MatrixIdentity();
    // Null: the quad shows its vertex colours; else colour and alpha = vertex x texel.
    Texture* texture = nullptr;
    Blend blend = Blend::Normal;
};

class Device {
public:
    // A device on the window's context with a back buffer as the parameters give it; the
    // window's mode follows them. Null when the context cannot draw (no OpenGL 3.3).
    static std::unique_ptr<Device> Create(window::Window& window, const PresentParameters& params);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    const PresentParameters& Parameters() const { return params_; }
    window::Window& GetWindow() const { return *window_; }

    // A new texture of width x height, all texels 0; null for a size outside 1 ..
    // MaxTextureSize(). The caller owns it.
    std::unique_ptr<Texture> CreateTexture(int width, int height);
    int MaxTextureSize() const { return maxTextureSize_; }

    // Ok, or the state of a lost device.
    Result TestCooperativeLevel() const;
    // False while the device is lost.
    bool BeginScene();
    void EndScene();

    void SetViewport(const Viewport& viewport);
    void SetProjection(const Matrix4& projection);
    void SetView(const Matrix4& view);

    // Colour 0x??RRGGBB; the rectangle [x0, x1) x [y0, y1) in back-buffer pixels, clipped.
    void Clear(std::uint32_t colour);
    void ClearRect(int x0, int y0, int x1, int y1, std::uint32_t colour);

    void DrawQuad(const Quad& quad);

    // Shows the back buffer in the window (scaled to fit the drawable, centred); the back buffer
    // keeps its picture until it is drawn over. DeviceLost while the device is lost.
    //
    // Drawing is recorded and carried out at the latest when the picture is needed (Present,
    // ReadBackBuffer). A frame that starts by clearing the whole back buffer and records exactly
    // what the last one did, over the same texture contents, leaves the picture as it is: it is
    // neither drawn again nor shown again, so a still screen costs next to nothing, even on a
    // software renderer. The window is shown again when it asks for it (InvalidateWindow).
    Result Present();
    // The window's picture was lost (exposed): the next Present shows it even when unchanged.
    void InvalidateWindow() { showNeeded_ = true; }
    // Frames whose drawing was skipped because they matched the last one (tests, benchmarks).
    std::uint64_t UnchangedFrameCount() const { return unchangedFrames_; }
    // New parameters: the back buffer takes their size (its picture is cleared), and the window
    // goes to full screen in the back buffer's size or back to a window. Failed when the
    // display refuses the mode: the window then stays in a window and the parameters are not
    // taken. On a lost device: DeviceLost until it may be reset; a successful reset restores
    // every texture from its texels.
    Result Reset(const PresentParameters& params);

    // Copies the rectangle (x, y, width, height) of the back buffer into out as B, G, R, A rows
    // (top first, pitch bytes apart); alpha is 255 (the back buffer has no alpha). False when the
    // rectangle leaves the back buffer.
    bool ReadBackBuffer(int x, int y, int width, int height, std::uint8_t* out, int pitch) const;

    // Test hook: the device is lost from now on; it becomes resettable after `failedResets`
    // more Reset calls have failed.
    void SimulateDeviceLoss(int failedResets = 0);

    // Counters for tests and benchmarks.
    std::uint64_t DrawCallCount() const { return drawCalls_; }
    std::uint64_t PresentCount() const { return presents_; }

private:
    friend class Texture;
    Device();
    bool Init();
    void ResizeBackBuffer(int width, int height);
    void ForgetTexture(Texture* texture);
    bool OnDrawingThread() const;
    void ApplyBlend(Blend blend);
    void BindTarget();
    void ApplyViewport(const Viewport& viewport);

    // One recorded drawing operation.
    struct Command {
        enum Kind { ClearRect, SetViewport, DrawQuad } kind = ClearRect;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // ClearRect, clipped
        std::uint32_t colour = 0;
        Viewport viewport;  // SetViewport
        Matrix4 transform;  // DrawQuad: world x view x projection
        float halfPixel[2] = {0.0f, 0.0f};
        float corners[48] = {};
        Texture* texture = nullptr;
        std::uint64_t textureSerial = 0;
        std::uint64_t textureVersion = 0;
        Blend blend = Blend::Normal;
        bool operator==(const Command& other) const;
    };
    // Carries out what has been recorded and not yet done.
    void FlushPending();
    void Execute(const Command& command);
    static bool CoversWholeTarget(const Command& command, const PresentParameters& params);

    window::Window* window_ = nullptr;
    PresentParameters params_;
    int maxTextureSize_ = 0;
    bool lost_ = false;
    int failedResetsLeft_ = 0;
    bool inScene_ = false;
    Viewport viewport_;
    Matrix4 projection_ = MatrixIdentity();
    Matrix4 view_ = MatrixIdentity();
    std::uint64_t drawCalls_ = 0;
    std::uint64_t presents_ = 0;
    std::uint64_t unchangedFrames_ = 0;
    std::uint64_t nextTextureSerial_ = 1;
    std::vector<Command> frame_;     // recorded since the last Present
    std::size_t executed_ = 0;       // how many of them have been carried out
    std::vector<Command> last_;      // the last presented frame's commands
    bool lastValid_ = false;         // the back buffer holds exactly what last_ draws
    bool showNeeded_ = true;         // the window must be shown again
    int shownDrawableWidth_ = 0;
    int shownDrawableHeight_ = 0;
    struct GlState;
    std::unique_ptr<GlState> gl_;
    std::mutex texturesMutex_;
    std::vector<Texture*> textures_;
};

}  // namespace platform::gfx
