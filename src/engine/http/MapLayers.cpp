/*
 * Loads the four text files of a maps folder and keeps them for the whole run, one slot per folder
 * string. mapLayers() and readMapLayersAhead() both go through readNext(), which reads one file
 * per call in a fixed order, so a folder can be loaded bit by bit and finished by whichever caller
 * needs it. Damaged lines are dropped and noted in the slot's problems, which takeMapProblems()
 * hands out once, after the fourth file. A single mutex covers the cache and stays held while
 * files are read, so a second caller waits for the first.
 */
#include "engine/http/MapLayers.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

#include "engine/FileKind.h"

namespace hv {

namespace {

// Starts from an inside-out box so that the first point sets all four sides. readShapes() calls it
// only for rings of at least three points.
void bound(GeoRing& r) {
    r.minLat = r.minLng = 1e9;
    r.maxLat = r.maxLng = -1e9;
    for (auto& p : r.pts)
        r.minLat = std::min(r.minLat, p.lat), r.maxLat = std::max(r.maxLat, p.lat), r.minLng = std::min(r.minLng, p.lng),
        r.maxLng = std::max(r.maxLng, p.lng);
}

// One shape per line, [name<TAB>[country<TAB>]] then rings separated by "|". Plain: "lng,lat" points in
// degrees. Stepped: the first point, then steps, in thousandths of a degree.
// Problems of one file: each names the file (and the line), at most a few
// lines of them, then how many more.
struct Problems {
    std::vector<std::string>& out;
    std::string file;
    int more = 0;
    void add(int line, const std::string& what) {
        constexpr size_t kShown = 5;
        size_t mine = 0;
        // The list is shared by the folder's files, so only entries that begin with this file's
        // name count towards its five; later damaged lines just raise the counter.
        for (auto& o : out) mine += o.rfind(file + ":", 0) == 0;
        if (mine >= kShown) {
            ++more;
            return;
        }
        out.push_back(file + ":" + std::to_string(line) + ": " + what + "; the line is left out");
    }
    // The summary is written when the reader returns and this object goes out of scope, so the
    // list it refers to must outlive it.
    ~Problems() {
        if (more) out.push_back(file + ": " + std::to_string(more) + " more lines left out");
    }
};

// Opens a map file; false (said in problems) when it is something else.
bool openMapFile(std::ifstream& in, const std::string& file, std::vector<std::string>& problems) {
    if (std::string what = notAFile(file); !what.empty()) {
        problems.push_back(file + ": is " + what + ", not a map file; its layer is left out");
        return false;
    }
    in.open(file);
    return static_cast<bool>(in);  // a missing file: its layer is empty
}

// strtod() also reads "nan" and "inf", which isfinite() turns away. The limits 90 and 180
// themselves are allowed.
bool onEarth(double lat, double lng) { return std::isfinite(lat) && std::isfinite(lng) && std::abs(lat) <= 90 && std::abs(lng) <= 180; }

std::vector<GeoShape> readShapes(const std::string& file, bool stepped, std::vector<std::string>& problems) {
    std::vector<GeoShape> all;
    std::ifstream in;
    if (!openMapFile(in, file, problems)) return all;
    Problems bad{problems, file};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::string why;  // set when the line is damaged
        GeoShape shape;
        size_t start = 0;
        if (size_t tab = line.find('\t'); tab != std::string::npos) {
            shape.name = line.substr(0, tab);
            start = tab + 1;
            if (size_t second = line.find('\t', start); second != std::string::npos) {
                shape.country = line.substr(start, second - start);
                start = second + 1;
            }
        }
        // When a line ends in "|", start equals the length and one last empty ring is read, then
        // dropped for having too few points. After the final ring start is the length plus one,
        // which ends the loop.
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
                // strtol() sets errno on overflow but does not clear it on success.
                errno = 0;
                GeoPt pt;
                if (stepped) {
                    long x = std::strtol(p, &q, 10);
                    // Leaving without a reason keeps p on the unreadable text, and the check after
                    // the loop then quotes up to 20 bytes of it.
                    if (q == p || *q != ',') break;
                    long y = std::strtol(q + 1, &q, 10);
                    // Steps of a real outline are small: a sum past the poles is damage (and no overflow).
                    if (errno == ERANGE || std::labs(x) > 1000000 || std::labs(y) > 1000000) {
                        why = "a step is out of range";
                        break;
                    }
                    if (first)
                        ax = x, ay = y, first = false;
                    else
                        ax += x, ay += y;
                    // For "2352,48857 10,-5" the points are latitude 48.857, longitude 2.352, then
                    // 48.852, 2.362: the text has longitude first, GeoPt latitude.
                    pt = {ay / 1000.0, ax / 1000.0};
                } else {
                    double x = std::strtod(p, &q);
                    if (q == p || *q != ',') break;
                    double y = std::strtod(q + 1, &q);
                    pt = {y, x};
                }
                if (!onEarth(pt.lat, pt.lng)) {
                    why = "a point lies off the earth";
                    break;
                }
                r.pts.push_back(pt);
                p = q;
                while (p < end && *p == ' ') ++p;
            }
            if (why.empty() && p < end)
                why = "\"" + std::string(p, std::min<size_t>(static_cast<size_t>(end - p), 20)) + "\" is not a point";
            // One bad ring drops the entire shape, because a missing hole or outline would change
            // what the even-odd rule covers.
            if (!why.empty()) break;
            // A ring with fewer than three points encloses nothing and is passed over without a
            // report.
            if (r.pts.size() >= 3) {
                bound(r);
                r.pts.shrink_to_fit();  // kept for the whole run: no room left from growing
                shape.rings.push_back(std::move(r));
            }
            start = bar + 1;
        }
        if (!why.empty()) {
            bad.add(number, why);
            continue;
        }
        if (!shape.rings.empty()) all.push_back(std::move(shape));
    }
    return all;
}

std::vector<Place> readPlaces(const std::string& file, std::vector<std::string>& problems) {
    std::vector<Place> out;
    std::ifstream in;
    if (!openMapFile(in, file, problems)) return out;
    Problems bad{problems, file};
    std::string line;
    int number = 0;
    // The number must use up the entire field, so "5x", "+5" and an empty field fail.
    auto whole = [](const std::string& s, int& v) {
        auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        return r.ec == std::errc() && r.ptr == s.data() + s.size();
    };
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        std::string kind, lat, lng, zoom, name;
        // The name is the rest of the line and may itself hold tabs.
        if (!std::getline(f, kind, '\t') || !std::getline(f, lat, '\t') || !std::getline(f, lng, '\t') || !std::getline(f, zoom, '\t') ||
            !std::getline(f, name) || name.empty()) {
            bad.add(number, "a place needs kind, latitude, longitude, zoom and name, separated by tabs");
            continue;
        }
        char* e1 = nullptr;
        char* e2 = nullptr;
        double a = std::strtod(lat.c_str(), &e1), b = std::strtod(lng.c_str(), &e2);
        int z = 0;
        if (e1 == lat.c_str() || *e1 || e2 == lng.c_str() || *e2 || !onEarth(a, b)) {
            bad.add(number, "the place \"" + name.substr(0, 40) + "\" lies off the earth");
            continue;
        }
        if (!whole(zoom, z) || z < 0 || z > 30) {
            bad.add(number, "the zoom \"" + zoom.substr(0, 20) + "\" of \"" + name.substr(0, 40) + "\" is not a zoom (0 to 30)");
            continue;
        }
        // Any kind other than "country" becomes a city.
        out.push_back({kind == "country" ? Place::Country : Place::City, {a, b}, z, name});
    }
    return out;
}

}  // namespace

// Counts the edges that lie east of the point at its latitude; an odd count means inside. In a
// square from 0 to 10 with a hole from 4 to 6, the point 5, 5 crosses the edges at 6 and 10, so it
// is outside. Comparing with > on both ends counts a shared corner once and skips level edges,
// which would otherwise divide by zero.
bool GeoShape::contains(GeoPt p) const {
    bool in = false;
    for (auto& r : rings) {
        if (p.lat < r.minLat || p.lat > r.maxLat || p.lng < r.minLng || p.lng > r.maxLng) continue;
        for (size_t i = 0, j = r.pts.size() - 1; i < r.pts.size(); j = i++) {
            const GeoPt &a = r.pts[i], &b = r.pts[j];
            if ((a.lat > p.lat) != (b.lat > p.lat) && p.lng < a.lng + (p.lat - a.lat) / (b.lat - a.lat) * (b.lng - a.lng)) in = !in;
        }
    }
    return in;
}

namespace {
// Guards gCache and gTold, and the slots while they are being filled.
std::mutex gMutex;
struct Slot {
    MapLayers layers;
    int filesRead = 0;
};
// Slots are not removed, which keeps the references returned by mapLayers() valid.
std::map<std::string, std::unique_ptr<Slot>> gCache;
std::map<std::string, bool> gTold;
constexpr int kFiles = 4;

// Reads the folder's next file into its layer.
void readNext(Slot& s, const std::string& mapsDir) {
    MapLayers& l = s.layers;
    // The count goes up before the read, so a missing or refused file counts as read and is not
    // tried again. The cases must match kFiles.
    switch (s.filesRead++) {
        case 0: l.land = readShapes(mapsDir + "/land.txt", false, l.problems); break;
        case 1: l.landFine = readShapes(mapsDir + "/land-fine.txt", true, l.problems); break;
        case 2: l.borders = readShapes(mapsDir + "/borders.txt", true, l.problems); break;
        case 3: l.places = readPlaces(mapsDir + "/places.txt", l.problems); break;
    }
}

// The caller must hold gMutex, since a new folder adds an entry to the cache.
Slot& slotFor(const std::string& mapsDir) {
    auto& slot = gCache[mapsDir];
    if (!slot) slot = std::make_unique<Slot>();
    return *slot;
}
}  // namespace

// The reference is used after the lock is released. That works because nothing here writes to a
// slot's layers once all its files are read.
const MapLayers& mapLayers(const std::string& mapsDir) {
    std::lock_guard<std::mutex> lock(gMutex);
    Slot& s = slotFor(mapsDir);
    while (s.filesRead < kFiles) readNext(s, mapsDir);
    return s.layers;
}

// For a new folder the fourth call is the first to return true.
bool readMapLayersAhead(const std::string& mapsDir) {
    std::lock_guard<std::mutex> lock(gMutex);
    Slot& s = slotFor(mapsDir);
    if (s.filesRead < kFiles) readNext(s, mapsDir);
    return s.filesRead == kFiles;
}

std::vector<std::string> takeMapProblems(const std::string& mapsDir) {
    std::lock_guard<std::mutex> lock(gMutex);
    auto it = gCache.find(mapsDir);
    // Asking too early does not use up the one report: gTold is set only once all the files are
    // read.
    if (it == gCache.end() || !it->second || it->second->filesRead < kFiles || gTold[mapsDir]) return {};
    gTold[mapsDir] = true;
    return it->second->layers.problems;
}

}  // namespace hv
