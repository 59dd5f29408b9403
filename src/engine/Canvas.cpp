/*
 * Software rasteriser over a buffer of four floats a pixel, stored row by row. Each filled shape
 * is reduced to a test for whether a point lies inside; coverShaded counts how many samples of a
 * pixel pass and hands that share to blend. Text skips the sampling and blends the coverage that
 * stb_truetype computes. writeTo turns the floats into bytes at the end. Clearing, shapes and text
 * poll a stop flag and leave by throwing Stopped, so a canvas may be left half drawn.
 */
#include "platform/Canvas.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Fonts.h"
#include "stb_truetype.h"

namespace hv {

Color rgb(int r, int g, int b, float a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

namespace {
// One pointer per thread, so stopping the drawing on one thread leaves the others running. The
// flag is borrowed: it must outlive the drawing, or be replaced through stopWhen first.
thread_local const std::atomic<bool>* tStop = nullptr;
}

void Canvas::stopWhen(const std::atomic<bool>* flag) { tStop = flag; }

void Canvas::checkStop() {
    // The relaxed load orders no other memory: a thread that sets the flag cannot count on it to
    // publish anything else it wrote.
    if (tStop && tStop->load(std::memory_order_relaxed)) throw Stopped{};
}

Canvas::Canvas(int width, int height) : w_(width), h_(height), px_(static_cast<size_t>(width * height * 4), 0.0f) {}

void Canvas::clear(Color c) {
    checkStop();
    for (size_t i = 0; i < px_.size(); i += 4) px_[i] = c.r, px_[i + 1] = c.g, px_[i + 2] = c.b, px_[i + 3] = c.a;
}

// Source-over blending with straight alpha: colours are weighted by their alphas, then divided by
// the resulting alpha. Opaque white at coverage 0.5 over opaque black gives alpha 1 and channels
// 0.5. Over a transparent pixel it gives alpha 0.5 and channels (1 * 0.5 + 0) / 0.5 = 1, so soft
// edges get no dark fringe.
void Canvas::blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || coverage <= 0) return;
    float a = c.a * coverage;
    float* p = &px_[static_cast<size_t>((y * w_ + x) * 4)];
    float outA = a + p[3] * (1 - a);
    // The channels are divided by outA, so a result with next to no alpha leaves the pixel as it
    // was.
    if (outA <= 1e-6f) return;
    p[0] = (c.r * a + p[0] * p[3] * (1 - a)) / outA;
    p[1] = (c.g * a + p[1] * p[3] * (1 - a)) / outA;
    p[2] = (c.b * a + p[2] * p[3] * (1 - a)) / outA;
    p[3] = outA;
}

// Distance fields keep the picture's 8-bit steps after every blend.
void Canvas::blendStep(int x, int y, Color c, float coverage) {
    // Unlike blend and set, this has no bounds test: the caller must keep x and y inside the
    // canvas.
    float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    float sa = c.a * coverage;
    float oa = sa + p[3] * (1 - sa);
    const float in[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) {
        float oc = oa > 0 ? (in[i] * sa + p[i] * p[3] * (1 - sa)) / oa : 0;
        // Snaps to the nearest of 256 levels: 0.5 becomes 127.5, rounds to 128 and is stored as
        // 128 / 255, about 0.502.
        p[i] = static_cast<float>(std::lround(std::clamp(oc, 0.0f, 1.0f) * 255)) / 255.0f;
    }
    p[3] = static_cast<float>(std::lround(std::clamp(oa, 0.0f, 1.0f) * 255)) / 255.0f;
}

// A box with no width stands for the whole canvas; only x is tested for this. The upper bounds are
// exclusive. A box wholly outside comes back with an end at or before its start, so a loop over it
// does nothing, but one that is empty in x would mean the whole canvas if clipped again.
PixelBox Canvas::clip(PixelBox b) const {
    if (b.x1 <= b.x0) b = {0, 0, w_, h_};
    return {std::max(0, b.x0), std::max(0, b.y0), std::min(w_, b.x1), std::min(h_, b.y1)};
}

// Replaces the pixel, alpha included, instead of blending with it. Points outside are ignored.
void Canvas::set(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

// Four by four samples per pixel give smooth edges.
template <class Inside, class Shade>
void Canvas::coverShaded(float x0, float y0, float x1, float y1, Inside inside, Shade shade) {
    // The shape's box, widened to whole pixels and cut to the canvas; the end pixels are included.
    // A box too small makes the shape lose its edges, since inside is not asked beyond it.
    int ix0 = std::max(0, static_cast<int>(std::floor(x0))), iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    int ix1 = std::min(w_ - 1, static_cast<int>(std::ceil(x1))), iy1 = std::min(h_ - 1, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y <= iy1; ++y) {
        // Polled once a row: often enough to stop a large shape soon, without a cost for each
        // pixel.
        checkStop();
        for (int x = ix0; x <= ix1; ++x) {
            int n = 0;
            // The samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel on both axes. For a
            // rectangle starting at x = 2.5, pixel 2 has two of its four sample columns inside, 8
            // of 16, so its coverage is 0.5. The shade is asked once, at the pixel's centre.
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4)) ++n;
            if (n) blend(x, y, shade(x + 0.5f, y + 0.5f), n / 16.0f);
        }
    }
}

template <class Inside>
void Canvas::cover(float x0, float y0, float x1, float y1, Color c, Inside inside) {
    coverShaded(x0, y0, x1, y1, inside, [c](float, float) { return c; });
}

void Canvas::rect(float x, float y, float w, float h, Color c) {
    // The far edges are exclusive, so a sample on the border of two touching rectangles belongs to
    // one of them, not both.
    cover(x, y, x + w, y + h, c, [=](float px, float py) { return px >= x && px < x + w && py >= y && py < y + h; });
}

namespace {
bool inRoundRect(float px, float py, float x, float y, float w, float h, float r) {
    if (px < x || py < y || px >= x + w || py >= y + h) return false;
    // The nearest point of the rectangle shrunk by r on each side. Along the straight sides it
    // differs from the sample on one axis at most, so the circle test only cuts the corners. r
    // must not exceed half of w or h, or the lower bound passes the upper one, for which
    // std::clamp is undefined.
    float cx = std::clamp(px, x + r, x + w - r), cy = std::clamp(py, y + r, y + h - r);
    return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
}
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void Canvas::roundRect(float x, float y, float w, float h, float r, Color c) {
    cover(x, y, x + w, y + h, c, [=](float px, float py) { return inRoundRect(px, py, x, y, w, h, r); });
}

void Canvas::gradientRoundRect(float x, float y, float w, float h, float r, Color top, Color bottom) {
    // The colour depends on the height alone. With y = 0 and h = 4, the first row is shaded at its
    // centre, 0.5, so it is 0.125 of the way from top to bottom.
    coverShaded(
        x, y, x + w, y + h, [=](float px, float py) { return inRoundRect(px, py, x, y, w, h, r); },
        [=](float, float py) { return mix(top, bottom, std::clamp((py - y) / h, 0.0f, 1.0f)); });
}

void Canvas::ellipse(float cx, float cy, float rx, float ry, Color c) {
    cover(cx - rx, cy - ry, cx + rx, cy + ry, c, [=](float px, float py) {
        float dx = (px - cx) / rx, dy = (py - cy) / ry;
        return dx * dx + dy * dy <= 1;
    });
}

void Canvas::polygon(const std::vector<Vec2>& pts, Color c) {
    if (pts.size() < 3) return;
    float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (auto& p : pts) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    cover(x0, y0, x1, y1, c, [&](float px, float py) {
        bool in = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Vec2 &a = pts[i], &b = pts[j];
            // Even-odd rule: each edge crossed to the right of the sample flips the answer, so
            // parts overlapped twice become holes. The first test passes only if the edge's ends
            // lie on different sides of py, which also keeps b.y - a.y from being zero.
            if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    });
}

void Canvas::line(float x0, float y0, float x1, float y1, float t, Color c) {
    float r = t / 2;
    cover(std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r, c, [=](float px, float py) {
        float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
        // How far along the segment the nearest point lies, held to its ends, which gives round
        // caps. A line of no length keeps k at 0 and draws a disc of diameter t.
        float k = len2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0f, 1.0f) : 0;
        float ex = px - (x0 + k * dx), ey = py - (y0 + k * dy);
        return ex * ex + ey * ey <= r * r;
    });
}

namespace {
// The bold sans face the desktop window uses too.
const unsigned char* fontData() {
    std::span<const unsigned char> bytes = fonts::sansBytes(true);
    // Without a bold face the regular one serves; null makes text return false.
    if (bytes.empty()) bytes = fonts::sansBytes(false);
    return bytes.empty() ? nullptr : bytes.data();
}
}  // namespace

// Centres one line of text on cx, cy. Each byte of s is looked up as a code point of its own, and
// no kerning is applied. False means that no face was found or it could not be read, and nothing
// was drawn.
bool Canvas::text(const std::string& s, float cx, float cy, float pixelHeight, Color c, Color outline, float outlineWidth) {
    const unsigned char* data = fontData();
    if (!data) return false;
    stbtt_fontinfo font;
    if (!stbtt_InitFont(&font, data, stbtt_GetFontOffsetForIndex(data, 0))) return false;
    float scale = stbtt_ScaleForPixelHeight(&font, pixelHeight);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    float width = 0;
    for (unsigned char ch : s) {
        int adv, lsb;
        stbtt_GetCodepointHMetrics(&font, ch, &adv, &lsb);
        width += adv * scale;
    }
    // descent is negative in stb_truetype and y grows downwards. With a scaled ascent of 16 and
    // descent of -4 the baseline is at cy + 6, so the line spans cy - 10 to cy + 10.
    float baseline = cy + (ascent + descent) * scale / 2;
    auto draw = [&](float ox, float oy, Color col) {
        float x = cx - width / 2 + ox;
        for (unsigned char ch : s) {
            int adv, lsb, bx0, by0, bx1, by1;
            stbtt_GetCodepointHMetrics(&font, ch, &adv, &lsb);
            stbtt_GetCodepointBitmapBox(&font, ch, scale, scale, &bx0, &by0, &bx1, &by1);
            int gw = bx1 - bx0, gh = by1 - by0;
            checkStop();
            if (gw > 0 && gh > 0) {
                std::vector<unsigned char> glyph(static_cast<size_t>(gw * gh));
                stbtt_MakeCodepointBitmap(&font, glyph.data(), gw, gh, gw, scale, scale, ch);
                // The pen x keeps its fraction and is rounded for each glyph, so rounding errors
                // do not add up along the string.
                int left = static_cast<int>(std::lround(x)) + bx0, top = static_cast<int>(std::lround(baseline + oy)) + by0;
                for (int y = 0; y < gh; ++y)
                    for (int gx = 0; gx < gw; ++gx) blend(left + gx, top + y, col, glyph[static_cast<size_t>(y * gw + gx)] / 255.0f);
            }
            x += adv * scale;
        }
    };
    // The outline is the whole text drawn 16 times around a circle, 22.5 degrees apart. It must
    // come before the fill, which would otherwise be covered.
    if (outlineWidth > 0 && outline.a > 0)
        for (int i = 0; i < 16; ++i) {
            float a = i * kPi / 8;
            draw(std::cos(a) * outlineWidth, std::sin(a) * outlineWidth, outline);
        }
    draw(0, 0, c);
    return true;
}

// Sets the size and bytes only; the picture's version is left to the caller.
void Canvas::writeTo(Picture& p) const {
    p.width = w_;
    p.height = h_;
    p.rgba.resize(px_.size());
    // Rounds half away from zero like lround, without its cost per channel (exact in double).
    for (size_t i = 0; i < px_.size(); ++i)
        p.rgba[i] = static_cast<uint8_t>(static_cast<double>(std::clamp(px_[i], 0.0f, 1.0f) * 255) + 0.5);
}

}  // namespace hv
