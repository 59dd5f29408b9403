#pragma once
// OpenGL 3.3 core through SDL's headers (prototypes, no loader), and the few
// helpers every drawing pass needs.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>

#include <string>

namespace hv::gl {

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
