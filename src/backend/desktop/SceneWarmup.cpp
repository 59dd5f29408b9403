// Warming the scene's shader variants ahead. llvmpipe compiles a program's
// code for each set of draw state (blend, depth writes, the texture's kind)
// inside the first draw that uses it: 4 to 8 ms each, which a scene's first
// frame paid once for every kind of draw it makes. Drawing each variant once
// with the state render() gives it, with every vertex outside the view, on
// frames nobody waits on, moves that cost out of the switches.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "backend/desktop/SceneRenderer.h"

namespace hv {

namespace {

// The kinds of picture llvmpipe tells apart: sides a power of two or not.
constexpr int kTextureKinds = 1;
constexpr int kTextureSizes[kTextureKinds][2] = {{4, 4}};

}  // namespace

bool SceneRenderer::warmUp(GLuint framebuffer) {
    // Every program render() can pick (lit, fog, picture, translucent),
    // the textured ones with each kind of picture.
    constexpr int kUntextured = 8, kAll = kUntextured + 8 * kTextureKinds;
    if (warmed_ >= kAll) return false;
    int step = warmed_++;
    bool textured = step >= kUntextured;
    int bits = textured ? (step - kUntextured) % 8 : step, kind = textured ? (step - kUntextured) / 8 : 0;
    bool lit = bits & 1, fog = bits & 2, translucent = bits & 4;

    if (!warmTextures_[0]) {
        glGenTextures(kTextureKinds, warmTextures_);
        for (int k = 0; k < kTextureKinds; ++k) {
            const int w = kTextureSizes[k][0], h = kTextureSizes[k][1];
            std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 255);
            TextureCache::upload(warmTextures_[k], px.data(), w, h);
        }
    }
    Item item{};
    item.mesh = &meshes_.get(Shape::Quad, false, true);
    item.tex = textured ? warmTextures_[kind] : 0;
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
    glViewport(0, 0, std::max(1, width_), std::max(1, height_));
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
    if (warmed_ == kAll) {
        glDeleteTextures(kTextureKinds, warmTextures_);
        std::fill(std::begin(warmTextures_), std::end(warmTextures_), 0u);
    }
    return true;
}

}  // namespace hv
