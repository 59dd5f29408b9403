#pragma once
// A small anti-aliased rasteriser for pictures drawn in code. Pixel space:
// origin top-left, y down, like the picture's rows.
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Picture.h"

namespace hv::village {

Color rgb(int r, int g, int b, float a = 1);

class Painter {
public:
    Painter(int width, int height);
    int width() const { return w_; }
    int height() const { return h_; }

    void clear(Color c);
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

    PictureRef toPicture(const std::string& name) const;

private:
    template <class Inside>
    void fill(float x0, float y0, float x1, float y1, Color c, Inside inside);
    template <class Inside, class Shade>
    void fillShaded(float x0, float y0, float x1, float y1, Inside inside, Shade shade);
    void blend(int x, int y, Color c, float coverage);

    int w_, h_;
    std::vector<float> px_;  // straight RGBA
};

}  // namespace hv::village
