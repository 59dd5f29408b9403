#pragma once
// The static-map query the offline map answers, parsed strictly.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/http/MapCanvas.h"

namespace hv {

struct LatLng {
    double lat, lng;
};
enum class MarkerKind { Player, Santa, Other };
struct MapMarker {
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
    std::vector<MapMarker> markers;
    std::vector<PathSpec> paths;
};

struct BadQuery {
    std::string why;
};

// Parses the query part (after "?"); throws BadQuery.
MapQuery parseMapQuery(const std::string& query);

}  // namespace hv
