#include "backend/desktop/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string_view>

#include "engine/Game.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Renderer.h"

namespace hv {

namespace {

// The spacing of the grid a flat shape's faces are split into when a light
// can pool on them (Meshes.cpp: boxes and quads four by four, the plane forty
// by forty over its ten units); 0 for round shapes.
float faceGrid(Shape shape, const glm::mat4& model) {
    float a = glm::length(Vec3(model[0])), b = glm::length(Vec3(model[1])), c = glm::length(Vec3(model[2]));
    switch (shape) {
        case Shape::Box: return std::max({a, b, c}) / 4;
        case Shape::Plane: return 10 * std::max(a, c) / 40;
        case Shape::Quad: return std::max(a, b) / 4;
        default: return 0;
    }
}

const char* kUniforms = R"(uniform vec3 uAmbient;
uniform vec4 uLightPos[8];    // xyz, type (0 directional, 1 point, 2 spot)
uniform vec4 uLightDir[8];    // xyz, cosine of the spot's half angle
uniform vec4 uLightColor[8];  // rgb times intensity, range
uniform vec3 uCamPos;
uniform int uLightMask;       // the slots that can reach this draw
uniform int uLightEnd;        // one past the last of them
)";

// Lights are summed per vertex (with the ambient); the shapes' faces are
// split finely enough (Meshes.cpp) for a point light's pool. Per pixel they
// cost llvmpipe most of a frame. Which lights reach a draw is a uniform, so
// one program serves every set of them (each program is a compile on
// llvmpipe, inside the frame that first draws with it). A light out of an
// object's reach adds exactly nothing.
std::string vertexSource(bool lit) {
    std::string s = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iN0;
layout(location = 8) in vec4 iN1;
layout(location = 9) in vec4 iN2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iEmit;
uniform mat4 uViewProj;
)";
    s += kUniforms;
    s += R"(out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec3 vLight;
flat out vec4 vColor;
flat out vec4 vEmit;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(iN0.xyz, iN1.xyz, iN2.xyz) * aNormal;
    vUV = vec2(iN0.w > 0.5 ? 1.0 - aUV.x : aUV.x, aUV.y);
    vColor = iColor;
    vEmit = iEmit;
    gl_Position = uViewProj * w;
)";
    if (lit) {
        s += R"(    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCamPos - vWorld);
    if (dot(n, v) < 0.0) n = -n;
    vec3 light = uAmbient;
    for (int i = 0; i < uLightEnd; ++i) {
        if ((uLightMask & (1 << i)) == 0) continue;
        vec3 l;
        float att = 1.0;
        if (uLightPos[i].w < 0.5) {
            l = -uLightDir[i].xyz;
        } else {
            vec3 d = uLightPos[i].xyz - vWorld;
            float dist = length(d);
            l = d / max(dist, 1e-4);
            float k = clamp(1.0 - dist / max(uLightColor[i].w, 1e-3), 0.0, 1.0);
            att = k * k;
            if (uLightPos[i].w > 1.5) {
                float c = dot(-l, uLightDir[i].xyz);
                float edge = uLightDir[i].w;
                att *= smoothstep(edge, mix(edge, 1.0, 0.2), c);
            }
        }
        float diff = max(dot(n, l), 0.0);
        vec3 h = normalize(l + v);
        float spec = pow(max(dot(n, h), 0.0), 32.0) * 0.15;
        light += uLightColor[i].rgb * att * (diff + spec * step(0.0001, diff));
    }
)";
        s += "    vLight = light;\n";
    } else {
        s += "    vLight = vec3(0.0);\n";
    }
    s += "}\n";
    return s;
}

// The fragment shader for one need: unlit and fogless draws carry none of
// it. Untextured ones still read the picture's coordinates, times uZero
// (always 0): llvmpipe compiles, and never caches on disk, a triangle set-up
// routine for each layout of a fragment shader's inputs, several
// milliseconds of the first frame apiece, and this way a picture does not
// make a layout of its own.
std::string fragmentSource(bool lit, bool fog, bool textured, bool translucent) {
    std::string s = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec3 vLight;
flat in vec4 vColor;
flat in vec4 vEmit;
uniform sampler2D uTex;
uniform vec3 uFogColor;
uniform float uFogScale;  // -density^2 / ln 2
uniform float uZero;
)";
    s += kUniforms;
    s += R"(out vec4 outColor;
void main() {
    vec4 base = vColor;
)";
    if (textured)
        s += "    base *= texture(uTex, vUV);\n";
    else
        s += "    base.a += (vUV.x + vUV.y) * uZero;\n";
    // Only the translucent pass may discard: it would cost early depth tests.
    if (translucent) s += "    if (base.a < 0.004) discard;\n";
    s += "    vec3 col;\n";
    if (lit) {
        s += "    col = base.rgb * vLight + vEmit.rgb;\n";
    } else {
        s += "    col = base.rgb;\n";
    }
    if (fog)
        // exp(-(distance * density)^2), without the square root
        s += R"(    vec3 toEye = uCamPos - vWorld;
    col = mix(uFogColor, col, exp2(dot(toEye, toEye) * uFogScale));
)";
    s += "    outColor = vec4(col, base.a);\n}\n";
    return s;
}

const char* kTrailVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() { vColor = aColor; gl_Position = uViewProj * vec4(aPos, 1.0); }
)";

const char* kTrailFragment = R"(
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; }
)";

using Instance = SceneRenderer::Instance;
using Item = SceneRenderer::Item;
static_assert(sizeof(Instance) == 36 * sizeof(float));

Instance makeInstance(const glm::mat4& model, const MeshRenderer& r) {
    Instance in{};
    std::copy(glm::value_ptr(model), glm::value_ptr(model) + 16, in.m);
    glm::mat3 m3(model);
    glm::mat3 nm = std::fabs(glm::determinant(m3)) > 1e-12f ? glm::transpose(glm::inverse(m3)) : m3;
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 3; ++k) in.n[c * 4 + k] = nm[c][k];
    in.n[3] = r.flipX ? 1.0f : 0.0f;
    const Material& mat = r.material();
    in.color[0] = mat.color.r, in.color[1] = mat.color.g, in.color[2] = mat.color.b, in.color[3] = mat.color.a;
    in.emit[0] = mat.emission.r, in.emit[1] = mat.emission.g, in.emit[2] = mat.emission.b;
    in.emit[3] = mat.unlit ? 1.0f : 0.0f;
    return in;
}

glm::mat4 viewMatrix(const Transform& t) {
    glm::mat4 world = glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    // Our cameras look along +Z; GL's look along -Z.
    return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 projection(const Camera& c, float aspect) {
    if (c.orthographic) {
        float h = c.orthographicSize, w = h * aspect;
        return glm::ortho(-w, w, -h, h, c.nearClip, c.farClip);
    }
    return glm::perspective(glm::radians(c.fieldOfView), aspect, c.nearClip, c.farClip);
}

// Radius of a shape's bounding sphere at unit scale (sizes as in Meshes.h).
float shapeRadius(Shape s) {
    switch (s) {
        case Shape::Box: return 0.867f;
        case Shape::Sphere: return 0.5f;
        case Shape::Cylinder: return 1.119f;
        case Shape::Cone: return 0.708f;
        case Shape::Capsule: return 1.0f;
        case Shape::Plane: return 7.072f;
        case Shape::Quad: return 0.708f;
    }
    return 8.0f;
}

// Half sizes of the box around a shape at unit scale.
Vec3 shapeHalfSize(Shape s) { return s == Shape::Cylinder || s == Shape::Capsule ? Vec3(0.5f, 1, 0.5f) : Vec3(0.5f); }

// Whether a camera can see only the outside of a closed shape: its near
// plane stays clear of the shape's box (so the eye is outside it too).
// nearReach: how far the near plane's corners are from the eye.
bool seenFromOutside(Shape shape, const float* model, const Camera& cam, Vec3 eye, Vec3 ahead, float nearReach) {
    glm::mat4 m = glm::make_mat4(model);
    Vec3 h = shapeHalfSize(shape);
    if (cam.orthographic) {
        for (int i = 0; i < 8; ++i) {
            Vec3 c(m * glm::vec4(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z, 1));
            if (glm::dot(c - eye, ahead) <= cam.nearClip) return false;
        }
        return true;
    }
    if (std::fabs(glm::determinant(glm::mat3(m))) < 1e-12f) return false;
    Vec3 local(glm::inverse(m) * glm::vec4(eye, 1));
    Vec3 nearest(m * glm::vec4(glm::clamp(local, -h, h), 1));
    return glm::distance(nearest, eye) > nearReach;
}

// The six planes of a view's frustum (normals inwards, normalised).
std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& vp) {
    glm::vec4 row[4];
    for (int i = 0; i < 4; ++i) row[i] = glm::vec4(vp[0][i], vp[1][i], vp[2][i], vp[3][i]);
    std::array<glm::vec4, 6> planes = {row[3] + row[0], row[3] - row[0], row[3] + row[1],
                                       row[3] - row[1], row[3] + row[2], row[3] - row[2]};
    for (auto& p : planes) p /= std::max(1e-12f, glm::length(glm::vec3(p)));
    return planes;
}

bool outsideFrustum(const std::array<glm::vec4, 6>& planes, Vec3 centre, float radius) {
    for (const auto& p : planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return true;
    return false;
}

// Whether a flat shape (a quad or a plane) fills the whole viewport of a
// camera in front of everything drawn before it: all its corners in front
// and within depth range, and the screen's four corners inside it.
bool fillsScreen(Shape shape, const float* model, const glm::mat4& vp) {
    Vec3 corners[4];
    if (shape == Shape::Quad)
        corners[0] = {-0.5f, -0.5f, 0}, corners[1] = {0.5f, -0.5f, 0}, corners[2] = {0.5f, 0.5f, 0}, corners[3] = {-0.5f, 0.5f, 0};
    else if (shape == Shape::Plane)
        corners[0] = {-5, 0, -5}, corners[1] = {5, 0, -5}, corners[2] = {5, 0, 5}, corners[3] = {-5, 0, 5};
    else
        return false;
    glm::mat4 m = vp * glm::make_mat4(model);
    glm::vec2 p[4];
    for (int i = 0; i < 4; ++i) {
        glm::vec4 c = m * glm::vec4(corners[i], 1);
        if (c.w <= 1e-6f || c.z < -c.w || c.z > c.w) return false;
        p[i] = glm::vec2(c) / c.w;
    }
    float sign = 0;
    for (int i = 0; i < 4; ++i) {
        glm::vec2 a = p[i], b = p[(i + 1) % 4], e = b - a;
        for (glm::vec2 q : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
            float cr = e.x * (q.y - a.y) - e.y * (q.x - a.x);
            if (sign == 0) sign = cr > 0 ? 1.0f : -1.0f;
            if (cr * sign <= 0) return false;
        }
    }
    return true;
}

struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void add(const void* p, size_t n) {
        uint64_t v = std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(p), n));
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    }
    template <class T>
    void pod(const T& v) {
        add(&v, sizeof v);
    }
};

}  // namespace

SceneRenderer::SceneRenderer(TextureCache& textures) : textures_(textures) {
    trailProgram_ = gl::program(kTrailVertex, kTrailFragment);
    trailViewProj_ = glGetUniformLocation(trailProgram_, "uViewProj");
    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &trailVao_);
    glGenBuffers(1, &trailVbo_);
    glBindVertexArray(trailVao_);
    glBindBuffer(GL_ARRAY_BUFFER, trailVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
    dropBackdrop();
    for (auto& [k, p] : programs_) glDeleteProgram(p.id);
    glDeleteProgram(trailProgram_);
    if (warmTexture_) glDeleteTextures(1, &warmTexture_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteBuffers(1, &trailVbo_);
    glDeleteVertexArrays(1, &trailVao_);
}

std::pair<std::string, std::string> SceneRenderer::variantSources(bool lit, bool fog, bool textured, bool translucent) {
    return {vertexSource(lit), fragmentSource(lit, fog, textured, translucent)};
}

std::vector<std::string> SceneRenderer::variantsBuilt() const {
    std::vector<std::string> keys;
    for (auto& [k, p] : programs_) keys.push_back(k);
    return keys;
}

SceneRenderer::Program& SceneRenderer::variant(const Item& item, bool translucent) {
    std::string key;
    key += item.lit ? 'L' : 'U';
    key += fog_ ? 'F' : '-';
    key += item.tex ? 'T' : '-';
    key += translucent ? 'B' : '-';
    auto it = programs_.find(key);
    if (it != programs_.end()) return it->second;
    Program p;
    auto [vs, fs] = variantSources(item.lit, fog_, item.tex != 0, translucent);
    p.id = gl::program(vs.c_str(), fs.c_str());
    auto loc = [&](const char* n) { return glGetUniformLocation(p.id, n); };
    p.viewProj = loc("uViewProj"), p.tex = loc("uTex"), p.ambient = loc("uAmbient"), p.lightPos = loc("uLightPos"),
    p.lightDir = loc("uLightDir");
    p.lightColor = loc("uLightColor"), p.lightMask = loc("uLightMask"), p.lightEnd = loc("uLightEnd"), p.camPos = loc("uCamPos"),
    p.fogColor = loc("uFogColor"), p.fogScale = loc("uFogScale");
    glUseProgram(p.id);
    glUniform1f(loc("uZero"), 0.0f);
    return programs_.emplace(key, p).first->second;
}

void SceneRenderer::advanceTrails(Game& game) {
    double now = game.realtime();
    for (auto& [id, t] : trails_) t.seen = false;
    game.forEachObject(
        [&](GameObject& o) {
            TrailRenderer* tr = o.trail();
            if (!tr || !tr->enabled) return;
            Trail& t = trails_[o.id()];
            t.seen = true;
            Vec3 p = o.transform().position();
            if (t.points.empty() || glm::distance(t.points.back().pos, p) > 1e-3f) t.points.push_back({p, now});
            while (!t.points.empty() && now - t.points.front().time > tr->time) t.points.pop_front();
        },
        false);
    std::erase_if(trails_, [](const auto& kv) { return !kv.second.seen; });
}

// What a frame draws, gathered from the active objects in tree order.
struct SceneRenderer::Gathered {
    std::vector<Camera*> cams;  // by depth
    std::vector<GameObject*> drawn, lights, trailed;
};

// Per-object data that does not depend on the camera.
struct SceneRenderer::Base {
    const GpuMesh* mesh;
    GLuint tex;
    bool translucent;
    Shape shape;
    uint32_t lights;
    uint8_t cull;
    float reach;
    Vec3 centre;
    Instance inst;
    uint64_t id;
    bool settled;
};

struct SceneRenderer::View {
    Camera* cam;
    glm::mat4 vp;
    Vec3 eye, ahead;
    float nearReach;
};

SceneRenderer::Gathered SceneRenderer::gather(Game& game) {
    Gathered g;
    game.forEachObject(
        [&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            if (o.camera() && o.camera()->enabled) g.cams.push_back(o.camera());
            if (o.renderer() && o.renderer()->enabled) g.drawn.push_back(&o);
            if (o.light() && o.light()->enabled) g.lights.push_back(&o);
            if (o.trail() && o.trail()->enabled) g.trailed.push_back(&o);
        },
        false);
    std::stable_sort(g.cams.begin(), g.cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    std::stable_sort(g.lights.begin(), g.lights.end(), [](GameObject* a, GameObject* b) {
        return (a->light()->type == LightType::Directional) > (b->light()->type == LightType::Directional);
    });
    if (g.lights.size() > 8) g.lights.resize(8);
    return g;
}

// The uniforms every lit draw shares: lights (directional ones first), ambient, fog.
void SceneRenderer::setLighting(const std::vector<GameObject*>& lights, const Scene& scene) {
    std::fill(std::begin(lp_), std::end(lp_), 0.0f);
    std::fill(std::begin(ld_), std::end(ld_), 0.0f);
    std::fill(std::begin(lc_), std::end(lc_), 0.0f);
    lightCount_ = static_cast<int>(lights.size());
    for (size_t i = 0; i < lights.size(); ++i) {
        Light& l = *lights[i]->light();
        Vec3 pos = lights[i]->transform().position(), dir = lights[i]->transform().forward();
        lp_[i * 4] = pos.x, lp_[i * 4 + 1] = pos.y, lp_[i * 4 + 2] = pos.z;
        lp_[i * 4 + 3] = l.type == LightType::Directional ? 0.0f : l.type == LightType::Point ? 1.0f : 2.0f;
        lightTypes_[i] = l.type == LightType::Directional ? 'D' : l.type == LightType::Point ? 'P' : 'S';
        ld_[i * 4] = dir.x, ld_[i * 4 + 1] = dir.y, ld_[i * 4 + 2] = dir.z;
        ld_[i * 4 + 3] = std::cos(glm::radians(l.spotAngle * 0.5f));
        lc_[i * 4] = l.color.r * l.intensity, lc_[i * 4 + 1] = l.color.g * l.intensity, lc_[i * 4 + 2] = l.color.b * l.intensity;
        lc_[i * 4 + 3] = l.range;
    }
    ambient_[0] = scene.ambient.r, ambient_[1] = scene.ambient.g, ambient_[2] = scene.ambient.b;
    fog_ = scene.fog;
    fogColor_[0] = scene.fogColor.r, fogColor_[1] = scene.fogColor.g, fogColor_[2] = scene.fogColor.b;
    fogDensity_ = scene.fogDensity;
}

std::vector<SceneRenderer::Base> SceneRenderer::objectBases(const std::vector<GameObject*>& drawn, const Camera& lead, int height) {
    std::vector<Base> bases;
    bases.reserve(drawn.size());
    // Shapes that cover only a few pixels of the first camera get coarse meshes.
    Vec3 leadEye = lead.gameObject().transform().position();
    float pixelsPerUnit = static_cast<float>(height) / (2 * std::tan(glm::radians(lead.fieldOfView) * 0.5f));
    for (GameObject* o : drawn) {
        MeshRenderer& r = *o->renderer();
        if (r.material().color.a <= 0.001f) continue;
        TextureCache::Tex t = textures_.get(r.material().picture);
        glm::mat4 model = o->transform().localToWorld();
        Vec3 centre(model[3]);
        float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
        float radius = 0.5f * scale;
        float px = lead.orthographic ? radius * static_cast<float>(height) / (2 * lead.orthographicSize)
                                     : radius * pixelsPerUnit / std::max(0.01f, glm::distance(centre, leadEye));
        // The lights that can reach any of its points.
        uint32_t mask = 0;
        bool pooled = false;
        float reach = scale * shapeRadius(r.shape);
        if (!r.material().unlit) {
            for (int i = 0; i < lightCount_; ++i) {
                if (lightTypes_[i] != 'D') {
                    Vec3 lpos(lp_[i * 4], lp_[i * 4 + 1], lp_[i * 4 + 2]);
                    if (glm::distance(lpos, centre) >= lc_[i * 4 + 3] + reach) continue;
                    // Lit per vertex, a pool narrower than the face's grid
                    // would light whole faces from the one vertex it falls on
                    // (a spotlight on a vast snow field turned all of it
                    // white): such a face is left out of that light.
                    if (float grid = faceGrid(r.shape, model); grid > 0) {
                        float c = std::max(ld_[i * 4 + 3], 0.05f);
                        float across = 2 * lc_[i * 4 + 3] * (lightTypes_[i] == 'S' ? std::sqrt(std::max(0.0f, 1 - c * c)) / c : 1.0f);
                        if (grid > 2 * across) continue;
                    }
                    pooled = true;
                }
                mask |= 1u << i;
            }
        }
        bool translucent = t.translucent || r.material().color.a < 0.999f;
        // Seen from outside, a closed opaque shape's back faces are hidden
        // by its front ones; a mirrored one's turn the other way on screen.
        uint8_t cull = 0;
        if (!translucent && closedShape(r.shape)) cull = glm::determinant(glm::mat3(model)) > 0 ? 1 : 2;
        // Split flat faces where a light's pool or a highlight can fall
        // inside them: a point or spot light reaches it, or it is large.
        bool fine = pooled || px > 0.2f * static_cast<float>(height);
        // Round shapes get as many segments as keep their edges within a
        // pixel of round.
        int level = px < 5 ? 3 : px < 14 ? 2 : px < 40 ? 1 : 0;
        bases.push_back({&meshes_.get(r.shape, r.smooth, level, fine), t.id, translucent, r.shape, mask, cull, reach, centre,
                         makeInstance(model, r), o->id(), false});
    }

    return bases;
}

// Every light set splits the instanced draws: the commonest few keep their
// own and the rest take all the lights, whose extra ones add nothing to them.
void SceneRenderer::shareLightSets(std::vector<Base>& bases) const {
    std::map<uint32_t, int> sets;
    for (const Base& b : bases)
        if (b.inst.emit[3] < 0.5f) ++sets[b.lights];
    constexpr size_t kLightSets = 4;
    if (sets.size() > kLightSets) {
        uint32_t all = (1u << lightCount_) - 1;
        std::vector<std::pair<int, uint32_t>> byUse;
        for (auto [mask, n] : sets)
            if (mask != all) byUse.push_back({-n, mask});
        std::sort(byUse.begin(), byUse.end());
        std::vector<uint32_t> kept{all};
        for (size_t i = 0; i < byUse.size() && kept.size() < kLightSets; ++i) kept.push_back(byUse[i].second);
        for (Base& b : bases)
            if (std::find(kept.begin(), kept.end(), b.lights) == kept.end()) b.lights = all;
    }
}

// A shape drawn the same way for a few frames running is settled.
void SceneRenderer::markSettled(std::vector<Base>& bases) {
    constexpr int kSettleFrames = 4;
    ++prepared_;
    for (Base& b : bases) {
        Hasher look;
        look.pod(b.mesh), look.pod(b.tex), look.pod(b.translucent), look.pod(b.lights), look.pod(b.cull);
        look.add(&b.inst, sizeof b.inst);
        Settling& st = settling_[b.id];
        st.frames = st.seen + 1 == prepared_ && st.look == look.h ? st.frames + 1 : 0;
        st.look = look.h;
        st.seen = prepared_;
        b.settled = st.frames >= kSettleFrames;
    }
    std::erase_if(settling_, [&](const auto& e) { return e.second.seen != prepared_; });
}

std::vector<SceneRenderer::View> SceneRenderer::views(const std::vector<Camera*>& cams, float aspect) {
    std::vector<View> out;
    for (Camera* cam : cams) {
        Transform& ct = cam->gameObject().transform();
        float t = std::tan(glm::radians(cam->fieldOfView) * 0.5f);
        out.push_back({cam, projection(*cam, aspect) * viewMatrix(ct), ct.position(), ct.forward(),
                       cam->nearClip * std::sqrt(1 + t * t * (1 + aspect * aspect)) * 1.01f});
    }
    return out;
}

// A camera whose opaque backdrop fills the screen hides every camera before it.
size_t SceneRenderer::firstSeenView(const std::vector<View>& views, const std::vector<Base>& bases) {
    for (size_t c = views.size(); c-- > 1;)
        for (const Base& b : bases)
            if (!b.translucent && fillsScreen(b.shape, b.inst.m, views[c].vp)) return c;
    return 0;
}

// One camera's pass: the shapes it sees, in the order they are drawn, and its trails.
template <class H>
SceneRenderer::Pass SceneRenderer::buildPass(const View& v, bool clearColor, const std::vector<Base>& bases,
                                             const std::vector<GameObject*>& trailed, H& hash) {
    Pass ps;
    ps.background = v.cam->background;
    ps.clearColor = clearColor;
    std::copy(glm::value_ptr(v.vp), glm::value_ptr(v.vp) + 16, ps.vp);
    ps.eye = v.eye;
    auto planes = frustumPlanes(v.vp);
    for (auto& b : bases) {
        if (culling_ && outsideFrustum(planes, b.centre, b.reach)) continue;
        bool lit = b.inst.emit[3] < 0.5f;
        uint8_t cull = b.cull && seenFromOutside(b.shape, b.inst.m, *v.cam, v.eye, v.ahead, v.nearReach) ? b.cull : 0;
        (b.translucent ? ps.clear : ps.opaque)
            .push_back({b.mesh, b.tex, b.lights, lit, cull, b.settled, glm::distance(b.centre, v.eye), b.inst, b.reach});
        // In the order gathered: settling reorders the lists, not the picture.
        hash.pod(b.translucent), hash.pod(b.mesh), hash.pod(b.tex), hash.pod(b.lights), hash.pod(cull);
        hash.add(&b.inst, sizeof b.inst);
    }
    // Settled shapes first, always: with or without the backdrop, shapes
    // that meet at one depth are drawn in the same order.
    std::stable_sort(ps.opaque.begin(), ps.opaque.end(), [](const Item& a, const Item& b) {
        if (a.settled != b.settled) return a.settled;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.tex != b.tex) return a.tex < b.tex;
        if (a.lit != b.lit) return a.lit < b.lit;
        if (a.lights != b.lights) return a.lights < b.lights;
        if (a.cull != b.cull) return a.cull < b.cull;
        return a.distance < b.distance;
    });
    std::stable_sort(ps.clear.begin(), ps.clear.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });

    addTrails(ps, v.eye, trailed);
    hash.pod(ps.background), hash.pod(ps.clearColor), hash.add(ps.vp, sizeof ps.vp), hash.pod(ps.eye);
    hash.add(ps.trail.data(), ps.trail.size() * sizeof(float));
    return ps;
}

// Trails: ribbons facing the camera that fade towards their tail.
void SceneRenderer::addTrails(Pass& ps, Vec3 eye, const std::vector<GameObject*>& trailed) const {
    for (GameObject* o : trailed) {
        auto it = trails_.find(o->id());
        if (it == trails_.end() || it->second.points.size() < 2) continue;
        auto& pts = it->second.points;
        TrailRenderer& tr = *o->trail();
        for (size_t k = 0; k + 1 < pts.size(); ++k) {
            Vec3 a = pts[k].pos, b = pts[k + 1].pos;
            Vec3 along = b - a, view = eye - a;
            Vec3 side = glm::cross(along, view);
            float len = glm::length(side);
            if (len < 1e-6f) continue;
            side *= tr.width * 0.5f / len;
            float fa = static_cast<float>(k) / static_cast<float>(pts.size() - 1);
            float fb = static_cast<float>(k + 1) / static_cast<float>(pts.size() - 1);
            auto push = [&](Vec3 p, float f) {
                ps.trail.insert(ps.trail.end(), {p.x, p.y, p.z, tr.color.r, tr.color.g, tr.color.b, tr.color.a * f});
            };
            push(a - side, fa), push(a + side, fa), push(b + side, fb);
            push(a - side, fa), push(b + side, fb), push(b - side, fb);
        }
    }
}

// The see-through shapes of a pass, farthest first, that can be laid over
// the backdrop before anything that moves is drawn: settled, and each wholly
// farther from the eye than every moving opaque shape, so none of those can
// be behind it. The ones nearer are drawn after them, as before.
size_t SceneRenderer::clearBehindMoving(const Pass& ps) {
    float moving = 0;
    for (const Item& it : ps.opaque)
        if (!it.settled) moving = std::max(moving, it.distance + it.reach);
    size_t n = 0;
    while (n < ps.clear.size() && ps.clear[n].settled && ps.clear[n].distance - ps.clear[n].reach > moving * 1.001f + 1e-4f) ++n;
    return n;
}

// The backdrop holds every pass before the last and the last one's settled
// opaque shapes, with the see-through ones behind everything that moves. It
// is worth keeping when all of that has stood still since the last frame and
// something is drawn over it.
void SceneRenderer::chooseBackdrop(int width, int height) {
    Hasher back;
    back.pod(width), back.pod(height), back.pod(textures_.uploads());  // a picture uploaded again keeps its name
    back.add(lp_, sizeof lp_), back.add(ld_, sizeof ld_), back.add(lc_, sizeof lc_), back.add(ambient_, sizeof ambient_);
    back.pod(fog_), back.add(fogColor_, sizeof fogColor_), back.pod(fogDensity_);
    bool worth = !passes_.empty();
    size_t settled = 0, unsettled = 0;
    for (size_t pi = 0; pi < passes_.size() && worth; ++pi) {
        const Pass& ps = passes_[pi];
        bool lastPass = pi + 1 == passes_.size();
        back.pod(ps.background), back.pod(ps.clearColor), back.add(ps.vp, sizeof ps.vp), back.pod(ps.eye);
        for (const Item& it : ps.opaque) {
            if (!it.settled) {
                worth = lastPass;
                ++unsettled;
                continue;
            }
            ++settled;
            back.pod(it.mesh), back.pod(it.tex), back.pod(it.lights), back.pod(it.cull), back.add(&it.inst, sizeof it.inst);
        }
        if (lastPass) {
            // The held backdrop's count while it is still right, so that a
            // shape moving nearer and farther does not draw it again each time.
            size_t behind = clearBehindMoving(ps);
            if (backdropHeld_ && heldClearBehind_ <= behind) behind = heldClearBehind_;
            for (size_t i = 0; i < behind; ++i) back.pod(ps.clear[i].mesh), back.pod(ps.clear[i].tex), back.add(&ps.clear[i].inst, sizeof ps.clear[i].inst);
            back.pod(behind);
            passes_[pi].clearBehind = behind;
            unsettled += ps.clear.size() + ps.trail.size();
        } else {
            for (const Item& it : ps.clear) {
                worth = worth && it.settled;
                back.pod(it.mesh), back.pod(it.tex), back.add(&it.inst, sizeof it.inst);
            }
            worth = worth && ps.trail.empty();
        }
    }
    worth = worth && settled > 0 && unsettled > 0;
    uint64_t candidate = worth ? back.h | 1 : 0;
    // A new backdrop waits for one more frame with the same one, so a camera
    // on the move never draws one.
    backdropKey_ = candidate && (candidate == backdropHeld_ || candidate == backdropCandidate_) ? candidate : 0;
    backdropCandidate_ = candidate;
}

uint64_t SceneRenderer::prepare(Game& game, int width, int height) {
    width_ = width, height_ = height;
    passes_.clear();
    Gathered g = gather(game);
    Hasher hash;
    hash.pod(width), hash.pod(height);
    if (g.cams.empty()) return hash.h;

    setLighting(g.lights, game.scene());
    hash.add(lp_, sizeof lp_), hash.add(ld_, sizeof ld_), hash.add(lc_, sizeof lc_), hash.add(ambient_, sizeof ambient_);
    hash.pod(fog_), hash.add(fogColor_, sizeof fogColor_), hash.pod(fogDensity_), hash.pod(lightCount_);

    std::vector<Base> bases = objectBases(g.drawn, *g.cams.front(), height);
    shareLightSets(bases);
    markSettled(bases);

    float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    std::vector<View> vs = views(g.cams, aspect);
    size_t firstSeen = firstSeenView(vs, bases);
    for (size_t c = firstSeen; c < vs.size(); ++c) passes_.push_back(buildPass(vs[c], c == firstSeen, bases, g.trailed, hash));

    chooseBackdrop(width, height);
    return hash.h;
}

int SceneRenderer::render(bool backdrop) {
    glViewport(0, 0, width_, height_);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    if (backdrop) usedBackdrop_ = false;
    if (passes_.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return 0;
    }
    glActiveTexture(GL_TEXTURE0);
    int calls = 0;
    auto direct = [&] {
        for (size_t pi = 0; pi < passes_.size(); ++pi) calls += renderPass(pi, Part::All);
        glBindVertexArray(0);
        return calls;
    };
    // Without the backdrop (a screenshot, say), its layer stays as it is.
    if (!backdrop) return direct();
    // Its memory is taken once the scene has moved for a third of a second:
    // a scene that only stirs now and then (a gift arriving) never takes it.
    constexpr int kMovingFrames = 20;
    ++movingFrames_;
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    auto into = static_cast<GLuint>(target);
    bool order = gl::windowOrder(into), held = backdrop_.is(width_, height_, order);
    bool layered = backdropKey_ && !backdropBroken_ && (held || movingFrames_ >= kMovingFrames);
    bool redraw = layered && (backdropHeld_ != backdropKey_ || !held);
    // One that would be drawn again two frames running is not worth a layer.
    if (redraw && backdropRedrawn_) layered = false;
    if (!layered) {
        backdropRedrawn_ = false;
        return direct();
    }
    size_t last = passes_.size() - 1;
    backdropRedrawn_ = redraw;
    // Everything is drawn in the frame given. For the window, the layer
    // holds the window's own rows and pixels, so llvmpipe copies it in as
    // memory each frame, depth and stencil too; copying the colour out,
    // once, is drawn.
    constexpr GLbitfield kAll = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    if (redraw) {
        if (!held && !backdrop_.create(width_, height_, true, order)) {
            backdropBroken_ = true;
            glBindFramebuffer(GL_FRAMEBUFFER, into);
            return direct();
        }
        glBindFramebuffer(GL_FRAMEBUFFER, into);
        for (size_t pi = 0; pi < last; ++pi) calls += renderPass(pi, Part::All);
        calls += renderPass(last, Part::Settled);
        while (glGetError() != GL_NO_ERROR) {
        }
        gl::copy(into, backdrop_, kAll);
        // A framebuffer whose depth is kept in another format than ours
        // cannot be copied to or from; this frame is whole anyway.
        if (glGetError() != GL_NO_ERROR) {
            backdropBroken_ = true;
            dropBackdrop();
        } else {
            backdropHeld_ = backdropKey_;
            heldClearBehind_ = passes_[last].clearBehind;
            ++backdropsDrawn_;
        }
    } else {
        gl::copy(backdrop_, into, kAll);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, into);
    calls += renderPass(last, Part::Unsettled);
    glBindVertexArray(0);
    usedBackdrop_ = !backdropBroken_;
    return calls;
}

void SceneRenderer::dropBackdrop() {
    backdrop_.destroy();
    backdropHeld_ = 0;
    backdropRedrawn_ = false;
    movingFrames_ = 0;
}

int SceneRenderer::renderPass(size_t index, Part part) {
    Pass& ps = passes_[index];
    int calls = 0;
    int serial = ++passSerial_;
    if (part != Part::Unsettled) {
        if (ps.clearColor) {
            glClearColor(ps.background.r, ps.background.g, ps.background.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
    }
    // A program gets this pass's uniforms the first time it is used in it.
    auto useFor = [&](Program& p) {
        glUseProgram(p.id);
        if (p.pass == serial) return;
        p.pass = serial;
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, ps.vp);
        glUniform3f(p.camPos, ps.eye.x, ps.eye.y, ps.eye.z);
        glUniform1i(p.tex, 0);
        glUniform3fv(p.ambient, 1, ambient_);
        glUniform4fv(p.lightPos, 8, lp_);
        glUniform4fv(p.lightDir, 8, ld_);
        glUniform4fv(p.lightColor, 8, lc_);
        glUniform3fv(p.fogColor, 1, fogColor_);
        glUniform1f(p.fogScale, -fogDensity_ * fogDensity_ * 1.4426950f);
    };

    auto flush = [&](std::vector<Item>& items, bool nearFirst, bool translucent) {
        // Runs of one mesh, picture and shader go out together; near runs
        // first so the depth test spares the far ones' pixels.
        std::vector<std::pair<size_t, size_t>> runs;
        for (size_t i = 0; i < items.size();) {
            size_t j = i;
            while (j < items.size() && items[j].mesh == items[i].mesh && items[j].tex == items[i].tex && items[j].lit == items[i].lit &&
                   items[j].lights == items[i].lights && items[j].cull == items[i].cull && items[j].settled == items[i].settled)
                ++j;
            runs.push_back({i, j});
            i = j;
        }
        if (nearFirst)
            std::stable_sort(runs.begin(), runs.end(), [&](auto& a, auto& b) {
                const Item &x = items[a.first], &y = items[b.first];
                return x.settled != y.settled ? x.settled : x.distance < y.distance;
            });
        for (auto [i, j] : runs) {
            if (items[i].cull && culling_) {
                glEnable(GL_CULL_FACE);
                // The view turns our left-handed world into GL's right-handed one.
                glFrontFace(items[i].cull == 1 ? GL_CW : GL_CCW);
            } else {
                glDisable(GL_CULL_FACE);
            }
            Program& p = variant(items[i], translucent);
            useFor(p);
            if (items[i].lit) {
                glUniform1i(p.lightMask, static_cast<GLint>(items[i].lights));
                // The loop over the lights stops after the last that
                // reaches it: llvmpipe runs a skipped one's terms anyway.
                glUniform1i(p.lightEnd, static_cast<GLint>(std::bit_width(items[i].lights)));
            }
            scratch_.resize((j - i) * 36);
            for (size_t k = i; k < j; ++k) std::memcpy(&scratch_[(k - i) * 36], &items[k].inst, sizeof(Instance));
            const GpuMesh& m = *items[i].mesh;
            glBindVertexArray(m.vao);
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(), GL_STREAM_DRAW);
            for (int a = 0; a < 9; ++a) {
                glEnableVertexAttribArray(3 + a);
                glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                      reinterpret_cast<void*>(static_cast<uintptr_t>(a * 4 * sizeof(float))));
                glVertexAttribDivisor(3 + a, 1);
            }
            glBindTexture(GL_TEXTURE_2D, items[i].tex);
            glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
            ++calls;
        }
    };
    glDisable(GL_BLEND);
    if (part == Part::All) {
        flush(ps.opaque, true, false);
    } else {
        std::vector<Item> some;
        for (const Item& it : ps.opaque)
            if (it.settled == (part == Part::Settled)) some.push_back(it);
        flush(some, true, false);
    }
    // The backdrop takes the see-through shapes behind everything that moves.
    size_t clearFrom = part == Part::Unsettled ? ps.clearBehind : 0;
    size_t clearTo = part == Part::Settled ? ps.clearBehind : ps.clear.size();
    if (clearFrom < clearTo || (part != Part::Settled && !ps.trail.empty())) {
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        // Translucent items one at a time, far to near.
        for (size_t i = clearFrom; i < clearTo; ++i) {
            std::vector<Item> one{ps.clear[i]};
            flush(one, false, true);
        }
        if (part != Part::Settled && !ps.trail.empty()) {
            glUseProgram(trailProgram_);
            glUniformMatrix4fv(trailViewProj_, 1, GL_FALSE, ps.vp);
            glBindVertexArray(trailVao_);
            glBindBuffer(GL_ARRAY_BUFFER, trailVbo_);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ps.trail.size() * sizeof(float)), ps.trail.data(), GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(ps.trail.size() / 7));
            ++calls;
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glDisable(GL_CULL_FACE);
    return calls;
}

}  // namespace hv
