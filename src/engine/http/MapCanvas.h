#pragma once
// The offline map's 8-bit RGBA raster: anti-aliased discs, thick lines,
// even-odd polygon fills and haloed text. Safe on a worker thread once the
// font files have been looked up (fonts::sansFile) on the main thread.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace hv {

struct Rgba {
    uint8_t r, g, b, a;
};

struct TextBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool overlaps(const TextBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

using PixelRing = std::vector<std::pair<double, double>>;

struct MapCanvas {
    int w, h;
    std::vector<uint8_t> px;
    MapCanvas(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_ * 4, 255) {}

    void blend(int x, int y, Rgba c, float cover = 1);
    void fill(Rgba c);
    void rect(double x0, double y0, double x1, double y1, Rgba c);
    void disc(double cx, double cy, double r, Rgba c);
    // A thick segment with round ends.
    void line(double x0, double y0, double x1, double y1, double width, Rgba c);
    // Even-odd scanline fill of rings of pixel points (holes included).
    void polygon(const std::vector<PixelRing>& rings, Rgba c);

    // The box a text of that height takes with its top-left corner at (x, y);
    // empty when no font is found.
    static TextBox measure(const std::string& utf8, double x, double y, double pixelHeight, bool bold);
    // Draws the text in that box, with a halo of `halo` pixels round the glyphs.
    bool text(const std::string& utf8, double x, double y, double pixelHeight, bool bold, Rgba c, Rgba haloColor, int halo);
};

}  // namespace hv
