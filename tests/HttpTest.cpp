// The HTTP client over TLS against the reference server, URL escaping, image
// decoding of untrusted data and the built-in offline map.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ServerTestSupport.h"
#include "TestGame.h"
#include "engine/http/HttpClient.h"
#include "engine/http/ImageCodec.h"
#include "engine/services/Services.h"
#include "platform/Component.h"
#include "platform/Http.h"
#include "platform/ImageDecode.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"

using namespace hv;

namespace {

// The decoding tests expect loadImage to turn these bytes into an 8 by 8 picture whose first pixel
// is almost pure red. jpegClaiming patches a fixed position in a copy, so an edit that adds or
// removes bytes ahead of the frame header must also move kRedJpegSofAt.
const unsigned char kRedJpeg[] = {
    0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0xff, 0xdb,
    0x00, 0x43, 0x00, 0x03, 0x02, 0x02, 0x03, 0x02, 0x02, 0x03, 0x03, 0x03, 0x03, 0x04, 0x03, 0x03, 0x04, 0x05, 0x08, 0x05, 0x05, 0x04,
    0x04, 0x05, 0x0a, 0x07, 0x07, 0x06, 0x08, 0x0c, 0x0a, 0x0c, 0x0c, 0x0b, 0x0a, 0x0b, 0x0b, 0x0d, 0x0e, 0x12, 0x10, 0x0d, 0x0e, 0x11,
    0x0e, 0x0b, 0x0b, 0x10, 0x16, 0x10, 0x11, 0x13, 0x14, 0x15, 0x15, 0x15, 0x0c, 0x0f, 0x17, 0x18, 0x16, 0x14, 0x18, 0x12, 0x14, 0x15,
    0x14, 0xff, 0xdb, 0x00, 0x43, 0x01, 0x03, 0x04, 0x04, 0x05, 0x04, 0x05, 0x09, 0x05, 0x05, 0x09, 0x14, 0x0d, 0x0b, 0x0d, 0x14, 0x14,
    0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14,
    0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14,
    0x14, 0x14, 0x14, 0x14, 0xff, 0xc0, 0x00, 0x11, 0x08, 0x00, 0x08, 0x00, 0x08, 0x03, 0x01, 0x11, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11,
    0x01, 0xff, 0xc4, 0x00, 0x14, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x08, 0xff, 0xc4, 0x00, 0x14, 0x10, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0xff, 0xc4, 0x00, 0x15, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x07, 0x09, 0xff, 0xc4, 0x00, 0x14, 0x11, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0xff, 0xda, 0x00, 0x0c, 0x03, 0x01, 0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x3f, 0x00, 0x3a, 0x03, 0x15, 0x4d, 0xff, 0xd9,
};
// Index of the FFC0 marker in kRedJpeg. The marker, the length and the precision take 5 bytes, so
// the height starts at 158 + 5 = 163 and the width at 165.
constexpr size_t kRedJpegSofAt = 158;

// The length is passed explicitly because the table holds zero bytes; built from the pointer
// alone, the string would end at the first of them.
std::string redJpeg() { return std::string(reinterpret_cast<const char*>(kRedJpeg), sizeof kRedJpeg); }

const test::TestPki& pki() { return test::testPki(); }

// Frames until the request is done (the server answers on its own thread).
bool pump(test::TestGame& g, const HttpRequestRef& r, double seconds = 15) {
    // A steady clock keeps the limit unaffected by changes to the system time.
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!r->isDone() && std::chrono::steady_clock::now() < until) {
        // The client makes progress when frames run, so waiting without them would not finish the
        // request. The short sleep gives the server's thread time to work.
        g.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A request that failed is done too, so true means only "ended". Callers check failed() or
    // status() next, and a timeout shows up as false.
    return r->isDone();
}

using ServerFixture = test::ServerTest;

}  // namespace

TEST_F(ServerFixture, GetOverTlsWithTheTestAuthorityReachesTheServerEscaped) {
    test::TestGame g;
    g.opts.settings["tls.ca"] = pki().ca;
    g.start();
    // Each value holds characters with a meaning of their own in a query. Unescaped, the '&' would
    // end the model after "Model ", and the '+' could be read as a space. The quotes and
    // semicolons in the identifier must come back from the database as plain text.
    const std::string model = "Model & Co = 1 +", name = "Ünï name/x:y?z", id = "id;DROP TABLE players;--'";
    auto r = Http::get(base() + "saveuserinfo.php?pushtoken=&uniqueplayerid=" + Http::escape(id) + "&devicemodel=" + Http::escape(model) +
                       "&devicename=" + Http::escape(name));
    ASSERT_TRUE(pump(g, r));
    ASSERT_FALSE(r->failed()) << r->error();
    EXPECT_EQ(r->status(), 200);
    EXPECT_EQ(r->body(), "OK\n");
    auto stored = rows("SELECT uniqueplayerid, pushtoken, devicemodel, devicename FROM players");
    ASSERT_EQ(stored.size(), 1u);
    // The order follows the columns of the SELECT above. The empty push token has to arrive as an
    // empty string and not make the request invalid.
    EXPECT_EQ(stored[0], (std::vector<std::string>{id, "", model, name}));

    auto bad = Http::get(base() + "updatepushtoken.php?pushtoken=abc");  // no identifier: an HTTP error is still an answer
    ASSERT_TRUE(pump(g, bad));
    EXPECT_FALSE(bad->failed());
    EXPECT_EQ(bad->status(), 400);

    // Both requests are recorded, in the order they were made, including the one answered with an
    // error status.
    auto http = g.dump()["http"];
    ASSERT_EQ(http.size(), 2u);
    EXPECT_EQ(http[0]["method"], "GET");
    EXPECT_EQ(http[0]["status"], 200);
    EXPECT_EQ(http[1]["status"], 400);
}

// The window's way: the first request does not wait for libcurl to load;
// it starts at a later poll and is answered whole.
TEST_F(ServerFixture, TheWindowsFirstRequestStartsOnceLibcurlHasLoaded) {
    test::TestGame g;
    g.opts.settings["tls.ca"] = pki().ca;
    g.start();
    g.game->services().http->setWaitForBuiltin(false);
    auto r = Http::get(base() + "saveuserinfo.php?pushtoken=&uniqueplayerid=w1&devicemodel=m&devicename=n");
    // The request counts as in flight at once, before any frame has run.
    EXPECT_EQ(g.game->services().http->inFlight(), 1u);
    ASSERT_TRUE(pump(g, r));
    ASSERT_FALSE(r->failed()) << r->error();
    EXPECT_EQ(r->body(), "OK\n");
    EXPECT_EQ(rows("SELECT uniqueplayerid FROM players").size(), 1u);
    // Besides checking the count, this dump takes the first request's record away, so that the
    // next dump shows only the dropped one.
    EXPECT_EQ(g.dump()["http"].size(), 1u);
    // Dropped in flight, it ends failed and is recorded once.
    auto dropped = Http::get(base() + "saveuserinfo.php?pushtoken=&uniqueplayerid=w2&devicemodel=m&devicename=n");
    // No frame runs between this call and the check below: cancelAll itself must end the request,
    // not a later poll.
    g.game->services().http->cancelAll("scene left");
    EXPECT_TRUE(dropped->failed());
    auto http = g.dump()["http"];  // what came since the last dump
    ASSERT_EQ(http.size(), 1u);
    EXPECT_TRUE(http[0].contains("error"));
}

TEST_F(ServerFixture, ARequestBodyBeyondTheLimitIsRefusedUnread) {
    signal(SIGPIPE, SIG_IGN);  // the server may close before the body is sent
    httplib::SSLClient cli("127.0.0.1", port);
    cli.enable_server_certificate_verification(false);
    // Expected answers by method and body size: no body is served, a small one gets 400, and 64
    // KiB gets 413 whether sent with GET or POST.
    struct Case {
        const char* method;
        size_t size;
        int status;
    } cases[] = {{"GET", 0, 200}, {"GET", 100, 400}, {"GET", 64 * 1024, 413}, {"POST", 64 * 1024, 413}};
    for (auto& c : cases) {
        // Each case has its own connection, since the server may close the one on which it refused
        // a body.
        httplib::SSLClient cli("127.0.0.1", port);
        // The subject here is the body limit, so the certificate is not checked; the test after
        // this one covers that.
        cli.enable_server_certificate_verification(false);
        httplib::Request req;
        req.method = c.method;
        req.path = "/webapps/games/hollyvane/reportappstarted.php?uniqueplayerid=body";
        if (c.size) {
            req.body = std::string(c.size, 'x');
            req.set_header("Content-Type", "text/plain");
        }
        auto res = cli.send(req);
        // The server may answer and close while a big body is still being sent.
        if (!res && c.status == 413) continue;
        // Only the 413 cases may end without an answer. For 200 and 400 a missing answer is a
        // failure.
        ASSERT_TRUE(res) << c.method << " " << c.size;
        EXPECT_EQ(res->status, c.status) << c.method << " " << c.size;
    }
    httplib::SSLClient after("127.0.0.1", port);  // and it still serves
    after.enable_server_certificate_verification(false);
    auto ok = after.Get("/webapps/games/hollyvane/reportappstarted.php?uniqueplayerid=after");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
    // The two are the GET without a body and the one sent afterwards. The three refused requests
    // must leave no row.
    EXPECT_EQ(rows("SELECT count(*) FROM requests")[0][0], "2");
}

// Each round starts its own game with a different authority setting against the same server, and
// the connection must fail both times.
TEST_F(ServerFixture, ServerNotSignedByATrustedAuthorityFailsAtTheConnection) {
    for (std::string ca : {std::string(""), pki().otherCa}) {
        SCOPED_TRACE("tls.ca=" + ca);
        test::TestGame g;
        g.opts.settings["tls.ca"] = ca;
        g.start();
        auto r = Http::get(base() + "reportappstarted.php?uniqueplayerid=abc");
        ASSERT_TRUE(pump(g, r));
        EXPECT_TRUE(r->failed());
        // Status 0 means no HTTP answer came at all, unlike a 400, which counts as an answer and
        // leaves failed() false.
        EXPECT_EQ(r->status(), 0);
        // Checking the text makes sure the failure is about the certificate and not, say, a
        // refused connection.
        EXPECT_NE(r->error().find("certificate"), std::string::npos) << r->error();
        auto http = g.dump()["http"];
        ASSERT_EQ(http.size(), 1u);
        EXPECT_TRUE(http[0].contains("error"));
    }
    // The handshake failed before anything was sent, so the server has no request to record.
    EXPECT_TRUE(rows("SELECT * FROM requests").empty());
}

// Runs the server program itself as a child process, where the fixture tests use a server inside
// the test. It covers the command line, the printed port, serving over TLS and the exit on
// SIGTERM.
TEST(ServerBinary, PrintsItsPortAndServesOverTls) {
    ASSERT_TRUE(pki().ok);
    std::string db = test::freshDir() + "/server.sqlite";
    int out[2];
    // The child's standard output goes through this pipe, which is how the parent learns the port.
    ASSERT_EQ(::pipe(out), 0);
    pid_t pid = ::fork();
    // If the program cannot be started, the child leaves through _exit, so it never goes on to run
    // the rest of the tests as a second copy of this process.
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::execl(HV_SERVER, HV_SERVER, "--port", "0", "--cert", pki().cert.c_str(), "--key", pki().key.c_str(), "--db", db.c_str(), nullptr);
        ::_exit(127);
    }
    ::close(out[1]);
    // The parent has closed its own writing end by now. If the child dies without printing, fgets
    // therefore sees the end of the stream instead of blocking for ever.
    FILE* f = ::fdopen(out[0], "r");
    char line[128] = {};
    int port = 0;
    // Port 0 on the command line lets the system pick a free port. fgets blocks until the child
    // has written its line; if the wording differs, port stays 0 and the assertion prints what was
    // read.
    if (std::fgets(line, sizeof line, f)) std::sscanf(line, "listening on port %d", &port);
    ASSERT_GT(port, 0) << line;
    {
        // The inner block destroys the game, and its client with it, before the server is told to
        // stop.
        test::TestGame g;
        g.opts.settings["tls.ca"] = pki().ca;
        g.start();
        auto r =
            Http::get("https://127.0.0.1:" + std::to_string(port) + "/webapps/games/hollyvane/reportappstarted.php?uniqueplayerid=a%20b");
        ASSERT_TRUE(pump(g, r));
        EXPECT_EQ(r->status(), 200) << r->error();
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The reading end stays open until the child has ended, so nothing the server prints while
    // stopping meets a closed pipe.
    std::fclose(f);
    // The server has to catch SIGTERM and return 0. If the signal itself killed it, WIFEXITED
    // would be false.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(Http, RecordedAddressesNeverCarryTheMapKey) {
    test::TestGame g;
    g.opts.settings["map.key"] = "SECRETKEY123";
    g.start();
    auto r = Http::get("builtin:/maps/api/staticmap?center=1,2&size=64x64&key=SECRETKEY123");
    ASSERT_TRUE(pump(g, r));
    // A dump hands over what was recorded since the last one, so the requests and the log are both
    // read from this single copy.
    auto d = g.dump();
    // Searching the serialized text covers every field of every record, not just the address.
    EXPECT_EQ(d["http"].dump().find("SECRETKEY123"), std::string::npos);
    EXPECT_EQ(d["log"].dump().find("SECRETKEY123"), std::string::npos);
    // The address must still be there with only the value replaced. Without this check the two
    // above would also pass if nothing had been recorded.
    EXPECT_NE(d["http"][0]["url"].get<std::string>().find("key=[redacted]"), std::string::npos);
}

TEST(Http, EscapeIsUtf8PercentEncoding) {
    test::TestGame g;
    g.start();
    // Escaping works on the UTF-8 bytes, so "é" gives two groups and "雪" three. A space becomes
    // %20, not '+', and a literal '+' is escaped too. Letters, digits and "-._~" pass through
    // unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"a b", "a%20b"},
        {"&", "%26"},
        {"=", "%3D"},
        {":", "%3A"},
        {"/", "%2F"},
        {"é", "%C3%A9"},
        {"雪", "%E9%9B%AA"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"+%?#", "%2B%25%3F%23"},
        {"", ""},
    };
    for (auto& [in, out] : cases) {
        EXPECT_EQ(Http::escape(in), out) << in;
    }
}

namespace {

// Owns a timed task waiting for a request that never gets an answer.
class Fetcher : public Component {
public:
    std::string url;
    // 0 before the task runs, 1 while it waits for the request, 2 once it has been resumed.
    int stage = 0;
    // Weak, so that the component does not keep the request alive; the test below relies on it
    // expiring when the task goes.
    std::weak_ptr<HttpRequest> request;
    // Static, so the count can still be read after the component has been destroyed. The test sets
    // it to 0 first.
    static inline int resumed = 0;
    Task fetch() {
        // This strong reference lives in the suspended task, so destroying the task lets go of it.
        auto r = Http::get(url);
        request = r;
        stage = 1;
        co_await Wait::request(r);
        stage = 2;
        ++resumed;
    }
    static void describe(ClassBuilder<Fetcher>&) {}
};

// A loopback port that accepts connections and never speaks TLS.
struct SilentPort {
    int fd = -1, port = 0;
    SilentPort() {
        // Nothing here calls accept: the system completes connections from the listen queue. A
        // client therefore connects, starts the TLS handshake and waits for a reply that never
        // comes.
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd, 8);
        // The address was bound with port 0, so the system chose a free one; getsockname reads it
        // back.
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~SilentPort() { ::close(fd); }
};

// Builds an object with a Fetcher, gives it to the game and starts its task. The game owns the
// result, so the reference is good only until the object is destroyed or its scene ends.
Fetcher& addFetcher(Game& game, const std::string& url) {
    // The type is registered once per process, however often this is called.
    static bool registered = false;
    if (!registered) {
        registry().add<Fetcher>("HttpTestFetcher", &Fetcher::describe);
        registered = true;
    }
    auto obj = std::make_unique<GameObject>("Fetcher");
    auto* f = static_cast<Fetcher*>(obj->addComponent(std::make_unique<Fetcher>()));
    // The address has to be set before fetch() is started, because the task reads it for its
    // request.
    f->url = url;
    game.addRoot(std::move(obj));
    f->startTask(f->fetch());
    return *f;
}

}  // namespace

TEST(Http, RequestInFlightIsDroppedWithItsOwnerOrScene) {
    // Declared before the game, so it is destroyed after it and the port stays open as long as the
    // client exists.
    SilentPort silent;
    std::string url = "https://127.0.0.1:" + std::to_string(silent.port) + "/slow";
    test::TestGame g;
    g.start();

    // The owner goes before the answer: the answer is discarded, the task never resumed.
    Fetcher::resumed = 0;
    Fetcher& f = addFetcher(*g.game, "builtin:/maps/api/staticmap?center=1,2&size=8x8");
    // Copied out now, because the component and its own weak pointer are gone after the destroy
    // below.
    std::weak_ptr<HttpRequest> first = f.request;
    ASSERT_EQ(f.stage, 1);
    Objects::destroy(&f.gameObject());
    g.frames(5);
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(Fetcher::resumed, 0);
    // Dropping the owner did not cancel the request: it was still answered and recorded. This dump
    // also clears that record for the count at the end.
    EXPECT_EQ(g.dump()["http"][0]["status"], 200);

    // The scene ends: the request itself ends as dropped.
    Fetcher& f2 = addFetcher(*g.game, url);
    // Held strongly this time, so that its final state can be read after the scene and the task
    // are gone.
    auto held = f2.request.lock();
    ASSERT_TRUE(held && !held->isDone());
    // Loading the same scene again is enough: the old scene ends, and its requests with it.
    SceneManager::loadScene(SceneManager::activeSceneName());
    g.frames(3);
    EXPECT_TRUE(held->isDone());
    EXPECT_TRUE(held->failed());
    EXPECT_EQ(g.game->services().http->inFlight(), 0u);
    EXPECT_EQ(Fetcher::resumed, 0);
    auto http = g.dump()["http"];
    ASSERT_EQ(http.size(), 1u);
    EXPECT_TRUE(http[0].contains("error"));
}

// ---- image decoding ----

namespace {

// RGBA rows in which red depends on the column and green on the row, so swapped axes or channels
// would show. Values wrap at 256: column 15 gives 300, stored as 44.
std::vector<uint8_t> pattern(int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(x * 20), p[1] = static_cast<uint8_t>(y * 30), p[2] = 200, p[3] = 255;
        }
    return px;
}

// The checksum PNG chunks use, worked out bit by bit. 0u - (c & 1u) is all ones when the low bit
// is set and zero otherwise, so the constant is mixed in only when a 1 is shifted out.
uint32_t crc32(const std::string& s) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : s) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// The PNG with its header claiming another size (with a correct checksum).
std::string pngClaiming(std::string png, uint32_t w, uint32_t h) {
    // Writes four bytes, highest first, as PNG stores numbers: 100000 becomes 00 01 86 A0.
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>(v >> (24 - 8 * i));
    };
    put(16, w);
    put(20, h);
    // Written last, as it covers the new sizes. The header's type and data are 4 + 13 = 17 bytes
    // from offset 12, and the checksum follows at 29. With a stale one, a decoder could refuse the
    // file for that and never look at the size.
    put(29, crc32(png.substr(12, 17)));
    return png;
}

// Height comes before width, each as two bytes with the high one first: a width of 9000 is stored
// as 23 28. JPEG has no header checksum to renew.
std::string jpegClaiming(std::string jpg, uint16_t w, uint16_t h) {
    size_t at = kRedJpegSofAt + 5;  // FFC0, length, precision, then height and width
    jpg[at] = static_cast<char>(h >> 8), jpg[at + 1] = static_cast<char>(h);
    jpg[at + 2] = static_cast<char>(w >> 8), jpg[at + 3] = static_cast<char>(w);
    return jpg;
}

}  // namespace

TEST(ImageDecode, ValidPngAndJpegTakeTheImageSize) {
    std::string png = encodePng(7, 5, pattern(7, 5));
    Picture p;
    // A starting size unlike the image's shows that loadImage replaces it rather than fitting the
    // image into it.
    p.width = p.height = 4;
    ASSERT_TRUE(loadImage(p, png));
    EXPECT_EQ(p.width, 7);
    EXPECT_EQ(p.height, 5);
    // PNG is lossless, so the pixels must match exactly; the JPEG below is lossy and is checked
    // with some room.
    EXPECT_EQ(p.rgba, pattern(7, 5));

    Picture j;
    uint64_t before = j.version;
    ASSERT_TRUE(loadImage(j, redJpeg()));
    EXPECT_EQ(j.width, 8);
    EXPECT_EQ(j.height, 8);
    EXPECT_GT(j.rgba[0], 240);
    EXPECT_LT(j.rgba[1], 16);
    EXPECT_EQ(j.rgba[3], 255);
    EXPECT_GT(j.version, before);
}

TEST(ImageDecode, UntrustedBodiesLeaveThePictureAsItWas) {
    std::string png = encodePng(7, 5, pattern(7, 5));
    std::string garbage(4096, '\0');
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 2654435761u) >> 13);
    // The claimed sizes would be costly to believe: 100000 x 100000 pixels need 40 GB as RGBA, and
    // 8192 x 8192 need 256 MiB. The 9000 x 8 claim comes to only 288,000 bytes and must be refused
    // all the same.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"text", "<html><body>Service unavailable</body></html>"},
        {"garbage", garbage},
        {"png signature only", png.substr(0, 8)},
        {"truncated png", png.substr(0, png.size() / 2)},
        {"truncated jpeg", redJpeg().substr(0, sizeof kRedJpeg / 2)},
        {"png claiming 100000x100000", pngClaiming(png, 100000, 100000)},
        {"png claiming 8192x8192", pngClaiming(png, 8192, 8192)},
        {"png claiming 0x5", pngClaiming(png, 0, 5)},
        {"jpeg claiming 65000x65000", jpegClaiming(redJpeg(), 65000, 65000)},
        {"jpeg claiming 9000x8", jpegClaiming(redJpeg(), 9000, 8)},
    };
    for (auto& [what, data] : cases) {
        Picture p;
        p.width = p.height = 4;
        // 4 x 4 pixels of 4 bytes, all 7: a known content in which even a partial write would
        // show.
        p.rgba.assign(64, 7);
        EXPECT_FALSE(loadImage(p, data)) << what;
        EXPECT_EQ(p.width, 4) << what;
        EXPECT_EQ(p.height, 4) << what;
        EXPECT_EQ(p.rgba, std::vector<uint8_t>(64, 7)) << what;
        EXPECT_EQ(p.version, 1u) << what;
    }
}

TEST(ImageDecode, MutatedImagesDecodeSanelyOrNotAtAll) {
    // Deterministic byte flips, cuts and splices of valid files: each result
    // either decodes to a consistent picture or leaves the old one untouched.
    std::string png = encodePng(16, 12, pattern(16, 12));
    uint64_t s = 12345;
    // A small generator with a fixed seed. It returns the upper bits of the state, because the low
    // bits of such a sequence repeat after short periods.
    auto next = [&] { return s = s * 6364136223846793005ull + 1442695040888963407ull, static_cast<uint32_t>(s >> 33); };
    for (const std::string& base : {png, redJpeg()}) {
        for (int i = 0; i < 400; ++i) {
            std::string d = base;
            int edits = 1 + next() % 4;
            for (int e = 0; e < edits; ++e) {
                size_t at = next() % d.size();
                switch (next() % 3) {
                    case 0: d[at] = static_cast<char>(next()); break;
                    // Cuts the data at the chosen place but keeps at least one byte, since the
                    // next edit takes a remainder by d.size(), which must not be zero.
                    case 1: d.resize(std::max<size_t>(at, 1)); break;
                    default: d.insert(at, std::string(1 + next() % 16, static_cast<char>(next()))); break;
                }
            }
            Picture p;
            p.width = p.height = 2;
            p.rgba.assign(16, 9);
            if (loadImage(p, d)) {
                EXPECT_GT(p.width, 0);
                EXPECT_GT(p.height, 0);
                // The buffer must match the reported size exactly, or code that walks the pixels
                // by width and height would run past its end.
                EXPECT_EQ(p.rgba.size(), static_cast<size_t>(p.width) * p.height * 4);
            } else {
                EXPECT_EQ(p.width, 2);
                EXPECT_EQ(p.rgba, std::vector<uint8_t>(16, 9));
            }
        }
    }
}

// ---- the offline map ----

namespace {
// Counts the pixels whose red, green and blue each lie within tol of the given colour; alpha is
// ignored. The loop condition skips an incomplete last pixel.
int countNear(const Picture& p, int r, int g, int b, int tol) {
    int n = 0;
    for (size_t i = 0; i + 3 < p.rgba.size(); i += 4)
        if (std::abs(p.rgba[i] - r) <= tol && std::abs(p.rgba[i + 1] - g) <= tol && std::abs(p.rgba[i + 2] - b) <= tol) ++n;
    return n;
}
// %7C is an escaped '|', which separates the styles from the points. The path joins the same two
// points that carry the markers.
const char* kMapRequest =
    "builtin:/maps/api/staticmap?center=48.85,2.35&size=640x640&maptype=roadmap&sensor=true"
    "&markers=icon:https://127.0.0.1:8443/icons/ulocation.png%7C48.85,2.35"
    "&markers=icon:https://127.0.0.1:8443/icons/SK.png%7C40.85,8.35"
    "&path=color:0x0000ff%7Cweight:5%7C48.85,2.35%7C40.85,8.35&key=";
}  // namespace

TEST(OfflineMap, AnswersTheMapRequestWithAWorldMapPng) {
    test::TestGame g;
    g.start();
    auto r = Http::get(kMapRequest);
    ASSERT_TRUE(pump(g, r));
    ASSERT_EQ(r->status(), 200);
    Picture p;
    ASSERT_TRUE(loadImage(p, r->body()));
    EXPECT_EQ(p.width, 640);
    EXPECT_EQ(p.height, 640);
    // At 5 pixels wide, more than 500 blue pixels means a line longer than about 100 pixels, not
    // just a trace of one.
    EXPECT_GT(countNear(p, 0, 0, 255, 10), 5 * 100);      // the blue path, 5 pixels wide
    EXPECT_GT(countNear(p, 26, 115, 232, 6), 100);        // the player's marker
    EXPECT_GT(countNear(p, 211, 47, 47, 6), 100);         // Santa's marker
    // 640 * 20 is 12,800 of the 409,600 pixels, about 3 percent, so the map must show both land
    // and sea in real amounts.
    EXPECT_GT(countNear(p, 242, 239, 233, 3), 640 * 20);  // land (France, Italy) ...
    EXPECT_GT(countNear(p, 170, 211, 223, 3), 640 * 20);  // ... and sea (the Mediterranean)
    EXPECT_EQ(g.dump()["http"][0]["status"], 200);
}

TEST(OfflineMap, DrawnOnAWorkerYetAtTheNextFrameUnlessTheClientMayNotWait) {
    test::TestGame g;
    g.start();
    auto r = Http::get(kMapRequest);
    g.frames(1);
    EXPECT_TRUE(r->isDone()) << "the next poll waits for the worker";
    // The window's way: the answer comes whenever it is ready, still whole.
    g.game->services().http->setWaitForBuiltin(false);
    auto later = Http::get(kMapRequest);
    ASSERT_TRUE(pump(g, later));
    EXPECT_EQ(later->status(), 200);
    // The same request must give the same bytes, whether the client waited for the worker or
    // picked the answer up later.
    EXPECT_EQ(later->body(), r->body());
}

TEST(OfflineMap, MalformedRequestsGetA400WithAText) {
    const std::string ok = "center=1,2&size=64x64";
    // Among these are a missing, repeated, unknown or empty parameter, numbers that are not finite
    // (1e999 is too large for a double), a zero and an excessive size, markers without a point,
    // and a cut-off escape (%7).
    const char* bad[] = {
        "",
        "size=64x64",
        "center=1,2",
        "center=abc,2&size=64x64",
        "center=1,2,3&size=64x64",
        "center=nan,2&size=64x64",
        "center=1e999,2&size=64x64",
        "center=1,2&size=64",
        "center=1,2&size=0x64",
        "center=1,2&size=99999x64",
        "center=1,2&size=64x64&zoom=x",
        "center=1,2&size=64x64&unknown=1",
        "center=1,2&size=64x64&center=3,4",
        "center=1,2&size=64x64&markers=icon:a.png%7C1,2,3",
        "center=1,2&size=64x64&markers=icon:a.png",
        "center=1,2&size=64x64&markers=icon:a.png%7C1,2%7Ccolor:red",
        "center=1,2&size=64x64&path=color:0x0000ff%7Cweight:abc%7C1,2%7C3,4",
        "center=1,2&size=64x64&path=color:0xzzzzzz%7C1,2",
        "center=1,2&size=64x64&path=color:0x0000ff%7C1,2%7C3",
        "center=1,2&size=64x64&key=%7",
        "center=1,2&&size=64x64",
    };
    test::TestGame g;
    g.start();
    for (const char* q : bad) {
        auto r = Http::get(std::string("builtin:/maps/api/staticmap?") + q);
        ASSERT_TRUE(pump(g, r));
        EXPECT_EQ(r->status(), 400) << q;
        // rfind with position 0 matches only at the start, so the text itself must begin with the
        // status.
        EXPECT_EQ(r->body().rfind("400", 0), 0u) << q;
    }
    // A number of 20,000 digits is refused by length, and not quoted whole.
    auto huge = Http::get("builtin:/maps/api/staticmap?center=" + std::string(20000, '7') + ",2&size=64x64");
    ASSERT_TRUE(pump(g, huge));
    EXPECT_EQ(huge->status(), 400);
    EXPECT_LT(huge->body().size(), 300u);
    // The same base query with a well-formed marker and path is accepted, which shows that the
    // refusals above come from the faulty parts.
    auto good = Http::get("builtin:/maps/api/staticmap?" + ok + "&markers=color:red%7C1,2&path=weight:3%7C1,2%7C3,4");
    ASSERT_TRUE(pump(g, good));
    EXPECT_EQ(good->status(), 200);
    // A valid query at another path gets 404, not 400: an unknown address is told apart from a
    // malformed request.
    auto elsewhere = Http::get("builtin:/maps/api/other?" + ok);
    ASSERT_TRUE(pump(g, elsewhere));
    EXPECT_EQ(elsewhere->status(), 404);
}
