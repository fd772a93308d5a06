// What the drawing device's three files share, and nothing else includes: gfx_record.cpp records
// the drawing and finds what changed since the last frame, gfx_gl.cpp carries the recorded frame
// out on the GL and presents it, gfx_texture.cpp makes, writes and reads back the textures.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/gfx.h"

namespace platform::gfx {

// One corner as the GL reads it: clip-space position, texture coordinate, colour (B, G, R, A
// bytes, which is 0xAARRGGBB in memory).
struct GpuVertex {
    float position[4];
    float uv[2];
    std::uint32_t colour;
};
static_assert(sizeof(GpuVertex) == 28);

// Drawing states of a quad: blended, subtracted, or written as it is.
enum BlendState { kBlendNormal = 0, kBlendSubtract = 1, kBlendOpaque = 2 };

// The programs of GlState::programs.
enum Program { kProgramPlain = 0, kProgramTextured = 1, kProgramOffset = 2 };

struct Device::GlState {
    GLuint programs[3] = {0, 0, 0};  // plain, textured, textured with an alpha offset
    GLint offsetLocation = -1;       // u_alphaOffset of the offset program
    std::int32_t offset = 0;         // the value it holds
    // The picture after the cached first commands of a frame (Device::cached_), of the back
    // buffer's size.
    GLuint cacheFbo = 0;
    GLuint cacheColour = 0;
    int cacheWidth = 0;
    int cacheHeight = 0;
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint fbo = 0;
    GLuint colour = 0;  // the back buffer's colour texture
    // What is bound now, to skip redundant state changes.
    int blend = -1;
    GLuint boundTexture = 0;
    int program = -1;
    std::int32_t viewport[4] = {-1, -1, -1, -1};
    std::thread::id thread;
    std::vector<GLuint> orphanedTextures;  // names of textures deleted off the drawing thread
    // Scratch of Run.
    std::vector<GpuVertex> vertices;
    struct Op {
        bool clear = false;
        Rect rect;                 // clear
        std::uint32_t colour = 0;  // clear
        const Command* first = nullptr;  // batch: its first quad's command (state)
        GLuint texture = 0;
        int state = 0;
        std::int32_t alphaOffset = 0;
        std::size_t firstQuad = 0;
        std::size_t quads = 0;
    };
    std::vector<Op> ops;
};

}  // namespace platform::gfx
