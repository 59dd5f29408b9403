#include "backend/desktop/Gl.h"

#include <sched.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "engine/DiskCache.h"

namespace hv::gl {

namespace {

// Linked programs kept as the driver's binaries: loading one skips the GLSL
// compiler, whose first use costs ~8 MB of heap (its built-in functions)
// that stay for the life of the process, and its time. A binary the driver
// no longer takes (another driver or version) is compiled again.
std::string programCacheDir() {
    static const std::string dir = [] {
#ifdef __EMSCRIPTEN__
        return std::string();  // WebGL keeps no program binaries
#endif
        // The driver's own cache off (a cold-start measurement): ours too.
        if (const char* off = std::getenv("MESA_SHADER_CACHE_DISABLE"); off && (!std::strcmp(off, "true") || !std::strcmp(off, "1")))
            return std::string();
        return diskcache::folder("programs");
    }();
    return dir;
}

}  // namespace

std::string programCacheFile(const char* vs, const char* fs) {
    std::string dir = programCacheDir();
    if (dir.empty()) return {};
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) return {};
    uint64_t h = 14695981039346656037ull;
    auto mix = [&h](const char* s) {
        for (; s && *s; ++s) h = (h ^ static_cast<unsigned char>(*s)) * 1099511628211ull;
        h = (h ^ 0xff) * 1099511628211ull;
    };
    mix(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    mix(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    // The software driver's binaries are only taken back with as many CPUs
    // to run on (taskset): a file each, so runs that differ do not overwrite
    // each other's.
#ifndef __EMSCRIPTEN__
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    mix(std::to_string(sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 0).c_str());
#endif
    mix(vs);
    mix(fs);
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(h));
    return dir + "/" + name;
}

namespace {

constexpr char kMagic[4] = {'H', 'V', 'P', '1'};

// A file holds the magic, the sources it was linked from (so a clash of
// names can never load another program), the binary's format and the binary.
std::string sourcesOf(const char* vs, const char* fs) { return std::string(vs) + '\0' + fs + '\0'; }

GLuint loadCached(const std::string& path, const std::string& sources) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t at = sizeof kMagic + sources.size() + sizeof(GLenum);
    if (data.size() <= at || std::memcmp(data.data(), kMagic, sizeof kMagic) != 0 ||
        std::memcmp(data.data() + sizeof kMagic, sources.data(), sources.size()) != 0)
        return 0;
    GLenum format = 0;
    std::memcpy(&format, data.data() + at - sizeof format, sizeof format);
    GLuint p = glCreateProgram();
    glProgramBinary(p, format, data.data() + at, static_cast<GLsizei>(data.size() - at));
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Written whole under a temporary name, so another process never reads half.
void storeCached(const std::string& path, const std::string& sources, GLuint p) {
    GLint length = 0;
    glGetProgramiv(p, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    size_t at = sizeof kMagic + sources.size() + sizeof(GLenum);
    std::vector<char> data(at + static_cast<size_t>(length));
    GLenum format = 0;
    GLsizei got = 0;
    glGetProgramBinary(p, length, &got, &format, data.data() + at);
    if (got <= 0) return;
    std::memcpy(data.data(), kMagic, sizeof kMagic);
    std::memcpy(data.data() + sizeof kMagic, sources.data(), sources.size());
    std::memcpy(data.data() + at - sizeof format, &format, sizeof format);
    data.resize(at + static_cast<size_t>(got));
    diskcache::writeWhole(path, {{data.data(), data.size()}});
}

GLuint compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    const char* parts[2] = {kShaderHeader, src};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string("shader: ") + log);
    }
    return s;
}
}  // namespace

GLuint program(const char* vs, const char* fs) {
    std::string cached = programCacheFile(vs, fs), sources = cached.empty() ? std::string() : sourcesOf(vs, fs);
    if (!cached.empty())
        if (GLuint p = loadCached(cached, sources)) return p;
    GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    if (!cached.empty()) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        glDeleteProgram(p);
        throw std::runtime_error(std::string("shader program: ") + log);
    }
    if (!cached.empty()) storeCached(cached, sources, p);
    return p;
}

bool Target::create(int w, int h, bool withDepth, bool asWindow) {
    destroy();
    width = w;
    height = h;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
#ifdef __EMSCRIPTEN__
    (void)asWindow;
    topFirst = false;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
#else
    // An unsized format given as BGRA is what makes Mesa store it as BGRA.
    topFirst = asWindow;
    if (asWindow)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
#endif
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (withDepth) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) destroy();
    return ok;
}

void Target::destroy() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    fbo = color = depth = 0;
    topFirst = false;
}

void copy(GLuint from, bool fromTopFirst, GLuint to, bool toTopFirst, int width, int height, GLbitfield bits) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    if (fromTopFirst == toTopFirst)
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, bits, GL_NEAREST);
    else
        glBlitFramebuffer(0, 0, width, height, 0, height, width, 0, bits, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, to);
}

}  // namespace hv::gl
