// The reference server under slow, idle, greedy and malformed clients, all on
// loopback (each client bound to its own 127.x.y.z address where the
// per-address limit must not be what saves the server).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "ServerTestSupport.h"

using namespace hv;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// A blocking TCP connection from the given loopback address.
int connectFrom(const std::string& from, int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    ::inet_pton(AF_INET, from.c_str(), &a.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    a.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the peer closed the connection within `seconds` (what it sent
// before closing is read and dropped).
bool closedWithin(int fd, double seconds) {
    auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    char buf[4096];
    do {
        pollfd p{fd, POLLIN, 0};
        int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count());
        if (::poll(&p, 1, std::max(left, 0)) <= 0) continue;
        ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return true;
    } while (Clock::now() < until);
    return false;
}

SSL_CTX* clientContext() {
    static SSL_CTX* ctx = [] {
        SSL_CTX* c = SSL_CTX_new(TLS_client_method());
        SSL_CTX_set_verify(c, SSL_VERIFY_NONE, nullptr);
        return c;
    }();
    return ctx;
}

// A TLS client over a blocking socket.
struct TlsClient {
    int fd = -1;
    SSL* ssl = nullptr;
    TlsClient(int port, const std::string& from = "127.0.0.1") {
        fd = connectFrom(from, port);
        if (fd < 0) return;
        timeval tv{3, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        ssl = SSL_new(clientContext());
        SSL_set_fd(ssl, fd);
        if (SSL_connect(ssl) != 1) {
            SSL_free(ssl);
            ssl = nullptr;
        }
    }
    ~TlsClient() {
        if (ssl) SSL_free(ssl);
        if (fd >= 0) ::close(fd);
        ERR_clear_error();
    }
    bool ok() const { return ssl != nullptr; }
    bool send(const std::string& s) { return ssl && SSL_write(ssl, s.data(), static_cast<int>(s.size())) == static_cast<int>(s.size()); }
    // One answer: its head and a Content-Length body; empty when none came.
    std::string answer(bool head = false) {
        while (ssl) {
            auto end = pending.find("\r\n\r\n");
            if (end != std::string::npos) {
                size_t length = 0;
                auto cl = pending.find("Content-Length: ");
                if (cl != std::string::npos && cl < end && !head) length = std::stoul(pending.substr(cl + 16));
                if (pending.size() >= end + 4 + length) {
                    std::string one = pending.substr(0, end + 4 + length);
                    pending.erase(0, one.size());
                    return one;
                }
            }
            char buf[4096];
            int n = SSL_read(ssl, buf, sizeof buf);
            if (n <= 0) break;
            pending.append(buf, static_cast<size_t>(n));
        }
        return "";
    }
    std::string pending;
};

int statusOf(const std::string& answer) { return answer.size() > 12 ? std::atoi(answer.c_str() + 9) : 0; }

const std::string kOk = "GET /webapps/games/hollyvane/reportappstarted.php?uniqueplayerid=normal HTTP/1.1\r\nHost: x\r\n\r\n";

// The bytes a TLS client sends first, to be sent a byte at a time.
std::string clientHello() {
    SSL* s = SSL_new(clientContext());
    BIO* in = BIO_new(BIO_s_mem());
    BIO* out = BIO_new(BIO_s_mem());
    SSL_set_bio(s, in, out);
    SSL_set_connect_state(s);
    SSL_do_handshake(s);
    char* data = nullptr;
    long n = BIO_get_mem_data(out, &data);
    std::string hello(data, static_cast<size_t>(n));
    SSL_free(s);
    return hello;
}

struct LimitedServer : ::testing::Test {
    std::string db;
    std::unique_ptr<hvserver::MakerWebServer> server;
    int port = -1;
    void start(hvserver::ServerLimits limits) {
        signal(SIGPIPE, SIG_IGN);
        ASSERT_TRUE(test::testPki().ok);
        db = test::freshDir() + "/server.sqlite";
        server = std::make_unique<hvserver::MakerWebServer>(
            hvserver::ServerOptions{"127.0.0.1", 0, test::testPki().cert, test::testPki().key, db, limits});
        port = server->start();
        ASSERT_GT(port, 0) << server->error();
    }
    bool connectionsReach(int n, double seconds = 3) {
        auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        while (server->connections() != n && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return server->connections() == n;
    }
    // A fresh connection's request, answered within the time asked.
    void normalRequestWithin(double seconds) {
        auto t = Clock::now();
        TlsClient c(port);
        ASSERT_TRUE(c.ok());
        ASSERT_TRUE(c.send(kOk));
        std::string a = c.answer();
        EXPECT_EQ(statusOf(a), 200) << a;
        EXPECT_LT(secondsSince(t), seconds);
    }
};

}  // namespace

// 64 clients sending a byte every tenth of a second (half still in the TLS
// handshake, half in their headers) and 400 connections that send nothing:
// a normal request is still answered at once, and the slow and the idle are
// closed when their one deadline for handshake and headers has passed, however
// busily they trickle.
// From many addresses (players) or all from this machine's own (a trial, or
// a proxy on the same machine).
struct SlowAndIdle : LimitedServer, ::testing::WithParamInterface<bool> {};

TEST_P(SlowAndIdle, ClientsDoNotDelayANormalRequest) {
    const bool spread = GetParam();
    auto from = [&](const std::string& address) { return spread ? address : std::string("127.0.0.1"); };
    hvserver::ServerLimits limits;
    limits.headSeconds = 2.5;
    start(limits);
    const std::string hello = clientHello();
    ASSERT_GT(hello.size(), 64u);
    struct Slow {
        int fd = -1;
        std::unique_ptr<TlsClient> tls;  // past the handshake: trickles its headers
        size_t sent = 0;
        double closedAt = -1, lastSentAt = -1;
    };
    auto t0 = Clock::now();
    std::vector<Slow> slow(64);
    for (int i = 0; i < 64; ++i) {
        std::string address = from("127.0.1." + std::to_string(i + 1));
        if (i % 2 == 0) {
            slow[i].fd = connectFrom(address, port);
        } else {
            slow[i].tls = std::make_unique<TlsClient>(port, address);
            ASSERT_TRUE(slow[i].tls->ok());
            slow[i].fd = slow[i].tls->fd;
        }
        ASSERT_GE(slow[i].fd, 0);
    }
    std::atomic<bool> stop{false};
    std::thread trickle([&] {
        const std::string head =
            "GET /webapps/games/hollyvane/reportappstarted.php?uniqueplayerid=slow HTTP/1.1\r\nX-Slow: " + std::string(200, 'a');
        while (!stop) {
            for (auto& s : slow) {
                if (s.closedAt >= 0) continue;
                bool sent = s.tls ? s.tls->send(std::string(1, head[s.sent % head.size()]))
                                  : ::send(s.fd, hello.data() + s.sent % hello.size(), 1, MSG_NOSIGNAL) == 1;
                if (sent) {
                    ++s.sent;
                    s.lastSentAt = secondsSince(t0);
                }
                if (!sent || (!s.tls && closedWithin(s.fd, 0))) s.closedAt = secondsSince(t0);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    std::vector<int> idle;
    for (int i = 0; i < 400; ++i) {
        idle.push_back(connectFrom(from("127.0.2." + std::to_string(i / 8 + 1)), port));
        if (idle.back() < 0) break;
    }
    EXPECT_TRUE(connectionsReach(464)) << server->connections();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int i = 0; i < 3; ++i) normalRequestWithin(1.0);
    EXPECT_GE(server->connections(), 464);  // the slow and idle still held

    // Past the deadline everything is gone, the trickling ones too.
    bool idleClosed = true;
    for (int fd : idle) idleClosed = closedWithin(fd, 3) && idleClosed;
    EXPECT_TRUE(idleClosed);
    EXPECT_TRUE(connectionsReach(0, 1)) << server->connections();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // a round of the trickle sees every close
    stop = true;
    trickle.join();
    int slowClosed = 0;
    for (auto& s : slow) {
        slowClosed += s.closedAt >= 0;
        if (s.closedAt >= 0) {
            EXPECT_GT(s.closedAt, limits.headSeconds - 0.3);
            // It kept sending until shortly before: no wait between bytes was too long.
            EXPECT_GT(s.sent, 3u);
            EXPECT_LT(s.closedAt - s.lastSentAt, 0.5);
        }
        if (!s.tls) ::close(s.fd);
    }
    EXPECT_EQ(slowClosed, 64);
    for (int fd : idle) ::close(fd);
    normalRequestWithin(1.0);
    EXPECT_EQ(test::sqlRows(db, "SELECT count(*) FROM requests WHERE uniqueplayerid = 'slow'")[0][0], "0");
}

INSTANTIATE_TEST_SUITE_P(Server, SlowAndIdle, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "FromManyAddresses" : "FromThisMachine"; });

// Beyond the limits, a connection is closed at once; the others stay.
TEST_F(LimitedServer, ExcessConnectionsAreClosedAtOnce) {
    hvserver::ServerLimits limits;
    limits.connections = 14;
    limits.connectionsPerAddress = 4;
    start(limits);
    struct Case {
        const char* from;
        bool held;
    } cases[] = {
        {"127.0.3.1", true},
        {"127.0.3.1", true},
        {"127.0.3.1", true},
        {"127.0.3.1", true},
        {"127.0.3.1", false},  // a fifth from one address
        {"127.0.3.2", true},
        {"127.0.3.2", true},
        {"127.0.3.2", true},
        {"127.0.3.2", true},
        // The machine's own address counts only towards the total.
        {"127.0.0.1", true},
        {"127.0.0.1", true},
        {"127.0.0.1", true},
        {"127.0.0.1", true},
        {"127.0.0.1", true},
        {"127.0.3.3", true},   // fourteen in all
        {"127.0.3.4", false},  // a fifteenth
        {"127.0.0.1", false},
    };
    std::vector<int> held;
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " after " + std::to_string(held.size()));
        auto t = Clock::now();
        int fd = connectFrom(c.from, port);
        ASSERT_GE(fd, 0);
        if (c.held) {
            EXPECT_TRUE(connectionsReach(static_cast<int>(held.size()) + 1, 1));
            EXPECT_FALSE(closedWithin(fd, 0.05));
            held.push_back(fd);
        } else {
            EXPECT_TRUE(closedWithin(fd, 0.5));
            EXPECT_LT(secondsSince(t), 0.5);
            EXPECT_EQ(server->connections(), static_cast<int>(held.size()));
            ::close(fd);
        }
    }
    // Room again once some go.
    ::close(held[0]);
    ::close(held[1]);
    ASSERT_TRUE(connectionsReach(static_cast<int>(held.size()) - 2));
    normalRequestWithin(1.0);
    for (size_t i = 2; i < held.size(); ++i) EXPECT_FALSE(closedWithin(held[i], 0));
    for (size_t i = 2; i < held.size(); ++i) ::close(held[i]);
}

TEST_F(LimitedServer, KeptAliveConnectionsHaveAnIdleLimitAndARequestLimit) {
    hvserver::ServerLimits limits;
    limits.idleSeconds = 0.5;
    limits.requestsPerConnection = 3;
    start(limits);
    {
        TlsClient c(port);
        ASSERT_TRUE(c.ok());
        ASSERT_TRUE(c.send(kOk));
        std::string a = c.answer();
        EXPECT_EQ(statusOf(a), 200);
        EXPECT_NE(a.find("Connection: keep-alive"), std::string::npos) << a;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        ASSERT_TRUE(c.send(kOk));  // within the idle limit: the same connection serves
        EXPECT_EQ(statusOf(c.answer()), 200);
        auto t = Clock::now();
        EXPECT_TRUE(closedWithin(c.fd, 1.5));
        EXPECT_GT(secondsSince(t), 0.4);
    }
    {
        // Three pipelined requests: three answers, the last one closes.
        TlsClient c(port);
        ASSERT_TRUE(c.send(kOk + kOk + kOk + kOk));
        for (int i = 0; i < 3; ++i) {
            std::string a = c.answer();
            EXPECT_EQ(statusOf(a), 200) << i;
            EXPECT_EQ(a.find("Connection: close") != std::string::npos, i == 2) << a;
        }
        EXPECT_EQ(c.answer(), "");
    }
    {
        // HTTP/1.0 closes unless asked to keep alive; 1.1 keeps unless asked to close.
        struct Case {
            std::string request;
            bool kept;
        } cases[] = {
            {"GET /webapps/games/hollyvane/reportappstarted.php?uniqueplayerid=a HTTP/1.0\r\n\r\n", false},
            {"GET /webapps/games/hollyvane/reportappstarted.php?uniqueplayerid=a HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n", true},
            {"GET /webapps/games/hollyvane/reportappstarted.php?uniqueplayerid=a HTTP/1.1\r\nConnection: close\r\n\r\n", false},
            {"GET /webapps/games/hollyvane/reportappstarted.php?uniqueplayerid=a HTTP/1.1\r\nConnection: x, Close\r\n\r\n", false},
        };
        for (auto& c : cases) {
            TlsClient cl(port);
            ASSERT_TRUE(cl.send(c.request));
            std::string a = cl.answer();
            EXPECT_EQ(statusOf(a), 200) << c.request;
            EXPECT_EQ(a.find("Connection: close") == std::string::npos, c.kept) << c.request;
            EXPECT_EQ(closedWithin(cl.fd, 0.2), !c.kept) << c.request;
        }
    }
}

// Requests whose end two readers could disagree about are refused and the
// connection closed; the forms HTTP allows are served.
TEST_F(LimitedServer, RequestHeadsAreReadStrictly) {
    start({});
    const std::string path = "/webapps/games/hollyvane/reportappstarted.php?uniqueplayerid=h";
    struct Case {
        std::string request;
        int status;
        const char* body;  // the expected body; null: a refused head, any body
    } cases[] = {
        {"GET " + path + " HTTP/1.1\r\nContent-Length: 0\r\nContent-Length: 5\r\n\r\nhello", 400, nullptr},
        {"GET " + path + " HTTP/1.1\r\nContent-Length: 5\r\ncontent-length: 0\r\n\r\nhello", 400, nullptr},
        {"GET " + path + " HTTP/1.1\r\nContent-Length: 0\r\nContent-Length: 0\r\n\r\n", 400, nullptr},
        {"GET " + path + " HTTP/1.1\r\nContent-Length: 0, 5\r\n\r\n", 400, nullptr},
        {"GET " + path + " HTTP/1.1\r\nContent-Length: +5\r\n\r\n", 400, nullptr},
        {"GET " + path + " HTTP/1.1\r\nContent-Length : 5\r\n\r\nhello", 400, nullptr},
        {"GET " + path + " HTTP/1.1\r\nX-A: 1\r\n Content-Length: 5\r\n\r\nhello", 400, nullptr},
        {"GET " + path + " HTTP/1.1\r\nNoColon\r\n\r\n", 400, nullptr},
        {"GET  " + path + " HTTP/1.1\r\n\r\n", 400, nullptr},
        {"GET " + path + " HTTP/2.0\r\n\r\n", 400, nullptr},
        {"GET " + path + "\r\n\r\n", 400, nullptr},
        {"GET " + path + " HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 413, nullptr},
        {"GET " + path + " HTTP/1.1\r\nContent-Length: 20000\r\n\r\n", 413, nullptr},
        {"GET /x?" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n", 414, nullptr},
        {"GET " + path + " HTTP/1.1\r\nX-Big: " + std::string(20000, 'b') + "\r\n\r\n", 431, nullptr},
        // What is fine.
        {"GET " + path + " HTTP/1.1\r\nContent-Length: 0\r\n\r\n", 200, "OK\n"},
        {"GET " + path + " HTTP/1.1\nHost: x\n\n", 200, "OK\n"},  // bare line feeds
        {"\r\nGET " + path + " HTTP/1.1\r\n\r\n", 200, "OK\n"},   // a blank line before it
        {"HEAD " + path + " HTTP/1.1\r\n\r\n", 200, ""},
        {"GET /webapps/games/hollyvane/reportappstarted%2Ephp?uniqueplayerid=h HTTP/1.1\r\n\r\n", 200, "OK\n"},
        {"GET /webapps/games/hollyvane/reportappstarted.php HTTP/1.1\r\n\r\n", 400, "missing uniqueplayerid\n"},
        {"POST " + path + " HTTP/1.1\r\n\r\n", 404, ""},
        {"GET /webapps/games/hollyvane/other.php?uniqueplayerid=h HTTP/1.1\r\n\r\n", 404, ""},
    };
    int served = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.request.substr(0, 120));
        TlsClient cl(port);
        ASSERT_TRUE(cl.ok());
        ASSERT_TRUE(cl.send(c.request));
        std::string a = cl.answer(c.request.rfind("HEAD", 0) == 0);
        EXPECT_EQ(statusOf(a), c.status) << a.substr(0, 200);
        if (c.body) {
            EXPECT_EQ(a.substr(a.find("\r\n\r\n") + 4), c.body);
        } else {  // a refused head: answered, then the connection is closed
            ASSERT_GE(c.status, 400);
            EXPECT_NE(a.find("Connection: close"), std::string::npos) << a;
            EXPECT_TRUE(closedWithin(cl.fd, 0.5));
        }
        served += c.status == 200;
    }
    // HEAD counts as a request like GET.
    EXPECT_EQ(test::sqlRows(db, "SELECT count(*) FROM requests")[0][0], std::to_string(served));
    normalRequestWithin(1.0);
}
