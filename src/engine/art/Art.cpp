/*
 * Draws the UI pictures with code. A shape is a function giving the distance in pixels from a
 * point to its edge, negative inside; Canvas turns that into soft-edged coverage and blends a
 * colour over what is already there. The order of fill calls is therefore the stacking order, back
 * to front. Shapes are combined by arithmetic on distances: min joins two, max keeps their
 * overlap, and adding or subtracting a constant shrinks or grows one. registerPictures hands the
 * drawing functions to the picture library by name.
 */
#include "engine/art/Art.h"

#include <algorithm>
#include <cmath>

#include "engine/PictureLibrary.h"

namespace hv::art {

Canvas::Canvas(int w, int h) {
    pic = std::make_shared<Picture>();
    pic->width = w;
    pic->height = h;
    // The canvas starts fully transparent. Widening w first makes the whole product size_t, so a
    // large picture does not overflow int.
    pic->rgba.assign(static_cast<size_t>(w) * h * 4, 0);
}

void Canvas::fill(const std::function<float(float, float)>& d, uint8_t r, uint8_t g, uint8_t b, float a, Box box) {
    float c[4] = {r / 255.0f, g / 255.0f, b / 255.0f, a};
    fillShaded(d, [&](float, float, float out[4]) { std::copy(c, c + 4, out); }, box);
}

void Canvas::fillShaded(const std::function<float(float, float)>& d, const std::function<void(float, float, float[4])>& color, Box box) {
    // An empty box stands for the whole canvas. This is tested before clipping, so a box lying
    // wholly off the canvas still draws nothing instead of everything.
    if (box.x1 <= box.x0) box = {0, 0, w(), h()};
    box = {std::max(0, box.x0), std::max(0, box.y0), std::min(w(), box.x1), std::min(h(), box.y1)};
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // Coverage falls from 1 to 0 across one pixel at the edge: distance -0.5 gives 1, 0
            // gives 0.5 and 0.2 gives 0.3. This holds only for distances in pixels; a scaled
            // distance makes the edge harder or blurrier.
            float cover = std::clamp(0.5f - d(px, py), 0.0f, 1.0f);
            if (cover <= 0) continue;
            float c[4];
            color(px, py, c);
            float sa = c[3] * cover;
            uint8_t* p = &pic->rgba[(static_cast<size_t>(y) * w() + x) * 4];
            float da = p[3] / 255.0f;
            // Source-over blending with colour not premultiplied by alpha, hence the division by
            // oa below. White at half coverage on an empty pixel gives alpha 0.5 and colour 0.5 /
            // 0.5 = 1, so edges do not darken.
            float oa = sa + da * (1 - sa);
            for (int i = 0; i < 3; ++i) {
                float dc = p[i] / 255.0f;
                float oc = oa > 0 ? (c[i] * sa + dc * da * (1 - sa)) / oa : 0;
                p[i] = static_cast<uint8_t>(std::lround(std::clamp(oc, 0.0f, 1.0f) * 255));
            }
            p[3] = static_cast<uint8_t>(std::lround(std::clamp(oa, 0.0f, 1.0f) * 255));
        }
}

namespace {

constexpr float kPi = 3.14159265f;

float circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

float box(float x, float y, float x0, float y0, float x1, float y1, float radius = 0) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // The box is shrunk by the radius here and the distance reduced by it at the end, which rounds
    // the corners. For a box from 0 to 10 with radius 2, the point (13, 5) gives hx = 3, qx = 5
    // and a distance of 5 - 2 = 3.
    float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Distance to a segment, minus half its thickness.
float segment(float x, float y, float ax, float ay, float bx, float by, float half) {
    float vx = bx - ax, vy = by - ay, wx = x - ax, wy = y - ay;
    // t is the nearest point's place along the segment; clamping it to the ends gives round caps.
    // The two ends must differ, or this divides by zero.
    float t = std::clamp((wx * vx + wy * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    return std::hypot(wx - vx * t, wy - vy * t) - half;
}

// A convex or star polygon by even-odd inside test and edge distance.
float polygon(float x, float y, const std::vector<std::pair<float, float>>& pts) {
    float best = 1e9f;
    bool inside = false;
    // j trails i and starts at the last point, which closes the outline.
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        auto [xi, yi] = pts[i];
        auto [xj, yj] = pts[j];
        best = std::min(best, segment(x, y, xi, yi, xj, yj, 0));
        // Each edge crossed to the right of the point flips `inside`. A horizontal edge fails the
        // first test, so the division never sees yj equal to yi.
        if (((yi > y) != (yj > y)) && (x < (xj - xi) * (y - yi) / (yj - yi) + xi)) inside = !inside;
    }
    return inside ? -best : best;
}

std::vector<std::pair<float, float>> starPoints(float cx, float cy, float outer, float inner, int n = 5) {
    std::vector<std::pair<float, float>> p;
    for (int i = 0; i < n * 2; ++i) {
        // Points alternate between the outer and inner radius, half a star step apart: 36 degrees
        // for n = 5. Starting at -90 degrees puts a tip at the top, because y grows downwards.
        float a = -kPi / 2 + i * kPi / n;
        float r = i % 2 ? inner : outer;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

PictureRef snowflake() {
    Canvas c(128, 128);
    const float cx = 64, cy = 64;
    // All arms and twigs are joined into one distance and filled once, so overlapping edges are
    // not blended twice.
    auto d = [&](float x, float y) {
        float best = circle(x, y, cx, cy, 7);
        for (int arm = 0; arm < 6; ++arm) {
            float a = arm * kPi / 3;
            float ux = std::cos(a), uy = std::sin(a);
            best = std::min(best, segment(x, y, cx, cy, cx + ux * 58, cy + uy * 58, 3.5f));
            for (float at : {24.0f, 40.0f}) {
                float bx = cx + ux * at, by = cy + uy * at;
                float len = at < 30 ? 16 : 12;
                for (float side : {-1.0f, 1.0f}) {
                    float b = a + side * kPi / 4;
                    best = std::min(best, segment(x, y, bx, by, bx + std::cos(b) * len, by + std::sin(b) * len, 3));
                }
            }
        }
        return best;
    };
    c.fill(d, 255, 255, 255);
    return c.pic;
}

PictureRef star() {
    Canvas c(128, 128);
    auto pts = starPoints(64, 68, 60, 25);
    // The darker star is grown by 2 pixels and the bright one shrunk by 2, which leaves a rim
    // about 4 pixels wide.
    c.fill([&](float x, float y) { return polygon(x, y, pts) - 2; }, 200, 130, 20);
    c.fillShaded([&](float x, float y) { return polygon(x, y, pts) + 2; }, [](float, float y, float o[4]) {
        float k = y / 128.0f;
        o[0] = 1.0f;
        o[1] = 0.92f - 0.25f * k;
        o[2] = 0.45f - 0.3f * k;
        o[3] = 1;
    });
    return c.pic;
}

PictureRef gift() {
    Canvas c(128, 128);
    auto body = [](float x, float y) { return box(x, y, 16, 48, 112, 120, 6); };
    c.fillShaded(body, [](float x, float, float o[4]) {
        float k = x / 128.0f;
        o[0] = 0.85f - 0.2f * k;
        o[1] = 0.12f;
        o[2] = 0.15f;
        o[3] = 1;
    });
    c.fill([](float x, float y) { return box(x, y, 10, 38, 118, 58, 5); }, 235, 40, 45);
    c.fill([](float x, float y) { return box(x, y, 56, 38, 72, 120); }, 255, 205, 60);
    c.fill([](float x, float y) { return box(x, y, 10, 44, 118, 54); }, 255, 205, 60);
    // The bow.
    auto loop = [](float x, float y, float cx) {
        float dx = (x - cx) / 22.0f, dy = (y - 26) / 13.0f;
        // An approximate ellipse distance, scaled by the vertical radius. It is true to the pixel
        // above and below, but one pixel beyond the side gives about 0.59, so the edge is a little
        // softer there.
        return (std::sqrt(dx * dx + dy * dy) - 1) * 13;
    };
    c.fill([&](float x, float y) { return std::min(loop(x, y, 44), loop(x, y, 84)); }, 255, 205, 60);
    // The maximum of d and -(d + 6) is negative only between 0 and 6 deep, which draws a darker
    // band just inside the loops' edge.
    c.fill([&](float x, float y) { return std::max(std::min(loop(x, y, 44), loop(x, y, 84)), -(std::min(loop(x, y, 44), loop(x, y, 84)) + 6)); }, 215, 150, 20);
    c.fill([](float x, float y) { return circle(x, y, 64, 34, 9); }, 240, 180, 40);
    return c.pic;
}

PictureRef tree() {
    Canvas c(128, 128);
    c.fill([](float x, float y) { return box(x, y, 54, 98, 74, 122, 2); }, 120, 70, 30);
    for (int i = 0; i < 3; ++i) {
        // Tiers run from 14 to 58, 40 to 80 and 66 to 102, each wider than the one before. Each
        // tip covers the base of the tier above.
        float top = 14 + i * 26.0f, bottom = 58 + i * 22.0f, half = 26 + i * 12.0f;
        std::vector<std::pair<float, float>> tri = {{64, top}, {64 + half, bottom}, {64 - half, bottom}};
        c.fillShaded([&](float x, float y) { return polygon(x, y, tri) - 1; }, [](float x, float, float o[4]) {
            float k = x / 128.0f;
            o[0] = 0.1f;
            o[1] = 0.62f - 0.2f * k;
            o[2] = 0.25f;
            o[3] = 1;
        });
    }
    const float balls[][3] = {{52, 52, 1}, {78, 70, 0}, {46, 86, 2}, {84, 96, 1}, {62, 74, 2}};
    const uint8_t cols[][3] = {{230, 40, 40}, {255, 210, 60}, {80, 170, 255}};
    for (auto& b : balls) {
        // The third number of a ball is its index into cols.
        auto& col = cols[static_cast<int>(b[2])];
        c.fill([&](float x, float y) { return circle(x, y, b[0], b[1], 5); }, col[0], col[1], col[2]);
    }
    auto pts = starPoints(64, 16, 14, 6);
    c.fill([&](float x, float y) { return polygon(x, y, pts); }, 255, 220, 70);
    return c.pic;
}

PictureRef clock() {
    Canvas c(128, 128);
    c.fill([](float x, float y) { return circle(x, y, 64, 66, 54); }, 200, 40, 45);
    c.fill([](float x, float y) { return circle(x, y, 64, 66, 44); }, 250, 248, 240);
    for (int i = 0; i < 12; ++i) {
        float a = i * kPi / 6;
        // Every third tick starts at radius 32 instead of 36, so the quarter hours are 9 pixels
        // long and the others 5.
        float r0 = i % 3 ? 36 : 32;
        c.fill([&](float x, float y) { return segment(x, y, 64 + std::cos(a) * r0, 66 + std::sin(a) * r0, 64 + std::cos(a) * 41, 66 + std::sin(a) * 41, 2); }, 60, 60, 70);
    }
    c.fill([](float x, float y) { return segment(x, y, 64, 66, 64, 36, 4); }, 40, 40, 50);
    c.fill([](float x, float y) { return segment(x, y, 64, 66, 86, 78, 3.5f); }, 40, 40, 50);
    c.fill([](float x, float y) { return circle(x, y, 64, 66, 6); }, 200, 40, 45);
    // Bells on top.
    c.fill([](float x, float y) { return std::min(circle(x, y, 30, 16, 12), circle(x, y, 98, 16, 12)); }, 200, 40, 45);
    return c.pic;
}

PictureRef igloo() {
    Canvas c(128, 128);
    // The disc is cut off below y = 104, leaving a flat-bottomed dome whose top is at 48.
    auto dome = [](float x, float y) { return std::max(circle(x, y, 64, 104, 56), y - 104); };
    c.fillShaded(dome, [](float x, float y, float o[4]) {
        float k = (x + y) / 256.0f;
        o[0] = 0.95f - 0.2f * k;
        o[1] = 0.97f - 0.15f * k;
        o[2] = 1.0f;
        o[3] = 1;
    });
    // Ice-block joints.
    for (float yy : {66.0f, 86.0f})
        c.fill([&](float x, float y) { return std::max(std::fabs(y - yy) - 1.2f, circle(x, y, 64, 104, 55)); }, 150, 190, 225);
    c.fill([](float x, float y) { return std::max(std::fabs(x - 64) - 1.2f, std::max(circle(x, y, 64, 104, 55), 48 - y)); }, 150, 190, 225);
    // Drawn after the joints so that the doorway covers them.
    c.fill([](float x, float y) { return std::max(circle(x, y, 64, 104, 18), y - 104); }, 40, 60, 100);
    c.fill([](float x, float y) { return box(x, y, 4, 102, 124, 110, 4); }, 220, 235, 255);
    return c.pic;
}

PictureRef glow() {
    Canvas c(128, 128);
    c.fillShaded([](float x, float y) { return circle(x, y, 64, 64, 63); }, [](float x, float y, float o[4]) {
        float r = std::hypot(x - 64, y - 64) / 63.0f;
        o[0] = o[1] = o[2] = 1;
        // Alpha is 1 at the centre and about 0.22 halfway out. The soft edge reaches slightly past
        // r = 1, where pow of a negative base would give NaN without the max.
        o[3] = std::pow(std::max(0.0f, 1 - r), 2.2f);
    });
    return c.pic;
}

// A night sky from deep blue at the top to violet at the horizon, with stars.
PictureRef sky() {
    Canvas c(256, 512);
    auto& p = c.pic->rgba;
    // The background is opaque and fills every pixel, so it is written directly without blending.
    // Colours run from (8, 12, 45) at the top to (68, 52, 125) at the bottom.
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 256; ++x) {
            float k = y / 511.0f;
            uint8_t* px = &p[(static_cast<size_t>(y) * 256 + x) * 4];
            px[0] = static_cast<uint8_t>(8 + 60 * k * k);
            px[1] = static_cast<uint8_t>(12 + 40 * k);
            px[2] = static_cast<uint8_t>(45 + 80 * k);
            px[3] = 255;
        }
    // A fixed seed gives the same stars on every run; adding or reordering rnd calls rearranges
    // them.
    uint32_t s = 12345;
    auto rnd = [&] {
        s = s * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly, so the result is at least 0 and below 1.
        return (s >> 8) / 16777216.0f;
    };
    for (int i = 0; i < 140; ++i) {
        // Multiplying two random numbers favours small values, so most stars are near radius 0.5
        // and few approach 2.1.
        float x = rnd() * 256, y = rnd() * 400, r = 0.5f + rnd() * rnd() * 1.6f;
        float a = 0.5f + rnd() * 0.5f;
        // Limits each star to the few pixels around it instead of testing the whole canvas 140
        // times. The margin must leave room for the soft edge.
        Box around{static_cast<int>(x - r - 2), static_cast<int>(y - r - 2), static_cast<int>(x + r + 3), static_cast<int>(y + r + 3)};
        // Stars fade towards the horizon: at y = 390 only a quarter of the alpha is left.
        c.fill([&](float px, float py) { return circle(px, py, x, y, r); }, 255, 250, 230, a * (1 - y / 520), around);
    }
    return c.pic;
}

// White rounded slab, tinted by whoever draws it.
PictureRef rounded() {
    Canvas c(128, 128);
    c.fillShaded([](float x, float y) { return box(x, y, 2, 2, 126, 126, 28); }, [](float, float y, float o[4]) {
        // Brightness falls from 1 at the top to about 0.82 at the bottom, so a tinted slab keeps a
        // slight shading.
        o[0] = o[1] = o[2] = 1 - 0.18f * (y / 128.0f);
        o[3] = 1;
    });
    return c.pic;
}

}  // namespace

void registerPictures() {
    PictureLibrary::add("ui-snowflake", snowflake);
    PictureLibrary::add("ui-star", star);
    PictureLibrary::add("ui-gift", gift);
    PictureLibrary::add("ui-tree", tree);
    PictureLibrary::add("ui-clock", clock);
    PictureLibrary::add("ui-igloo", igloo);
    PictureLibrary::add("ui-glow", glow);
    PictureLibrary::add("ui-sky", sky);
    PictureLibrary::add("ui-rounded", rounded);
}

}  // namespace hv::art
