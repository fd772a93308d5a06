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
#include <cstddef>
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
// fills its frame texture this way). Giving it back leaves the texels marked, and they go up
// before the texture is next drawn; a lock on the drawing thread first carries out the quads
// recorded so far that sample the texture, so they show the old texels. The device tracks
// whether any texel is transparent (alpha < 255). Creating, drawing and deleting happen on the
// drawing thread.
class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Pitch() const { return width_ * 4; }

    // A copy of the texels (B, G, R, A rows, top first). A texture whose copy went is read
    // back from the GL texture on the drawing thread (elsewhere it reads as zeros).
    std::vector<std::uint8_t> ReadTexels() const;

private:
    friend class Device;
    friend class TexelLock;
    // The whole level's texels, held until Unlock; a second Lock waits until then. Only
    // TexelLock calls them, so a writer that throws still gives the texels back.
    std::uint8_t* Lock(int* pitch = nullptr);
    // rowCount < 0: every row may have changed; otherwise only rows firstRow .. firstRow +
    // rowCount - 1 did, and only they go up at the next upload.
    void Unlock(int firstRow = 0, int rowCount = -1);
    Texture(Device* device, int width, int height);
    // Drawing thread: sends marked texels to the GL texture; true when the uploaded texels are
    // all opaque. A texture written once, on the drawing thread (a picture from a file, a
    // capture), then keeps its texels in the GL texture only.
    bool UploadIfDirty();
    // Under mutex_: texels_ holds the texels again (zeros for a texture never written, else
    // read back from the GL texture, which only the drawing thread can do).
    void HoldTexelsLocked();
    // Under mutex_: the texels into out (Pitch() x height bytes), wherever they are held.
    void CopyTexelsLocked(std::uint8_t* out) const;

    Device* device_;
    int width_;
    int height_;
    // Recursive: drawing recorded earlier in the frame is carried out from inside Unlock.
    mutable std::recursive_mutex mutex_;
    // The CPU-side copy, while texelsHeld_: from the first lock until the upload that follows
    // the only write of a texture written once; for good once a second write comes or another
    // thread writes. Otherwise empty, and the GL texture alone holds the picture.
    std::vector<std::uint8_t> texels_;
    bool texelsHeld_ = false;
    int writes_ = 0;                // unlocks so far (counted up to 2)
    bool writtenElsewhere_ = false;  // locked on a thread other than the drawing thread
    bool dirty_ = true;
    // The rows that changed since the last upload, [dirtyTop_, dirtyBottom_); all while dirty_
    // came from anything but a row-range unlock.
    int dirtyTop_ = 0;
    int dirtyBottom_ = 0;
    bool opaque_ = false;  // every texel in texels_ has alpha 255
    unsigned glName_ = 0;
    // Identity and content version, so a frame can tell whether it shows the same picture as
    // the last one (addresses are reused; serials are not).
    std::uint64_t serial_ = 0;
    std::atomic<std::uint64_t> version_{0};
    // Drawing thread only: what the GL texture holds, and the recording round in which a quad
    // last sampled it (so a write knows whether recorded quads still need the old texels).
    std::uint64_t uploadedVersion_ = 0;
    bool uploadedOpaque_ = false;
    std::uint64_t recordedRound_ = 0;
};

// The texels of one texture held for writing, for as long as the lock lives: taken on
// construction (waiting while another holds them), given back and marked changed on destruction,
// whether the writer returns or throws.
class TexelLock {
public:
    explicit TexelLock(Texture& texture) : texture_(texture), texels_(texture.Lock(&pitch_)) {}
    // A writer that changes only rows firstRow .. firstRow + rowCount - 1 (the whole texels stay
    // readable and writable, but only those rows go up to the GL texture): a glyph added to an
    // atlas page sends its rows, not the page.
    TexelLock(Texture& texture, int firstRow, int rowCount)
        : texture_(texture), texels_(texture.Lock(&pitch_)), firstRow_(firstRow), rowCount_(rowCount < 0 ? 0 : rowCount) {}
    ~TexelLock() { texture_.Unlock(firstRow_, rowCount_); }
    TexelLock(const TexelLock&) = delete;
    TexelLock& operator=(const TexelLock&) = delete;

    // Rows of Pitch() bytes, top row first, B, G, R, A.
    std::uint8_t* Texels() const { return texels_; }
    int Pitch() const { return pitch_; }

private:
    Texture& texture_;
    int pitch_ = 0;
    std::uint8_t* texels_;
    int firstRow_ = 0;
    int rowCount_ = -1;
};

// A quad: four corners drawn as a triangle strip (0, 1, 2, 3), under a world matrix.
struct Quad {
    Vertex vertices[4];
    Matrix4 world = MatrixIdentity();
    // Null: the quad shows its vertex colours; else colour and alpha = vertex x texel.
    Texture* texture = nullptr;
    Blend blend = Blend::Normal;
    // Textured quads: added to each texel's alpha (0 .. 255) before the vertex colour multiplies
    // it, the sum clamped to 0 .. 255, in integers, so the quad shows exactly what texels holding
    // those alphas would. A picture whose alphas all step together (a mask coming in or going)
    // changes this number, not its texels. 0: the texels as they are.
    std::int32_t alphaOffset = 0;
};

// What the device carried out for the last presented frame (tests, benchmarks).
struct FrameStatistics {
    int drawCalls = 0;          // GL draw calls for quads; consecutive quads of one texture and state share one
    int quads = 0;              // quads rasterised (a quad drawn into two damaged regions counts twice)
    std::int64_t redrawnPixels = 0;  // back-buffer pixels drawn again (0: the frame matched the last)
    std::int64_t shownPixels = 0;    // back-buffer pixels copied into the window's buffer
    // Window pixels handed to the screen as changed: the rectangles put on screen or swapped
    // with their damage, else the whole drawable of a swap (0: nothing was shown).
    std::int64_t screenPixels = 0;
    int textureUploads = 0;          // textures whose new texels went up to the GL for it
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

    // A quad with alpha 0 at every corner changes no pixel, in either blending, and is left
    // out (it still counts in DrawCallCount).
    void DrawQuad(const Quad& quad);

    // Shows the back buffer in the window (scaled to fit the drawable, centred); the back buffer
    // keeps its picture until it is drawn over. DeviceLost while the device is lost.
    //
    // Drawing is recorded and carried out at the latest when the picture is needed (Present,
    // ReadBackBuffer). A frame that starts by clearing the whole back buffer is compared with
    // the last one, command by command (a texture's new texels change every quad that samples
    // it): only the regions where the two differ are drawn again, under a scissor, and only
    // they are copied into the window where the window keeps its last picture. A frame equal
    // to the last is neither drawn nor shown again, so a still screen costs next to nothing,
    // even on a software renderer. Consecutive quads of one texture and state go to the GL in
    // one draw call; opaque quads (alpha 255, normal blending, a texture without transparent
    // texels) are drawn without blending, and what an opaque quad over the whole target hides
    // (everything recorded before it) is not drawn at all. The first commands of a frame that
    // stood unchanged since the last one are drawn once into a cached picture, when they draw
    // more than copying it costs; frames that begin with the same commands begin from a copy. The window is shown again whole when it asks for it
    // (InvalidateWindow) or its drawable changes size.
    Result Present();
    // The window's picture was lost (exposed): the next Present shows it even when unchanged.
    void InvalidateWindow() { showNeeded_ = true; }
    // Frames whose drawing was skipped because they matched the last one (tests, benchmarks).
    std::uint64_t UnchangedFrameCount() const { return unchangedFrames_; }
    // What the last Present carried out.
    const FrameStatistics& LastFrameStatistics() const { return lastStats_; }
    // Test hook: every frame is drawn whole (no comparison with the last frame, no partial copy
    // into the window), to check that limiting drawing to the damage changes no pixel.
    void SetFullRedraw(bool on) { fullRedraw_ = on; }
    // How a changed picture reaches the window, as the platform offers it:
    // - "preserved": the drawable keeps its contents across a swap; the damage is copied and
    //   swapped;
    // - "buffer-age": the drawable tells how many swaps old its contents are; the damage of
    //   that many frames is copied and swapped (with the damage where the EGL takes it);
    // - "copy-sub-buffer": GLX_MESA_copy_sub_buffer; the damage is copied into the window's
    //   back buffer and only those rectangles are put on screen, with no swap;
    // - "swap-damage": EGL swap with damage but no buffer age; the whole picture is copied and
    //   swapped with the damage, so only that reaches the screen;
    // - "none": the whole picture is copied and swapped every time it is shown.
    const char* WindowKeepMode() const;
    // Test hook: shows the picture the way `mode` names (a WindowKeepMode answer) from the next
    // Present on, when the window offers it; "none" is always offered. False (nothing changes)
    // otherwise. The window is shown again whole at the next Present.
    bool UseWindowKeepMode(const char* mode);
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

    // Test hook: reads the rectangle of the window (as the last Present left it) into out as B,
    // G, R, A rows, top first, width * 4 bytes apart: on X11 what the X server shows (the
    // window must be mapped), elsewhere the drawable, which is only meaningful where it keeps
    // its picture (WindowKeepMode "preserved").
    bool ReadWindow(int x, int y, int width, int height, std::uint8_t* out) const;

    // Test hook: the device is lost from now on; it becomes resettable after `failedResets`
    // more Reset calls have failed.
    void SimulateDeviceLoss(int failedResets = 0);

    // Counters for tests and benchmarks: quads recorded, frames presented.
    std::uint64_t DrawCallCount() const { return drawCalls_; }
    std::uint64_t PresentCount() const { return presents_; }

private:
    friend class Texture;
    struct Rect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1), top-down back-buffer pixels
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
        std::int64_t Area() const { return Empty() ? 0 : std::int64_t(x1 - x0) * (y1 - y0); }
    };
    // One recorded drawing operation. `key` holds everything that decides its pixels, laid out
    // without padding so that two commands compare byte for byte.
    struct Command {
        struct Key {
            std::uint64_t textureSerial = 0;
            std::uint64_t textureVersion = 0;  // the version uploaded when it is drawn
            float position[4][4] = {};         // clip space, half-pixel shift applied
            float uv[4][2] = {};
            std::uint32_t colour[4] = {};      // 0xAARRGGBB per corner; [0]: a clear's colour
            std::int32_t kind = 0;             // 0 clear, 1 quad
            std::int32_t blend = 0;
            std::int32_t viewport[4] = {};     // x, y, width, height
            Rect rect;                         // what it may touch (a clear: exactly)
            std::int32_t alphaOffset = 0;      // Quad::alphaOffset of a textured quad
            std::int32_t pad = 0;              // no bytes the compiler leaves unset
        } key;
        Texture* texture = nullptr;
        std::uint64_t hash = 0;
        bool opaque = false;
        // Opaque and over every pixel of the target: nothing drawn before it shows.
        bool coversTarget = false;
        bool dead = false;  // its texture was deleted on another thread
        bool SameAs(const Command& other) const;
    };
    static_assert(sizeof(Command::Key) == 176);
    // Keys are compared and hashed as bytes: no padding may hide after the last field.
    static_assert(offsetof(Command::Key, pad) + sizeof(std::int32_t) == sizeof(Command::Key));

    Device();
    bool Init();
    void ResizeBackBuffer(int width, int height);
    void ForgetTexture(Texture* texture);
    bool OnDrawingThread() const;
    void ApplyViewport(const Viewport& viewport);
    void Record(Command& command);
    // The key's geometry lies over every pixel of the target (its opacity aside).
    bool CoversTarget(const Command::Key& key) const;
    // Drawing thread, under mutex_: makes the recorded commands from `from` on ready to run
    // (uploads their textures, fixes their versions, marks opaque and dead ones).
    void Prepare(std::size_t from);
    // Carries out commands [from, to) of frame_ inside `clip` (the whole target when null); from
    // 0, the cached picture stands for the commands it was made of.
    void Run(std::size_t from, std::size_t to, const Rect* clip);
    // Carries out commands [from, to) inside `clip`, over the cached picture when fromCache.
    void Draw(std::size_t from, std::size_t to, const Rect* clip, bool fromCache);
    // How many of frame_'s first commands (at most `to`) the cached picture stands for, once
    // per round. When mayBuild (the frame is drawn whole) the cache is extended or made anew
    // from the commands that stood unchanged since the last frame, if they draw enough to be
    // worth it.
    std::size_t CachedPrefix(std::size_t to, bool mayBuild);
    // How many of frame_'s first commands (at most `to`) equal those of `commands`.
    std::size_t CommonPrefix(const std::vector<Command>& commands, std::size_t to) const;
    // The pixels that quads [from, to) of frame_ may touch, counted once per quad.
    std::int64_t CoveredArea(std::size_t from, std::size_t to) const;
    // Carries out what has been recorded and not yet done, whole.
    void FlushPending();
    void FlushPendingLocked();
    // The regions in which frame_ draws differently from last_; false when they differ too
    // much to be worth limiting.
    bool Damage(std::vector<Rect>& out) const;
    void Show(const std::vector<Rect>& damage, bool whole);
    bool StartsWithWholeClear(const std::vector<Command>& commands) const;
    // How a changed picture reaches the window (keepMode_ and the EGL damage calls).
    enum class Keep { Nothing, Preserved, EglBufferAge, GlxBufferAge, GlxCopySubBuffer, EglSwapDamage };
    struct WindowOffer {
        Keep best = Keep::Nothing;
        bool glxCopySubBuffer = false;
        bool eglBufferAge = false;
        bool glxBufferAge = false;
        bool eglSwapDamage = false;
        bool eglPartialUpdate = false;
    };
    static WindowOffer DetectWindowOffer();
    int WindowBufferAge() const;
    // Puts the rectangles of the window's back buffer (window pixels, top-down) on screen as
    // keepMode_ does it; whole: they cover the drawable.
    void PutOnScreen(const std::vector<Rect>& rects, bool whole);
    // Before the copy into the window's back buffer: tells an EGL with partial update which
    // rectangles will change.
    void DeclareDamage(const std::vector<Rect>& rects);

    window::Window* window_ = nullptr;
    PresentParameters params_;
    int maxTextureSize_ = 0;
    bool lost_ = false;
    int failedResetsLeft_ = 0;
    bool inScene_ = false;
    bool fullRedraw_ = false;
    Viewport viewport_;
    Matrix4 projection_ = MatrixIdentity();
    Matrix4 view_ = MatrixIdentity();
    std::uint64_t drawCalls_ = 0;
    std::uint64_t presents_ = 0;
    std::uint64_t unchangedFrames_ = 0;
    std::uint64_t nextTextureSerial_ = 1;
    FrameStatistics stats_;      // the frame being carried out
    FrameStatistics lastStats_;  // the last presented frame
    // Drawing thread only: recording takes no lock.
    std::vector<Command> frame_;     // recorded since the last Present
    std::size_t executed_ = 0;       // how many of them have been carried out
    std::size_t prepared_ = 0;       // how many of them Prepare has seen
    std::uint64_t round_ = 1;        // bumped whenever the pending commands are carried out
    std::vector<Command> last_;      // the last presented frame's commands
    // The first commands of a frame whose picture the cache holds (empty: none), and how many of
    // frame_'s it stands for in round cacheRound_.
    std::vector<Command> cached_;
    std::uint64_t cacheRound_ = 0;
    std::size_t cacheUse_ = 0;
    bool lastValid_ = false;         // the back buffer holds exactly what last_ draws
    bool showNeeded_ = true;         // the window must be shown again
    int shownDrawableWidth_ = 0;
    int shownDrawableHeight_ = 0;
    int shownX_ = 0;
    int shownY_ = 0;
    // Damage copied into the window by the last presents, newest first (for buffer ages > 1);
    // an empty list stands for a whole copy.
    std::vector<std::vector<Rect>> shownHistory_;
    WindowOffer offer_;
    Keep keepMode_ = Keep::Nothing;
    struct GlState;
    std::unique_ptr<GlState> gl_;
    // Guards textures_ and what other threads hand over (deleted textures' serials and names);
    // the drawing thread holds it while it carries out commands, once per Present.
    std::mutex mutex_;
    std::vector<Texture*> textures_;
    std::vector<std::uint64_t> deadSerials_;
};

}  // namespace platform::gfx
