// Warming the scene's shader variants ahead. llvmpipe compiles a program's
// code for each set of draw state (blend, depth writes, the picture's kind)
// inside the first draw that uses it: 4 to 8 ms each (tens of ms with a
// cold shader cache), which a scene's first frame paid once for every kind
// of draw it makes. Drawing each variant once with the state render() gives
// it, with every vertex outside the view, on frames nobody waits on, moves
// that cost out of the switches.
#include <array>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "backend/desktop/SceneRenderer.h"

namespace hv {

bool SceneRenderer::warmUp(GLuint framebuffer) {
    // Every program render() can pick: lit, fog, translucent, and a
    // picture. llvmpipe builds pictures whose sides are not powers of two
    // (few of them) their own variants, which their first use still pays.
    // One whose program an earlier run built and kept is passed over: the
    // driver has its code in its own disk cache, so its first draw costs a
    // millisecond or two, while building it ahead holds 0.3-0.6 MB of the
    // driver's memory for a scene that may never be visited.
    constexpr int kAll = 16;
    auto flags = [](int step) { return std::array<bool, 4>{(step & 1) != 0, (step & 2) != 0, (step & 4) != 0, (step & 8) != 0}; };
    for (; warmed_ < kAll; ++warmed_) {
        auto [lit, fog, translucent, textured] = flags(warmed_);
        std::string key = std::string(lit ? "L" : "U") + (fog ? "F" : "-") + (textured ? "T" : "-") + (translucent ? "B" : "-");
        if (programs_.count(key)) break;
        auto [vs, fs] = variantSources(lit, fog, textured, translucent);
        std::string kept = gl::programCacheFile(vs.c_str(), fs.c_str());
        std::error_code ec;
        if (kept.empty() || !std::filesystem::exists(kept, ec)) break;
    }
    if (warmed_ >= kAll) {
        if (warmTexture_) glDeleteTextures(1, &warmTexture_);
        warmTexture_ = 0;
        return false;
    }
    int step = warmed_++;
    auto [lit, fog, translucent, textured] = flags(step);

    if (textured && !warmTexture_) {
        glGenTextures(1, &warmTexture_);
        std::vector<uint8_t> px(4 * 4 * 4, 255);
        TextureCache::upload(warmTexture_, px.data(), 4, 4);
    }
    Item item{};
    item.mesh = &meshes_.get(Shape::Quad, false, 3, false);
    item.tex = textured ? warmTexture_ : 0;
    item.lit = lit;
    item.lights = lit ? 1u : 0u;
    // All zero: every vertex lands at w = 0, outside the view, so nothing
    // is drawn, but the draw still builds the variant.
    item.inst = Instance{};

    bool fogWas = fog_;
    fog_ = fog;
    Program& p = variant(item, translucent);
    fog_ = fogWas;

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    if (translucent) {
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    glUseProgram(p.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, item.tex);
    glBindVertexArray(item.mesh->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(Instance), &item.inst, GL_STREAM_DRAW);
    for (int a = 0; a < 9; ++a) {
        glEnableVertexAttribArray(3 + a);
        glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(static_cast<uintptr_t>(a * 4 * sizeof(float))));
        glVertexAttribDivisor(3 + a, 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, item.mesh->count, GL_UNSIGNED_INT, nullptr, 1);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (warmed_ == kAll && warmTexture_) {
        glDeleteTextures(1, &warmTexture_);
        warmTexture_ = 0;
    }
    return true;
}

}  // namespace hv
