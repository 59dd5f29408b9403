/*
 * Turns the text after "?" into a MapQuery or throws BadQuery with a reason. The query is split at
 * "&", each value is percent-decoded, and the key picks the check for it; marker and path values
 * then go through one shared parser for styles and points. Nothing is corrected or passed over in
 * silence: an unknown key, a repeated single parameter or a malformed number ends the parsing. The
 * caller thus gets either a complete query with a centre and a size, or none at all.
 */
#include "engine/http/MapQuery.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>

#include "engine/NumberText.h"

namespace hv {

namespace {

// A '+' stays a plus sign. Both hex digits are tested before std::stoi runs, so a cut-off or wrong
// escape leaves as BadQuery and not as an exception that callers do not catch.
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

// Empty pieces are kept: n separators give n + 1 parts, and an empty string gives one empty part.
// The parsers rely on this to reject a doubled or trailing separator.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t p; (p = s.find(sep, start)) != std::string::npos; start = p + 1) out.push_back(s.substr(start, p - start));
    out.push_back(s.substr(start));
    return out;
}

// Only the form and finiteness are checked, not the range of a latitude or longitude. The
// projection deals with that later: mercY clamps the latitude and View::px wraps the longitude.
double number(const std::string& s, const char* what) {
    if (!isDecimal(s, 40)) throw BadQuery{std::string("bad number for ") + what + ": \"" + clipped(s) + "\""};
    double v = std::strtod(s.c_str(), nullptr);
    if (!std::isfinite(v)) throw BadQuery{std::string("number out of range for ") + what};
    return v;
}

int integer(const std::string& s, const char* what, int lo, int hi) {
    // Digits only, so no sign, space or decimal point gets through. At most six of them keep
    // std::stoi from overflowing before the range test below.
    if (s.empty() || s.size() > 6 || !std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        throw BadQuery{std::string("bad ") + what + ": \"" + clipped(s) + "\""};
    int v = std::stoi(s);
    if (v < lo || v > hi) throw BadQuery{std::string(what) + " out of range"};
    return v;
}

// Returns nothing only if there are not exactly two parts, so that each caller can word its own
// error. A bad number inside a part throws from number.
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
    // The length is tested first, so a long string never reaches the regular expression.
    if (s.size() > 10 || !std::regex_match(s, hex)) throw BadQuery{"bad colour \"" + clipped(s) + "\""};
    unsigned long v = std::stoul(s.substr(2), nullptr, 16);
    // Eight characters are "0x" and six digits, an opaque colour. With eight digits the last two
    // are the alpha: 0xff000080 gives red 255, green 0, blue 0 and alpha 128.
    if (s.size() == 8) return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), 255};
    return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

// "style:value" items and "lat,lng" points, separated by "|".
template <class Style>
std::vector<LatLng> styledPoints(const std::string& value, Style style) {
    std::vector<LatLng> pts;
    for (auto& item : split(value, '|')) {
        auto colon = item.find(':');
        // Only letters before the first colon make an item a style. The rest is passed on whole,
        // so an icon value may contain further colons.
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

}  // namespace

MapQuery parseMapQuery(const std::string& query) {
    MapQuery q;
    bool haveCenter = false, haveSize = false;
    std::map<std::string, int> seen;
    // Splitting comes before decoding, so an encoded "&" stays inside its value. Likewise only the
    // first "=" ends the key, and the key itself is not decoded.
    for (auto& part : split(query, '&')) {
        auto eq = part.find('=');
        if (part.empty() || eq == std::string::npos || eq == 0) throw BadQuery{"bad query part \"" + part + "\""};
        std::string key = part.substr(0, eq);
        std::string value = percentDecode(part.substr(eq + 1));
        // The counter is 0 at the first sight of a key and true from the second on. Markers and
        // paths are exempt because each one adds an entry to its list.
        if (key != "markers" && key != "path" && seen[key]++) throw BadQuery{"repeated parameter " + key};
        if (key == "center") {
            auto c = location(value);
            if (!c) throw BadQuery{"center must be LAT,LNG"};
            q.center = *c;
            haveCenter = true;
        } else if (key == "size") {
            auto x = value.find('x');
            if (x == std::string::npos) throw BadQuery{"size must be WxH"};
            // The limit of 1280 a side also bounds the canvas memory, at 1280 * 1280 * 4 =
            // 6,553,600 bytes. The lower limit of 1 rules out an empty picture. A second "x" lands
            // in the height and fails the digit test.
            q.width = integer(value.substr(0, x), "width", 1, 1280);
            q.height = integer(value.substr(x + 1), "height", 1, 1280);
            haveSize = true;
        } else if (key == "zoom") {
            // If this parameter is absent, q.zoom stays empty and the drawing code chooses a zoom
            // that fits the markers and paths.
            q.zoom = integer(value, "zoom", 0, 21);
        } else if (key == "maptype") {
            // Checked but not stored, like sensor and format: the value has no effect on the
            // picture.
            if (value != "roadmap" && value != "terrain" && value != "satellite" && value != "hybrid") throw BadQuery{"bad maptype"};
        } else if (key == "sensor") {
            if (value != "true" && value != "false") throw BadQuery{"sensor must be true or false"};
        } else if (key == "format") {
            if (value != "png" && value != "png8" && value != "png32") throw BadQuery{"only png is drawn"};
        } else if (key == "key") {
            // accepted, not needed offline
        } else if (key == "markers") {
            MapMarker m;
            m.at = styledPoints(value, [&](const std::string& name, const std::string& v) {
                if (name == "icon") {
                    // Only the file name decides the kind. Without a slash find_last_of gives
                    // npos, and npos + 1 wraps to 0, so the whole value is taken.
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
            // A single point is enough to pass, although it gives no segment to draw.
            if (p.points.empty()) throw BadQuery{"path without points"};
            q.paths.push_back(std::move(p));
        } else {
            throw BadQuery{"unknown parameter " + key};
        }
    }
    // Tested last because parameters may come in any order. A flag is needed for the centre since
    // 0,0 is a valid place.
    if (!haveCenter) throw BadQuery{"center is required"};
    if (!haveSize) throw BadQuery{"size is required"};
    return q;
}

}  // namespace hv
