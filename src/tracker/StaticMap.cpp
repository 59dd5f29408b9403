/*
 * Builds the request for a static map showing the player and Santa, finds the player's position,
 * and puts the downloaded picture on a map object. The two-argument staticMapUrl reads the service
 * settings, asks mapKeyMayGoTo whether the key may be sent, and hands explicit values to the
 * longer overload that joins the text. locatePlayer and fetchMapPicture are coroutines that
 * suspend while the location service or the network works. A loader needs the position before it
 * can build the address, and the address before it can fetch the picture.
 */
#include "tracker/StaticMap.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

#include "common/ChristmasCalendar.h"
#include "common/ShareSheet.h"
#include "platform/DeviceClock.h"
#include "platform/Http.h"
#include "platform/ImageDecode.h"
#include "platform/Location.h"
#include "platform/Log.h"
#include "platform/Picture.h"
#include "platform/Renderer.h"
#include "platform/Settings.h"
#include "platform/Statics.h"
#include "tracker/MapPictures.h"

namespace hv {

// The %.7g format picks the shorter notation and drops trailing zeros: 48.5 gives "48.5" and 12
// gives "12". Values under 0.0001 in size switch to an exponent, so 0.00001 gives "1e-05".
std::string generalNumber(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

void MapLoaderStatus::share() { ShareSheet::shareMapScreens(); }

float MapLoaderStatus::daysToChristmas() {
    // One clock reading serves both the log and the result, so the logged time is the one the days
    // were counted from.
    LocalTime now = DeviceClock::now();
    Log::info("Now: " + formatLocalTime(now) + ", Christmas Eve target: " + formatLocalTime(christmasEveTarget(now)));
    return daysToChristmasAt(now);
}

float MapLoaderStatus::dishtance(float currentlat, float currentlon, float targetlat, float targetlon) {
    return dishtanceMetres(currentlat, currentlon, targetlat, targetlon);
}

std::string staticMapUrl(const std::string& address, const std::string& key, const std::string& playerIcon, const std::string& santaIcon,
                         const MapMarkers& m, int size) {
    // Latitude comes first in both pairs, and the same text is reused for the centre, the marker
    // and the path end, so these always agree to the last digit.
    const std::string me = generalNumber(m.lat) + "," + generalNumber(m.lng);
    const std::string santa = generalNumber(m.santaLat) + "," + generalNumber(m.santaLng);
    const std::string px = std::to_string(size);
    // %7C is an already encoded vertical bar. Only the key passes through Http::escape, so the
    // icon values and the service address must arrive in a form that fits a query string.
    return address + "?center=" + me + "&size=" + px + "x" + px + "&maptype=roadmap&sensor=true&markers=icon:" + playerIcon + "%7C" + me +
           "&markers=icon:" + santaIcon + "%7C" + santa + "&path=color:0x0000ff%7Cweight:5%7C" + me + "%7C" + santa +
           "&key=" + Http::escape(key);
}

bool mapKeyMayGoTo(const std::string& address) {
    std::string a = address;
    std::transform(a.begin(), a.end(), a.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (a.rfind("https://", 0) == 0 || a.rfind("builtin:", 0) == 0) return true;
    if (a.rfind("http://", 0) != 0) return false;
    // The host part ends at the first slash, question mark or hash. With none of them the count
    // becomes huge and substr simply stops at the end of the text.
    std::string host = a.substr(7, a.find_first_of("/?#", 7) - 7);
    // Anything up to the last @ is user information, not the host: for localhost@other the machine
    // contacted is "other", and that is what must be tested.
    if (auto at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
    // Brackets mark an IPv6 literal. It is handled before the port is cut off, because its own
    // colons would otherwise be taken for the port separator.
    if (!host.empty() && host[0] == '[') {
        auto close = host.find(']');
        if (close == std::string::npos) return false;
        host = host.substr(1, close - 1);
        in6_addr v6{};
        if (::inet_pton(AF_INET6, host.c_str(), &v6) != 1) return false;
        if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
        // A mapped IPv4 address keeps its four bytes at positions 12 to 15, so byte 12 is the
        // leading number and 127 marks loopback.
        return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
    }
    host = host.substr(0, host.find(':'));
    if (host == "localhost") return true;
    // Only the plain dotted form: whatever else a resolver might make of a
    // name or a short form, the key does not go there in the clear.
    in_addr v4{};
    // s_addr is in network order, so its first byte in memory is the leading number of the dotted
    // form on any machine.
    return ::inet_pton(AF_INET, host.c_str(), &v4) == 1 && reinterpret_cast<const unsigned char*>(&v4.s_addr)[0] == 127;
}

namespace {
// Said once per run, not at every map request.
struct MapKeyRefusal {
    bool told = false;
};
}  // namespace

std::string staticMapUrl(const MapMarkers& m, int size) {
    std::string base = Settings::get("map.address");
    // No service configured: the built-in offline renderer answers the same request.
    if (base.empty()) base = "builtin:";
    while (!base.empty() && base.back() == '/') base.pop_back();
    // A refused key is cleared, not the request: the address is still built, with nothing after
    // "&key=".
    std::string key = Settings::get("map.key");
    if (!key.empty() && !mapKeyMayGoTo(base)) {
        key.clear();
        // std::exchange returns the old value while setting the new one, so the first refusal
        // warns and later ones stay quiet.
        if (!std::exchange(statics<MapKeyRefusal>().told, true))
            Log::warn(
                "map.key is not sent: map.address is plain http:// to a machine other than this one, where anyone on the way "
                "could read it; use https:// (the map is requested without the key)");
    }
    return staticMapUrl(base + "/maps/api/staticmap", key, Settings::get("map.icon.player"), Settings::get("map.icon.santa"), m, size);
}

// The results are written through references after suspensions, so the caller's three variables
// must outlive the task.
Task locatePlayer(float& lat, float& lng, bool& located) {
    located = false;
    if (!Location::isEnabledByUser()) co_await Wait::nextFrame();
    Location::start();
    int maxWait = 20;
    // Each turn waits one second and uses up one of 20 tries. A service that is ready after three
    // seconds leaves maxWait at 17 and skips the extra frame below.
    while (Location::status() == LocationStatus::Initializing && maxWait >= 1) {
        co_await Wait::seconds(1);
        --maxWait;
    }
    if (maxWait < 1) co_await Wait::nextFrame();
    if (Location::status() == LocationStatus::Failed) {
        Log::info("**************Unable to determine device location");
        co_await Wait::nextFrame();
        co_return;
    }
    LocationInfo info = Location::lastData();
    lat = info.latitude;
    lng = info.longitude;
    located = true;
    Log::info("Location: " + generalNumber(lat) + " " + generalNumber(lng) + " " + std::to_string(info.timestamp));
}

void showLocationUnknown(GameObject& mapObject) {
    if (auto* r = mapObject.renderer()) r->material().picture = Pictures::get(kLocationUnknownPicture);
}

Task fetchMapPicture(GameObject* mapObject, std::string url) {
    // The object may be destroyed while the download runs, so it is held through a Ref and tested
    // again after the wait. The url parameter is taken by value so the coroutine keeps its own
    // copy.
    Ref<GameObject> target(mapObject);
    HttpRequestRef req = Http::get(url);
    co_await Wait::request(req);
    if (!target || !target->renderer()) co_return;
    // The 4 by 4 size is just a start; loadImage decodes the response body into this picture. Each
    // call makes a new one, so a picture in use elsewhere is not overwritten.
    PictureRef picture = Pictures::create(4, 4, "staticmap");
    loadImage(*picture, req->body());
    target->renderer()->material().picture = picture;
    if (req->failed()) Log::info("map request failed: " + req->error());
}

}  // namespace hv
