#include "backend/desktop/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/Game.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Renderer.h"

namespace hv {

namespace {

const char* kVertex = R"(#version 330 core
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
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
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
}
)";

const char* kFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
flat in vec4 vColor;
flat in vec4 vEmit;
uniform sampler2D uTex;
uniform int uTextured;
uniform int uTranslucent;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPos[8];    // xyz, type (0 directional, 1 point, 2 spot)
uniform vec4 uLightDir[8];    // xyz, cosine of the spot's half angle
uniform vec4 uLightColor[8];  // rgb times intensity, range
uniform vec3 uCamPos;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 outColor;
void main() {
    vec4 base = vColor;
    if (uTextured == 1) base *= texture(uTex, vUV);
    // Only the translucent pass may discard: it would cost early depth tests.
    if (uTranslucent == 1 && base.a < 0.004) discard;
    vec3 col;
    if (vEmit.w > 0.5) {
        col = base.rgb;
    } else {
        vec3 n = normalize(vNormal);
        vec3 v = normalize(uCamPos - vWorld);
        if (dot(n, v) < 0.0) n = -n;
        vec3 light = uAmbient;
        for (int i = 0; i < uLightCount; ++i) {
            float type = uLightPos[i].w;
            vec3 l;
            float att = 1.0;
            if (type < 0.5) {
                l = -uLightDir[i].xyz;
            } else {
                vec3 d = uLightPos[i].xyz - vWorld;
                float dist = length(d);
                l = d / max(dist, 1e-4);
                float k = clamp(1.0 - dist / max(uLightColor[i].w, 1e-3), 0.0, 1.0);
                att = k * k;
                if (type > 1.5) {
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
        col = base.rgb * light + vEmit.rgb;
    }
    if (uFog == 1) {
        float d = length(uCamPos - vWorld) * uFogDensity;
        col = mix(uFogColor, col, clamp(exp(-d * d), 0.0, 1.0));
    }
    outColor = vec4(col, base.a);
}
)";

const char* kTrailVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() { vColor = aColor; gl_Position = uViewProj * vec4(aPos, 1.0); }
)";

const char* kTrailFragment = R"(#version 330 core
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; }
)";

struct Instance {
    float m[16];
    float n[12];
    float color[4];
    float emit[4];
};
static_assert(sizeof(Instance) == 36 * sizeof(float));

struct Item {
    const GpuMesh* mesh;
    GLuint tex;
    float distance;
    Instance inst;
};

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

}  // namespace

SceneRenderer::SceneRenderer(TextureCache& textures) : textures_(textures) {
    program_ = gl::program(kVertex, kFragment);
    trailProgram_ = gl::program(kTrailVertex, kTrailFragment);
    auto loc = [&](const char* n) { return glGetUniformLocation(program_, n); };
    u_ = {loc("uViewProj"), loc("uTex"),    loc("uTextured"), loc("uTranslucent"), loc("uAmbient"), loc("uLightCount"), loc("uLightPos"),
          loc("uLightDir"), loc("uLightColor"), loc("uCamPos"), loc("uFog"), loc("uFogColor"), loc("uFogDensity")};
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
    glDeleteProgram(program_);
    glDeleteProgram(trailProgram_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteBuffers(1, &trailVbo_);
    glDeleteVertexArrays(1, &trailVao_);
}

void SceneRenderer::advanceTrails(Game& game) {
    double now = game.realtime();
    for (auto& [id, t] : trails_) t.seen = false;
    game.forEachObject([&](GameObject& o) {
        TrailRenderer* tr = o.trail();
        if (!tr || !tr->enabled) return;
        Trail& t = trails_[o.id()];
        t.seen = true;
        Vec3 p = o.transform().position();
        if (t.points.empty() || glm::distance(t.points.back().pos, p) > 1e-3f) t.points.push_back({p, now});
        while (!t.points.empty() && now - t.points.front().time > tr->time) t.points.pop_front();
    }, false);
    std::erase_if(trails_, [](const auto& kv) { return !kv.second.seen; });
}

int SceneRenderer::draw(Game& game, int width, int height) {
    Scene& scene = game.scene();
    std::vector<Camera*> cams;
    std::vector<GameObject*> drawn, lights, trailed;
    game.forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        if (o.camera() && o.camera()->enabled) cams.push_back(o.camera());
        if (o.renderer() && o.renderer()->enabled) drawn.push_back(&o);
        if (o.light() && o.light()->enabled) lights.push_back(&o);
        if (o.trail() && o.trail()->enabled) trailed.push_back(&o);
    }, false);
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    std::stable_sort(lights.begin(), lights.end(), [](GameObject* a, GameObject* b) {
        return (a->light()->type == LightType::Directional) > (b->light()->type == LightType::Directional);
    });
    if (lights.size() > 8) lights.resize(8);

    glViewport(0, 0, width, height);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    if (cams.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return 0;
    }

    // Per-object data does not depend on the camera.
    struct Base {
        const GpuMesh* mesh;
        GLuint tex;
        bool translucent;
        Vec3 centre;
        Instance inst;
    };
    std::vector<Base> bases;
    bases.reserve(drawn.size());
    // Shapes that cover only a few pixels of the first camera get coarse meshes.
    const Camera& lead = *cams.front();
    Vec3 leadEye = lead.gameObject().transform().position();
    float pixelsPerUnit = static_cast<float>(height) / (2 * std::tan(glm::radians(lead.fieldOfView) * 0.5f));
    for (GameObject* o : drawn) {
        MeshRenderer& r = *o->renderer();
        if (r.material().color.a <= 0.001f) continue;
        TextureCache::Tex t = textures_.get(r.material().picture);
        glm::mat4 model = o->transform().localToWorld();
        Vec3 centre(model[3]);
        float radius = 0.5f * std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
        float px = lead.orthographic ? radius * static_cast<float>(height) / (2 * lead.orthographicSize)
                                     : radius * pixelsPerUnit / std::max(0.01f, glm::distance(centre, leadEye));
        bases.push_back({&meshes_.get(r.shape, r.smooth, px < 14), t.id, t.translucent || r.material().color.a < 0.999f, centre, makeInstance(model, r)});
    }

    float lp[32] = {}, ld[32] = {}, lc[32] = {};
    for (size_t i = 0; i < lights.size(); ++i) {
        Light& l = *lights[i]->light();
        Vec3 pos = lights[i]->transform().position(), dir = lights[i]->transform().forward();
        lp[i * 4] = pos.x, lp[i * 4 + 1] = pos.y, lp[i * 4 + 2] = pos.z;
        lp[i * 4 + 3] = l.type == LightType::Directional ? 0.0f : l.type == LightType::Point ? 1.0f : 2.0f;
        ld[i * 4] = dir.x, ld[i * 4 + 1] = dir.y, ld[i * 4 + 2] = dir.z;
        ld[i * 4 + 3] = std::cos(glm::radians(l.spotAngle * 0.5f));
        lc[i * 4] = l.color.r * l.intensity, lc[i * 4 + 1] = l.color.g * l.intensity, lc[i * 4 + 2] = l.color.b * l.intensity;
        lc[i * 4 + 3] = l.range;
    }

    glUseProgram(program_);
    glUniform1i(u_.tex, 0);
    glUniform3f(u_.ambient, scene.ambient.r, scene.ambient.g, scene.ambient.b);
    glUniform1i(u_.lightCount, static_cast<GLint>(lights.size()));
    glUniform4fv(u_.lightPos, 8, lp);
    glUniform4fv(u_.lightDir, 8, ld);
    glUniform4fv(u_.lightColor, 8, lc);
    glUniform1i(u_.fog, scene.fog ? 1 : 0);
    glUniform3f(u_.fogColor, scene.fogColor.r, scene.fogColor.g, scene.fogColor.b);
    glUniform1f(u_.fogDensity, scene.fogDensity);
    glActiveTexture(GL_TEXTURE0);

    int calls = 0;
    float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    bool first = true;
    for (Camera* cam : cams) {
        if (first) {
            glClearColor(cam->background.r, cam->background.g, cam->background.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            first = false;
        } else {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        Transform& ct = cam->gameObject().transform();
        glm::mat4 vp = projection(*cam, aspect) * viewMatrix(ct);
        Vec3 eye = ct.position();
        glUseProgram(program_);
        glUniformMatrix4fv(u_.viewProj, 1, GL_FALSE, glm::value_ptr(vp));
        glUniform3f(u_.camPos, eye.x, eye.y, eye.z);

        std::vector<Item> opaque, clear;
        for (auto& b : bases) (b.translucent ? clear : opaque).push_back({b.mesh, b.tex, glm::distance(b.centre, eye), b.inst});
        std::stable_sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
            if (a.mesh != b.mesh) return a.mesh < b.mesh;
            return a.tex != b.tex ? a.tex < b.tex : a.distance < b.distance;
        });
        std::stable_sort(clear.begin(), clear.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });

        auto flush = [&](std::vector<Item>& items, bool nearFirst) {
            // Runs of one mesh and picture go out together; near runs first
            // so the depth test spares the far ones' pixels.
            std::vector<std::pair<size_t, size_t>> runs;
            for (size_t i = 0; i < items.size();) {
                size_t j = i;
                while (j < items.size() && items[j].mesh == items[i].mesh && items[j].tex == items[i].tex) ++j;
                runs.push_back({i, j});
                i = j;
            }
            if (nearFirst)
                std::stable_sort(runs.begin(), runs.end(), [&](auto& a, auto& b) { return items[a.first].distance < items[b.first].distance; });
            for (auto [i, j] : runs) {
                scratch_.resize((j - i) * 36);
                for (size_t k = i; k < j; ++k) std::memcpy(&scratch_[(k - i) * 36], &items[k].inst, sizeof(Instance));
                const GpuMesh& m = *items[i].mesh;
                glBindVertexArray(m.vao);
                glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
                glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(), GL_STREAM_DRAW);
                for (int a = 0; a < 9; ++a) {
                    glEnableVertexAttribArray(3 + a);
                    glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(static_cast<uintptr_t>(a * 4 * sizeof(float))));
                    glVertexAttribDivisor(3 + a, 1);
                }
                glUniform1i(u_.textured, items[i].tex ? 1 : 0);
                glBindTexture(GL_TEXTURE_2D, items[i].tex);
                glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
                ++calls;
            }
        };
        glDisable(GL_BLEND);
        glUniform1i(u_.translucent, 0);
        flush(opaque, true);
        glUniform1i(u_.translucent, 1);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        // Translucent items one at a time, far to near.
        for (size_t i = 0; i < clear.size(); ++i) {
            std::vector<Item> one{clear[i]};
            flush(one, false);
        }

        // Trails: ribbons facing the camera that fade towards their tail.
        std::vector<float> verts;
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
                    verts.insert(verts.end(), {p.x, p.y, p.z, tr.color.r, tr.color.g, tr.color.b, tr.color.a * f});
                };
                push(a - side, fa), push(a + side, fa), push(b + side, fb);
                push(a - side, fa), push(b + side, fb), push(b - side, fb);
            }
        }
        if (!verts.empty()) {
            glUseProgram(trailProgram_);
            glUniformMatrix4fv(trailViewProj_, 1, GL_FALSE, glm::value_ptr(vp));
            glBindVertexArray(trailVao_);
            glBindBuffer(GL_ARRAY_BUFFER, trailVbo_);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(), GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size() / 7));
            ++calls;
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    return calls;
}

}  // namespace hv
