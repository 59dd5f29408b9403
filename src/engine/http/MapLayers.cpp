/*
 * Reads the map's text files into shapes and places, and answers whether a point lies in a shape.
 * The first request for a folder reads all its layers under a lock and keeps them, and later
 * requests get the same object. Each ring gets its bounding box while it is read, and both the
 * point test here and the drawing code use that box to skip rings early. Callers share the result
 * by const reference, so it must not change after loading.
 */
#include "engine/http/MapLayers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

namespace hv {

namespace {

// The boxes start inside out, so the first point sets all four sides. It must run again if the
// points of a ring ever change.
void bound(GeoRing& r) {
    r.minLat = r.minLng = 1e9;
    r.maxLat = r.maxLng = -1e9;
    for (auto& p : r.pts)
        r.minLat = std::min(r.minLat, p.lat), r.maxLat = std::max(r.maxLat, p.lat), r.minLng = std::min(r.minLng, p.lng),
        r.maxLng = std::max(r.maxLng, p.lng);
}

// One shape per line, [name<TAB>[country<TAB>]] then rings separated by "|". Plain: "lng,lat" points in
// degrees. Stepped: the first point, then steps, in thousandths of a degree.
std::vector<GeoShape> readShapes(const std::string& file, bool stepped) {
    std::vector<GeoShape> all;
    std::ifstream in(file);
    std::string line;
    // A file that cannot be opened ends this loop at once and gives an empty list, not an error.
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        GeoShape shape;
        size_t start = 0;
        // One tab means a name only, two mean a name and a country; without a tab both stay empty
        // and the whole line is rings.
        if (size_t tab = line.find('\t'); tab != std::string::npos) {
            shape.name = line.substr(0, tab);
            start = tab + 1;
            if (size_t second = line.find('\t', start); second != std::string::npos) {
                shape.country = line.substr(start, second - start);
                start = second + 1;
            }
        }
        // The last ring sets start to one past the line's length, which ends the loop. An empty
        // piece between two bars gives no points and is dropped below.
        while (start <= line.size()) {
            size_t bar = line.find('|', start);
            if (bar == std::string::npos) bar = line.size();
            GeoRing r;
            const char* p = line.c_str() + start;
            const char* end = line.c_str() + bar;
            long ax = 0, ay = 0;
            bool first = true;
            while (p < end) {
                char* q = nullptr;
                if (stepped) {
                    // Steps are summed as whole thousandths, so no rounding error builds up along
                    // a ring. "10000,50000 -5,20" gives longitude 10 and latitude 50, then 9.995
                    // and 50.02. The file has longitude first, GeoPt has latitude first.
                    long x = std::strtol(p, &q, 10);
                    if (q == p || *q != ',') break;
                    long y = std::strtol(q + 1, &q, 10);
                    if (first)
                        ax = x, ay = y, first = false;
                    else
                        ax += x, ay += y;
                    r.pts.push_back({ay / 1000.0, ax / 1000.0});
                } else {
                    double x = std::strtod(p, &q);
                    // Text that does not parse ends this ring only: the points read so far are
                    // kept, and the next ring starts after the bar.
                    if (q == p || *q != ',') break;
                    double y = std::strtod(q + 1, &q);
                    r.pts.push_back({y, x});
                }
                p = q;
                while (p < end && *p == ' ') ++p;
            }
            // Fewer than three points enclose nothing. The code that walks rings can therefore
            // count on at least three.
            if (r.pts.size() >= 3) {
                bound(r);
                r.pts.shrink_to_fit();  // kept for the whole run: no room left from growing
                shape.rings.push_back(std::move(r));
            }
            start = bar + 1;
        }
        if (!shape.rings.empty()) all.push_back(std::move(shape));
    }
    return all;
}

// Five fields separated by tabs, the name taking the rest of the line. A line lacking a field or a
// name is skipped. A kind other than "country" counts as a city.
std::vector<Place> readPlaces(const std::string& file) {
    std::vector<Place> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        std::string kind, lat, lng, zoom, name;
        if (!std::getline(f, kind, '\t') || !std::getline(f, lat, '\t') || !std::getline(f, lng, '\t') || !std::getline(f, zoom, '\t') ||
            !std::getline(f, name) || name.empty())
            continue;
        out.push_back({kind == "country" ? Place::Country : Place::City,
                       {std::atof(lat.c_str()), std::atof(lng.c_str())},
                       std::atoi(zoom.c_str()),
                       name});
    }
    return out;
}

}  // namespace

// Counts how often a ray towards greater longitude crosses the outlines. A point inside both an
// outer ring and its hole flips twice and ends outside. Skipping a ring by its box is harmless,
// since a point outside the box would cross that ring an even number of times.
bool GeoShape::contains(GeoPt p) const {
    bool in = false;
    for (auto& r : rings) {
        if (p.lat < r.minLat || p.lat > r.maxLat || p.lng < r.minLng || p.lng > r.maxLng) continue;
        for (size_t i = 0, j = r.pts.size() - 1; i < r.pts.size(); j = i++) {
            const GeoPt &a = r.pts[i], &b = r.pts[j];
            // The first half is true only if the ends lie on different sides of the latitude, so
            // the division never meets a zero.
            if ((a.lat > p.lat) != (b.lat > p.lat) && p.lng < a.lng + (p.lat - a.lat) / (b.lat - a.lat) * (b.lng - a.lng)) in = !in;
        }
    }
    return in;
}

const MapLayers& mapLayers(const std::string& mapsDir) {
    static std::mutex m;
    static std::map<std::string, std::unique_ptr<MapLayers>> cache;
    // Held through the reading as well, so a second thread asking for the same folder waits and
    // does not read it again.
    std::lock_guard<std::mutex> lock(m);
    auto& slot = cache[mapsDir];
    // An entry is never removed or replaced, which keeps returned references valid. Layers found
    // empty are kept too: files added later are not noticed.
    if (!slot) {
        slot = std::make_unique<MapLayers>();
        slot->land = readShapes(mapsDir + "/land.txt", false);
        slot->landFine = readShapes(mapsDir + "/land-fine.txt", true);
        slot->borders = readShapes(mapsDir + "/borders.txt", true);
        slot->places = readPlaces(mapsDir + "/places.txt");
    }
    return *slot;
}

}  // namespace hv
