// The menus' pictures, drawn in code: "ui-snowflake", "ui-star", "ui-gift",
// "ui-tree", "ui-clock", "ui-igloo", "ui-glow", "ui-sky", "ui-rounded".
#include "app/MenuPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Content.h"

namespace hv {

namespace {

// hypotf's own arithmetic (glibc's: the squares summed in double), inline:
// the call was the pictures' largest single cost, at every pixel.
float length(float x, float y) { return static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y)); }

// Signed distance to the edge: negative inside, zero on it, positive outside. The other shapes
// here keep the same sign, so min joins two shapes, max intersects them, and subtracting a number
// grows a shape.
float circle(float x, float y, float cx, float cy, float r) { return length(x - cx, y - cy) - r; }

// Signed distance to a box with rounded corners: the half sizes shrink by the radius, which is
// taken off again at the end. For a box from 0 to 10 without radius, the point (13, 14) gives qx =
// 3, qy = 4 and distance 5, while the centre gives -5.
float box(float x, float y, float x0, float y0, float x1, float y1, float radius = 0) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    float outside = length(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Distance to a segment, minus half its thickness.
float segment(float x, float y, float ax, float ay, float bx, float by, float half) {
    float vx = bx - ax, vy = by - ay, wx = x - ax, wy = y - ay;
    // Position of the nearest point along the segment, clamped to its ends, which makes the caps
    // round. The two ends must differ, or this divides zero by zero.
    float t = std::clamp((wx * vx + wy * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    return length(wx - vx * t, wy - vy * t) - half;
}

// A convex or star polygon by even-odd inside test and edge distance.
float polygon(float x, float y, const std::vector<std::pair<float, float>>& pts) {
    float best = 1e9f;
    bool inside = false;
    // j trails i and starts at the last point, so the edge that closes the outline is included.
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        auto [xi, yi] = pts[i];
        auto [xj, yj] = pts[j];
        best = std::min(best, segment(x, y, xi, yi, xj, yj, 0));
        // An edge counts only if its ends lie on different sides of y. That skips level edges, so
        // yj - yi is not zero here, and counts a shared corner consistently.
        if (((yi > y) != (yj > y)) && (x < (xj - xi) * (y - yi) / (yj - yi) + xi)) inside = !inside;
    }
    return inside ? -best : best;
}

// Gives 2 * n points, outer and inner in turn, starting straight up because y grows downwards.
// With n = 5 the step is 36 degrees; the tree's star (64, 16, 14, 6) begins at (64, 2).
std::vector<std::pair<float, float>> starPoints(float cx, float cy, float outer, float inner, int n = 5) {
    std::vector<std::pair<float, float>> p;
    for (int i = 0; i < n * 2; ++i) {
        float a = -kPi / 2 + i * kPi / n;
        float r = i % 2 ? inner : outer;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

// The shape is the union of a disc and six arms 60 degrees apart, each with two pairs of twigs at
// 45 degrees. An arm reaches 58 + 3.5 = 61.5 from the centre, which the box from 2 to 126 just
// holds.
void snowflake(Canvas& c) {
    const float cx = 64, cy = 64;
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
    c.fill(d, rgb(255, 255, 255), PixelBox::around(2, 2, 126, 126));
}

// The star's shapes, shared with its SVG below: an orange rim 2 pixels
// either side of the outline around a gradient from yellow to orange.
const Color kStarRim = rgb(200, 130, 20);
std::vector<std::pair<float, float>> starOutline() { return starPoints(64, 68, 60, 25); }
// Runs from (1, 0.92, 0.45) at y = 0 to (1, 0.67, 0.15) at y = 128. It must stay linear in y,
// since the SVG rebuilds it from those two ends.
Color starBody(float y) {
    float k = y / 128.0f;
    return Color{1.0f, 0.92f - 0.25f * k, 0.45f - 0.3f * k, 1};
}

// The outline grown by 2 is painted first and the one shrunk by 2 goes over it, which leaves the
// rim 4 wide.
void star(Canvas& c) {
    auto pts = starOutline();
    PixelBox around = PixelBox::around(0, 4, 128, 128);
    c.fill([&](float x, float y) { return polygon(x, y, pts) - 2; }, kStarRim, around);
    c.fillShaded([&](float x, float y) { return polygon(x, y, pts) + 2; }, [](float, float y) { return starBody(y); }, around);
}

// Painted from back to front: box, lid, ribbons, then the bow, so the order of the fills matters.
void gift(Canvas& c) {
    auto body = [](float x, float y) { return box(x, y, 16, 48, 112, 120, 6); };
    c.fillShaded(
        body,
        [](float x, float) {
            float k = x / 128.0f;
            return Color{0.85f - 0.2f * k, 0.12f, 0.15f, 1};
        },
        PixelBox::around(16, 48, 112, 120));
    c.fill([](float x, float y) { return box(x, y, 10, 38, 118, 58, 5); }, rgb(235, 40, 45), PixelBox::around(10, 38, 118, 58));
    c.fill([](float x, float y) { return box(x, y, 56, 38, 72, 120); }, rgb(255, 205, 60), PixelBox::around(56, 38, 72, 120));
    c.fill([](float x, float y) { return box(x, y, 10, 44, 118, 54); }, rgb(255, 205, 60), PixelBox::around(10, 44, 118, 54));
    // The bow.
    auto loop = [](float x, float y, float cx) {
        // Scales an ellipse of half axes 22 and 13 to a unit circle. The result is zero on the
        // edge and -13 at the centre, but it is a true distance only straight up and down;
        // sideways it grows 13/22 as fast.
        float dx = (x - cx) / 22.0f, dy = (y - 26) / 13.0f;
        return (std::sqrt(dx * dx + dy * dy) - 1) * 13;
    };
    PixelBox bow = PixelBox::around(22, 13, 106, 39);
    c.fill([&](float x, float y) { return std::min(loop(x, y, 44), loop(x, y, 84)); }, rgb(255, 205, 60), bow);
    // Keeps only the points between 0 and 6 inside the edge of the joined loops, which draws a
    // darker band over the yellow.
    c.fill([&](float x,
               float y) { return std::max(std::min(loop(x, y, 44), loop(x, y, 84)), -(std::min(loop(x, y, 44), loop(x, y, 84)) + 6)); },
           rgb(215, 150, 20), bow);
    c.fill([](float x, float y) { return circle(x, y, 64, 34, 9); }, rgb(240, 180, 40), PixelBox::around(55, 25, 73, 43));
}

void tree(Canvas& c) {
    c.fill([](float x, float y) { return box(x, y, 54, 98, 74, 122, 2); }, rgb(120, 70, 30), PixelBox::around(54, 98, 74, 122));
    for (int i = 0; i < 3; ++i) {
        // The tiers span y 14 to 58, 40 to 80 and 66 to 102, with half widths 26, 38 and 50. They
        // overlap, and each lower tier covers the foot of the one above.
        float top = 14 + i * 26.0f, bottom = 58 + i * 22.0f, half = 26 + i * 12.0f;
        std::vector<std::pair<float, float>> tri = {{64, top}, {64 + half, bottom}, {64 - half, bottom}};
        c.fillShaded([&](float x, float y) { return polygon(x, y, tri) - 1; },
                     [](float x, float) {
                         float k = x / 128.0f;
                         return Color{0.1f, 0.62f - 0.2f * k, 0.25f, 1};
                     },
                     PixelBox::around(64 - half - 1, top - 1, 64 + half + 1, bottom + 1));
    }
    // The third number is an index into cols: the ball at (52, 52) has 1 and is yellow.
    const float balls[][3] = {{52, 52, 1}, {78, 70, 0}, {46, 86, 2}, {84, 96, 1}, {62, 74, 2}};
    const uint8_t cols[][3] = {{230, 40, 40}, {255, 210, 60}, {80, 170, 255}};
    for (auto& b : balls) {
        auto& col = cols[static_cast<int>(b[2])];
        c.fill([&](float x, float y) { return circle(x, y, b[0], b[1], 5); }, rgb(col[0], col[1], col[2]),
               PixelBox::around(b[0] - 5, b[1] - 5, b[0] + 5, b[1] + 5));
    }
    auto pts = starPoints(64, 16, 14, 6);
    c.fill([&](float x, float y) { return polygon(x, y, pts); }, rgb(255, 220, 70), PixelBox::around(50, 2, 78, 30));
}

void clock(Canvas& c) {
    PixelBox face = PixelBox::around(10, 12, 118, 120);
    c.fill([](float x, float y) { return circle(x, y, 64, 66, 54); }, rgb(200, 40, 45), face);
    c.fill([](float x, float y) { return circle(x, y, 64, 66, 44); }, rgb(250, 248, 240), face);
    for (int i = 0; i < 12; ++i) {
        float a = i * kPi / 6;
        // Every third mark starts further in, so it is 41 - 32 = 9 long instead of 5.
        float r0 = i % 3 ? 36 : 32;
        c.fill(
            [&](float x, float y) {
                return segment(x, y, 64 + std::cos(a) * r0, 66 + std::sin(a) * r0, 64 + std::cos(a) * 41, 66 + std::sin(a) * 41, 2);
            },
            rgb(60, 60, 70), face);
    }
    c.fill([](float x, float y) { return segment(x, y, 64, 66, 64, 36, 4); }, rgb(40, 40, 50), face);
    // The hands show about four o'clock: the long one points straight up, and this shorter one
    // ends 22 to the right and 12 below the centre.
    c.fill([](float x, float y) { return segment(x, y, 64, 66, 86, 78, 3.5f); }, rgb(40, 40, 50), face);
    c.fill([](float x, float y) { return circle(x, y, 64, 66, 6); }, rgb(200, 40, 45), face);
    // Bells on top.
    c.fill([](float x, float y) { return std::min(circle(x, y, 30, 16, 12), circle(x, y, 98, 16, 12)); }, rgb(200, 40, 45),
           PixelBox::around(18, 4, 110, 28));
}

void igloo(Canvas& c) {
    // The circle cut off at y = 104, which leaves the upper half, from y = 48 down to the ground.
    auto dome = [](float x, float y) { return std::max(circle(x, y, 64, 104, 56), y - 104); };
    PixelBox around = PixelBox::around(8, 48, 120, 104);
    PixelBox joints = PixelBox::around(8, 48, 120, 159);  // the vertical joint runs on below the dome
    c.fillShaded(
        dome,
        [](float x, float y) {
            float k = (x + y) / 256.0f;
            return Color{0.95f - 0.2f * k, 0.97f - 0.15f * k, 1.0f, 1};
        },
        around);
    // Ice-block joints.
    for (float yy : {66.0f, 86.0f})
        c.fill([&](float x, float y) { return std::max(std::fabs(y - yy) - 1.2f, circle(x, y, 64, 104, 55)); }, rgb(150, 190, 225), around);
    c.fill([](float x, float y) { return std::max(std::fabs(x - 64) - 1.2f, std::max(circle(x, y, 64, 104, 55), 48 - y)); },
           rgb(150, 190, 225), joints);
    // The doorway is painted after the joints so that it hides the parts of them that cross it.
    c.fill([](float x, float y) { return std::max(circle(x, y, 64, 104, 18), y - 104); }, rgb(40, 60, 100), around);
    c.fill([](float x, float y) { return box(x, y, 4, 102, 124, 110, 4); }, rgb(220, 235, 255), PixelBox::around(4, 102, 124, 110));
}

void glow(Canvas& c) {
    c.fillShaded([](float x, float y) { return circle(x, y, 64, 64, 63); },
                 [](float x, float y) {
                     // The opacity falls from 1 at the centre to about 0.22 halfway out. The max
                     // matters just past the rim, where pow of a negative base with this exponent
                     // would give NaN.
                     float r = length(x - 64, y - 64) / 63.0f;
                     return Color{1, 1, 1, std::pow(std::max(0.0f, 1 - r), 2.2f)};
                 });
}

// A night sky from deep blue at the top to violet at the horizon, with stars.
void sky(Canvas& c) {
    for (int y = 0; y < 512; ++y) {
        float k = y / 511.0f;
        // Red grows with the square of k, so it comes in mostly near the horizon: 8 at the top,
        // about 23 halfway, 68 at the bottom.
        Color row = rgb(static_cast<uint8_t>(8 + 60 * k * k), static_cast<uint8_t>(12 + 40 * k), static_cast<uint8_t>(45 + 80 * k));
        for (int x = 0; x < 256; ++x) c.set(x, y, row);
    }
    // A fixed start value gives the same stars each time the picture is drawn. The state wraps at
    // 32 bits, and its upper 24 bits divided by 2^24 give a number from 0 up to, but not
    // including, 1.
    uint32_t s = 12345;
    auto rnd = [&] {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) / 16777216.0f;
    };
    for (int i = 0; i < 140; ++i) {
        // The order of these draws fixes the picture: one more call to rnd would move the stars
        // that follow. The product of two draws favours small radii, between 0.5 and 2.1.
        float x = rnd() * 256, y = rnd() * 400, r = 0.5f + rnd() * rnd() * 1.6f;
        float a = 0.5f + rnd() * 0.5f;
        PixelBox around{static_cast<int>(x - r - 2), static_cast<int>(y - r - 2), static_cast<int>(x + r + 3), static_cast<int>(y + r + 3)};
        // Stars fade towards the horizon: at y = 400 the factor is 1 - 400 / 520, about 0.23.
        c.fill([&](float px, float py) { return circle(px, py, x, y, r); }, rgb(255, 250, 230, a * (1 - y / 520)), around);
    }
}

// White rounded slab, tinted by whoever draws it.
void rounded(Canvas& c) {
    c.fillShaded([](float x, float y) { return box(x, y, 2, 2, 126, 126, 28); },
                 [](float, float y) {
                     // Shades from white at the top to about 0.82 at the bottom, in equal red,
                     // green and blue so that a tint keeps its hue.
                     float v = 1 - 0.18f * (y / 128.0f);
                     return Color{v, v, v, 1};
                 });
}

// Alpha is dropped. The clamp holds each channel to two hex digits, so "#", six digits and the
// terminator fill the 8 bytes exactly; starBody(0) becomes "#ffeb73".
std::string svgColor(const Color& c) {
    char out[8];
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    std::snprintf(out, sizeof out, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return out;
}

}  // namespace

// Builds the points and colours from the same functions as star(), so a change there reaches both.
// The first point comes out as "64.000,8.000".
std::string starIconSvg() {
    std::string points;
    for (auto [x, y] : starOutline()) {
        char p[40];
        std::snprintf(p, sizeof p, "%s%.3f,%.3f", points.empty() ? "" : " ", x, y);
        points += p;
    }
    // The body's gradient is linear in y, so two stops give it exactly; the
    // rim is the outline's stroke, 4 wide, round like the drawn one's tips.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" viewBox=\"0 0 128 128\">\n"
           "  <defs>\n"
           "    <linearGradient id=\"body\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"128\">\n"
           "      <stop offset=\"0\" stop-color=\"" + svgColor(starBody(0)) + "\"/>\n"
           "      <stop offset=\"1\" stop-color=\"" + svgColor(starBody(128)) + "\"/>\n"
           "    </linearGradient>\n"
           "  </defs>\n"
           "  <polygon points=\"" + points + "\" fill=\"url(#body)\" stroke=\"" + svgColor(kStarRim) +
           "\" stroke-width=\"4\" stroke-linejoin=\"round\"/>\n"
           "</svg>\n";
}

// The drawing functions use fixed coordinates made for these sizes, so a size changed here needs
// the numbers in its function changed too; sky loops over exactly 256 by 512.
void addMenuPictures() {
    Content::addPicture("ui-snowflake", 128, 128, snowflake);
    Content::addPicture("ui-star", 128, 128, star);
    Content::addPicture("ui-gift", 128, 128, gift);
    Content::addPicture("ui-tree", 128, 128, tree);
    Content::addPicture("ui-clock", 128, 128, clock);
    Content::addPicture("ui-igloo", 128, 128, igloo);
    Content::addPicture("ui-glow", 128, 128, glow);
    Content::addPicture("ui-sky", 256, 512, sky);
    Content::addPicture("ui-rounded", 128, 128, rounded);
}

}  // namespace hv
