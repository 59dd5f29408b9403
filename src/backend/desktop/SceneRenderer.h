#pragma once
// Draws the 3D scene: every enabled camera in depth order, primitive meshes
// with colours and pictures, up to eight lights, fog and trails. Meshes that
// share a shape and picture go out in one instanced draw.
//
// A frame is gathered first (prepare) and drawn after (render), so a frame
// that would draw what the last one drew can be left out. Each draw uses a
// shader built for what it needs: lit or not, the lights that reach it,
// fog, a picture.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backend/desktop/Gl.h"
#include "backend/desktop/Meshes.h"
#include "backend/desktop/TextureCache.h"
#include "platform/Math.h"

namespace hv {

class Game;
class GameObject;
class Camera;
struct Scene;

class SceneRenderer {
public:
    explicit SceneRenderer(TextureCache& textures);
    ~SceneRenderer();
    // Gathers the frame for a framebuffer of the given size; returns a
    // fingerprint of everything it would draw.
    uint64_t prepare(Game& game, int width, int height);
    // Draws the prepared frame into the bound framebuffer; returns draw calls
    // made. With `backdrop`, the opaque shapes that have stood still for a few
    // frames under a camera that stands still too are kept in a layer (colour
    // and depth) copied in each frame, and only the rest is drawn over it.
    int render(bool backdrop = false);
    int draw(Game& game, int width, int height) {
        prepare(game, width, height);
        return render();
    }
    // Whether the last render came from the backdrop layer, and how many
    // times that layer has been drawn.
    bool usedBackdrop() const { return usedBackdrop_; }
    int backdropsDrawn() const { return backdropsDrawn_; }
    // See-through shapes the last render took from the backdrop.
    size_t seeThroughFromBackdrop() const { return usedBackdrop_ && !passes_.empty() ? passes_.back().clearBehind : 0; }
    // Frees the backdrop's layer (a scene that stands still needs none).
    void dropBackdrop();
    // Trails remember where their objects went; call once per game frame.
    void advanceTrails(Game& game);
    // Cameras drawn in the last prepared frame (ones hidden behind a later
    // camera's opaque backdrop are left out).
    int camerasDrawn() const { return static_cast<int>(passes_.size()); }
    // Shapes out of a camera's view and back faces of closed opaque shapes
    // are left out (on by default; off only to compare pictures).
    void setCulling(bool on) { culling_ = on; }
    // Builds one more of llvmpipe's shader variants a scene may draw with,
    // drawing nothing into `framebuffer`; false once all are built
    // (SceneWarmup.cpp). Variants an earlier run built are left to their
    // first draw.
    bool warmUp(GLuint framebuffer);
    // A variant's program sources (vertex, fragment).
    static std::pair<std::string, std::string> variantSources(bool lit, bool fog, bool textured, bool translucent);
    // The variants built so far: "L" or "U" (lit), "F" (fog), "T" (a
    // picture), "B" (translucent), "-" for each left out.
    std::vector<std::string> variantsBuilt() const;

    struct Instance {
        float m[16];
        float n[12];
        float color[4];
        float emit[4];
    };
    struct Item {
        const GpuMesh* mesh;
        GLuint tex;
        uint32_t lights;  // bit i: light i can reach it; 0 and unlit: no lighting
        bool lit;
        uint8_t cull;  // 0: both sides drawn; 1: back faces culled; 2: the same, mirrored
        bool settled;  // drawn the same way for the last few frames
        float distance;
        Instance inst;
        float reach;  // radius of a sphere about its centre that holds it
    };

private:
    struct Program {
        GLuint id = 0;
        GLint viewProj = -1, tex = -1, ambient = -1, lightPos = -1, lightDir = -1, lightColor = -1, lightMask = -1, lightEnd = -1,
              camPos = -1, fogColor = -1, fogScale = -1;
        int pass = -1;  // the camera pass its uniforms were last set for
    };
    Program& variant(const Item& item, bool translucent);
    enum class Part { All, Settled, Unsettled };
    int renderPass(size_t index, Part part);

    struct Pass {
        Color background;
        bool clearColor;
        float vp[16];
        Vec3 eye;
        std::vector<Item> opaque, clear;
        // How many of the farthest see-through shapes the backdrop holds.
        size_t clearBehind = 0;
        std::vector<float> trail;
    };

    // The stages of prepare().
    struct Gathered;
    struct Base;
    struct View;
    Gathered gather(Game& game);
    void setLighting(const std::vector<GameObject*>& lights, const Scene& scene);
    std::vector<Base> objectBases(const std::vector<GameObject*>& drawn, const Camera& lead, int height);
    void shareLightSets(std::vector<Base>& bases) const;
    void markSettled(std::vector<Base>& bases);
    static std::vector<View> views(const std::vector<Camera*>& cams, float aspect);
    static size_t firstSeenView(const std::vector<View>& views, const std::vector<Base>& bases);
    template <class H>
    Pass buildPass(const View& v, bool clearColor, const std::vector<Base>& bases, const std::vector<GameObject*>& trailed, H& hash);
    void addTrails(Pass& ps, Vec3 eye, const std::vector<GameObject*>& trailed) const;
    static size_t clearBehindMoving(const Pass& ps);
    void chooseBackdrop(int width, int height);

    TextureCache& textures_;
    MeshSet meshes_;
    std::map<std::string, Program> programs_;
    GLuint trailProgram_ = 0;
    GLuint instanceVbo_ = 0, trailVao_ = 0, trailVbo_ = 0;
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

    // The prepared frame.
    int width_ = 0, height_ = 0;
    std::vector<Pass> passes_;
    int lightCount_ = 0;
    char lightTypes_[8] = {};
    float lp_[32] = {}, ld_[32] = {}, lc_[32] = {};
    float ambient_[3] = {}, fogColor_[3] = {}, fogDensity_ = 0;
    bool fog_ = false;
    int passSerial_ = 0;
    bool culling_ = true;
    // How long each drawn object has looked the same, by object id.
    struct Settling {
        uint64_t look = 0;
        int frames = 0;
        uint64_t seen = 0;
    };
    std::unordered_map<uint64_t, Settling> settling_;
    uint64_t prepared_ = 0;
    // The backdrop: what the settled shapes of the prepared frame draw (0:
    // no backdrop for this frame), and what the layer holds.
    uint64_t backdropKey_ = 0, backdropHeld_ = 0, backdropCandidate_ = 0;
    bool backdropRedrawn_ = false, usedBackdrop_ = false, backdropBroken_ = false;
    int backdropsDrawn_ = 0, movingFrames_ = 0;
    size_t heldClearBehind_ = 0;
    gl::Target backdrop_;
    int warmed_ = 0;
    GLuint warmTexture_ = 0;
};

}  // namespace hv
