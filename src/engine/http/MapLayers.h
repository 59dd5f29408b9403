#pragma once
// The offline map's shipped layers (assets/maps/, derived by tools/mapdata/):
// country outlines at two detail levels, state and province outlines, and
// named places. Read once per folder and kept; safe on any thread.
#include <string>
#include <vector>

namespace hv {

struct GeoPt {
    double lat, lng;
};
struct GeoRing {
    std::vector<GeoPt> pts;
    double minLat, maxLat, minLng, maxLng;
};
// Outer rings and holes, filled even-odd together.
struct GeoShape {
    std::string name;     // empty in the simplified set
    std::string country;  // a state's country
    std::vector<GeoRing> rings;
    // Whether the point lies in it (even-odd over all rings).
    bool contains(GeoPt p) const;
};

struct Place {
    enum Kind { City, Country } kind;
    GeoPt at;
    int minZoom;  // shown from this zoom on
    std::string name;
};

struct MapLayers {
    std::vector<GeoShape> land;      // land.txt, simplified: the far zooms
    std::vector<GeoShape> landFine;  // land-fine.txt, 1:50m as it is: the near zooms
    std::vector<GeoShape> borders;   // borders.txt: states and provinces, with their country
    std::vector<Place> places;       // places.txt
    // Lines or files left out as damaged, each naming its file (and line).
    std::vector<std::string> problems;
};

// The layers in that folder; a missing file leaves its layer empty.
const MapLayers& mapLayers(const std::string& mapsDir);
// Reads one more of the folder's files, so that a thread that must not
// stall (the browser's) can read them ahead a frame at a time; true once
// all are read and mapLayers() reads nothing.
bool readMapLayersAhead(const std::string& mapsDir);
// The problems of layers already read, the first time they are asked for,
// then none: each is logged once per run. Never reads the layers itself.
std::vector<std::string> takeMapProblems(const std::string& mapsDir);

}  // namespace hv
