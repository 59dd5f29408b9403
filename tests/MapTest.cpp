// The live and North Pole maps: the static-map request, Santa's placement,
// the status text, location failure and the map screens' controls.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cmath>
#include <mutex>
#include <thread>

#include "TestGame.h"
#include "common/ChristmasCalendar.h"
#include "common/ShareSheet.h"
#include "platform/Camera.h"
#include "platform/Renderer.h"
#include "tracker/MapLoader.h"
#include "tracker/MapPictures.h"
#include "tracker/NorthPoleMapLoader.h"
#include "tracker/StaticMap.h"
#include "engine/services/DesktopRequests.h"

using namespace hv;

namespace {

// Plays the live map (scene "one") and the North Pole map headless with a set location, and checks
// the map request, Santa's position, the status text, the picture and the controls. Settings go
// into opts before start(), then script lines load a scene and frames are stepped until a loader's
// shared state says it is done. A dump hands over the requests, log lines and intents recorded
// since the one before, so tests either add them up frame by frame or dump once to discard them.
// Tests that need a real HTTP exchange point the game at a small server on loopback.
const std::string kPlayerIcon = "https://127.0.0.1:8443/icons/ulocation.png";
// Both icon addresses are passed in by the address tests but are also expected in the request the
// running game builds, so they have to match the ones the game uses.
const std::string kSantaIcon = "https://127.0.0.1:8443/icons/SK.png";

std::string statusLabel(test::TestGame& g) {
    Json d = g.dump();
    for (auto& item : d["gui"])
        if (item["kind"] == "label") return item["text"];
    return "<none>";
}

// Every recorded request whose address contains `part`, from a dump.
std::vector<Json> requests(const Json& dump, const std::string& part) {
    std::vector<Json> out;
    for (auto& r : dump["http"])
        if (r["url"].get<std::string>().find(part) != std::string::npos) out.push_back(r);
    return out;
}

// Runs frames until the map loader reports ready (or a time limit).
void untilReady(test::TestGame& g, int32_t& status, int maxFrames = 1800) {
    // status refers to the loader's own field, so each pass sees what the last frame changed.
    // Reaching the limit is not reported, and a failed location does not end the loop early, so
    // callers must check the status afterwards.
    for (int i = 0; i < maxFrames && status != MapLoader::GPS_STATUS_READY; ++i) g.frames(1);
}

// A plain HTTP map service on loopback that keeps the request targets it saw.
struct LoopbackMapService {
    httplib::Server server;
    std::thread thread;
    // Guards targets, which the server's threads append to while the test reads it from its own.
    std::mutex m;
    std::vector<std::string> targets;
    int port = -1;
    LoopbackMapService() {
        server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(m);
            targets.push_back(req.target);
            res.status = 404;
            res.set_content("no map here", "text/plain");
        });
        // Binding happens here rather than on the thread, so the port is known once the
        // constructor returns. Tests check that it is above 0 before using it.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    // stop() makes the listening call return. Joining first would wait forever, and destroying the
    // thread unjoined would end the program.
    ~LoopbackMapService() {
        server.stop();
        thread.join();
    }
};

}  // namespace

TEST(StaticMap, RequestAddressKeepsItsPartsInOrder) {
    // The marker fields are the player's latitude and longitude, then Santa's. 40.01f has to print
    // as 40.01, not as the longer decimal that the float really holds. %7C is an encoded "|".
    MapMarkers m{40, -3, 40.01f, -3};
    EXPECT_EQ(staticMapUrl("https://maps.example/maps/api/staticmap", "K3y", kPlayerIcon, kSantaIcon, m, 640),
              "https://maps.example/maps/api/staticmap?center=40,-3&size=640x640&maptype=roadmap&sensor=true"
              "&markers=icon:https://127.0.0.1:8443/icons/ulocation.png%7C40,-3"
              "&markers=icon:https://127.0.0.1:8443/icons/SK.png%7C40.01,-3"
              "&path=color:0x0000ff%7Cweight:5%7C40,-3%7C40.01,-3&key=K3y");

    struct Case {
        MapMarkers m;
        // The expected text runs on into "&path", so the number must end there: "80,11.5&path"
        // would not match 80.0 or 11.50.
        const char* santa;
    } cases[] = {
        {{48.1f, 11.5f, 80, 11.5f}, "%7C80,11.5&path"},  // whole numbers without a decimal part
        {{10, 20, 410.5f, 20}, "%7C410.5,20&path"},      // far from Christmas: beyond 90 degrees, unchanged
        {{-33.86785f, 151.2073f, -33.8f, 151.3f}, "%7C-33.8,151.3&path"},
    };
    for (auto& c : cases) {
        std::string url = staticMapUrl("builtin:/maps/api/staticmap", "", kPlayerIcon, kSantaIcon, c.m, 640);
        EXPECT_NE(url.find(c.santa), std::string::npos) << url;
        EXPECT_LT(url.find("&markers=icon:" + kPlayerIcon), url.find("&markers=icon:" + kSantaIcon)) << url;
    }
}

TEST(LiveMap, SantaIsPlacedDaysDegreesAlongTheBearing) {
    struct Case {
        // days serves as a length in degrees: latitude moves by days times the cosine of angle,
        // longitude by days times the sine. With days 1 and angle pi that is one degree south. A
        // degree counts as about 111319 m, so 0.01 gives 1113, and a negative days still gives a
        // positive distance.
        float lat, lng, days, angle;
        float santaLat, santaLng;
        int32_t metres;
    } cases[] = {
        {40, -3, 0.01f, 0, 40.01f, -3, 1113},             // Christmas Eve 23:30, due north
        {40, -3, -0.4166667f, 0, 39.583333f, -3, 46383},  // December 25: the opposite side of the bearing
        {0, 0, 1, kPi / 2, 0, 1, 111319},                 // due east on the equator
        {0, 0, 1, kPi, -1, 0, 111319},                    // due south
    };
    for (auto& c : cases) {
        auto p = MapLoader::placeSanta(c.lat, c.lng, c.days, c.angle);
        EXPECT_NEAR(p.santaLat, c.santaLat, 1e-5) << c.angle;
        EXPECT_NEAR(p.santaLng, c.santaLng, 1e-5) << c.angle;
        EXPECT_EQ(p.distance, c.metres) << c.angle;
    }
    // Metres are shown as kilometres without trailing zeros: 1113 becomes 1.113 and 80000 becomes
    // 80. The failed status ignores the distance, and status 0 gives no text at all.
    EXPECT_EQ(MapLoader::statusText(MapLoader::GPS_STATUS_READY, 1113), "\nSanta is 1.113 km away");
    EXPECT_EQ(MapLoader::statusText(MapLoader::GPS_STATUS_READY, 80000), "\nSanta is 80 km away");
    EXPECT_EQ(MapLoader::statusText(MapLoader::GPS_STATUS_FAILED, 5), "\nYour location is unknown");
    EXPECT_EQ(MapLoader::statusText(0, 5), "");
}

TEST(LiveMap, StatusRunsFromLocatingToTheDistanceWithOneMapRequest) {
    test::TestGame g("2026-12-24T23:30:00");
    g.opts.settings["location"] = "40,-3";
    g.start();
    ASSERT_EQ(g.run("load one"), "");
    auto& status = MapLoader::S().gpsStatus;
    // Starting with the label already on screen means texts.back() is valid in the loop, which
    // then adds a text only when it changes.
    std::vector<std::string> texts{statusLabel(g)};
    Json http = Json::array();
    for (int i = 0; i < 600 && status != MapLoader::GPS_STATUS_READY; ++i) {
        g.frames(1);
        Json d = g.dump();
        for (auto& r : d["http"]) http.push_back(r);
        for (auto& item : d["gui"])
            if (item["kind"] == "label" && item["text"] != texts.back()) texts.push_back(item["text"]);
    }
    g.frames(1);
    // Added without comparing it to the last one, which is why the expected list ends with the
    // distance twice: once when it appeared and once a frame later, still in place.
    texts.push_back(statusLabel(g));
    auto* loader = g.component<MapLoader>("map");
    ASSERT_NE(loader, nullptr);
    // The division must keep its fraction: 1920 / 800 is 2.4, which gives 72, while whole-number
    // division would give 60.
    EXPECT_EQ(loader->labelStyle.fontSize, 72);  // 1920 / 800 * 30
    const std::string distance = "\nSanta is " + generalNumber(loader->currentDistance / 1000.0f) + " km away";
    EXPECT_EQ(texts, (std::vector<std::string>{"\nLocating Santa .... Please wait ..", "\nDownloading Map.... Please Wait..", distance,
                                               distance}));

    std::vector<Json> maps;
    for (auto& r : http)
        if (r["url"].get<std::string>().find("staticmap") != std::string::npos) maps.push_back(r);
    ASSERT_EQ(maps.size(), 1u);
    std::string url = maps[0]["url"];
    const std::string head =
        "builtin:/maps/api/staticmap?center=40,-3&size=640x640&maptype=roadmap&sensor=true&markers=icon:" + kPlayerIcon +
        "%7C40,-3&markers=icon:" + kSantaIcon + "%7C";
    // Must stop the test on a mismatch, because Santa's coordinates are read from exactly where
    // this prefix ends.
    ASSERT_EQ(url.substr(0, head.size()), head);
    // Santa sits 0.01 degrees away and the shown distance is his.
    float slat = 0, slng = 0;
    ASSERT_EQ(std::sscanf(url.c_str() + head.size(), "%f,%f", &slat, &slng), 2);
    // Measures only how far Santa is from the player at 40,-3, so any bearing passes. Adding 3 to
    // slng subtracts the player's longitude of -3.
    EXPECT_NEAR(std::hypot(slat - 40.0f, slng + 3.0f), 0.01f, 1e-4);
    // An exact match: the coordinates as printed in the address, read back as floats, must give
    // the very distance the label shows.
    EXPECT_EQ(loader->currentDistance, dishtanceMetres(40, -3, slat, slng));
    EXPECT_NE(url.find("&path=color:0x0000ff%7Cweight:5%7C40,-3%7C"), std::string::npos);

    // The offline map arrived as a picture on the map object, drawn once the fly-in is over.
    auto* map = g.find("map");
    ASSERT_TRUE(map->renderer()->material().picture);
    EXPECT_EQ(map->renderer()->material().picture->width, 640);
    EXPECT_FALSE(map->renderer()->enabled);
    ASSERT_EQ(g.run("seconds 12"), "");
    EXPECT_TRUE(map->renderer()->enabled);
    EXPECT_TRUE(g.find("mapCamera")->camera()->enabled);
    EXPECT_TRUE(g.find("Canvas/MapPanel")->activeSelf());
}

TEST(LiveMap, ConfiguredServiceGetsTheRequestAndTheKeyStaysOutOfTheRecords) {
    // Declared before the game so that it is destroyed after it, and the server is there for as
    // long as the game may call it.
    LoopbackMapService service;
    ASSERT_GT(service.port, 0);
    test::TestGame g("2026-12-24T23:30:00");
    g.opts.settings["location"] = "40,-3";
    g.opts.settings["map.address"] = "http://127.0.0.1:" + std::to_string(service.port);
    g.opts.settings["map.key"] = "S3cretMapKey";
    g.start();
    ASSERT_EQ(g.run("load one"), "");
    // Both lists gather from each frame of the loop, so the search for the key below covers the
    // whole wait and not just the last dump.
    Json http = Json::array(), log = Json::array();
    for (int i = 0; i < 900 && MapLoader::S().gpsStatus != MapLoader::GPS_STATUS_READY; ++i) {
        g.frames(1);
        // The request crosses a real socket on other threads. Without a pause in real time, the
        // 900 frames could run out before the answer arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Json d = g.dump();
        for (auto& r : d["http"]) http.push_back(r);
        for (auto& l : d["log"]) log.push_back(l);
    }
    ASSERT_EQ(MapLoader::S().gpsStatus, MapLoader::GPS_STATUS_READY);
    // A 404 with a text body is no picture; the screen still reaches the distance.
    g.frames(1);
    EXPECT_EQ(statusLabel(g).rfind("\nSanta is ", 0), 0u);
    {
        std::lock_guard<std::mutex> lock(service.m);
        ASSERT_EQ(service.targets.size(), 1u);
        const std::string& t = service.targets[0];
        EXPECT_EQ(t.rfind("/maps/api/staticmap?center=40,-3&size=640x640&maptype=roadmap&sensor=true&markers=icon:", 0), 0u) << t;
        // "&key=" and the 12 characters of the key make 17. The service must receive the real key,
        // while the game's own record of the same request shows it redacted.
        EXPECT_EQ(t.substr(t.size() - 17), "&key=S3cretMapKey");
    }
    Json maps = Json::array();
    for (auto& r : http)
        if (r["url"].get<std::string>().find("staticmap") != std::string::npos) maps.push_back(r);
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0]["status"], 404);
    EXPECT_NE(maps[0]["url"].get<std::string>().find("&key=[redacted]"), std::string::npos);
    EXPECT_EQ(http.dump().find("S3cretMapKey"), std::string::npos);
    EXPECT_EQ(log.dump().find("S3cretMapKey"), std::string::npos);
}

TEST(LiveMap, UnreachableServiceStillEndsReady) {
    test::TestGame g("2026-12-24T23:30:00");
    g.opts.settings["location"] = "40,-3";
    // Relies on nothing listening on port 9 of this machine, so that the connection fails.
    g.opts.settings["map.address"] = "http://127.0.0.1:9";
    g.start();
    ASSERT_EQ(g.run("load one"), "");
    untilReady(g, MapLoader::S().gpsStatus);
    ASSERT_EQ(MapLoader::S().gpsStatus, MapLoader::GPS_STATUS_READY);
    g.frames(1);
    EXPECT_EQ(statusLabel(g).rfind("\nSanta is ", 0), 0u);
    EXPECT_EQ(g.find("map")->renderer()->material().picture->width, 4);  // nothing decoded into the fresh picture
}

TEST(MapScreens, LocationFailureSaysSoOnTheMapAndRequestsNoMap) {
    for (const char* scene : {"one", "northpole"}) {
        SCOPED_TRACE(scene);
        test::TestGame g("2026-12-24T23:30:00");
        g.opts.settings["location"] = "failed";
        g.start();
        // Long enough for the location to fail and for the fly-in to finish, since the map's
        // renderer is checked for being switched on.
        ASSERT_EQ(g.run(std::string("load ") + scene + "\nseconds 25"), "");
        Json d = g.dump();
        EXPECT_TRUE(requests(d, "staticmap").empty());
        EXPECT_NE(d["log"].dump().find("**************Unable to determine device location"), std::string::npos);
        if (std::string(scene) == "one") {
            EXPECT_EQ(MapLoader::S().gpsStatus, MapLoader::GPS_STATUS_FAILED);
            EXPECT_EQ(statusLabel(g), "\nYour location is unknown");
            auto* loader = g.component<MapLoader>("map");
            // After a failure both coordinates hold -1, which is a marker here and not a place.
            EXPECT_EQ(loader->lat, -1);
            EXPECT_EQ(loader->lng, -1);
        } else {
            EXPECT_EQ(NorthPoleMapLoader::S().gpsStatus, MapLoader::GPS_STATUS_FAILED);
        }
        // The map, shown once the fly-in is over, is the notice, not a blank square.
        auto* map = g.find("map");
        EXPECT_TRUE(map->renderer()->enabled);
        PictureRef p = map->renderer()->material().picture;
        ASSERT_TRUE(p);
        EXPECT_EQ(p->name, kLocationUnknownPicture);
        EXPECT_EQ(std::string(kLocationUnknownLines[3]), "--set location=LAT,LON");
        auto& px = p->pixels();
        int ink = 0;
        // Steps through the picture four bytes per pixel and counts those dark in their first two
        // bytes. The i + 3 bound keeps a cut-off last pixel out.
        for (size_t i = 0; i + 3 < px.size(); i += 4) ink += px[i] < 120 && px[i + 1] < 130;
        EXPECT_GT(ink, 2000) << "the lines of text are drawn";
    }
}

TEST(MapScreens, TheMapStaysOnScreenClearOfTheControlsAtEveryShape) {
    struct Shape {
        int w, h;
    } const shapes[] = {{1080, 1920}, {1080, 2340}, {1080, 1440}, {1920, 1080}, {1440, 1080}, {540, 960}, {960, 540}};
    // The two scenes lay out their controls differently, so each is tried at each shape, in
    // portrait and landscape. 14 seconds is enough for the map to be showing.
    for (const char* scene : {"one", "northpole"})
        for (auto s : shapes) {
            SCOPED_TRACE(std::string(scene) + " " + std::to_string(s.w) + "x" + std::to_string(s.h));
            test::TestGame g("2026-12-24T23:30:00");
            g.opts.settings["location"] = "40,-3";
            g.opts.screen = {s.w, s.h, 420};
            g.start();
            ASSERT_EQ(g.run(std::string("load ") + scene + "\nseconds 14"), "");
            auto* map = g.find("map");
            ASSERT_TRUE(map->renderer()->enabled);
            const Camera& cam = *g.find("mapCamera")->camera();
            Vec3 p = map->transform().position(), half = map->transform().localScale() * 0.5f;
            // Projects two opposite corners of the map, taking its scale as its full width and
            // height. The camera may swap left and right or top and bottom, so the next line sorts
            // the results.
            Vec3 lo = cam.worldToScreenPoint(p - Vec3(half.x, half.y, 0)), hi = cam.worldToScreenPoint(p + Vec3(half.x, half.y, 0));
            float x0 = std::min(lo.x, hi.x), x1 = std::max(lo.x, hi.x), y0 = std::min(lo.y, hi.y), y1 = std::max(lo.y, hi.y);
            // One pixel of slack on each side absorbs rounding in the projection.
            EXPECT_GE(x0, -1);
            EXPECT_GE(y0, -1);
            EXPECT_LE(x1, s.w + 1);
            EXPECT_LE(y1, s.h + 1);
            // The map's shorter side must exceed 45% of the screen's shorter side: 486 pixels at
            // 1080x1920, 243 at 540x960.
            EXPECT_GT(std::min(x1 - x0, y1 - y0), 0.45f * std::min(s.w, s.h)) << "big enough to read";
            Json d = g.dump();
            for (auto& u : d["ui"]) {
                if (!u["visible"].get<bool>() || (u["kind"] != "button" && u["kind"] != "text")) continue;
                float bx = u["rect"][0], by = u["rect"][1], bw = u["rect"][2], bh = u["rect"][3];
                // An element that fills the whole screen would always overlap the map, so it is
                // left out.
                if (bw >= s.w && bh >= s.h) continue;
                // Two rectangles overlap when each starts before the other ends, on both axes. The
                // half pixel lets edges touch.
                EXPECT_FALSE(bx + 0.5f < x1 && x0 + 0.5f < bx + bw && by + 0.5f < y1 && y0 + 0.5f < by + bh)
                    << u["path"] << " over the map";
            }
        }
}

TEST(MapScreens, ControlsLeadToTheirScenes) {
    struct Case {
        const char *scene, *component, *op, *to;
    } cases[] = {
        {"one", "MapUIScript", "goBack", "main"},
        {"one", "MapUIScript", "northPole", "northpolemenu"},
        {"one", "MapUIScript", "trackAgain", "one"},
        {"northpole", "NorthPoleMapLoader", "btnGoBack", "main"},
        {"northpole", "NorthPoleMapLoader", "gotoNorthPole", "northpolemenu"},
    };
    for (auto& c : cases) {
        test::TestGame g;
        g.start();
        ASSERT_EQ(g.run(std::string("load ") + c.scene + "\nframes 3"), "");
        // A Ref can be asked whether its object still exists, which a plain pointer cannot. The
        // check after "trackAgain" depends on it, because the new scene has the same name as the
        // old one.
        Ref<MapLoader> before = g.component<MapLoader>("map");
        ASSERT_EQ(g.run(std::string("call ") + c.component + " " + c.op + "\nframes 1"), "") << c.op;
        EXPECT_EQ(g.game->activeSceneName(), c.to) << c.op;
        if (std::string(c.to) == "one") {
            // Track again starts afresh: a new loader, locating again.
            EXPECT_FALSE(before);
            EXPECT_NE(g.component<MapLoader>("map"), nullptr);
            EXPECT_EQ(MapLoader::S().gpsStatus, MapLoader::GPS_STATUS_LOCATING);
        }
    }
}

TEST(MapScreens, ShareOpensTheSendIntentOnAndroidOnly) {
    struct Case {
        const char *platform, *scene, *component, *op;
        bool shares;
    } cases[] = {
        {"android", "one", "MapUIScript", "goShare", true},
        {"desktop", "one", "MapUIScript", "goShare", false},
        {"android", "northpole", "NorthPoleMapLoader", "share", true},
        {"desktop", "northpole", "NorthPoleMapLoader", "share", false},
    };
    for (auto& c : cases) {
        test::TestGame g;
        g.opts.settings["platform"] = c.platform;
        g.start();
        ASSERT_EQ(g.run(std::string("load ") + c.scene + "\nframes 2"), "");
        g.dump();  // drop what the scene start recorded
        ASSERT_EQ(g.run(std::string("call ") + c.component + " " + c.op), "");
        Json intents = g.dump()["intents"];
        SCOPED_TRACE(std::string(c.platform) + " " + c.op);
        // On the desktop these operations must record no intent, so there is nothing more to
        // check. The share control there works through another binding, tested at the end.
        if (!c.shares) {
            EXPECT_TRUE(intents.empty()) << intents;
            continue;
        }
        ASSERT_EQ(intents.size(), 1u);
        EXPECT_EQ(intents[0]["action"], "android.intent.action.SEND");
        EXPECT_EQ(intents[0]["type"], "text/plain");
        EXPECT_EQ(intents[0]["extras"]["android.intent.extra.SUBJECT"], "Hollyvane");
        EXPECT_EQ(intents[0]["extras"]["android.intent.extra.TEXT"],
                  "Find Santa on map, Christmas countdown, Christmas tree and more. Download Hollyvane on your mobile. "
                  "https://hollyvane.example/get");
    }
}

TEST(NorthPoleMap, SantaWaitsAtLatitude80OnThePlayersMeridian) {
    struct Case {
        const char *location, *path;
    } cases[] = {
        {"40,-3", "&path=color:0x0000ff%7Cweight:5%7C40,-3%7C80,-3&key="},      // due north
        {"85.5,10", "&path=color:0x0000ff%7Cweight:5%7C85.5,10%7C80,10&key="},  // north of 80: due south
    };
    for (auto& c : cases) {
        test::TestGame g("2026-12-01T12:00:00");
        g.opts.settings["location"] = c.location;
        g.start();
        ASSERT_EQ(g.run("load northpole"), "");
        // Takes the records made while the scene loaded, including the analytics entry, before the
        // loop's dumps replace them. Requests counted below are only those made after this point.
        Json first = g.dump();
        EXPECT_NE(first["analytics"].dump().find("Northpole Map Screen"), std::string::npos);
        for (auto* b : {"Canvas/BackButton", "Canvas/ShareButton", "Canvas/NorthPoleButton"}) {
            EXPECT_FALSE(g.find(b)->activeSelf()) << b;
        }
        Json http = Json::array();
        // Waits for the buttons, not for the ready status, because their visibility is checked
        // next. If the limit is reached first, the checks on the buttons fail.
        for (int i = 0; i < 1500 && NorthPoleMapLoader::S().showingButtons != 1; ++i) {
            g.frames(1);
            Json d = g.dump();
            for (auto& r : d["http"]) http.push_back(r);
        }
        std::vector<std::string> maps;
        for (auto& r : http)
            if (r["url"].get<std::string>().find("staticmap") != std::string::npos) maps.push_back(r["url"]);
        ASSERT_EQ(maps.size(), 1u) << c.location;
        // The expected path runs up to "&key=", so it also proves that Santa's longitude is the
        // player's own and that nothing follows it.
        EXPECT_NE(maps[0].find(c.path), std::string::npos) << maps[0];
        EXPECT_EQ(NorthPoleMapLoader::S().gpsStatus, NorthPoleMapLoader::GPS_STATUS_READY);
        EXPECT_EQ(g.find("Canvas/StatusLine")->ui()->text, "Santa is still on North Pole!!");
        for (auto* b : {"Canvas/BackButton", "Canvas/ShareButton", "Canvas/NorthPoleButton"}) {
            EXPECT_TRUE(g.find(b)->activeSelf()) << b;
        }
        Json gui = g.dump()["gui"];
        EXPECT_TRUE(gui.empty()) << gui;  // no status text of its own
    }
}

TEST(StaticMap, TheKeyGoesInTheClearOnlyToThisMachine) {
    struct Case {
        const char* address;
        bool keySent;
    } cases[] = {
        {"https://maps.example", true},
        {"HTTPS://maps.example:443/x", true},
        {"builtin:", true},
        {"http://127.0.0.1:8080", true},
        {"http://127.9.9.9/maps", true},
        {"http://localhost:99", true},
        {"http://[::1]:8080", true},
        {"http://[::ffff:127.0.0.1]/", true},
        {"http://user@127.0.0.1/", true},
        {"http://maps.example", false},
        {"HTTP://maps.example", false},
        {"http://10.0.0.5:8080", false},
        {"http://128.0.0.1", false},
        {"http://127.0.0.1.maps.example/", false},  // a name that merely begins like the address
        {"http://127.0.0.1@maps.example/", false},  // user information, then the real host
        {"http://localhost.maps.example", false},
        {"http://[2001:db8::1]:80", false},
        {"http://127.1/", false},  // short forms: not trusted to mean this machine
        {"http://[::1", false},
        {"ftp://127.0.0.1", false},
        {"maps.example", false},
    };
    for (auto& c : cases) EXPECT_EQ(mapKeyMayGoTo(c.address), c.keySent) << c.address;
}

// The key stays home when the service is plain http elsewhere: the map is
// still asked for, without it, and the log says why once.
TEST(LiveMap, PlainHttpElsewhereGetsTheRequestWithoutTheKey) {
    LoopbackMapService service;
    ASSERT_GT(service.port, 0);
    test::TestGame g("2026-12-24T23:30:00");
    g.opts.settings["location"] = "40,-3";
    // 127.1 is 127.0.0.1 to the resolver, yet not an address the check trusts.
    g.opts.settings["map.address"] = "http://127.1:" + std::to_string(service.port);
    g.opts.settings["map.key"] = "S3cretMapKey";
    g.start();
    Json log = Json::array();
    // Two rounds in one game, because a message that should appear once can only be tested by
    // giving it a second chance to appear.
    for (int round = 0; round < 2; ++round) {
        // The status outlives a scene load. Left at ready by the first round, it could end the
        // second round's wait before anything was requested.
        MapLoader::S().gpsStatus = 0;
        ASSERT_EQ(g.run("load one"), "");
        for (int i = 0; i < 900 && MapLoader::S().gpsStatus != MapLoader::GPS_STATUS_READY; ++i) {
            g.frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Json d = g.dump();
            for (auto& l : d["log"]) log.push_back(l);
        }
        ASSERT_EQ(MapLoader::S().gpsStatus, MapLoader::GPS_STATUS_READY);
        // Collects anything logged since the loop's last dump, so that the count below misses
        // nothing.
        Json d = g.dump();
        for (auto& l : d["log"]) log.push_back(l);
    }
    {
        std::lock_guard<std::mutex> lock(service.m);
        ASSERT_EQ(service.targets.size(), 2u);
        for (auto& t : service.targets) {
            // The key parameter stays in the address with nothing after it, which the service sees
            // once per round.
            EXPECT_EQ(t.substr(t.size() - 5), "&key=") << t;
            EXPECT_EQ(t.find("S3cretMapKey"), std::string::npos);
        }
    }
    // Counts log entries that hold the message, over both rounds. Two requests went out without
    // the key, yet only one entry may say so.
    size_t told = 0;
    for (auto& l : log) told += l.get<std::string>().find("map.key is not sent") != std::string::npos;
    EXPECT_EQ(told, 1u) << log.dump();
    EXPECT_EQ(log.dump().find("S3cretMapKey"), std::string::npos);
}

// Without a key, plain http anywhere is no reason to complain.
TEST(StaticMap, NoKeyNoComplaint) {
    test::TestGame g;
    g.opts.settings["map.address"] = "http://maps.example";
    g.start();
    // This form takes only the markers and gets the service address from the running game's
    // settings, so the game has to be started first.
    std::string url = staticMapUrl(MapMarkers{1, 2, 3, 4});
    EXPECT_EQ(url.rfind("http://maps.example/maps/api/staticmap?", 0), 0u);
    EXPECT_EQ(url.substr(url.size() - 5), "&key=");
    EXPECT_EQ(g.dump()["log"].dump().find("map.key"), std::string::npos);
}

// The share control itself shares once on every platform: on Android through
// the map's own share, elsewhere through its second binding, which the
// desktop turns into the clipboard and its notice like the game's other
// share controls.
TEST(MapScreens, TheShareControlSharesOnceOnAndroidAndOnTheDesktop) {
    for (const char* platform : {"android", "desktop"}) {
        for (const char* scene : {"one", "northpole"}) {
            SCOPED_TRACE(std::string(platform) + " " + scene);
            test::TestGame g;
            g.opts.settings["platform"] = platform;
            g.start();
            ASSERT_EQ(g.run(std::string("load ") + scene + "\nframes 2"), "");
            // The controls come with the fly-in; this test only presses one.
            const std::string share = std::string(scene) == "one" ? "Canvas/MapPanel/ShareButton" : "Canvas/ShareButton";
            // In scene "one" the button sits inside MapPanel and cannot be pressed while that
            // panel is hidden. In "northpole" it hangs directly on the canvas, so showing the
            // button alone is enough.
            if (std::string(scene) == "one") g.find("Canvas/MapPanel")->setActive(true);
            g.find(share)->setActive(true);
            // Discards what loading recorded, so that the intents counted below come from the
            // press alone.
            g.dump();
            ASSERT_EQ(g.run("press " + share + "\nframes 1"), "");
            Json intents = g.dump()["intents"];
            // The control has two bindings, and one press must not set off both, so exactly one
            // intent is expected on either platform.
            ASSERT_EQ(intents.size(), 1u) << intents;
            EXPECT_EQ(intents[0]["extras"]["android.intent.extra.SUBJECT"], "Hollyvane");
            EXPECT_EQ(intents[0]["extras"]["android.intent.extra.TEXT"],
                      "Find Santa on map, Christmas countdown, Christmas tree and more. Download Hollyvane on your mobile. "
                      "https://hollyvane.example/get");
            if (std::string(platform) == "desktop") {
                EXPECT_EQ(desktopRequests().notice, "Copied to the clipboard");
                ASSERT_TRUE(desktopRequests().clipboard.has_value());
                EXPECT_NE(desktopRequests().clipboard->find("Download Hollyvane"), std::string::npos);
            }
        }
    }
}
