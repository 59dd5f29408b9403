#include "engine/http/OfflineMap.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <sstream>
#include <vector>

#include "engine/Game.h"
#include "engine/NumberText.h"
#include "engine/http/ImageCodec.h"

namespace hv {

namespace {

constexpr const char* kPath = "/maps/api/staticmap";
constexpr double kMaxMercatorLat = 85.05112878;
constexpr double kPi = 3.14159265358979323846;

struct LatLng {
    double lat, lng;
};
struct Rgba {
    uint8_t r, g, b, a;
};
enum class MarkerKind { Player, Santa, Other };
struct Marker {
    MarkerKind kind = MarkerKind::Other;
    std::vector<LatLng> at;
};
struct PathSpec {
    Rgba color{0, 0, 255, 255};
    int weight = 5;
    std::vector<LatLng> points;
};
struct MapQuery {
    LatLng center{0, 0};
    int width = 0, height = 0;
    std::optional<int> zoom;
    std::vector<Marker> markers;
    std::vector<PathSpec> paths;
};

struct BadQuery {
    std::string why;
};

HttpAnswer text(long status, const std::string& body) { return {status, body + "\n", "text/plain"}; }

std::string percentDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        if (i + 2 >= s.size() || !std::isxdigit(static_cast<unsigned char>(s[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(s[i + 2])))
            throw BadQuery{"bad percent-encoding"};
        out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
        i += 2;
    }
    return out;
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t p; (p = s.find(sep, start)) != std::string::npos; start = p + 1) out.push_back(s.substr(start, p - start));
    out.push_back(s.substr(start));
    return out;
}

double number(const std::string& s, const char* what) {
    if (!isDecimal(s, 40)) throw BadQuery{std::string("bad number for ") + what + ": \"" + clipped(s) + "\""};
    double v = std::strtod(s.c_str(), nullptr);
    if (!std::isfinite(v)) throw BadQuery{std::string("number out of range for ") + what};
    return v;
}

int integer(const std::string& s, const char* what, int lo, int hi) {
    if (s.empty() || s.size() > 6 || !std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        throw BadQuery{std::string("bad ") + what + ": \"" + clipped(s) + "\""};
    int v = std::stoi(s);
    if (v < lo || v > hi) throw BadQuery{std::string(what) + " out of range"};
    return v;
}

std::optional<LatLng> location(const std::string& s) {
    auto parts = split(s, ',');
    if (parts.size() != 2) return std::nullopt;
    return LatLng{number(parts[0], "latitude"), number(parts[1], "longitude")};
}

Rgba color(const std::string& s) {
    static const std::map<std::string, Rgba> names = {{"black", {0, 0, 0, 255}},
                                                      {"blue", {0, 0, 255, 255}},
                                                      {"red", {255, 0, 0, 255}},
                                                      {"green", {0, 160, 0, 255}},
                                                      {"white", {255, 255, 255, 255}}};
    if (auto it = names.find(s); it != names.end()) return it->second;
    static const std::regex hex("0x([0-9a-fA-F]{6}|[0-9a-fA-F]{8})");
    if (s.size() > 10 || !std::regex_match(s, hex)) throw BadQuery{"bad colour \"" + clipped(s) + "\""};
    unsigned long v = std::stoul(s.substr(2), nullptr, 16);
    if (s.size() == 8) return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), 255};
    return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

// "style:value" items and "lat,lng" points, separated by "|".
template <class Style>
std::vector<LatLng> styledPoints(const std::string& value, Style style) {
    std::vector<LatLng> pts;
    for (auto& item : split(value, '|')) {
        auto colon = item.find(':');
        if (colon != std::string::npos && colon > 0 && std::all_of(item.begin(), item.begin() + static_cast<long>(colon), [](char c) {
                return std::isalpha(static_cast<unsigned char>(c));
            })) {
            if (!pts.empty()) throw BadQuery{"style after a location"};
            style(item.substr(0, colon), item.substr(colon + 1));
            continue;
        }
        auto p = location(item);
        if (!p) throw BadQuery{"bad location \"" + item + "\""};
        pts.push_back(*p);
    }
    return pts;
}

MapQuery parse(const std::string& query) {
    MapQuery q;
    bool haveCenter = false, haveSize = false;
    std::map<std::string, int> seen;
    for (auto& part : split(query, '&')) {
        auto eq = part.find('=');
        if (part.empty() || eq == std::string::npos || eq == 0) throw BadQuery{"bad query part \"" + part + "\""};
        std::string key = part.substr(0, eq);
        std::string value = percentDecode(part.substr(eq + 1));
        if (key != "markers" && key != "path" && seen[key]++) throw BadQuery{"repeated parameter " + key};
        if (key == "center") {
            auto c = location(value);
            if (!c) throw BadQuery{"center must be LAT,LNG"};
            q.center = *c;
            haveCenter = true;
        } else if (key == "size") {
            auto x = value.find('x');
            if (x == std::string::npos) throw BadQuery{"size must be WxH"};
            q.width = integer(value.substr(0, x), "width", 1, 1280);
            q.height = integer(value.substr(x + 1), "height", 1, 1280);
            haveSize = true;
        } else if (key == "zoom") {
            q.zoom = integer(value, "zoom", 0, 21);
        } else if (key == "maptype") {
            if (value != "roadmap" && value != "terrain" && value != "satellite" && value != "hybrid") throw BadQuery{"bad maptype"};
        } else if (key == "sensor") {
            if (value != "true" && value != "false") throw BadQuery{"sensor must be true or false"};
        } else if (key == "format") {
            if (value != "png" && value != "png8" && value != "png32") throw BadQuery{"only png is drawn"};
        } else if (key == "key") {
            // accepted, not needed offline
        } else if (key == "markers") {
            Marker m;
            m.at = styledPoints(value, [&](const std::string& name, const std::string& v) {
                if (name == "icon") {
                    std::string file = v.substr(v.find_last_of('/') + 1);
                    m.kind = file == "ulocation.png" ? MarkerKind::Player : file == "SK.png" ? MarkerKind::Santa : MarkerKind::Other;
                } else if (name != "color" && name != "size" && name != "label" && name != "scale" && name != "anchor") {
                    throw BadQuery{"unknown marker style " + name};
                }
            });
            if (m.at.empty()) throw BadQuery{"marker without a location"};
            q.markers.push_back(std::move(m));
        } else if (key == "path") {
            PathSpec p;
            p.points = styledPoints(value, [&](const std::string& name, const std::string& v) {
                if (name == "color")
                    p.color = color(v);
                else if (name == "weight")
                    p.weight = integer(v, "weight", 1, 100);
                else if (name != "geodesic" && name != "fillcolor")
                    throw BadQuery{"unknown path style " + name};
            });
            if (p.points.empty()) throw BadQuery{"path without points"};
            q.paths.push_back(std::move(p));
        } else {
            throw BadQuery{"unknown parameter " + key};
        }
    }
    if (!haveCenter) throw BadQuery{"center is required"};
    if (!haveSize) throw BadQuery{"size is required"};
    return q;
}

// ---- land outlines ----

using Ring = std::vector<LatLng>;
using Country = std::vector<Ring>;  // outer rings and holes, filled even-odd together

// assets/maps/land.txt: one country per line, rings separated by " | ",
// each ring "lng,lat lng,lat ...".
const std::vector<Country>& countries(const std::string& file) {
    static std::mutex m;
    static std::map<std::string, std::vector<Country>> cache;
    std::lock_guard<std::mutex> lock(m);
    auto it = cache.find(file);
    if (it != cache.end()) return it->second;
    std::vector<Country> all;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        Country c;
        for (auto& ringText : split(line, '|')) {
            std::istringstream f(ringText);
            Ring r;
            std::string pt;
            while (f >> pt) {
                double lng = 0, lat = 0;
                if (std::sscanf(pt.c_str(), "%lf,%lf", &lng, &lat) == 2) r.push_back({lat, lng});
            }
            if (r.size() >= 3) c.push_back(std::move(r));
        }
        if (!c.empty()) all.push_back(std::move(c));
    }
    return cache.emplace(file, std::move(all)).first->second;
}

// ---- drawing ----

struct Canvas {
    int w, h;
    std::vector<uint8_t> px;
    Canvas(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_ * 4, 255) {}
    void blend(int x, int y, Rgba c, float cover = 1) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        float a = c.a / 255.0f * cover;
        p[0] = static_cast<uint8_t>(p[0] + (c.r - p[0]) * a);
        p[1] = static_cast<uint8_t>(p[1] + (c.g - p[1]) * a);
        p[2] = static_cast<uint8_t>(p[2] + (c.b - p[2]) * a);
        p[3] = 255;
    }
    void fill(Rgba c) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) blend(x, y, c);
    }
    void disc(double cx, double cy, double r, Rgba c) {
        for (int y = static_cast<int>(std::floor(cy - r - 1)); y <= static_cast<int>(std::ceil(cy + r + 1)); ++y)
            for (int x = static_cast<int>(std::floor(cx - r - 1)); x <= static_cast<int>(std::ceil(cx + r + 1)); ++x) {
                double ex = x + 0.5 - cx, ey = y + 0.5 - cy, d = std::sqrt(ex * ex + ey * ey);
                float cover = static_cast<float>(std::clamp(r - d + 0.5, 0.0, 1.0));
                if (cover > 0) blend(x, y, c, cover);
            }
    }
    // A thick segment with round ends.
    void line(double x0, double y0, double x1, double y1, double width, Rgba c) {
        double r = width / 2;
        int minX = static_cast<int>(std::floor(std::min(x0, x1) - r - 1)), maxX = static_cast<int>(std::ceil(std::max(x0, x1) + r + 1));
        int minY = static_cast<int>(std::floor(std::min(y0, y1) - r - 1)), maxY = static_cast<int>(std::ceil(std::max(y0, y1) + r + 1));
        minX = std::max(minX, 0), minY = std::max(minY, 0), maxX = std::min(maxX, w - 1), maxY = std::min(maxY, h - 1);
        double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
        for (int y = minY; y <= maxY; ++y)
            for (int x = minX; x <= maxX; ++x) {
                double px_ = x + 0.5, py_ = y + 0.5;
                double t = len2 > 0 ? std::clamp(((px_ - x0) * dx + (py_ - y0) * dy) / len2, 0.0, 1.0) : 0;
                double ex = px_ - (x0 + t * dx), ey = py_ - (y0 + t * dy), d = std::sqrt(ex * ex + ey * ey);
                float cover = static_cast<float>(std::clamp(r - d + 0.5, 0.0, 1.0));
                if (cover > 0) blend(x, y, c, cover);
            }
    }
    // Even-odd scanline fill of rings of pixel points (holes included).
    void polygon(const std::vector<std::vector<std::pair<double, double>>>& rings, Rgba c) {
        double minY = 1e18, maxY = -1e18, minX = 1e18, maxX = -1e18;
        for (auto& pts : rings)
            for (auto& [x, y] : pts) minY = std::min(minY, y), maxY = std::max(maxY, y), minX = std::min(minX, x), maxX = std::max(maxX, x);
        if (maxY < 0 || minY >= h || maxX < 0 || minX >= w) return;
        std::vector<double> xs;
        for (int y = std::max(0, static_cast<int>(minY)); y <= std::min(h - 1, static_cast<int>(maxY)); ++y) {
            double sy = y + 0.5;
            xs.clear();
            for (auto& pts : rings)
                for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                    auto [xi, yi] = pts[i];
                    auto [xj, yj] = pts[j];
                    if ((yi > sy) != (yj > sy)) xs.push_back(xi + (sy - yi) / (yj - yi) * (xj - xi));
                }
            std::sort(xs.begin(), xs.end());
            for (size_t k = 0; k + 1 < xs.size(); k += 2) {
                int a = std::max(0, static_cast<int>(std::lround(xs[k]))), b = std::min(w, static_cast<int>(std::lround(xs[k + 1])));
                for (int x = a; x < b; ++x) blend(x, y, c);
            }
        }
    }
};

double mercX(double lng) { return (lng + 180.0) / 360.0; }
double mercY(double lat) {
    double l = std::clamp(lat, -kMaxMercatorLat, kMaxMercatorLat) * kPi / 180.0;
    return (1.0 - std::log(std::tan(l) + 1.0 / std::cos(l)) / kPi) / 2.0;
}
double wrapHalf(double d) { return d - std::floor(d + 0.5); }  // into [-0.5, 0.5)

struct View {
    double cx, cy, scale, w, h;
    std::pair<double, double> px(LatLng p) const {
        return {w / 2 + wrapHalf(mercX(p.lng) - cx) * scale, h / 2 + (mercY(p.lat) - cy) * scale};
    }
};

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
    double halfW = std::max(8.0, q.width / 2.0 - padX), halfH = std::max(8.0, q.height / 2.0 - std::max(padTop, padBottom));
    for (int z = 15; z > 1; --z) {
        double scale = 256.0 * std::pow(2.0, z);
        if (dx * scale <= halfW && dy * scale <= halfH) return z;
    }
    return 1;
}

void drawPin(Canvas& c, double x, double y, MarkerKind kind) {
    Rgba body = kind == MarkerKind::Player ? Rgba{26, 115, 232, 255} : Rgba{211, 47, 47, 255};
    Rgba white{255, 255, 255, 255}, shade{0, 0, 0, 70};
    double headY = y - 26, r = 12;
    c.disc(x + 2, y - 1, 4, shade);
    // The point of the pin, then its head.
    for (int i = 0; i < 18; ++i) {
        double t = i / 17.0;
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

std::string render(const MapQuery& q, const std::string& landFile) {
    int z = q.zoom ? *q.zoom : fitZoom(q);
    View v{mercX(q.center.lng), mercY(q.center.lat), 256.0 * std::pow(2.0, z), static_cast<double>(q.width), static_cast<double>(q.height)};
    Canvas c(q.width, q.height);
    const Rgba ocean{170, 211, 223, 255}, land{242, 239, 233, 255}, coast{120, 150, 160, 255}, grid{255, 255, 255, 90};
    c.fill(ocean);
    // The world repeats sideways when it is narrower than the picture.
    int copies = static_cast<int>(std::ceil(v.w / v.scale)) + 1;
    for (auto& country : countries(landFile)) {
        std::vector<std::vector<std::pair<double, double>>> rings;
        for (auto& ring : country) {
            std::vector<std::pair<double, double>> pts;
            pts.reserve(ring.size());
            // The outlines are split at the antimeridian, so a ring is drawn
            // as it is, once per repetition of the world.
            for (auto& p : ring) pts.push_back({v.w / 2 + (mercX(p.lng) - v.cx) * v.scale, v.h / 2 + (mercY(p.lat) - v.cy) * v.scale});
            rings.push_back(std::move(pts));
        }
        double minX = 1e18, maxX = -1e18;
        for (auto& r : rings)
            for (auto& p : r) minX = std::min(minX, p.first), maxX = std::max(maxX, p.first);
        for (int k = -copies - 1; k <= copies + 1; ++k) {
            if (maxX + k * v.scale < 0 || minX + k * v.scale > v.w) continue;
            auto shifted = rings;
            for (auto& r : shifted)
                for (auto& p : r) p.first += k * v.scale;
            c.polygon(shifted, land);
            for (auto& r : shifted)
                for (size_t i = 0; i < r.size(); ++i) {
                    auto& a = r[i];
                    auto& b = r[(i + 1) % r.size()];
                    if (std::max(a.first, b.first) < -2 || std::min(a.first, b.first) > v.w + 2) continue;
                    if (std::max(a.second, b.second) < -2 || std::min(a.second, b.second) > v.h + 2) continue;
                    c.line(a.first, a.second, b.first, b.second, 1.2, coast);
                }
        }
    }
    // Parallels and meridians.
    double step = z >= 6 ? 1 : z >= 4 ? 5 : z >= 3 ? 10 : 30;
    for (double lat = -80; lat <= 80; lat += step) {
        double y = v.h / 2 + (mercY(lat) - v.cy) * v.scale;
        if (y >= 0 && y < v.h) c.line(0, y, v.w, y, 1, grid);
    }
    for (double lng = -180; lng < 180; lng += step) {
        double x0 = v.w / 2 + wrapHalf(mercX(lng) - v.cx) * v.scale;
        for (int k = -copies; k <= copies; ++k) {
            double x = x0 + k * v.scale;
            if (x >= 0 && x < v.w) c.line(x, 0, x, v.h, 1, grid);
        }
    }
    for (auto& path : q.paths)
        for (size_t i = 0; i + 1 < path.points.size(); ++i) {
            auto [x0, y0] = v.px(path.points[i]);
            auto [x1, y1] = v.px(path.points[i + 1]);
            c.line(x0, y0, x1, y1, path.weight, path.color);
        }
    for (auto& m : q.markers)
        for (auto& p : m.at) {
            auto [x, y] = v.px(p);
            drawPin(c, x, y, m.kind);
        }
    return encodePng(c.w, c.h, c.px);
}

}  // namespace

HttpAnswer answerOfflineMap(const std::string& pathAndQuery, const std::string& landFile) {
    auto qm = pathAndQuery.find('?');
    std::string path = pathAndQuery.substr(0, qm);
    if (path != kPath) return text(404, "404 Not Found: the built-in map answers only " + std::string(kPath));
    if (qm == std::string::npos || qm + 1 == pathAndQuery.size()) return text(400, "400 Bad Request: a query is required");
    MapQuery q;
    try {
        q = parse(pathAndQuery.substr(qm + 1));
    } catch (const BadQuery& e) {
        return text(400, "400 Bad Request: " + e.why);
    }
    std::string png = render(q, landFile);
    if (png.empty()) return text(500, "500 Internal Server Error: the map could not be drawn");
    return {200, std::move(png), "image/png"};
}

HttpAnswer answerOfflineMap(const std::string& pathAndQuery) {
    std::string assets = Game::currentOrNull() ? Game::current().options().assetsDir : std::string(HV_ASSETS_DIR);
    return answerOfflineMap(pathAndQuery, assets + "/maps/land.txt");
}

}  // namespace hv
