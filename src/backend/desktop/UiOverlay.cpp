/*
 * Keeps the unchanging part of the UI as a picture in an offscreen layer and blends it over a
 * frame with a handful of quads. prepare() compares size and key, repaints the layer when either
 * differs and turns the boxes into clip-space triangles; composite() then draws those triangles
 * with the layer as texture. A false from prepare() leaves the caller to paint the UI itself.
 * disjointBoxes() shapes boxes so that they meet the no-overlap rule of the layer's blending.
 */
#include "backend/desktop/UiOverlay.h"

#include <algorithm>
#include <cmath>

namespace hv {

namespace {

const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
void main() { gl_Position = vec4(aPos, 0.0, 1.0); }
)";

// Reads the layer at the pixel being drawn, without filtering or texture coordinates, so layer and
// target pixels must match one to one. composite() sets its viewport to the layer's size for this.
const char* kFragment = R"(
uniform sampler2D uLayer;
out vec4 outColor;
void main() { outColor = texelFetch(uLayer, ivec2(gl_FragCoord.xy), 0); }
)";

// Strict comparisons: boxes that just share an edge, such as 0 to 10 and 10 to 20, do not overlap
// and stay apart.
bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

std::vector<Rect> disjointBoxes(std::vector<Rect> boxes, float margin, float width, float height) {
    std::vector<Rect> out;
    for (Rect r : boxes) {
        // Grows to whole pixels: x 10.4 with margin 1 starts at floor(9.4) = 9. A box wholly
        // outside the area ends up with no width or height and is dropped.
        float x0 = std::max(0.0f, std::floor(r.x - margin)), y0 = std::max(0.0f, std::floor(r.y - margin));
        float x1 = std::min(width, std::ceil(r.x + r.width + margin)), y1 = std::min(height, std::ceil(r.y + r.height + margin));
        if (x1 > x0 && y1 > y0) out.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    // A merged box may reach others it did not before: go on until none do.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < out.size() && !merged; ++i)
            for (size_t j = i + 1; j < out.size(); ++j)
                if (overlap(out[i], out[j])) {
                    float x0 = std::min(out[i].x, out[j].x), y0 = std::min(out[i].y, out[j].y);
                    float x1 = std::max(out[i].x + out[i].width, out[j].x + out[j].width);
                    float y1 = std::max(out[i].y + out[i].height, out[j].y + out[j].height);
                    out[i] = {x0, y0, x1 - x0, y1 - y0};
                    // Erasing shifts the later boxes, so both scans start over. Every merge
                    // removes one box, which bounds the number of rounds.
                    out.erase(out.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
    }
    return out;
}

UiOverlay::~UiOverlay() {
    destroy();
    if (program_) glDeleteProgram(program_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void UiOverlay::destroy() { layer_.destroy(); }

bool UiOverlay::prepare(int width, int height, uint64_t key, const std::function<std::vector<Rect>()>& boxes,
                        const std::function<void()>& paint) {
    if (layer_.is(width, height) && key_ == key) {
        repaintedLast_ = false;
        return true;
    }
    // What stays put changed in the last frame too: painting the layer each
    // frame would cost more than painting the UI straight over the scene.
    if (repaintedLast_) {
        repaintedLast_ = false;
        return false;
    }
    if (!layer_.is(width, height) && !layer_.create(width, height, false)) return false;
    repaintedLast_ = true;
    if (!program_) {
        program_ = gl::program(kVertex, kFragment);
        layerLoc_ = glGetUniformLocation(program_, "uLayer");
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        glBindVertexArray(0);
    }
    // paint() draws into whichever framebuffer is bound, so the layer is bound for it and the
    // caller's target restored afterwards for composite().
    GLint drawFbo = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, layer_.fbo);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    paint();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawFbo));
    key_ = key;
    quads_.clear();
    auto fw = static_cast<float>(width), fh = static_cast<float>(height);
    for (const Rect& b : boxes()) {
        // Pixels to clip space with y turned over: in a 200 high layer, y 50 becomes 1 - 0.25 * 2
        // = 0.5, above the middle.
        float x0 = b.x / fw * 2 - 1, x1 = (b.x + b.width) / fw * 2 - 1;
        float y0 = 1 - b.y / fh * 2, y1 = 1 - (b.y + b.height) / fh * 2;
        quads_.insert(quads_.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
    }
    return true;
}

void UiOverlay::composite() {
    if (!layer_.fbo || quads_.empty()) return;
    glViewport(0, 0, layer_.width, layer_.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // The layer's colour already carries its alpha, so it is added at full strength; multiplying
    // by alpha again would darken soft edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform1i(layerLoc_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, layer_.color);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads_.size() * sizeof(float)), quads_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads_.size() / 2));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace hv
