// The Santa figure's registration and app-start report against the reference
// server, its rocking, the push-token upload and the pacing time stamp.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "ServerTestSupport.h"
#include "TestGame.h"
#include "engine/services/PushState.h"
#include "engine/services/Services.h"
#include "platform/Store.h"
#include "tracker/SantaScriptCS.h"
#include "tracker/SantaSwivel.h"

using namespace hv;

namespace {

// The game's device values hold spaces, "&", "=", "'" and "/".
constexpr const char* kId = "dev id/1";
// Sent raw, the "&" would end the devicename parameter and "co=1" would read as a further one.
// Escaped, the value travels as Jo%27s%20phone%20%26%20co%3D1 and the server's row holds it whole
// again.
constexpr const char* kName = "Jo's phone & co=1";
constexpr const char* kModel = "Model X = 2 & more";

// Adds a game to the running server. dataDir is made once per test, so two games started in one
// test share a store, and the second counts as a later start.
struct MakerServer : test::ServerTest {
    std::string dataDir = test::freshDir();
    std::unique_ptr<test::TestGame> game() {
        auto g = std::make_unique<test::TestGame>("2026-12-23T10:00:00", 1, dataDir);
        // The port is known only once SetUp has started the server, so the settings are filled in
        // here, and before start().
        g->opts.settings["webserver.host"] = "127.0.0.1:" + std::to_string(port);
        g->opts.settings["tls.ca"] = test::testPki().ca;
        g->opts.settings["device.id"] = kId;
        g->opts.settings["device.name"] = kName;
        g->opts.settings["device.model"] = kModel;
        g->start();
        return g;
    }
    // Frames (with real time for the server thread) until `n` requests of
    // the scene are done; returns the recorded requests.
    static Json pump(test::TestGame& g, size_t n, const std::string& part = "webapps") {
        // Requests from successive dumps are appended, so a request listed in two dumps would
        // count twice. A whole dump is taken at once, so the result can hold more than `n`
        // entries; after the time limit it holds fewer. Callers therefore check the content
        // themselves.
        Json seen = Json::array();
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        // The limit runs on real time, because the answers come from a server thread that the
        // game's own clock does not drive.
        while (seen.size() < n && std::chrono::steady_clock::now() < until) {
            g.frames(1);
            Json d = g.dump();
            for (auto& r : d["http"])
                if (r["url"].get<std::string>().find(part) != std::string::npos) seen.push_back(r);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return seen;
    }
    // Frames until the server holds `n` rows for the query; returns them.
    std::vector<std::vector<std::string>> waitRows(test::TestGame& g, const std::string& sql, size_t n) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        std::vector<std::vector<std::string>> got;
        // The query runs before the first frame and again before each look at the clock. Rows
        // already stored return at once, and a timeout still returns the latest result, which the
        // caller must check for size.
        while ((got = rows(sql)).size() < n && std::chrono::steady_clock::now() < until) {
            g.frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return got;
    }
};

std::vector<std::string> urls(const Json& http, const std::string& part) {
    std::vector<std::string> out;
    for (auto& r : http)
        if (r["url"].get<std::string>().find(part) != std::string::npos) out.push_back(r["url"]);
    return out;
}

}  // namespace

TEST_F(MakerServer, FirstStartRegistersAndReportsSecondStartOnlyReports) {
    // Push-token uploads are left out because their number and timing vary. Sorting by endpoint
    // puts reportappstarted before saveuserinfo whichever request reached the server first.
    const std::string sql =
        "SELECT endpoint, uniqueplayerid, pushtoken, devicemodel, devicename FROM requests "
        "WHERE endpoint != 'updatepushtoken.php' ORDER BY endpoint";
    {
        auto g = game();
        ASSERT_EQ(g->run("load one"), "");
        EXPECT_TRUE(Store::hasKey("PlayedBefore"));  // stored before any answer
        // The server saw one registration with every value whole, and one report.
        auto got = waitRows(*g, sql, 2);
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0], (std::vector<std::string>{"reportappstarted.php", kId, "", "", ""}));
        EXPECT_EQ(got[1], (std::vector<std::string>{"saveuserinfo.php", kId, "", kModel, kName}));
    }
    // The block above has destroyed the first game, so this one opens the same data folder with no
    // other game using it.
    auto g = game();
    EXPECT_EQ(g->dump()["store"]["PlayedBefore"], "ZZZZZZZZZZ");
    ASSERT_EQ(g->run("load one"), "");
    Json http = pump(*g, 1, "reportappstarted");
    // Two reports and one registration sort as report, report, registration. Row 1 is therefore
    // the second report; had the second start registered again instead, row 1 would be
    // saveuserinfo.php.
    auto got = waitRows(*g, sql, 3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1][0], "reportappstarted.php");
    EXPECT_EQ(urls(http, "reportappstarted"), (std::vector<std::string>{base() + "reportappstarted.php?uniqueplayerid=dev%20id%2F1"}));
    // One more game second gives a stray registration time to show up before its absence is
    // checked, both in the client's list and in the server's rows.
    ASSERT_EQ(g->run("seconds 1"), "");
    Json last = g->dump();
    for (auto& r : last["http"]) http.push_back(r);
    EXPECT_TRUE(urls(http, "saveuserinfo").empty());
    EXPECT_EQ(rows(sql).size(), 3u);
}

TEST_F(MakerServer, RegistrationAddressCarriesEscapedValuesInOrder) {
    auto g = game();
    ASSERT_EQ(g->run("load northpole"), "");
    // The app-start report and the push-token uploads may finish first.
    Json http = pump(*g, 1, "saveuserinfo");
    // Spaces must become %20, not "+", and the parameter order is fixed. The push token is sent as
    // an empty parameter, not dropped, because none has arrived at registration.
    EXPECT_EQ(
        urls(http, "saveuserinfo"),
        (std::vector<std::string>{base() + "saveuserinfo.php?pushtoken=&uniqueplayerid=dev%20id%2F1"
                                           "&devicemodel=Model%20X%20%3D%202%20%26%20more&devicename=Jo%27s%20phone%20%26%20co%3D1"}));
    for (auto& r : http) {
        EXPECT_EQ(r["status"], 200) << r;
    }
}

TEST_F(MakerServer, PushTokenReachesTheServerAsOneEscapedValue) {
    auto g = game();
    // Before any token has arrived, the upload sends an empty token with the identifier.
    ASSERT_EQ(g->run("load one\ncall PushMessagingScript uploadPushNotificationToken"), "");
    // The client's own token arrives two frames after the subscription, so its
    // upload may finish first.
    Json first = pump(*g, 2, "updatepushtoken");
    // The two uploads can finish in either order, so the empty-token address is searched for among
    // them, not expected at a fixed place.
    std::vector<std::string> sent;
    for (auto& r : first) sent.push_back(r["url"]);
    EXPECT_NE(std::find(sent.begin(), sent.end(), base() + "updatepushtoken.php?pushtoken=&uniqueplayerid=dev%20id%2F1"), sent.end());

    auto& s = services();
    // The query compares against the raw token, so a row appears only if the server decoded
    // exactly what was injected. A token cut at a colon or slash would match nothing and the wait
    // would run out.
    PushTesting::injectToken(s.queue, s.push, "tok:en/with:colons/and/slashes");
    auto got = waitRows(*g,
                        "SELECT pushtoken, uniqueplayerid FROM requests WHERE endpoint = 'updatepushtoken.php' "
                        "AND pushtoken = 'tok:en/with:colons/and/slashes'",
                        1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0][1], kId);
}

TEST(SantaRegistration, FailedRegistrationIsNotRepeated) {
    std::string dir = test::freshDir();
    // Start 0 finds no PlayedBefore key, stores it and tries to register; the request fails but
    // the key stays. Start 1 reads the key from the same folder and sends only the report, so the
    // expected registrations are 1 and then 0.
    for (int start = 0; start < 2; ++start) {
        test::TestGame g("2026-12-23T10:00:00", 1, dir);
        g.opts.settings["webserver.host"] = "127.0.0.1:9";  // nothing listens
        g.start();
        ASSERT_EQ(g.run("load one\nframes 5"), "");
        Json d = g.dump();
        EXPECT_EQ(d["store"]["PlayedBefore"], "ZZZZZZZZZZ");
        EXPECT_EQ(urls(d["http"], "saveuserinfo").size(), start == 0 ? 1u : 0u) << "start " << start;
        EXPECT_EQ(urls(d["http"], "reportappstarted").size(), 1u);
        // The search is case-sensitive, so "New player" is not found inside "Not a new player" and
        // the two log lines cannot be confused.
        EXPECT_NE(d["log"].dump().find(start == 0 ? "New player" : "Not a new player"), std::string::npos);
    }
}

TEST(SantaFigure, FacesTheCameraAndKeepsThePacingStampAcrossVisits) {
    test::TestGame g;
    g.start();
    ASSERT_EQ(g.run("seconds 3\nload one"), "");
    auto* santa = g.component<SantaScriptCS>("Santa");
    ASSERT_NE(santa, nullptr);
    // The dot product of two unit vectors is 1 only when they point the same way. The tolerance of
    // 1e-3 allows about 2.5 degrees of error.
    Vec3 toCamera = glm::normalize(g.find("Main Camera")->transform().position() - santa->transform().position());
    EXPECT_NEAR(glm::dot(santa->transform().forward(), toCamera), 1.0f, 1e-3);
    EXPECT_EQ(SantaScriptCS::S().timeSinceLastInterstitial, 3);
    EXPECT_EQ(santa->localnotifications.size(), 8u);
    // By the second visit about 8 game seconds have passed. The stamp must still read 3, so
    // loading the scene again may not set it anew.
    ASSERT_EQ(g.run("seconds 5\nload northpole\nload one"), "");
    EXPECT_EQ(SantaScriptCS::S().timeSinceLastInterstitial, 3);
}

// The rocking swings are not symmetric: the zero count leans one way.
TEST(SantaFigure, SwingsCreepOneWayPerFullSwing) {
    // The first 31 steps turn 9.3 degrees, or 0.3 a step. Each further 124 steps make a full swing
    // that ends 0.6 degrees off its start: -9.3 becomes -8.7 after one and -7.5 after three. The
    // swivel gives the same numbers with the opposite sign.
    struct Case {
        bool swivel;  // SantaSwivel about y, else SantaScriptCS about z
        int steps;
        float degrees;
    } cases[] = {
        {false, 31, -9.3f}, {false, 31 + 124, -8.7f}, {false, 31 + 3 * 124, -7.5f},
        {true, 31, 9.3f},   {true, 31 + 124, 8.7f},   {true, 31 + 3 * 124, 7.5f},
    };
    for (auto& c : cases) {
        // Each case starts from a new object and new components, since the step count carries over
        // between calls. fixedUpdate is called by hand, so no game or clock takes part.
        GameObject obj("figure");
        SantaScriptCS santa;
        SantaSwivel swivel;
        Component& comp = c.swivel ? static_cast<Component&>(swivel) : santa;
        comp.attach(&obj, "figure");
        for (int i = 0; i < c.steps; ++i) comp.fixedUpdate();
        Vec3 e = obj.transform().eulerAngles();
        // Shifting by 180 before and after the wrap gives a signed angle. An angle of 350.7
        // becomes 530.7, wraps to 170.7 and ends as -9.3.
        float turned = wrapDegrees((c.swivel ? e.y : e.z) + 180.0f) - 180.0f;
        EXPECT_NEAR(turned, c.degrees, 2e-3) << (c.swivel ? "swivel " : "santa ") << c.steps;
    }
}
