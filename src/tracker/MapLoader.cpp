/*
 * Finds the player, picks a place for Santa and fetches a map picture, with the progress kept in
 * the class-wide gpsStatus. start launches locationWorks, which awaits the position and then
 * either downloads the map or shows the location as unknown; onGUI turns the current status into
 * text meanwhile. The canvas does not depend on this: it stays hidden until CameraScriptEarth sets
 * showingButtons to 1, which update watches for.
 */
#include "tracker/MapLoader.h"

#include <cmath>

#include "common/ChristmasCalendar.h"
#include "platform/Input.h"
#include "platform/Location.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "tracker/StaticMap.h"

namespace hv {

// The size is 30 at a screen height of 800 and in proportion otherwise: 400 gives 15.
int32_t MapLoader::labelFontSize(int screenHeight) { return static_cast<int32_t>(static_cast<float>(screenHeight) / 800.0f * 30.0f); }

void MapLoader::start() {
    lat = -1;
    lng = -1;
    // Set before the task starts, since the task moves the status on.
    S().gpsStatus = GPS_STATUS_LOCATING;
    if (auto* r = gameObject().renderer()) r->enabled = false;
    startTask(locationWorks());
    S().showingButtons = 0;
    labelStyle.fontSize = labelFontSize(Screen::height());
    if (theCanvas) theCanvas->setActive(false);
}

void MapLoader::update() {
    if (S().showingButtons == 1 && theCanvas) theCanvas->setActive(true);
}

std::string MapLoader::statusText(int32_t status, float distance) {
    switch (status) {
        case GPS_STATUS_LOCATING: return "\nLocating Santa .... Please wait ..";
        case GPS_STATUS_DOWNLOADINGMAP: return "\nDownloading Map.... Please Wait..";
        case GPS_STATUS_FAILED: return "\nYour location is unknown";
        // The distance comes in metres: 250000 reads as 250 km.
        case GPS_STATUS_READY: return "\nSanta is " + generalNumber(distance / 1000.0f) + " km away";
        default: return "";
    }
}

void MapLoader::onGUI() {
    Rect whole{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    Gui::label(whole, statusText(S().gpsStatus, currentDistance), &labelStyle);
}

Task MapLoader::locationWorks() {
    bool located = false;
    co_await locatePlayer(lat, lng, located);
    if (located) {
        co_await downloadMap();
    } else {
        // Rather than a blank map and a locating text for ever: say so, and how to set it.
        S().gpsStatus = GPS_STATUS_FAILED;
        showLocationUnknown(gameObject());
    }
    // Both branches lead here, so the location service is stopped whether or not the player was
    // found.
    Location::stop();
}

MapLoader::Placement MapLoader::placeSanta(float lat, float lng, float days, float angle) {
    Placement p;
    // Days serve as degrees: with 10 days left, angle 0 puts Santa 10 degrees of latitude further
    // north, and a quarter turn puts him 10 degrees of longitude further east.
    p.santaLat = lat + std::cos(angle) * days;
    p.santaLng = lng + std::sin(angle) * days;
    p.distance = toInt32Saturating(dishtanceMetres(lat, lng, p.santaLat, p.santaLng));
    return p;
}

Task MapLoader::downloadMap() {
    S().gpsStatus = GPS_STATUS_DOWNLOADINGMAP;
    const int size = 640;
    float days = daysToChristmas();
    Log::info("Days to Christmas: " + generalNumber(days));
    float angle = Random::range(0.0f, 6.28318f);
    Placement p = placeSanta(lat, lng, days, angle);
    currentDistance = 0;
    currentDistance = static_cast<float>(toInt32Saturating(dishtance(lat, lng, p.santaLat, p.santaLng)));
    Log::info("Santa at " + generalNumber(p.santaLat) + " " + generalNumber(p.santaLng) + ", " + generalNumber(currentDistance) +
              " m away");
    std::string url = staticMapUrl({lat, lng, p.santaLat, p.santaLng}, size);
    Log::info("Map request " + url);
    co_await fetchMapPicture(&gameObject(), url);
    // READY comes last because statusText then quotes currentDistance, which must be set by now.
    S().gpsStatus = GPS_STATUS_READY;
}

void MapLoader::describe(ClassBuilder<MapLoader>& c) {
    c.state("lat", &MapLoader::lat)
        .state("lng", &MapLoader::lng)
        .field("theCanvas", &MapLoader::theCanvas)
        .state("currentDistance", &MapLoader::currentDistance)
        .field("labelStyle", &MapLoader::labelStyle);
    describeStatus(c);
}

}  // namespace hv
