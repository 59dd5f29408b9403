#pragma once
// The built-in static-map renderer, used when no map-service address is set:
// the game then composes its map request on the address "builtin:" and the
// HTTP client answers it here, in-process. It answers
//   /maps/api/staticmap?center=LAT,LNG&size=WxH[&zoom=Z][&maptype=..][&sensor=..]
//     [&markers=icon:NAME%7CLAT,LNG]...[&path=color:0xRRGGBB%7Cweight:N%7CLAT,LNG%7C...][&key=..]
// with a PNG of a map (the layers in assets/maps/), centred on `center` and
// zoomed to fit every marker and path point unless a zoom is given: land,
// coasts and borders finer when near, state lines, named places, the nearest
// places out of sight at the edge, the markers by icon name ("ulocation.png"
// the player, labelled "You"; "SK.png" Santa, labelled "Santa"), the path as
// a line and a scale bar. A malformed query gets a 400 answer with a text body.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/http/HttpClient.h"

namespace hv {

// A text the drawing placed, and the pixels it covers.
struct MapLabel {
    enum Kind { Marker, Place, Hint, Scale, Grid } kind;
    std::string text;
    double x0, y0, x1, y1;
};

struct OfflineMapDrawing {
    long status = 200;  // 400 or 404 with `error` when nothing was drawn
    std::string error;
    int width = 0, height = 0, zoom = 0;
    std::vector<uint8_t> rgba;  // rows from the top
    std::vector<MapLabel> labels;
    double scaleBarKm = 0, scaleBarPixels = 0;
};

// mapsDir: the folder of the layers (assets/maps). Pure functions of their
// arguments, safe on any thread once the fonts were looked up (the HTTP
// client does that when it is made).
OfflineMapDrawing drawOfflineMap(const std::string& pathAndQuery, const std::string& mapsDir);
HttpAnswer answerOfflineMap(const std::string& pathAndQuery, const std::string& mapsDir);
// The same with the current game's layers (main thread only).
HttpAnswer answerOfflineMap(const std::string& pathAndQuery);

}  // namespace hv
