/*
 * Works out one position per started request, either from the "location" setting or from the
 * system time zone, and reports it through the Location functions. start() only marks the service
 * Initializing and notes the game time; advance() does the real work once the start delay has
 * passed, ending in Running or Failed. status() and lastData() call advance() themselves, so a
 * caller sees a due result without waiting for the next frame. The time zone route goes from zone
 * name to table lookup to coordinates, with the UTC offset as last resort.
 */
#include "engine/services/Location.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Game.h"
#include "engine/services/Services.h"
#include "platform/Log.h"

namespace hv {

namespace {
constexpr double kStartDelay = 1.0;  // seconds from start() to the first fix

// The unsigned char casts matter: isspace on a negative char, as in non-ASCII text, is undefined.
std::string trim(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    return s.substr(i);
}

// ISO 6709 "+DDMM+DDDMM" or "+DDMMSS+DDDMMSS".
std::optional<GeoPoint> parseIso6709(const std::string& c) {
    // Searching from index 1 skips the latitude's own sign and finds the one that opens the
    // longitude.
    size_t split = c.find_first_of("+-", 1);
    if (split == std::string::npos || (c[0] != '+' && c[0] != '-')) return std::nullopt;
    auto part = [](const std::string& p, int degDigits) -> std::optional<double> {
        std::string d = p.substr(1);
        // Latitude has 4 or 6 digits and longitude 5 or 7; any other length is rejected before the
        // fixed substrings are read.
        if (d.size() != static_cast<size_t>(degDigits + 2) && d.size() != static_cast<size_t>(degDigits + 4)) return std::nullopt;
        for (char ch : d)
            if (!std::isdigit(static_cast<unsigned char>(ch))) return std::nullopt;
        double deg = std::stoi(d.substr(0, degDigits));
        double min = std::stoi(d.substr(degDigits, 2));
        double sec = d.size() > static_cast<size_t>(degDigits + 2) ? std::stoi(d.substr(degDigits + 2, 2)) : 0;
        double v = deg + min / 60.0 + sec / 3600.0;
        // The sign is applied to the finished sum, so "-00007" gives -(0 + 7/60), about -0.117,
        // although its degrees are zero.
        return p[0] == '-' ? -v : v;
    };
    auto lat = part(c.substr(0, split), 2);
    auto lon = part(c.substr(split), 3);
    if (!lat || !lon) return std::nullopt;
    return GeoPoint{*lat, *lon};
}

// Reads the first three whitespace-separated columns; a missing file simply yields nothing. The
// first row with the name decides, even if its coordinates don't parse.
std::optional<GeoPoint> lookupTab(const std::string& file, const std::string& zone) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        std::string codes, coords, name;
        if (!(f >> codes >> coords >> name)) continue;
        if (name == zone) return parseIso6709(coords);
    }
    return std::nullopt;
}

// The zone a backward link names ("Asia/Calcutta" -> "Asia/Kolkata").
std::string resolveLink(const std::string& tzDir, const std::string& zone) {
    // Link lines read "L target link", so "L Asia/Kolkata Asia/Calcutta" answers Asia/Calcutta
    // with Asia/Kolkata. One link is followed, not a chain.
    std::ifstream in(tzDir + "/tzdata.zi");
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() < 2 || line[0] != 'L' || line[1] != ' ') continue;
        std::istringstream f(line.substr(2));
        std::string target, link;
        if (f >> target >> link && link == zone) return target;
    }
    return "";
}

// Seconds east of UTC at this moment, daylight saving included.
long utcOffsetSeconds() {
    std::time_t now = std::time(nullptr);
    std::tm lt{};
    localtime_r(&now, &lt);
    return lt.tm_gmtoff;
}
}  // namespace

std::optional<GeoPoint> zonePosition(const std::string& zone, const std::string& tzDir) {
    if (zone.empty()) return std::nullopt;
    // The given name is tried in both tables before its link target; resolveLink() returns "" when
    // there is none, which the loop skips.
    for (const std::string& name : {zone, resolveLink(tzDir, zone)}) {
        if (name.empty()) continue;
        if (auto p = lookupTab(tzDir + "/zone1970.tab", name)) return p;
        if (auto p = lookupTab(tzDir + "/zone.tab", name)) return p;
    }
    return std::nullopt;
}

std::string systemZoneName() {
    if (const char* tz = std::getenv("TZ"); tz && *tz) {
        std::string z = tz;
        // A leading colon is allowed in TZ, and a full path is cut after "zoneinfo/" (9
        // characters): ":/usr/share/zoneinfo/Europe/Paris" becomes "Europe/Paris".
        if (z[0] == ':') z = z.substr(1);
        auto pos = z.find("zoneinfo/");
        if (pos != std::string::npos) z = z.substr(pos + 9);
        return z;
    }
    {
        std::ifstream in("/etc/timezone");
        std::string z;
        if (std::getline(in, z) && !trim(z).empty()) return trim(z);
    }
    // With the error code, a missing or ordinary /etc/localtime leads to the empty result instead
    // of an exception.
    std::error_code ec;
    auto target = std::filesystem::read_symlink("/etc/localtime", ec);
    if (!ec) {
        std::string t = target.string();
        auto pos = t.find("zoneinfo/");
        if (pos != std::string::npos) return t.substr(pos + 9);
    }
    return "";
}

GeoPoint approximatePosition() {
    if (auto p = zonePosition(systemZoneName())) return *p;
    // An hour is 15 degrees: UTC+2 gives 30. UTC+13 gives 195, which wraps to -165.
    double lon = static_cast<double>(utcOffsetSeconds()) / 3600.0 * 15.0;
    if (lon > 180) lon -= 360;
    if (lon < -180) lon += 360;
    return {51.4779, lon};
}

std::optional<GeoPoint> parseLatLon(const std::string& text) {
    auto comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    auto num = [](const std::string& s) -> std::optional<double> {
        std::string t = trim(s);
        if (t.empty()) return std::nullopt;
        char* end = nullptr;
        double v = std::strtod(t.c_str(), &end);
        // strtod must use up the whole text, so "12abc" and the "2,3" left from "1,2,3" fail. NaN
        // has to be refused here because it would slip through the range comparisons below.
        if (end != t.c_str() + t.size() || !std::isfinite(v)) return std::nullopt;
        return v;
    };
    auto lat = num(text.substr(0, comma));
    auto lon = num(text.substr(comma + 1));
    if (!lat || !lon || std::fabs(*lat) > 90 || std::fabs(*lon) > 180) return std::nullopt;
    return GeoPoint{*lat, *lon};
}

void LocationState::advance() {
    // Makes repeated calls harmless: once the state is Running, Failed or Stopped, nothing is
    // recomputed.
    if (status != LocationStatus::Initializing) return;
    auto& g = services().game;
    if (g.realtime() - startedAt < kStartDelay) return;
    std::string mode = g.setting("location");
    // Holds the service in its waiting state; the setting is read again on the next call.
    if (mode == "initializing") return;
    std::optional<GeoPoint> p;
    if (mode == "failed") {
        p.reset();
    } else if (mode.empty() || mode == "timezone") {
        p = approximatePosition();
    } else {
        p = parseLatLon(mode);
        if (!p) Log::error("location: setting \"" + mode + "\" is not LAT,LON");
    }
    if (!p) {
        status = LocationStatus::Failed;
        Log::warn("location service failed");
        return;
    }
    status = LocationStatus::Running;
    hasFix = true;
    last.latitude = static_cast<float>(p->latitude);
    last.longitude = static_cast<float>(p->longitude);
    last.timestamp = std::chrono::duration<double>(g.clockNow().time_since_epoch()).count();
    Log::info("location running");
}

namespace Location {
// Looks at the setting alone, so it can be true while an unparsable position still ends in Failed.
bool isEnabledByUser() { return services().game.setting("location") != "failed"; }
void start() {
    auto& s = *services().location;
    // A second start() neither restarts the delay nor drops a fix; after Stopped or Failed it
    // begins anew.
    if (s.status == LocationStatus::Initializing || s.status == LocationStatus::Running) return;
    s.status = LocationStatus::Initializing;
    s.startedAt = services().game.realtime();
}
// The last position and hasFix are left as they were.
void stop() { services().location->status = LocationStatus::Stopped; }
LocationStatus status() {
    auto& s = *services().location;
    s.advance();
    return s.status;
}
LocationInfo lastData() {
    auto& s = *services().location;
    s.advance();
    return s.last;
}
}  // namespace Location

}  // namespace hv
