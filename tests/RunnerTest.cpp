// The runner's commands that set state, and the dump fields that show it, as
// a tester writing black-box checks uses them.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "TestGame.h"
#include "engine/SqliteStore.h"
#include "platform/Http.h"

namespace {

using hv::Json;

// Runs the game on a small asset folder of its own instead of the real scenes. The folder has to
// be set before start().
struct RunnerGame : hv::test::TestGame {
    RunnerGame() {
        opts.assetsDir = std::string(HV_TEST_ASSETS) + "/runner";
        start();
    }
    // Finds the first object with this path, or null. The pointer leads into the dump that was
    // passed in, so that dump must outlive it.
    const Json* object(const Json& dump, const std::string& path) {
        for (auto& o : dump["objects"])
            if (o["path"] == path) return &o;
        return nullptr;
    }
};

TEST(Runner, DumpShowsPartsAndTheScreenPoint) {
    RunnerGame t;
    Json d = t.dump();
    const Json* ball = t.object(d, "Ball");
    ASSERT_TRUE(ball);
    EXPECT_EQ((*ball)["renderer"]["enabled"], true);
    EXPECT_EQ((*ball)["renderer"]["color"], Json::array({1, 0, 0, 1}));
    EXPECT_EQ((*ball)["renderer"]["picture"]["name"], "star");
    // Only the length of the hash is checked, so a redrawn picture does not break the test.
    EXPECT_EQ((*ball)["renderer"]["picture"]["hash"].get<std::string>().size(), 16u);
    EXPECT_EQ((*ball)["rigidbody"]["mass"], 2);
    EXPECT_EQ((*ball)["rigidbody"]["useGravity"], false);
    EXPECT_EQ((*ball)["trail"]["enabled"], false);
    const Json* cam = t.object(d, "Main Camera");
    EXPECT_EQ((*cam)["camera"]["fieldOfView"], 60);
    EXPECT_EQ((*cam)["camera"]["enabled"], true);
    const Json* lamp = t.object(d, "Lamp");
    EXPECT_FLOAT_EQ((*lamp)["light"]["intensity"].get<float>(), 0.2f);  // its controller's "Dim" state
    EXPECT_TRUE((*lamp)["animator"]["floats"].is_object());
    // The ball lies right of and above the screen centre; a tap there is on it.
    auto screen = (*ball)["screen"];
    // 540 and 960 are the middle of the screen. Larger values mean right and up, as screen y grows
    // upwards.
    EXPECT_GT(screen[0].get<float>(), 540);
    EXPECT_GT(screen[1].get<float>(), 960);
    EXPECT_NEAR(screen[2].get<float>(), 10, 1e-3);
    // The screen point belongs to world objects; a canvas element like this slider has none.
    EXPECT_FALSE(t.object(d, "Canvas/Volume")->contains("screen"));
    // Only the presence of these fields is checked, not their values.
    for (const char* f : {"neverSleep", "interstitial", "links", "socialScreens", "httpInFlight"}) {
        EXPECT_TRUE(d.contains(f)) << f;
    }
}

TEST(Runner, CommandsSetStateAsTheDumpThenShows) {
    struct Case {
        const char* script;
        // Gets the game as well as its dump, so a case can also look at the files the game has
        // written.
        std::function<void(RunnerGame&, const Json&)> check;
    } cases[] = {
        {"store set hv.count 41\nstore set hv.name \"two words\"\nstore set hv.bare snow man\nstore set hv.half 2.5\n",
         [](RunnerGame& t, const Json& d) {
             // Of the four values only the whole number is stored as a number. Quotes are taken
             // off, unquoted words keep the space between them, and 2.5 comes back as the text
             // "2.5".
             EXPECT_EQ(d["store"]["hv.count"], 41);
             EXPECT_EQ(d["store"]["hv.name"], "two words");
             EXPECT_EQ(d["store"]["hv.bare"], "snow man");
             EXPECT_EQ(d["store"]["hv.half"], "2.5");
             // Committed: a second opening of the file sees it.
             hv::SqliteStore again(t.opts.dataDir + "/progress.sqlite");
             EXPECT_EQ(std::get<int32_t>(*again.get("hv.count")), 41);
         }},
        {"store set hv.gone 1\nstore delete hv.gone\n",
         [](RunnerGame& t, const Json& d) {
             // The key is set and deleted in one script, and it must be missing both from the dump
             // and from the file when opened again.
             EXPECT_FALSE(d["store"].contains("hv.gone"));
             hv::SqliteStore again(t.opts.dataDir + "/progress.sqlite");
             EXPECT_FALSE(again.hasKey("hv.gone"));
         }},
        {"set PlayerPrefsManager packedGiftsCount 7\nset DelmeCapScript i 42\n",
         [](RunnerGame& t, const Json& d) {
             // One command reaches two kinds of field: a class-wide one here, and one on a
             // component in the scene in the next check.
             EXPECT_EQ(d["classWide"]["PlayerPrefsManager"]["packedGiftsCount"], 7);
             EXPECT_EQ((*t.object(d, "Probe"))["components"][0]["fields"]["i"], 42);
         }},
        {"spawn Snowball 1 2 3\nmove Ball -1 0.5 4\nmove Main Camera 0 0 -12\n",
         [](RunnerGame& t, const Json& d) {
             // A spawned object carries the "(Clone)" suffix, so its path differs from the name
             // given to spawn.
             const Json* s = t.object(d, "Snowball(Clone)");
             ASSERT_TRUE(s);
             EXPECT_EQ((*s)["position"], Json::array({1, 2, 3}));
             EXPECT_EQ((*s)["rigidbody"]["mass"], 0.5);
             EXPECT_EQ((*t.object(d, "Ball"))["position"], Json::array({-1, 0.5, 4}));
             // The object's name has a space in it, so the command has to take the last three
             // words as the position and the rest as the name.
             EXPECT_EQ((*t.object(d, "Main Camera"))["position"], Json::array({0, 0, -12}));
         }},
        {"slider Canvas/Volume 7.5\n",
         [](RunnerGame&, const Json& d) {
             // Counted so that a dump without the slider fails, instead of the loop passing with
             // nothing checked.
             int sliders = 0;
             for (auto& u : d["ui"]) {
                 if (u["path"] != "Canvas/Volume") continue;
                 ++sliders;
                 EXPECT_NEAR(u["value"].get<float>(), 7.5f, 0.05f);
             }
             EXPECT_EQ(sliders, 1);
         }},
    };
    for (auto& c : cases) {
        // A new game for each script, so one case's spawned or moved objects cannot reach the
        // next.
        RunnerGame t;
        ASSERT_EQ(t.run(c.script), "") << c.script;
        c.check(t, t.dump());
    }
}

TEST(Runner, CommandsRefuseWhatAFingerOrTheGameCouldNot) {
    // The reason is only a part of the expected message. The integer cases lie just outside or far
    // outside 32 bits: -2147483649 is one below the smallest value, and 18446744073709551615 is
    // the largest unsigned 64-bit number, which would turn into -1 if it were simply cut down.
    struct Case {
        const char* script;
        const char* reason;
    } cases[] = {
        {"store delete hv.never\n", "no key \"hv.never\""},
        {"store set hv.big 3000000000\n", "does not fit a 32-bit integer"},
        {"store set hv.big 18446744073709551615\n", "does not fit a 32-bit integer"},
        {"store set hv.big -2147483649\n", "does not fit a 32-bit integer"},
        {"store wipe\n", "usage: store set KEY VALUE"},
        {"set PlayerPrefsManager currentChainGame 2\n", "derived and cannot be set"},
        {"set PlayerPrefsManager packedGiftsCount \"many\"\n", "expected a number"},
        {"set DelmeCapScript nothing 1\n", "has no field \"nothing\""},
        {"set UIScript thecanvas Canvas\n", "no UIScript in scene \"field\""},
        {"spawn Nothing 0 0 0\n", "no template \"Nothing\""},
        {"move Nobody 0 0 0\n", "no object \"Nobody\""},
        {"slider Canvas/Volume 11\n", "11 is outside 0..10"},
        {"slider Canvas/Buried 0.5\n", "did not take the finger"},
        {"slider Ball 0.5\n", "no slider \"Ball\""},
        {"hold-object Nobody 1\n", "no active object \"Nobody\""},
        {"wait-http soon\n", "SECONDS must be a number"},
    };
    for (auto& c : cases) {
        RunnerGame t;
        // An empty string means success, so a script that is wrongly accepted fails the search
        // below as well.
        std::string err = t.run(c.script);
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.script << " gave: " << err;
    }
}

TEST(Runner, HoldObjectRestsAFingerOnTheObjectsScreenPoint) {
    RunnerGame t;
    // The dump is a temporary that lives until the end of this statement, so the screen point is
    // copied out rather than kept by pointer.
    Json ball = (*t.object(t.dump(), "Ball"))["screen"];
    std::vector<hv::Touch> seen;
    // Replaces the runner's frame step. It has to run the frame itself, as otherwise the game
    // would stand still during the command.
    t.runner->step = [&] {
        t.game->frame(1.0 / 60.0);
        // A frame without a touch still adds an entry, so the size of the list is the number of
        // frames run.
        seen.push_back(t.game->input().touchCount() ? t.game->input().touchAt(0) : hv::Touch{});
    };
    ASSERT_EQ(t.run("hold-object Ball 0.5\n"), "");
    // Half a second at 60 frames a second gives 30, and the lift adds one.
    ASSERT_EQ(seen.size(), 31u);  // 30 frames down, then the lift
    EXPECT_EQ(seen.front().phase, hv::TouchPhase::Began);
    // Covers entries 1 to 29; the first and the last have phases of their own.
    for (size_t i = 1; i + 1 < seen.size(); ++i) {
        EXPECT_EQ(seen[i].phase, hv::TouchPhase::Stationary) << i;
    }
    EXPECT_EQ(seen.back().phase, hv::TouchPhase::Ended);
    EXPECT_NEAR(seen.front().position.x, ball[0].get<float>(), 1e-3);
    EXPECT_NEAR(seen.front().position.y, ball[1].get<float>(), 1e-3);
}

// A loopback server that answers after a pause, or never.
struct SlowServer {
    // A port of 0 tells the test that the server could not be set up.
    int fd = -1, port = 0;
    std::thread thread;
    std::atomic<bool> stop{false};
    // Serves a single connection on its own thread. A negative delay means that no answer is ever
    // sent.
    explicit SlowServer(int delayMs) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        // The address asks for port 0, so the system picks a free one. On failure the thread is
        // never started, which is why the destructor checks joinable() first.
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(fd, 4) != 0) return;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        thread = std::thread([this, delayMs] {
            int c = ::accept(fd, nullptr, nullptr);
            if (c < 0) return;
            char buf[2048];
            (void)::recv(c, buf, sizeof buf, 0);
            // Sleeps in steps of 10 ms so that stop is noticed soon. A delay of 150 takes 15
            // steps; a negative one loops until stop is set.
            for (int waited = 0; !stop && (delayMs < 0 || waited < delayMs); waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            // One byte less than the array, to leave out the closing zero of the string literal.
            if (!stop) (void)::send(c, reply, sizeof reply - 1, 0);
            ::close(c);
        });
    }
    ~SlowServer() {
        // Has to come before the join, because a server that never answers leaves its wait only
        // through this flag. The descriptor is closed after the join, when the thread no longer
        // uses it.
        stop = true;
        ::shutdown(fd, SHUT_RDWR);
        if (thread.joinable()) thread.join();
        ::close(fd);
    }
};

TEST(Runner, WaitHttpRunsFramesUntilNoRequestIsInFlight) {
    {
        // Declared before the game, so it is destroyed after it and outlives the request.
        SlowServer server(150);
        ASSERT_GT(server.port, 0);
        RunnerGame t;
        auto req = hv::Http::get("http://127.0.0.1:" + std::to_string(server.port) + "/slow");
        // The frame count has to grow: the wait must keep the game running and not just block
        // until the answer comes.
        long before = t.game->frameCount();
        ASSERT_EQ(t.run("wait-http 5\n"), "");
        EXPECT_TRUE(req->isDone());
        EXPECT_EQ(req->status(), 200);
        EXPECT_GT(t.game->frameCount(), before);
        EXPECT_EQ(t.dump()["httpInFlight"], 0);
    }
    {
        SlowServer server(-1);
        RunnerGame t;
        auto req = hv::Http::get("http://127.0.0.1:" + std::to_string(server.port) + "/never");
        auto start = std::chrono::steady_clock::now();
        // The server never answers, so the command has to give up after its 0.2 seconds and say
        // how many requests are left.
        EXPECT_NE(t.run("wait-http 0.2\n").find("1 request(s) still in flight"), std::string::npos);
        // A generous limit for slow machines that still catches a wait without an end.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        EXPECT_FALSE(req->isDone());
    }
}

}  // namespace
