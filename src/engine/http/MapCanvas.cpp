/*
 * Paints shapes and text in software into px, a w by h picture of four bytes a pixel, stored row
 * by row. Rectangles, discs and lines work out how much of each pixel they cover and pass that to
 * blend, which mixes the colour in and drops pixels outside the picture; polygon fills whole spans
 * between edge crossings instead. For text, stb_truetype draws the glyphs' cover into a separate
 * buffer, which is then blended, halo first. Pixel centres lie at half coordinates, and later
 * calls paint over earlier ones.
 */
#include "engine/http/MapCanvas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>

#include "engine/Fonts.h"
#include "stb_truetype.h"

namespace hv {

// The colour's alpha times the cover, which must lie in 0..1, is the share of the new colour. With
// alpha 128 and cover 0.5 the share is about 0.25, so a channel goes from 100 towards 200 as far
// as 125. The pixel itself ends up opaque.
void MapCanvas::blend(int x, int y, Rgba c, float cover) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    float a = c.a / 255.0f * cover;
    p[0] = static_cast<uint8_t>(p[0] + (c.r - p[0]) * a);
    p[1] = static_cast<uint8_t>(p[1] + (c.g - p[1]) * a);
    p[2] = static_cast<uint8_t>(p[2] + (c.b - p[2]) * a);
    p[3] = 255;
}

void MapCanvas::fill(Rgba c) {
    for (size_t i = 0; i < px.size(); i += 4) px[i] = c.r, px[i + 1] = c.g, px[i + 2] = c.b, px[i + 3] = 255;
}

// From x0 = 2.25 to x1 = 4.5, columns 2, 3 and 4 get covers 0.75, 1 and 0.5, multiplied by the
// row's own cover. An inverted rectangle clamps to no cover.
void MapCanvas::rect(double x0, double y0, double x1, double y1, Rgba c) {
    for (int y = std::max(0, static_cast<int>(std::floor(y0))); y < std::min(h, static_cast<int>(std::ceil(y1))); ++y)
        for (int x = std::max(0, static_cast<int>(std::floor(x0))); x < std::min(w, static_cast<int>(std::ceil(x1))); ++x) {
            // Partial cover at the fractional edges keeps thin bars crisp.
            double cx = std::min(x + 1.0, x1) - std::max(double(x), x0), cy = std::min(y + 1.0, y1) - std::max(double(y), y0);
            blend(x, y, c, static_cast<float>(std::clamp(cx, 0.0, 1.0) * std::clamp(cy, 0.0, 1.0)));
        }
}

void MapCanvas::disc(double cx, double cy, double r, Rgba c) {
    for (int y = static_cast<int>(std::floor(cy - r - 1)); y <= static_cast<int>(std::ceil(cy + r + 1)); ++y)
        for (int x = static_cast<int>(std::floor(cx - r - 1)); x <= static_cast<int>(std::ceil(cx + r + 1)); ++x) {
            double ex = x + 0.5 - cx, ey = y + 0.5 - cy, d = std::sqrt(ex * ex + ey * ey);
            // The edge fades over one pixel: with r = 3, cover is full up to a distance of 2.5 and
            // gone at 3.5.
            float cover = static_cast<float>(std::clamp(r - d + 0.5, 0.0, 1.0));
            if (cover > 0) blend(x, y, c, cover);
        }
}

void MapCanvas::line(double x0, double y0, double x1, double y1, double width, Rgba c) {
    double r = width / 2;
    if (std::max(x0, x1) + r < -1 || std::min(x0, x1) - r > w + 1 || std::max(y0, y1) + r < -1 || std::min(y0, y1) - r > h + 1) return;
    int minX = static_cast<int>(std::floor(std::min(x0, x1) - r - 1)), maxX = static_cast<int>(std::ceil(std::max(x0, x1) + r + 1));
    int minY = static_cast<int>(std::floor(std::min(y0, y1) - r - 1)), maxY = static_cast<int>(std::ceil(std::max(y0, y1) + r + 1));
    minX = std::max(minX, 0), minY = std::max(minY, 0), maxX = std::min(maxX, w - 1), maxY = std::min(maxY, h - 1);
    // A segment of no length gets inv = 0, which avoids the division and leaves t at 0, so it is
    // drawn as a dot.
    double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy, inv = len2 > 0 ? 1 / len2 : 0;
    // Squared distances first: a root only on the soft edge.
    double outer = (r + 0.5) * (r + 0.5), inner = r > 0.5 ? (r - 0.5) * (r - 0.5) : -1;
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            double px_ = x + 0.5, py_ = y + 0.5;
            // The nearest point on the segment to the pixel's centre. Clamping t to the ends makes
            // them round, so joined segments show no notch at the bend.
            double t = std::clamp(((px_ - x0) * dx + (py_ - y0) * dy) * inv, 0.0, 1.0);
            double ex = px_ - (x0 + t * dx), ey = py_ - (y0 + t * dy), d2 = ex * ex + ey * ey;
            if (d2 >= outer) continue;
            blend(x, y, c, d2 <= inner ? 1.0f : static_cast<float>(std::clamp(r - std::sqrt(d2) + 0.5, 0.0, 1.0)));
        }
}

// All rings share one list of crossings for each row and are filled by the even-odd rule, so a
// ring inside another cuts a hole. An empty ring adds nothing.
void MapCanvas::polygon(const std::vector<PixelRing>& rings, Rgba c) {
    struct Edge {
        double x0, y0, x1, y1;
    };
    // Only edges that cross the picture's rows count; one wholly right of it
    // cannot change what lies left of it, one wholly left only flips parity.
    std::vector<Edge> edges;
    double minY = 1e18, maxY = -1e18;
    for (auto& pts : rings)
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            auto [xi, yi] = pts[i];
            auto [xj, yj] = pts[j];
            if (std::max(yi, yj) < 0 || std::min(yi, yj) > h || yi == yj) continue;
            if (std::min(xi, xj) > w) continue;
            edges.push_back({xi, yi, xj, yj});
            minY = std::min({minY, yi, yj}), maxY = std::max({maxY, yi, yj});
        }
    if (edges.empty()) return;
    std::vector<double> xs;
    for (int y = std::max(0, static_cast<int>(minY)); y <= std::min(h - 1, static_cast<int>(maxY)); ++y) {
        double sy = y + 0.5;
        xs.clear();
        // Counting one end as above and the other as not above makes a corner exactly on the row's
        // centre count once where the outline passes through, and twice or not at all at a tip, so
        // crossings keep their pairs.
        for (auto& e : edges)
            if ((e.y0 > sy) != (e.y1 > sy)) xs.push_back(e.x0 + (sy - e.y0) / (e.y1 - e.y0) * (e.x1 - e.x0));
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k < xs.size(); k += 2) {
            // Edges wholly right of the picture were left out, so the last crossing may have no
            // partner; its span then runs to the right border.
            double right = k + 1 < xs.size() ? xs[k + 1] : w;
            // Column b is not painted: crossings at 2.4 and 5.6 give columns 2 to 5.
            int a = std::max(0, static_cast<int>(std::lround(xs[k]))), b = std::min(w, static_cast<int>(std::lround(right)));
            if (a >= b) continue;
            uint8_t* p = &px[(static_cast<size_t>(y) * w + a) * 4];
            if (c.a == 255)
                for (int x = a; x < b; ++x, p += 4) p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
            else
                for (int x = a; x < b; ++x) blend(x, y, c);
        }
    }
}

namespace {

struct Face {
    stbtt_fontinfo info{};
    bool ok = false;
};

// Index 1 is bold. Each weight tries its own font first and then the other, so null means that
// neither could be used. stb_truetype keeps pointing into the font bytes, which must therefore
// stay in place for the whole run. call_once makes simultaneous first callers wait for one setup.
const Face* face(bool bold) {
    static Face faces[2];
    static std::once_flag once;
    std::call_once(once, [] {
        for (int b = 0; b < 2; ++b) {
            for (bool which : {b == 1, b == 0}) {
                std::span<const unsigned char> bytes = fonts::sansBytes(which);
                if (!bytes.empty() && stbtt_InitFont(&faces[b].info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
                    faces[b].ok = true;
                    break;
                }
            }
        }
    });
    return faces[bold].ok ? &faces[bold] : nullptr;
}

std::vector<int> codepoints(const std::string& s) {
    std::vector<int> out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length. A stray continuation byte or a sequence cut off by the
        // end becomes '?', and reading resumes one byte later.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) {
            out.push_back('?');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: E2 82 AC gives 2, then 0x82, then 0x20AC.
        int cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// Has to add up the same steps as the pen in text, because the width of text's buffer and
// measure's box come from here.
double advance(const Face& f, const std::vector<int>& cps, float scale) {
    double width = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        int adv, lsb;
        stbtt_GetCodepointHMetrics(&f.info, cps[i], &adv, &lsb);
        width += adv * scale;
        if (i + 1 < cps.size()) width += stbtt_GetCodepointKernAdvance(&f.info, cps[i], cps[i + 1]) * scale;
    }
    return width;
}

}  // namespace

// The halo is not part of the box. Without a font the box is empty, at x, y.
TextBox MapCanvas::measure(const std::string& utf8, double x, double y, double pixelHeight, bool bold) {
    const Face* f = face(bold);
    if (!f) return {x, y, x, y};
    float scale = stbtt_ScaleForPixelHeight(&f->info, static_cast<float>(pixelHeight));
    return {x, y, x + advance(*f, codepoints(utf8), scale), y + pixelHeight};
}

bool MapCanvas::text(const std::string& utf8, double x, double y, double pixelHeight, bool bold, Rgba c, Rgba haloColor, int halo) {
    const Face* f = face(bold);
    if (!f) return false;
    float scale = stbtt_ScaleForPixelHeight(&f->info, static_cast<float>(pixelHeight));
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&f->info, &ascent, &descent, &gap);
    auto cps = codepoints(utf8);
    // The glyphs' cover over the text box and a margin for the halo.
    int bw = static_cast<int>(std::ceil(advance(*f, cps, scale))) + 2 * halo + 2,
        bh = static_cast<int>(std::ceil(pixelHeight)) + 2 * halo + 2;
    std::vector<uint8_t> cover(static_cast<size_t>(bw) * bh, 0);
    double pen = halo + 1;
    int baseline = halo + 1 + static_cast<int>(std::lround(ascent * scale));
    for (size_t i = 0; i < cps.size(); ++i) {
        int adv, lsb, x0, y0, x1, y1;
        stbtt_GetCodepointHMetrics(&f->info, cps[i], &adv, &lsb);
        // The glyph is drawn shifted by the pen's fraction, so a pen at 7.25 does not snap to 7
        // and the spacing stays even.
        float shift = static_cast<float>(pen - std::floor(pen));
        stbtt_GetCodepointBitmapBoxSubpixel(&f->info, cps[i], scale, scale, shift, 0, &x0, &y0, &x1, &y1);
        int gx = static_cast<int>(std::floor(pen)) + x0, gy = baseline + y0;
        // Cuts the glyph off at the buffer's right and bottom; one that would start left of it or
        // above it is skipped.
        int gw = std::min(x1 - x0, bw - gx), gh = std::min(y1 - y0, bh - gy);
        if (gw > 0 && gh > 0 && gx >= 0 && gy >= 0)
            stbtt_MakeCodepointBitmapSubpixel(&f->info, &cover[static_cast<size_t>(gy) * bw + gx], gw, gh, bw, scale, scale, shift, 0,
                                              cps[i]);
        pen += adv * scale;
        if (i + 1 < cps.size()) pen += stbtt_GetCodepointKernAdvance(&f->info, cps[i], cps[i + 1]) * scale;
    }
    // Takes back the margin of halo + 1 at which pen and baseline started: with x = 10.4 and halo
    // 2, left is 7 and the first glyph's origin lands on 10.
    int left = static_cast<int>(std::lround(x)) - halo - 1, top = static_cast<int>(std::lround(y)) - halo - 1;
    if (halo > 0 && haloColor.a > 0) {
        // The halo: the glyphs' cover spread over a disc of `halo` pixels.
        std::vector<uint8_t> spread(cover.size(), 0);
        for (int yy = 0; yy < bh; ++yy)
            for (int xx = 0; xx < bw; ++xx) {
                uint8_t m = 0;
                // Stops early at 255, as no larger cover can follow.
                for (int dy = -halo; dy <= halo && m < 255; ++dy)
                    for (int dx = -halo; dx <= halo; ++dx) {
                        int sx = xx + dx, sy = yy + dy;
                        // The added halo rounds the disc: for 2 the limit is 6, so the offset (1,
                        // 2) counts and (2, 2) does not.
                        if (sx < 0 || sy < 0 || sx >= bw || sy >= bh || dx * dx + dy * dy > halo * halo + halo) continue;
                        m = std::max(m, cover[static_cast<size_t>(sy) * bw + sx]);
                    }
                spread[static_cast<size_t>(yy) * bw + xx] = m;
            }
        for (int yy = 0; yy < bh; ++yy)
            for (int xx = 0; xx < bw; ++xx)
                if (uint8_t m = spread[static_cast<size_t>(yy) * bw + xx]) blend(left + xx, top + yy, haloColor, m / 255.0f);
    }
    // The letters come after the whole halo, so no letter's halo lies over its neighbour.
    for (int yy = 0; yy < bh; ++yy)
        for (int xx = 0; xx < bw; ++xx)
            if (uint8_t m = cover[static_cast<size_t>(yy) * bw + xx]) blend(left + xx, top + yy, c, m / 255.0f);
    return true;
}

}  // namespace hv
