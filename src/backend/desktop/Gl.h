#pragma once
// OpenGL 3.3 core through SDL's headers (prototypes, no loader), or OpenGL
// ES 3.0 (WebGL 2) in the browser, and the few helpers every drawing pass needs.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>
#endif

#include <string>

namespace hv::gl {

// Put before every shader's source: the shaders are written once, in the
// common part of GLSL 3.30 and GLSL ES 3.00.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kShaderHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* kShaderHeader = "#version 330 core\n";
#endif

// Compiles and links a program; throws with the driver's message on failure.
// A program linked before, by this driver, is loaded from its cached binary.
GLuint program(const char* vertexSource, const char* fragmentSource);
// Where that program's binary is kept; empty when there is no cache.
std::string programCacheFile(const char* vertexSource, const char* fragmentSource);

// An offscreen colour (+ depth) target, for captures and layers.
//
// A layer made `asWindow` holds its rows top first and its pixels as BGRA,
// as the window does, so that llvmpipe copies between it and the window as
// memory (0.1 ms for 540 x 960) instead of drawing the copy (1.2 ms, 2.4
// with depth). Nothing is drawn into such a layer: it is filled by copying
// out of the framebuffer the frame was drawn in (see copy()). WebGL has
// neither the format nor the need; there it is an ordinary frame.
struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    bool topFirst = false;
    bool create(int w, int h, bool withDepth = true, bool asWindow = false);
    // Whether it exists at that size.
    bool is(int w, int h) const { return fbo && width == w && height == h; }
    bool is(int w, int h, bool asWindow) const { return is(w, h) && topFirst == asWindow; }
    void destroy();
};

// Whether layers to be copied into `framebuffer` are made asWindow: those
// of the window are (a frame of our own keeps GL's order, and its depth
// would be drawn, not copied, across orders), and only on the desktop.
inline bool windowOrder(GLuint framebuffer) {
#ifdef __EMSCRIPTEN__
    (void)framebuffer;
    return false;
#else
    return framebuffer == 0;
#endif
}

// Copies a whole frame (`bits` of it) from one framebuffer to another, the
// rows turned over when one holds them top first and the other does not.
// A framebuffer given by name only is an ordinary one (the window, a test's frame).
void copy(GLuint from, bool fromTopFirst, GLuint to, bool toTopFirst, int width, int height, GLbitfield bits);
inline void copy(const Target& from, GLuint to, GLbitfield bits = GL_COLOR_BUFFER_BIT) {
    copy(from.fbo, from.topFirst, to, false, from.width, from.height, bits);
}
inline void copy(GLuint from, const Target& to, GLbitfield bits = GL_COLOR_BUFFER_BIT) {
    copy(from, false, to.fbo, to.topFirst, to.width, to.height, bits);
}

}  // namespace hv::gl
