#pragma once
// Pictures drawn in code for the menus ("ui-snowflake", "ui-star", "ui-gift",
// "ui-sky", ...), registered with the picture library by name.
#include <cstdint>
#include <functional>

#include "platform/Picture.h"

namespace hv::art {

// Registers every code-drawn picture; the picture library calls it once
// before its first look-up.
void registerPictures();

// Pixels [x0, x1) x [y0, y1) of a canvas; empty means all of it.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// A small anti-aliased painter over a Picture (rows from the top).
struct Canvas {
    PictureRef pic;
    Canvas(int w, int h);
    int w() const { return pic->width; }
    int h() const { return pic->height; }
    // Blends a colour where the signed distance d(x, y) (pixels, negative
    // inside) is below zero, with a one-pixel soft edge.
    void fill(const std::function<float(float x, float y)>& d, uint8_t r, uint8_t g, uint8_t b, float a = 1, Box box = {});
    // As fill, with a colour that depends on the point.
    void fillShaded(const std::function<float(float x, float y)>& d, const std::function<void(float x, float y, float rgba[4])>& color,
                    Box box = {});
};

}  // namespace hv::art
