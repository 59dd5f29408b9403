#pragma once
// The UI that stays put over a moving 3D scene: painted once into a
// transparent layer (colour premultiplied by the blend the UI already
// uses) and laid over each new frame, only where it has pixels. One layer
// pass costs a pixel a blend; painting the controls again costs several
// (shadow, fill, edge, text) and their many antialiased triangles.
#include <cstdint>
#include <functional>
#include <vector>

#include "backend/desktop/Gl.h"
#include "platform/Math.h"

namespace hv {

class UiOverlay {
public:
    UiOverlay() = default;
    ~UiOverlay();
    UiOverlay(const UiOverlay&) = delete;
    UiOverlay& operator=(const UiOverlay&) = delete;

    // Paints the layer again (with `paint`, into it bound and cleared) unless
    // it already holds `key` at this size. `boxes` gives, when it paints,
    // boxes (framebuffer pixels, origin top-left, y down, none overlapping)
    // that hold all it paints. False
    // when there is no layer to be had, or when it was painted again for the
    // last frame too (then this frame paints the UI directly).
    bool prepare(int width, int height, uint64_t key, const std::function<std::vector<Rect>()>& boxes, const std::function<void()>& paint);
    // Lays the layer over the framebuffer bound for drawing.
    void composite();
    void destroy();
    bool holds() const { return layer_.fbo != 0; }

private:
    gl::Target layer_;
    uint64_t key_ = 0;
    bool repaintedLast_ = false;
    GLuint program_ = 0, vao_ = 0, vbo_ = 0;
    GLint layerLoc_ = -1;
    std::vector<float> quads_;  // two triangles a box, in clip space
};

// Boxes around the given boxes with `margin` added, merged until no two
// overlap (a pixel laid over twice would be blended twice), clipped to
// width x height.
std::vector<Rect> disjointBoxes(std::vector<Rect> boxes, float margin, float width, float height);

}  // namespace hv
