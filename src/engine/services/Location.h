#pragma once
// The location service's state for one game, and the time-zone position it
// falls back on.
#include <optional>
#include <string>

#include "platform/Location.h"

namespace hv {

struct LocationState {
    LocationStatus status = LocationStatus::Stopped;
    double startedAt = 0;  // game realtime of start(), so headless runs stay deterministic
    bool hasFix = false;
    LocationInfo last;
    void advance();
};

struct GeoPoint {
    double latitude = 0, longitude = 0;
};

// Coordinates of a tz database zone from zone1970.tab / zone.tab in tzDir
// (following the backward links of tzdata.zi); nothing when unknown.
std::optional<GeoPoint> zonePosition(const std::string& zone, const std::string& tzDir = "/usr/share/zoneinfo");
// The system's time zone name: TZ, then /etc/timezone, then the /etc/localtime link.
std::string systemZoneName();
// An approximate position for the system time zone; for a zone without
// coordinates (UTC and the like) the Greenwich meridian shifted by the
// current UTC offset.
GeoPoint approximatePosition();
// "LAT,LON" in degrees, strictly.
std::optional<GeoPoint> parseLatLon(const std::string& text);

}  // namespace hv
