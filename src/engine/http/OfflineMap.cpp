/*
 * Answers a static-map request with a PNG drawn from the shipped map layers. drawOfflineMap()
 * checks the path and query and turns a bad one into a status and message; render() then projects
 * everything through one View in Web Mercator pixels. Painting goes from back to front: sea, land,
 * lakes, state lines, coasts, grid, paths, texts and finally the pins. The texts share one Labels
 * object whose list of taken boxes makes earlier texts win over later ones, so the order of the
 * drawing steps is also the order of importance. answerOfflineMap() encodes the result or passes
 * the error on as plain text.
 */
#include "engine/http/OfflineMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/AssetsDefault.h"
#include "engine/Game.h"
#include "engine/http/ImageCodec.h"
#include "engine/http/MapCanvas.h"
#include "engine/http/MapLayers.h"
#include "engine/http/MapQuery.h"

namespace hv {

namespace {

constexpr const char* kPath = "/maps/api/staticmap";
// The latitude at which mercY() reaches 0 in the north and 1 in the south, which makes the
// projected world a square.
constexpr double kMaxMercatorLat = 85.05112878;
constexpr double kPi = 3.14159265358979323846;
constexpr double kEarthRadius = 6378137;  // metres, the game's sphere

// Near zooms draw the 1:50m outlines as they are, far ones the simplified set.
constexpr int kFineFromZoom = 5;
// One zoom below the fine outlines, so at zoom 4 the state lines lie over the simplified land.
constexpr int kStatesFromZoom = 4;
// From here on the arrows to towns out of sight, the region's name and the grid's degrees appear.
constexpr int kHintsFromZoom = 7;

const Rgba kOcean{170, 211, 223, 255}, kLand{242, 239, 233, 255}, kCoast{120, 150, 160, 255}, kGrid{255, 255, 255, 110},
    kState{175, 160, 175, 255}, kInk{52, 52, 60, 255}, kSoftInk{105, 100, 110, 255}, kHalo{255, 255, 255, 235},
    kPlayerBlue{26, 115, 232, 255}, kSantaRed{211, 47, 47, 255};

HttpAnswer text(long status, const std::string& body) { return {status, body + "\n", "text/plain"}; }

// Maps longitude to a fraction of the world's width: -180 gives 0, Greenwich 0.5 and 180 gives 1.
double mercX(double lng) { return (lng + 180.0) / 360.0; }
// Maps latitude to a fraction of the world's height, growing southwards: the equator gives 0.5.
// Without the clamp the poles would run off to infinity.
double mercY(double lat) {
    double l = std::clamp(lat, -kMaxMercatorLat, kMaxMercatorLat) * kPi / 180.0;
    return (1.0 - std::log(std::tan(l) + 1.0 / std::cos(l)) / kPi) / 2.0;
}
// The inverse of mercY() within the clamped range; drawGraticule() uses it to find the latitudes
// at the picture's edges.
double latOfMercY(double y) { return std::atan(std::sinh(kPi * (1 - 2 * y))) * 180 / kPi; }
// Takes the shorter way round the world: 0.9 of a turn east becomes 0.1 west, as 0.9 - floor(1.4)
// = -0.1.
double wrapHalf(double d) { return d - std::floor(d + 0.5); }  // into [-0.5, 0.5)

// Great-circle distance by the haversine formula. The min() keeps rounding from pushing the
// argument of asin() above 1 for points on opposite sides of the globe.
double metresBetween(LatLng a, LatLng b) {
    double p1 = a.lat * kPi / 180, p2 = b.lat * kPi / 180, dp = p2 - p1, dl = (b.lng - a.lng) * kPi / 180;
    double h = std::sin(dp / 2) * std::sin(dp / 2) + std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
    return 2 * kEarthRadius * std::asin(std::min(1.0, std::sqrt(h)));
}

// The picture's window on the world: cx and cy are the centre as mercX() and mercY() fractions,
// scale is the width of the entire world in pixels, and w and h are the picture's size.
struct View {
    double cx, cy, scale, w, h;
    // Places a point in the copy of the world nearest the centre. With the centre at longitude 179
    // and a point at -179 the difference is -0.9944, wrapped to 0.0056, so at scale 512 the point
    // lies about 3 pixels to the right and not 509 to the left.
    std::pair<double, double> px(LatLng p) const {
        return {w / 2 + wrapHalf(mercX(p.lng) - cx) * scale, h / 2 + (mercY(p.lat) - cy) * scale};
    }
    bool inside(std::pair<double, double> p, double margin = 0) const {
        return p.first >= margin && p.second >= margin && p.first < w - margin && p.second < h - margin;
    }
};

// Finds the closest zoom from 15 down to 2 at which every marker and path point stays inside the
// padding, else 1. On a 640 by 640 picture the half sizes are 296 and 272; a point 0.01 of the
// world to the side lies 328 pixels away at zoom 7 but 164 at zoom 6, so 6 is chosen. With no
// points at all the result is 15.
int fitZoom(const MapQuery& q) {
    double cx = mercX(q.center.lng), cy = mercY(q.center.lat);
    double dx = 0, dy = 0;
    auto consider = [&](LatLng p) {
        dx = std::max(dx, std::fabs(wrapHalf(mercX(p.lng) - cx)));
        dy = std::max(dy, std::fabs(mercY(p.lat) - cy));
    };
    for (auto& m : q.markers)
        for (auto& p : m.at) consider(p);
    for (auto& path : q.paths)
        for (auto& p : path.points) consider(p);
    const double padX = 24, padTop = 48, padBottom = 12;  // room for the marker pins
    // The centre is fixed by the query, so the larger of the top and bottom paddings has to count
    // on both sides. The floor of 8 keeps tiny pictures from getting a negative half size.
    double halfW = std::max(8.0, q.width / 2.0 - padX), halfH = std::max(8.0, q.height / 2.0 - std::max(padTop, padBottom));
    for (int z = 15; z > 1; --z) {
        double scale = 256.0 * std::pow(2.0, z);
        if (dx * scale <= halfW && dy * scale <= halfH) return z;
    }
    return 1;
}

// The shapes' rings in pixels, once per repetition of the world they show in
// (the outlines are split at the antimeridian), rings out of sight left out.
template <class Each>
void forVisible(const std::vector<GeoShape>& shapes, const View& v, double margin, Each each) {
    // At low zooms the picture can be wider than the world: 640 pixels at scale 512 give 3 copies,
    // and shifts from -4 to 4 are tried. Copies out of sight cost no more than the box test below.
    int copies = static_cast<int>(std::ceil(v.w / v.scale)) + 1;
    std::vector<PixelRing> rings;
    for (auto& shape : shapes)
        for (int k = -copies - 1; k <= copies + 1; ++k) {
            double shift = k * v.scale;
            rings.clear();
            for (auto& ring : shape.rings) {
                // The plain difference is used here instead of wrapHalf(): wrapping each point by
                // itself would tear apart a ring that spans the far side of the world. The shift
                // supplies the repetitions.
                double x0 = v.w / 2 + (mercX(ring.minLng) - v.cx) * v.scale + shift,
                       x1 = v.w / 2 + (mercX(ring.maxLng) - v.cx) * v.scale + shift;
                // Pixel rows grow downwards, so the northern limit gives the upper edge.
                double y0 = v.h / 2 + (mercY(ring.maxLat) - v.cy) * v.scale, y1 = v.h / 2 + (mercY(ring.minLat) - v.cy) * v.scale;
                if (x1 < -margin || x0 > v.w + margin || y1 < -margin || y0 > v.h + margin) continue;
                PixelRing pts;
                pts.reserve(ring.pts.size());
                // Points closer than a pixel to the last one kept add nothing but cost.
                for (auto& p : ring.pts) {
                    double x = v.w / 2 + (mercX(p.lng) - v.cx) * v.scale + shift, y = v.h / 2 + (mercY(p.lat) - v.cy) * v.scale;
                    if (!pts.empty() && std::fabs(x - pts.back().first) < 0.8 && std::fabs(y - pts.back().second) < 0.8) continue;
                    pts.push_back({x, y});
                }
                if (pts.size() >= 3) rings.push_back(std::move(pts));
            }
            // A shape's rings go out together, because the even-odd fill needs the holes with
            // their outline. The vector is reused for the next copy, so a callback that wants to
            // keep the rings must copy them.
            if (!rings.empty()) each(rings);
        }
}

void strokeRings(MapCanvas& c, const std::vector<PixelRing>& rings, double width, Rgba col) {
    for (auto& r : rings)
        for (size_t i = 0; i < r.size(); ++i) {
            auto& a = r[i];
            // The modulo joins the last point back to the first and closes the ring.
            auto& b = r[(i + 1) % r.size()];
            c.line(a.first, a.second, b.first, b.second, width, col);
        }
}

// The tip stands exactly on (x, y), with the head's centre 26 pixels above it. Other markers get
// the red of Santa's pin but the white dot of the player's. pinBox() must follow any change of
// size here.
void drawPin(MapCanvas& c, double x, double y, MarkerKind kind) {
    Rgba body = kind == MarkerKind::Player ? kPlayerBlue : kSantaRed;
    Rgba white{255, 255, 255, 255}, shade{0, 0, 0, 70};
    double headY = y - 26, r = 12;
    c.disc(x + 2, y - 1, 4, shade);
    // The point of the pin, then its head.
    for (int i = 0; i < 18; ++i) {
        double t = i / 17.0;
        // The 18 lines fan out from the tip to 9.6 pixels on either side. At the wide end they lie
        // about 1.1 pixels apart, and their width of 2 leaves no gaps.
        c.line(x, y, x + (t - 0.5) * 2 * r * 0.8, headY + 4, 2, body);
    }
    c.disc(x, headY, r + 1, Rgba{0, 0, 0, 90});
    c.disc(x, headY, r, body);
    if (kind == MarkerKind::Santa) {
        // A hat: white trim and bobble over the red.
        c.line(x - 8, headY + 2, x + 8, headY + 2, 4, white);
        c.disc(x + 5, headY - 8, 3, white);
        c.disc(x - 2, headY + 7, 3, Rgba{255, 224, 189, 255});
    } else {
        c.disc(x, headY, r * 0.45, white);
    }
}
// The head with its dark rim reaches 13 pixels sideways and 39 up, which leaves one pixel to
// spare.
TextBox pinBox(double x, double y) { return {x - 14, y - 40, x + 14, y + 2}; }

// One decimal below 10 km and none from there on: 4.26 gives "4.3 km", 12.3 gives "12 km".
std::string kmText(double km) {
    char buf[32];
    if (km < 10)
        std::snprintf(buf, sizeof buf, "%.1f km", km);
    else
        std::snprintf(buf, sizeof buf, "%.0f km", km);
    return buf;
}

// Text sizes for a 640-pixel map, large enough to read where the screen
// shows it at half its size.
double textSize(const View& v, double at640) { return std::max(11.0, at640 * std::min(v.w, v.h) / 640); }
// Below about 470 pixels on the shorter side the minimum of 11 in textSize() takes over.
double gridSize(const View& v) { return textSize(v, 15); }

// Placed texts, none over another nor over what was reserved.
struct Labels {
    // Shared by all the drawing steps of one picture. The box list also holds things that are not
    // text, such as pins, dots, arrows and the scale bar's panel; out receives the placed texts
    // for the caller.
    MapCanvas& c;
    std::vector<TextBox> taken;
    std::vector<MapLabel>& out;
    // The margin is the distance to keep from the picture's edge; a negative one lets a box reach
    // over it.
    bool fits(const TextBox& b, double margin = 2) const {
        if (b.x0 < margin || b.y0 < margin || b.x1 > c.w - margin || b.y1 > c.h - margin) return false;
        return std::none_of(taken.begin(), taken.end(), [&](const TextBox& t) { return t.overlaps(b); });
    }
    // Tries each top-left corner in turn; true when the text was drawn.
    bool place(MapLabel::Kind kind, const std::string& s, const std::vector<std::pair<double, double>>& corners, double size, bool bold,
               Rgba col) {
        for (auto [x, y] : corners) {
            TextBox b = MapCanvas::measure(s, x, y, size, bold);
            // The padding leaves room for the halo and keeps neighbours apart. The padded box is
            // what later texts are tested against, while the reported label has the bare text box.
            TextBox padded{b.x0 - 3, b.y0 - 2, b.x1 + 3, b.y1 + 2};
            // An empty box means that no font was found; the text is then skipped and nothing is
            // reserved.
            if (b.x1 <= b.x0 || !fits(padded)) continue;
            c.text(s, x, y, size, bold, col, kHalo, 3);
            taken.push_back(padded);
            out.push_back({kind, s, b.x0, b.y0, b.x1, b.y1});
            return true;
        }
        return false;
    }
};

// Where the centre of the map lies: its state or province and country.
std::string regionOf(const MapLayers& layers, LatLng at) {
    GeoPt p{at.lat, at.lng};
    std::string country, state;
    for (auto& s : layers.landFine)
        if (s.contains(p)) country = s.name;
    bool split = false;
    for (auto& s : layers.borders) {
        // Notes whether the country has any states in the borders layer, even where none of them
        // holds the point.
        split = split || s.country == country;
        if (s.contains(p)) state = s.name;
    }
    if (split && state.empty()) return "";  // on one of its lakes
    if (!state.empty() && !country.empty()) return state + ", " + country;
    // At sea both are empty and so is the result, and render() then writes no region name.
    return country.empty() ? state : country;
}

std::string degreesText(double v, char positive, char negative, double step) {
    // Just enough decimals to tell neighbouring lines apart: a step of 0.5 gives one, 0.02 gives
    // two and 0.005 gives three.
    int decimals = step >= 1 ? 0 : step >= 0.1 ? 1 : step >= 0.01 ? 2 : 3;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f\u00b0%c", decimals, std::fabs(v), v >= 0 ? positive : negative);
    return buf;
}

// Parallels and meridians about every 110 pixels; with `labels`, only their degrees.
void drawGraticule(MapCanvas& c, const View& v, Labels* labels) {
    // render() calls this twice: early without labels for the lines, so that they lie under paths
    // and texts, and near the end for the degrees, so that these take only the room left over.
    double perDegree = v.scale / 360;
    const double steps[] = {30, 10, 5, 2, 1, 0.5, 0.2, 0.1, 0.05, 0.02, 0.01, 0.005, 0.002, 0.001};
    // The steps shrink, so the last one that still spans 110 pixels wins. At zoom 7 a degree is 91
    // pixels wide: 2 degrees make 182 and 1 degree is too narrow, so the step is 2. If even 30
    // degrees are too narrow, 30 stays.
    double step = steps[0];
    for (double s : steps)
        if (s * perDegree >= 110) step = s;
    double top = latOfMercY(v.cy - v.h / 2 / v.scale), bottom = latOfMercY(v.cy + v.h / 2 / v.scale);
    // Starts at the first multiple of the step inside the picture, so the lines keep their round
    // degrees wherever the centre lies. Beyond 80 degrees no parallels are drawn.
    for (double lat = std::ceil(std::max(bottom, -80.0) / step) * step; lat <= std::min(top, 80.0); lat += step) {
        double y = v.h / 2 + (mercY(lat) - v.cy) * v.scale;
        if (!labels) c.line(0, y, v.w, y, 1, kGrid);
        if (labels) labels->place(MapLabel::Grid, degreesText(lat, 'N', 'S', step), {{6, y + 3}}, gridSize(v), false, kSoftInk);
    }
    // This can lie below -180 or run on past 180 when the picture crosses the far side of the
    // world. The lines are placed with the unwrapped value and only the written degrees are
    // brought back: -190 reads as 170 east.
    double leftLng = (v.cx - v.w / 2 / v.scale) * 360 - 180;
    double first = std::ceil(leftLng / step) * step;
    for (int i = 0; i < 4000; ++i) {
        double x = v.w / 2 + (mercX(first + i * step) - v.cx) * v.scale;
        if (x > v.w) break;
        if (!labels) c.line(x, 0, x, v.h, 1, kGrid);
        double lng = std::remainder(first + i * step, 360.0);
        if (labels) labels->place(MapLabel::Grid, degreesText(lng, 'E', 'W', step), {{x + 4, 4}}, gridSize(v), false, kSoftInk);
    }
}

// The bar of a round distance, at most about a third of the width, and its length.
void drawScaleBar(MapCanvas& c, const View& v, double lat, Labels& labels, OfflineMapDrawing& d) {
    // Mercator stretches distances away from the equator, so a pixel covers less ground there by
    // the cosine of the latitude. The bar is therefore exact only at the latitude of the map's
    // centre.
    double metresPerPixel = 2 * kPi * kEarthRadius * std::cos(std::clamp(lat, -kMaxMercatorLat, kMaxMercatorLat) * kPi / 180) / v.scale;
    double maxKm = v.w * 0.3 * metresPerPixel / 1000;
    double km = 0;
    // Runs upwards through 1, 2 and 5 times each power of ten and keeps the last that fits. At
    // zoom 10 on the equator a pixel is about 153 metres, so 640 pixels allow 29 km and the bar
    // shows 20 km, 131 pixels long.
    for (int e = -4; e <= 5; ++e)
        for (double m : {1.0, 2.0, 5.0})
            if (double k = m * std::pow(10.0, e); k <= maxKm) km = k;
    if (km <= 0) return;
    double len = km * 1000 / metresPerPixel, size = textSize(v, 26);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g km", km);
    // Top left: the map's lower edge may lie under the screen's controls.
    double x0 = 16;
    TextBox t = MapCanvas::measure(buf, x0, 12, size, true);
    double yBar = t.y1 + 12;
    TextBox back{x0 - 8, t.y0 - 6, std::max(x0 + len, t.x1) + 8, yBar + 8};
    if (back.x1 > v.w || back.y1 > v.h) return;  // no room on so small a picture
    c.rect(back.x0, back.y0, back.x1, back.y1, Rgba{255, 255, 255, 190});
    c.rect(x0, yBar - 3, x0 + len, yBar + 2, kInk);
    c.rect(x0, yBar - 12, x0 + 2, yBar + 2, kInk);
    c.rect(x0 + len - 2, yBar - 12, x0 + len, yBar + 2, kInk);
    c.text(buf, t.x0, t.y0, size, true, kInk, kHalo, 0);
    // Reserves the entire panel, not just the text, so that later names keep clear of the bar as
    // well.
    labels.taken.push_back(back);
    labels.out.push_back({MapLabel::Scale, buf, t.x0, t.y0, t.x1, t.y1});
    d.scaleBarKm = km;
    d.scaleBarPixels = len;
}

// An arrow on the edge towards a place out of sight, with its name and distance.
void drawHint(MapCanvas& c, const View& v, std::pair<double, double> to, const std::string& s, Labels& labels) {
    double dx = to.first - v.w / 2, dy = to.second - v.h / 2, n = std::hypot(dx, dy);
    // A place exactly at the centre has no direction to point to.
    if (n <= 0) return;
    dx /= n, dy /= n;
    const double m = 12;
    // The distance along the direction to a frame 12 pixels inside the edge; the side reached
    // first decides. On a 640 by 640 picture with direction 0.6, 0.8 the candidates are 513 and
    // 385, so the arrow stands at 551, 628, near the lower edge.
    double t = std::min(dx != 0 ? (v.w / 2 - m) / std::fabs(dx) : 1e18, dy != 0 ? (v.h / 2 - m) / std::fabs(dy) : 1e18);
    double ax = v.w / 2 + dx * t, ay = v.h / 2 + dy * t;
    double size = textSize(v, 21);
    TextBox b = MapCanvas::measure(s, 0, 0, size, false);
    double tw = b.x1 - b.x0, th = b.y1 - b.y0;
    // The text inward of the arrow, kept inside the picture.
    double tx = std::clamp(ax - dx * (tw / 2 + 16) - tw / 2, 4.0, v.w - tw - 4),
           ty = std::clamp(ay - dy * (th / 2 + 16) - th / 2, 4.0, v.h - th - 4);
    // The direction turned by a right angle; it spreads the two rear corners of the triangle.
    double px = -dy, py = dx;
    PixelRing tri = {
        {ax + dx * 8, ay + dy * 8}, {ax - dx * 6 + px * 7, ay - dy * 6 + py * 7}, {ax - dx * 6 - px * 7, ay - dy * 6 - py * 7}};
    TextBox arrow{ax - 9, ay - 9, ax + 9, ay + 9};
    if (!labels.fits(arrow, -10)) return;
    // The arrow claims its box before the text is tried, so that the text cannot cover it. If the
    // text finds no room the claim is taken back; a failed place() adds nothing, so the last entry
    // is still the arrow's.
    labels.taken.push_back(arrow);
    if (!labels.place(MapLabel::Hint, s, {{tx, ty}}, size, false, kSoftInk)) {
        labels.taken.pop_back();
        return;
    }
    c.polygon({tri}, kSoftInk);
}

OfflineMapDrawing render(const MapQuery& q, const MapLayers& layers) {
    OfflineMapDrawing d;
    int z = q.zoom ? *q.zoom : fitZoom(q);
    View v{mercX(q.center.lng), mercY(q.center.lat), 256.0 * std::pow(2.0, z), static_cast<double>(q.width), static_cast<double>(q.height)};
    MapCanvas c(q.width, q.height);
    c.fill(kOcean);
    // This refers to one of the two vectors without copying it, so the address test below can tell
    // which was chosen. Without fine outlines the simplified ones serve at near zooms too.
    const auto& land = z >= kFineFromZoom && !layers.landFine.empty() ? layers.landFine : layers.land;
    std::vector<std::vector<PixelRing>> shown;
    forVisible(land, v, 2, [&](std::vector<PixelRing>& rings) {
        c.polygon(rings, kLand);
        // Kept because the coasts are stroked only after the lakes and states are filled, which
        // would otherwise paint over them.
        shown.push_back(rings);
    });
    if (&land == &layers.landFine) {
        // The countries hold their lakes; where their states are known, what
        // no state covers is water (the Great Lakes).
        std::set<std::string> split;
        for (auto& s : layers.borders) split.insert(s.country);
        std::vector<GeoShape> holders;
        for (auto& s : layers.landFine)
            if (split.count(s.name)) holders.push_back(s);
        // Countries with known states are first flooded with the sea's colour, then their states
        // are filled with land. The order matters: the other way round the flood would hide the
        // states.
        forVisible(holders, v, 2, [&](std::vector<PixelRing>& rings) { c.polygon(rings, kOcean); });
        forVisible(layers.borders, v, 2, [&](std::vector<PixelRing>& rings) { c.polygon(rings, kLand); });
    }
    if (z >= kStatesFromZoom) forVisible(layers.borders, v, 2, [&](std::vector<PixelRing>& rings) { strokeRings(c, rings, 1, kState); });
    double coastWidth = z >= kFineFromZoom ? 1.5 : 1.2;
    for (auto& rings : shown) strokeRings(c, rings, coastWidth, kCoast);
    drawGraticule(c, v, nullptr);
    for (auto& path : q.paths)
        for (size_t i = 0; i + 1 < path.points.size(); ++i) {
            auto [x0, y0] = v.px(path.points[i]);
            auto [x1, y1] = v.px(path.points[i + 1]);
            c.line(x0, y0, x1, y1, path.weight, path.color);
        }

    Labels labels{c, {}, d.labels};
    struct Pin {
        double x, y;
        MarkerKind kind;
    };
    std::vector<Pin> pins;
    for (auto& m : q.markers)
        for (auto& p : m.at) {
            auto [x, y] = v.px(p);
            pins.push_back({x, y, m.kind});
            // All pins reserve their room before any text is placed, although they are drawn last
            // of all.
            labels.taken.push_back(pinBox(x, y));
        }
    // The markers' names first: beside the head, else above or below.
    double markerSize = textSize(v, 32);
    for (auto& pin : pins) {
        if (pin.kind == MarkerKind::Other) continue;
        const std::string s = pin.kind == MarkerKind::Player ? "You" : "Santa";
        TextBox b = MapCanvas::measure(s, 0, 0, markerSize, true);
        double tw = b.x1 - b.x0, th = b.y1 - b.y0, headY = pin.y - 26;
        // Tried in the order right, left, above, below. The offsets match the padding in place():
        // 17 less 3 is 14, the edge of pinBox(), and overlaps() counts boxes that merely touch as
        // free.
        labels.place(MapLabel::Marker, s,
                     {{pin.x + 17, headY - th / 2},
                      {pin.x - 17 - tw, headY - th / 2},
                      {pin.x - tw / 2, headY - 16 - th},
                      {pin.x - tw / 2, pin.y + 4}},
                     markerSize, true, pin.kind == MarkerKind::Player ? Rgba{16, 84, 178, 255} : Rgba{170, 28, 28, 255});
    }
    drawScaleBar(c, v, q.center.lat, labels, d);

    double placeSize = textSize(v, 23);
    struct Away {
        double metres;
        const Place* place;
        std::pair<double, double> at;
    };
    std::vector<Away> away;
    // Places earlier in the file get their room first, so the file's order decides which of two
    // crowded names is shown.
    for (auto& p : layers.places) {
        if (p.kind != Place::City) continue;
        auto at = v.px({p.at.lat, p.at.lng});
        if (!v.inside(at)) {
            // This comes before the test of minZoom, so an arrow can also name a town that would
            // not yet be shown at this zoom.
            if (z >= kHintsFromZoom) away.push_back({metresBetween(q.center, {p.at.lat, p.at.lng}), &p, at});
            continue;
        }
        if (z < p.minZoom) continue;
        // A place under a marker (the player in the middle of town) keeps its
        // name, placed round the marker, without its dot.
        TextBox dot{at.first - 5, at.second - 5, at.first + 5, at.second + 5};
        bool dotFits = labels.fits(dot, 0);
        // Measured from the corner 0, 0, so the right edge is also the width.
        double th = placeSize, tw = MapCanvas::measure(p.name, 0, 0, th, false).x1;
        std::vector<std::pair<double, double>> corners = {{at.first + 8, at.second - th / 2}, {at.first - 8 - tw, at.second - th / 2}};
        if (!dotFits)
            corners = {{at.first - tw / 2, at.second + 8},
                       {at.first - tw / 2, at.second - 48 - th},
                       {at.first + 18, at.second - th / 2},
                       {at.first - 18 - tw, at.second - th / 2}};
        // A town whose name finds no room gets no dot either.
        if (!labels.place(MapLabel::Place, p.name, corners, placeSize, false, kInk)) continue;
        if (dotFits) {
            c.disc(at.first, at.second, 5, kHalo);
            c.disc(at.first, at.second, 3.5, kInk);
            labels.taken.push_back(dot);
        }
    }
    // Country names come after the towns and give way to them; each has just one position, centred
    // on its point.
    if (z <= 7)
        for (auto& p : layers.places) {
            if (p.kind != Place::Country || z < p.minZoom) continue;
            auto at = v.px({p.at.lat, p.at.lng});
            if (!v.inside(at)) continue;
            TextBox b = MapCanvas::measure(p.name, 0, 0, placeSize, false);
            labels.place(MapLabel::Place, p.name, {{at.first - b.x1 / 2, at.second - placeSize / 2}}, placeSize, false, kSoftInk);
        }
    // Near, the two nearest towns out of sight say which way they are.
    std::sort(away.begin(), away.end(), [](const Away& a, const Away& b) { return a.metres < b.metres; });
    // At most two arrows, and only to towns less than 1500 km away.
    for (size_t i = 0; i < away.size() && i < 2 && away[i].metres < 1.5e6; ++i)
        drawHint(c, v, away[i].at, away[i].place->name + " " + kmText(away[i].metres / 1000), labels);

    // Near, where the map is: the region's name, and the grid's degrees.
    if (z >= kHintsFromZoom) {
        std::string region = regionOf(layers, q.center);
        if (!region.empty()) {
            double size = textSize(v, 25);
            TextBox b = MapCanvas::measure(region, 0, 0, size, true);
            // First in the upper part of the picture, else in the lower, which leaves the middle
            // to the map's centre.
            labels.place(MapLabel::Place, region, {{v.w / 2 - b.x1 / 2, v.h * 0.16}, {v.w / 2 - b.x1 / 2, v.h * 0.78}}, size, true,
                         kSoftInk);
        }
        drawGraticule(c, v, &labels);
    }
    // The pins lie over everything else.
    for (auto& pin : pins) drawPin(c, pin.x, pin.y, pin.kind);
    d.width = c.w;
    d.height = c.h;
    d.zoom = z;
    d.rgba = std::move(c.px);
    return d;
}

}  // namespace

OfflineMapDrawing drawOfflineMap(const std::string& pathAndQuery, const std::string& mapsDir) {
    OfflineMapDrawing d;
    auto qm = pathAndQuery.find('?');
    // Without a "?" the position is npos and the whole string is taken as the path.
    std::string path = pathAndQuery.substr(0, qm);
    if (path != kPath) {
        d.status = 404;
        d.error = "404 Not Found: the built-in map answers only " + std::string(kPath);
        return d;
    }
    // A bare "?" with nothing after it counts as a missing query too.
    if (qm == std::string::npos || qm + 1 == pathAndQuery.size()) {
        d.status = 400;
        d.error = "400 Bad Request: a query is required";
        return d;
    }
    MapQuery q;
    // The query is parsed before mapLayers() is called, so a bad request does not read any files.
    try {
        q = parseMapQuery(pathAndQuery.substr(qm + 1));
    } catch (const BadQuery& e) {
        d.status = 400;
        d.error = "400 Bad Request: " + e.why;
        return d;
    }
    return render(q, mapLayers(mapsDir));
}

HttpAnswer answerOfflineMap(const std::string& pathAndQuery, const std::string& mapsDir) {
    OfflineMapDrawing d = drawOfflineMap(pathAndQuery, mapsDir);
    if (d.status != 200) return text(d.status, d.error);
    std::string png = encodePng(d.width, d.height, d.rgba);
    // An empty result from the encoder counts as a failure and becomes a 500 answer.
    if (png.empty()) return text(500, "500 Internal Server Error: the map could not be drawn");
    return {200, std::move(png), "image/png"};
}

HttpAnswer answerOfflineMap(const std::string& pathAndQuery) {
    // Takes the running game's assets folder, or the default one when there is no game.
    std::string assets = Game::currentOrNull() ? Game::current().options().assetsDir : defaultAssetsDir();
    return answerOfflineMap(pathAndQuery, assets + "/maps");
}

}  // namespace hv
