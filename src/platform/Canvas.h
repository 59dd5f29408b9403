#pragma once
// The rasteriser for pictures drawn in code: anti-aliased shapes, text and
// distance-field fills over straight RGBA. Pixel space: origin top-left, y
// down, like a picture's rows.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Picture.h"

namespace hv {

Color rgb(int r, int g, int b, float a = 1);

// Pixels [x0, x1) x [y0, y1) of a canvas; empty means all of it.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The pixels a shape spanning [x0, x1] x [y0, y1] can touch, soft edge included.
    static PixelBox around(float x0, float y0, float x1, float y1) {
        return {static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1, static_cast<int>(std::ceil(x1)) + 2,
                static_cast<int>(std::ceil(y1)) + 2};
    }
};

class Canvas {
public:
    Canvas(int width, int height);
    int width() const { return w_; }
    int height() const { return h_; }

    // Shapes, covered by four by four samples a pixel.
    void clear(Color c);
    void set(int x, int y, Color c);
    void rect(float x, float y, float w, float h, Color c);
    void roundRect(float x, float y, float w, float h, float radius, Color c);
    void ellipse(float cx, float cy, float rx, float ry, Color c);
    void circle(float cx, float cy, float r, Color c) { ellipse(cx, cy, r, r, c); }
    void polygon(const std::vector<Vec2>& points, Color c);
    void line(float x0, float y0, float x1, float y1, float thickness, Color c);
    // Vertical gradient over a rounded rectangle.
    void gradientRoundRect(float x, float y, float w, float h, float radius, Color top, Color bottom);
    // Text centred on (cx, cy), pixelHeight tall; false when no font is found.
    bool text(const std::string& s, float cx, float cy, float pixelHeight, Color c, Color outline = {0, 0, 0, 0}, float outlineWidth = 0);

    // Distance fields: d(x, y) is the signed distance in pixels (negative
    // inside), blended with a one-pixel soft edge at 8-bit steps. Only the
    // pixels of box are visited, so give the shape's bounds.
    template <class Distance>
    void fill(Distance d, Color c, PixelBox box = {}) {
        fillShaded(
            d, [c](float, float) { return c; }, box);
    }
    // As fill, with a colour that depends on the point: shade(x, y) -> Color.
    template <class Distance, class Shade>
    void fillShaded(Distance d, Shade shade, PixelBox box = {}) {
        box = clip(box);
        for (int y = box.y0; y < box.y1; ++y) {
            checkStop();
            for (int x = box.x0; x < box.x1; ++x) {
                float px = x + 0.5f, py = y + 0.5f;
                float cover = std::clamp(0.5f - d(px, py), 0.0f, 1.0f);
                if (cover > 0) blendStep(x, y, shade(px, py), cover);
            }
        }
    }

    void writeTo(Picture& p) const;

    // A drawing on a worker can be called off mid-picture (the window
    // closing): while this thread's flag is set, every shape throws Stopped
    // at its next row. nullptr (the default) never stops.
    struct Stopped {};
    static void stopWhen(const std::atomic<bool>* flag);

private:
    static void checkStop();
    template <class Inside>
    void cover(float x0, float y0, float x1, float y1, Color c, Inside inside);
    template <class Inside, class Shade>
    void coverShaded(float x0, float y0, float x1, float y1, Inside inside, Shade shade);
    void blend(int x, int y, Color c, float coverage);
    void blendStep(int x, int y, Color c, float coverage);
    PixelBox clip(PixelBox b) const;

    int w_, h_;
    std::vector<float> px_;  // straight RGBA, 0..1
};

}  // namespace hv
