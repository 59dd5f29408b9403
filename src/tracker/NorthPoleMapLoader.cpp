/*
 * Finds the player, then fetches a map picture with the player and Santa marked on it. The start
 * resets the position and launches locationWorks, which waits for the location service and then
 * either awaits downloadMap or shows the picture for an unknown location. Progress is kept in the
 * class-wide gpsStatus: locating, then downloading and ready, or failed.
 */
#include "tracker/NorthPoleMapLoader.h"

#include "common/ChristmasCalendar.h"
#include "platform/Input.h"
#include "platform/Location.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "platform/SceneManager.h"
#include "tracker/MapLoader.h"
#include "tracker/StaticMap.h"

namespace hv {

void NorthPoleMapLoader::start() {
    lat = -1;
    lng = -1;
    S().gpsStatus = GPS_STATUS_LOCATING;
    // The map object starts hidden. The later steps here only replace its material's picture and
    // leave this flag alone.
    if (auto* r = gameObject().renderer()) r->enabled = false;
    startTask(locationWorks());
    S().showingButtons = 0;
    labelStyle.fontSize = MapLoader::labelFontSize(Screen::height());
}

Task NorthPoleMapLoader::locationWorks() {
    bool located = false;
    // The fields are passed by reference and filled in during the wait; after a failure they still
    // hold -1.
    co_await locatePlayer(lat, lng, located);
    if (located) {
        co_await downloadMap();
    } else {
        // Rather than a blank map and a locating text for ever: say so, and how to set it.
        S().gpsStatus = GPS_STATUS_FAILED;
        showLocationUnknown(gameObject());
    }
    // locatePlayer leaves the service running, so it is stopped here for both outcomes, after the
    // download when there is one.
    Location::stop();
}

Task NorthPoleMapLoader::downloadMap() {
    S().gpsStatus = GPS_STATUS_DOWNLOADINGMAP;
    const int size = 640;
    // Santa takes the player's longitude: a player at 52.5, 13.4 puts him at 80, 13.4, and the
    // path between them runs along one meridian.
    float santaLat = kSantaLatitude, santaLng = lng;
    Log::info("Santa's longitude " + generalNumber(santaLng));
    std::string url = staticMapUrl({lat, lng, santaLat, santaLng}, size);
    Log::info("Map request " + url);
    co_await fetchMapPicture(&gameObject(), url);
    S().gpsStatus = GPS_STATUS_READY;
}

void NorthPoleMapLoader::gotoNorthPole() { SceneManager::loadScene("northpolemenu"); }
void NorthPoleMapLoader::btnGoBack() { SceneManager::loadScene("main"); }

void NorthPoleMapLoader::describe(ClassBuilder<NorthPoleMapLoader>& c) {
    c.state("lat", &NorthPoleMapLoader::lat)
        .state("lng", &NorthPoleMapLoader::lng)
        .field("labelStyle", &NorthPoleMapLoader::labelStyle)
        .op("gotoNorthPole", &NorthPoleMapLoader::gotoNorthPole)
        .op("btnGoBack", &NorthPoleMapLoader::btnGoBack)
        .op("share", &NorthPoleMapLoader::share);
    describeStatus(c);
}

}  // namespace hv
