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
struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    bool create(int w, int h, bool withDepth = true);
    // Whether it exists at that size.
    bool is(int w, int h) const { return fbo && width == w && height == h; }
    void destroy();
};

}  // namespace hv::gl
