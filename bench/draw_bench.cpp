// The cost of one frame of 200 textured 256 x 256 quads: our drawing path (boards through the
// device holder and the device) against a minimal OpenGL loop that draws the same quads from one
// vertex buffer, straight into the window or through a persistent offscreen target as our
// device does. All clear, draw and present in a hidden headless window (or an X display's, with
// SDL_VIDEODRIVER=x11). The cases that compare:
// - BM_DrawPath against BM_MinimalGlLoopOffscreen: every frame the same 200 quads drawn whole (the
//   device's comparison with the last frame turned off), the same work on both sides;
// - BM_DrawPathMoving against BM_MinimalGlLoopOffscreenMoving: one board moves a pixel a frame; the
//   device draws again only the rectangles that changed, the loop draws everything, so this pair
//   shows what the damage tracking saves, not the same work;
// - BM_DrawPathUnchanged: a still frame, which the device matches with the last one and neither
//   draws nor presents: the cost of that comparison alone (no loop has a counterpart).
// `draw_calls`, `quads` and `redrawn_px` say what the device carried out in the last frame.
//
// The figure to read is `cpu_ms`: the whole process's CPU time per frame (getrusage, so the
// software rasteriser's threads count), up to the end of the last frame's rasterising. CPU time
// of the benchmark thread alone and wall time leave out or hide the rasteriser's threads.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <sys/resource.h>

#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "drawing/Camera.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/TextureBoardManager.h"
#include "platform/window.h"

namespace {

using bench::BenchWindow;
using bench::ProcessCpuSeconds;

constexpr int kQuads = 200;
constexpr int kSize = 256;
constexpr int kTextures = 8;

std::vector<std::uint8_t> Pattern(int seed) {
    std::vector<std::uint8_t> texels(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            std::uint8_t* p = texels.data() + (y * kSize + x) * 4;
            p[0] = static_cast<std::uint8_t>(x + seed * 30);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(x ^ y);
            p[3] = 200;
        }
    return texels;
}

void ReportCpu(benchmark::State& state, double cpuStart) {
    const double perFrame = (ProcessCpuSeconds() - cpuStart) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["cpu_ms"] = perFrame * 1e3;
}

// The device's account of the last frame, where it keeps one.
template <class D>
void ReportFrame(benchmark::State& state, const D& device) {
    if constexpr (requires { device.LastFrameStatistics(); }) {
        state.counters["draw_calls"] = device.LastFrameStatistics().drawCalls;
        state.counters["quads"] = device.LastFrameStatistics().quads;
        state.counters["redrawn_px"] = static_cast<double>(device.LastFrameStatistics().redrawnPixels);
    }
}

void QuadPosition(int i, int& x, int& y) {
    x = (i * 37) % (1024 - kSize);
    y = (i * 53) % (576 - kSize);
}

enum class Frames { Whole, Moving, Unchanged };

void DrawPath(benchmark::State& state, Frames frames) {
    const bool moving = frames == Frames::Moving;
    if (BenchWindow() == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    auto graphics = std::make_unique<Drawing::DirectXGraphics>();
    graphics->Initialize(BenchWindow());
    auto boards = std::make_unique<Drawing::TextureBoardManager>();
    std::vector<std::shared_ptr<Drawing::Texture>> textures;
    for (int t = 0; t < kTextures; ++t) {
        auto texture = boards->CreateBlankTexture(kSize, kSize);
        std::vector<std::uint8_t> texels = Pattern(t);
        platform::gfx::TexelLock lock(*texture->texture);
        std::memcpy(lock.Texels(), texels.data(), texels.size());
        textures.push_back(texture);
    }
    std::vector<Drawing::TextureBoard*> shown;
    for (int i = 0; i < kQuads; ++i) {
        Drawing::TextureBoard* board = boards->CreateColorBoard(kSize, kSize);
        board->SetTexture(textures[i % kTextures]);
        QuadPosition(i, board->x, board->y);
        board->vertex->alpha = 230;
        shown.push_back(board);
    }
    Drawing::Camera camera;
    platform::gfx::Device& device = *graphics->device;
    device.SetFullRedraw(frames == Frames::Whole);
    Drawing::TextureBoard* mover = shown[kQuads / 2];
    const int home = mover->x;
    int frame = 0;
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) {
        if (moving) mover->x = home + (frame++ % 64);
        // The engine's frame: clear, scene with the camera, every board, present.
        device.Clear(0xFFFFFF);
        device.BeginScene();
        camera.viewport = platform::gfx::Viewport{0, 0, 1024, 576, 0.0f, 1.0f};
        camera.SetProjection(1024, 576);
        camera.Apply(device);
        for (Drawing::TextureBoard* board : shown) board->Draw();
        device.EndScene();
        device.Present();
    }
    glFinish();
    ReportCpu(state, cpuStart);
    ReportFrame(state, device);
    device.SetFullRedraw(false);
    state.SetItemsProcessed(state.iterations() * kQuads);
}
void BM_DrawPath(benchmark::State& state) { DrawPath(state, Frames::Whole); }
void BM_DrawPathMoving(benchmark::State& state) { DrawPath(state, Frames::Moving); }
void BM_DrawPathUnchanged(benchmark::State& state) { DrawPath(state, Frames::Unchanged); }
BENCHMARK(BM_DrawPath)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawPathMoving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawPathUnchanged)->Unit(benchmark::kMicrosecond);

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
out vec2 v_uv;
void main() {
    gl_Position = vec4(a_position.x / 512.0 - 1.0, 1.0 - a_position.y / 288.0, 0.0, 1.0);
    v_uv = a_uv;
}
)";

constexpr const char* kFragment = R"(#version 330 core
uniform sampler2D u_texture;
in vec2 v_uv;
out vec4 o_colour;
void main() { o_colour = texture(u_texture, v_uv) * vec4(1.0, 1.0, 1.0, 0.9); }
)";

GLuint Shader(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}

void MinimalGlLoop(benchmark::State& state, bool offscreen, bool moving = false) {
    platform::window::Window* window = BenchWindow();
    if (window == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    GLuint program = glCreateProgram();
    GLuint vs = Shader(GL_VERTEX_SHADER, kVertex);
    GLuint fs = Shader(GL_FRAGMENT_SHADER, kFragment);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    std::vector<float> vertices;
    for (int i = 0; i < kQuads; ++i) {
        int x = 0, y = 0;
        QuadPosition(i, x, y);
        const float l = static_cast<float>(x), t = static_cast<float>(y);
        const float r = l + kSize, b = t + kSize;
        const float quad[] = {r, t, 1, 0, r, b, 1, 1, l, t, 0, 0, l, b, 0, 1};
        vertices.insert(vertices.end(), std::begin(quad), std::end(quad));
    }
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    GLuint textures[kTextures];
    glGenTextures(kTextures, textures);
    for (int t = 0; t < kTextures; ++t) {
        glBindTexture(GL_TEXTURE_2D, textures[t]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        std::vector<std::uint8_t> texels = Pattern(t);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
    }
    // Offscreen: into a 1024 x 576 target blitted to the window, as our device presents.
    GLuint fbo = 0, colour = 0;
    if (offscreen) {
        glGenTextures(1, &colour);
        glBindTexture(GL_TEXTURE_2D, colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1024, 576, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, 1024, 576);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program);
    int frame = 0;
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) {
        if (moving) {
            // One quad moves a pixel a frame, as in the changing case of our path.
            int x = 0, y = 0;
            QuadPosition(kQuads / 2, x, y);
            const float l = static_cast<float>(x + frame++ % 64), t = static_cast<float>(y);
            const float r = l + kSize, b = t + kSize;
            const float quad[] = {r, t, 1, 0, r, b, 1, 1, l, t, 0, 0, l, b, 0, 1};
            glBufferSubData(GL_ARRAY_BUFFER, (kQuads / 2) * sizeof quad, sizeof quad, quad);
        }
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        for (int i = 0; i < kQuads; ++i) {
            glBindTexture(GL_TEXTURE_2D, textures[i % kTextures]);
            glDrawArrays(GL_TRIANGLE_STRIP, i * 4, 4);
        }
        if (offscreen) {
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
            glBlitFramebuffer(0, 0, 1024, 576, 0, 0, 1024, 576, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        window->SwapBuffers();
        if (offscreen) glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    }
    glFinish();
    ReportCpu(state, cpuStart);
    state.SetItemsProcessed(state.iterations() * kQuads);
    glDeleteTextures(kTextures, textures);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    if (fbo != 0) glDeleteFramebuffers(1, &fbo);
    if (colour != 0) glDeleteTextures(1, &colour);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void BM_MinimalGlLoop(benchmark::State& state) { MinimalGlLoop(state, false); }
void BM_MinimalGlLoopOffscreen(benchmark::State& state) { MinimalGlLoop(state, true); }
void BM_MinimalGlLoopOffscreenMoving(benchmark::State& state) { MinimalGlLoop(state, true, true); }
BENCHMARK(BM_MinimalGlLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MinimalGlLoopOffscreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MinimalGlLoopOffscreenMoving)->Unit(benchmark::kMicrosecond);

}  // namespace
