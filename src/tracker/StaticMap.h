#pragma once
// What the two map loaders share: the static-map request, the player's
// position from the location service, and the map picture download.
#include <cstdint>
#include <string>

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Task.h"

namespace hv {

// A single-precision value in its general form: at most seven significant
// digits, no trailing zeros, a full stop as decimal separator.
std::string generalNumber(float v);

// The location and download states both loaders move through, their
// class-wide fields (each loader class keeps its own copy) and the steps they
// share.
struct MapLoaderStatus {
    struct Statics {
        int32_t showingButtons = 0;
        int32_t gpsStatus = 0;
    };
    static constexpr int32_t GPS_STATUS_LOCATING = 10;
    static constexpr int32_t GPS_STATUS_FAILED = 11;
    static constexpr int32_t GPS_STATUS_DOWNLOADINGMAP = 12;
    static constexpr int32_t GPS_STATUS_READY = 13;

    template <class T>
    static void describeStatus(ClassBuilder<T>& c) {
        c.classValue("showingButtons", [] { return T::S().showingButtons; })
            .classValue("gpsStatus", [] { return T::S().gpsStatus; })
            .classValue("GPS_STATUS_LOCATING", [] { return GPS_STATUS_LOCATING; })
            .classValue("GPS_STATUS_FAILED", [] { return GPS_STATUS_FAILED; })
            .classValue("GPS_STATUS_DOWNLOADINGMAP", [] { return GPS_STATUS_DOWNLOADINGMAP; })
            .classValue("GPS_STATUS_READY", [] { return GPS_STATUS_READY; });
    }

    // The map screens' share control.
    void share();

protected:
    // Days left until Christmas Eve, with the clock and the target logged.
    static float daysToChristmas();
    // Whole metres between two positions in degrees.
    static float dishtance(float currentlat, float currentlon, float targetlat, float targetlon);
};

struct MapMarkers {
    float lat, lng;  // the player
    float santaLat, santaLng;
};
// The static-map request address for the configured service, markers and a
// path from the player to Santa.
std::string staticMapUrl(const MapMarkers& m, int size = 640);
// Whether the map key may travel to this service address: over https, to the
// built-in map, or over plain http only to this machine's loopback address.
bool mapKeyMayGoTo(const std::string& address);
// The same with explicit service values (tests).
std::string staticMapUrl(const std::string& address, const std::string& key, const std::string& playerIcon, const std::string& santaIcon,
                         const MapMarkers& m, int size);

// Starts the location service and waits (up to about 20 s) for it; sets
// `located` and the position unless the service failed. The caller stops the
// service.
Task locatePlayer(float& lat, float& lng, bool& located);
// Puts the picture that says the player's location is unknown, and how to
// set it, on the map object.
void showLocationUnknown(GameObject& mapObject);
// GETs the map and decodes it into a fresh picture on the object's renderer.
Task fetchMapPicture(GameObject* mapObject, std::string url);

}  // namespace hv
