#pragma once
// Draws the 3D scene: every enabled camera in depth order, primitive meshes
// with colours and pictures, up to eight lights, fog and trails. Meshes that
// share a shape and picture go out in one instanced draw.
#include <deque>
#include <unordered_map>
#include <vector>

#include "backend/desktop/Gl.h"
#include "backend/desktop/Meshes.h"
#include "backend/desktop/TextureCache.h"
#include "platform/Math.h"

namespace hv {

class Game;

class SceneRenderer {
public:
    explicit SceneRenderer(TextureCache& textures);
    ~SceneRenderer();
    // Into the bound framebuffer of the given size; returns draw calls made.
    int draw(Game& game, int width, int height);
    // Trails remember where their objects went; call once per game frame.
    void advanceTrails(Game& game);

private:
    TextureCache& textures_;
    MeshSet meshes_;
    GLuint program_ = 0, trailProgram_ = 0;
    GLuint instanceVbo_ = 0, trailVao_ = 0, trailVbo_ = 0;
    struct Uniforms {
        GLint viewProj, tex, textured, translucent, ambient, lightCount, lightPos, lightDir, lightColor, camPos, fog, fogColor, fogDensity;
    } u_{};
    GLint trailViewProj_ = -1;
    struct TrailPoint {
        Vec3 pos;
        double time;
    };
    struct Trail {
        std::deque<TrailPoint> points;
        bool seen = false;
    };
    std::unordered_map<uint64_t, Trail> trails_;
    std::vector<float> scratch_;
};

}  // namespace hv
