/*
 * Serves HTTPS requests from epoll loops, each on its own thread, and records them in SQLite.
 * start() opens the database, TLS context and listening socket, then launches the loops. A loop
 * keeps the connections it accepted to itself and moves them through handshake, reading, writing
 * and draining in step(), while sweep() closes those past their deadline. A complete head passes
 * through parseHead to Impl::answer, which routes it to handle for the database work. The loops
 * share Impl: countMutex guards the connection counts, dbMutex the database. stop() joins the
 * loops before what they use is closed.
 */
#include "MakerWebServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sqlite3.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>
#include <unordered_set>

#include "HttpHead.h"

namespace hvserver {

namespace {
using Clock = std::chrono::steady_clock;

// The trailing slash matters: answer() cuts this prefix off and compares the rest whole, so
// "/webapps/games/hollyvane/saveuserinfo.php" leaves "saveuserinfo.php".
constexpr const char* kBase = "/webapps/games/hollyvane/";
// How long a connection that was answered and closed by us keeps reading
// (and dropping) what the client still sends, so that the answer is not lost
// to a reset.
constexpr double kDrainSeconds = 1;

// Run at each start, so the tables are created only if absent. requests gains a row per stored
// request, while players holds one row per id; its primary key is the conflict target that the
// upserts in handle() rely on.
const char* kSchema = R"(
PRAGMA journal_mode=WAL;
CREATE TABLE IF NOT EXISTS requests(
  id INTEGER PRIMARY KEY,
  endpoint TEXT NOT NULL,
  uniqueplayerid TEXT NOT NULL,
  pushtoken TEXT,
  devicemodel TEXT,
  devicename TEXT,
  received_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')));
CREATE TABLE IF NOT EXISTS players(
  uniqueplayerid TEXT PRIMARY KEY,
  pushtoken TEXT NOT NULL DEFAULT '',
  devicemodel TEXT NOT NULL DEFAULT '',
  devicename TEXT NOT NULL DEFAULT '',
  starts INTEGER NOT NULL DEFAULT 0) WITHOUT ROWID;
)";

// Takes fractions of a second, so 0.5 gives a deadline 500 ms ahead. The steady clock keeps
// deadlines in place when the system time is changed.
Clock::time_point after(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// The text is the key for the per-address count and is compared with unlimitedAddresses, so one
// client must always give the same spelling. Another address family gives an empty string.
std::string addressOf(const sockaddr_storage& sa) {
    char buf[INET6_ADDRSTRLEN] = {};
    if (sa.ss_family == AF_INET) {
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(sa).sin_addr, buf, sizeof buf);
    } else if (sa.ss_family == AF_INET6) {
        const auto& a6 = reinterpret_cast<const sockaddr_in6&>(sa).sin6_addr;
        if (IN6_IS_ADDR_V4MAPPED(&a6))  // one client, one address, whichever socket family it came in on
            ::inet_ntop(AF_INET, &a6.s6_addr[12], buf, sizeof buf);
        else
            ::inet_ntop(AF_INET6, &a6, buf, sizeof buf);
    }
    return buf;
}

// Closed with a reset: no waiting in the kernel for a client we will not serve.
void closeAtOnce(int fd) {
    // Lingering switched on with a time of zero makes close() drop unsent data and reset the
    // connection.
    linger l{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    ::close(fd);
}

// The order is Handshake, Reading, Writing, then back to Reading for a kept-alive connection or on
// to Draining for one that is to close.
enum class Phase { Handshake, Reading, Writing, Draining };

// One client connection, owned by the loop that accepted it and touched only by that loop's
// thread, so it needs no lock. Loop::close frees it.
struct Conn {
    int fd = -1;
    SSL* ssl = nullptr;
    std::string address;
    Phase phase = Phase::Handshake;
    // `in` may hold more than one request when a client sends ahead; step() removes just the head
    // it has parsed. `out` is the answer being sent, of which outAt bytes are already written.
    std::string in, out;
    size_t outAt = 0;
    Clock::time_point deadline;
    bool closeAfter = false;
    bool idle = false;  // kept alive, waiting for the next request's first byte
    int served = 0;
    // The event mask last given to epoll, kept so that want() can skip a system call that would
    // change nothing.
    uint32_t events = 0;
};

}  // namespace

namespace {
struct Loop {
    MakerWebServer::Impl* server = nullptr;
    int epoll = -1;
    // Holds each connection of this loop from accept to close; sweep() and the shutdown in run()
    // find them here.
    std::unordered_set<Conn*> conns;
    std::thread thread;
    void run();
    void acceptSome();
    void step(Conn* c);
    void want(Conn* c, uint32_t events);
    void close(Conn* c);
    void sweep();
};

// epoll data for the two shared descriptors.
char gListenTag, gWakeTag;
}  // namespace

struct MakerWebServer::Impl {
    ServerOptions opts;
    ServerLimits limits;
    sqlite3* db = nullptr;
    // Held by handle() for a whole transaction: the loops share one database connection, and
    // statements from two requests must not mix between BEGIN and COMMIT.
    std::mutex dbMutex;
    SSL_CTX* ctx = nullptr;
    int listenFd = -1, wakeFd = -1;
    std::atomic<bool> stopping{false};
    std::vector<std::unique_ptr<Loop>> loops;

    std::mutex countMutex;
    int total = 0;
    // Holds only addresses with a connection open; admit() and release() remove entries at zero so
    // the map does not grow with each address ever seen.
    std::map<std::string, int> perAddress;

    // Counts a new connection in, unless a limit is reached.
    bool admit(const std::string& address) {
        std::lock_guard<std::mutex> lock(countMutex);
        // operator[] creates a zero entry for a new address, which the refusal below has to take
        // out again.
        int& n = perAddress[address];
        bool unlimited =
            std::find(limits.unlimitedAddresses.begin(), limits.unlimitedAddresses.end(), address) != limits.unlimitedAddresses.end();
        // With a limit of 32, the 33rd connection from one address is refused. An unlimited
        // address skips that test but still counts towards the total.
        if (total >= limits.connections || (n >= limits.connectionsPerAddress && !unlimited)) {
            if (n == 0) perAddress.erase(address);
            return false;
        }
        ++n;
        ++total;
        return true;
    }
    // Must be called exactly once for each successful admit(), and not after a refused one, or the
    // counts drift.
    void release(const std::string& address) {
        std::lock_guard<std::mutex> lock(countMutex);
        --total;
        auto it = perAddress.find(address);
        if (it != perAddress.end() && --it->second <= 0) perAddress.erase(it);
    }

    // Runs one parameterised statement; values are bound, never spliced.
    bool exec(const char* sql, const std::vector<std::string>& values) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
        // SQL parameters count from 1, so values[0] goes to ?1. SQLITE_TRANSIENT makes SQLite take
        // its own copy of the text.
        for (size_t i = 0; i < values.size(); ++i)
            sqlite3_bind_text(st, static_cast<int>(i + 1), values[i].data(), static_cast<int>(values[i].size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        // Only a statement that finishes without yielding a row counts as success; a SELECT that
        // finds something would return SQLITE_ROW and be reported as failed.
        return rc == SQLITE_DONE;
    }

    // Logs the request and updates the player in one transaction, so either both are stored or
    // neither is. The `ok &&` chain skips the remaining statements after the first failure.
    Answer handle(const std::string& endpoint, const Query& q) {
        auto value = [&](const char* k) { return q.value(k); };
        std::string id = value("uniqueplayerid");
        if (id.empty()) return {400, "missing uniqueplayerid\n"};
        std::lock_guard<std::mutex> lock(dbMutex);
        bool ok = exec("BEGIN", {});
        ok = ok && exec("INSERT INTO requests(endpoint, uniqueplayerid, pushtoken, devicemodel, devicename) VALUES(?1, ?2, ?3, ?4, ?5)",
                        {endpoint, id, value("pushtoken"), value("devicemodel"), value("devicename")});
        // The push token is stored only when this creates the player. For a known player just the
        // device fields change, so a token set by updatepushtoken.php survives.
        if (endpoint == "saveuserinfo.php")
            ok = ok && exec(
                           "INSERT INTO players(uniqueplayerid, pushtoken, devicemodel, devicename) VALUES(?1, ?2, ?3, ?4) "
                           "ON CONFLICT(uniqueplayerid) DO UPDATE SET devicemodel = excluded.devicemodel, devicename = excluded.devicename",
                           {id, value("pushtoken"), value("devicemodel"), value("devicename")});
        else if (endpoint == "reportappstarted.php")
            ok = ok && exec(
                           "INSERT INTO players(uniqueplayerid, starts) VALUES(?1, 1) "
                           "ON CONFLICT(uniqueplayerid) DO UPDATE SET starts = starts + 1",
                           {id});
        else
            ok = ok && exec(
                           "INSERT INTO players(uniqueplayerid, pushtoken) VALUES(?1, ?2) "
                           "ON CONFLICT(uniqueplayerid) DO UPDATE SET pushtoken = excluded.pushtoken",
                           {id, value("pushtoken")});
        ok = ok && exec("COMMIT", {});
        if (!ok) {
            // Ends the transaction left open by a failed statement; otherwise the next request's
            // BEGIN would fail on the shared connection. If BEGIN itself failed, this fails too
            // and its result is ignored.
            exec("ROLLBACK", {});
            return {500, "storage error\n"};
        }
        return {200, "OK\n"};
    }

    // The answer to one complete request head.
    Answer answer(const Head& h) {
        if (!h.error.empty()) return {h.status, h.error, true};
        // The endpoints take a query and no body: any body is refused, unread,
        // and the connection closed, so that no body is taken for a request.
        if (h.chunked) return {413, "these endpoints take no request body\n", true};
        // A declared length of 10 gets 400 and one of 20000 gets 413; exactly 16384 still gets
        // 400.
        if (h.contentLength > 0) return {h.contentLength > kMaxBody ? 413 : 400, "these endpoints take no request body\n", true};
        // Only the part before '?' is decoded, so an encoded question mark cannot move the start
        // of the query. '+' stays a plus sign in a path.
        std::string path = percentDecoded(h.target.substr(0, h.target.find('?')), false);
        if ((h.method == "GET" || h.method == "HEAD") && path.rfind(kBase, 0) == 0) {
            std::string endpoint = path.substr(std::strlen(kBase));
            // handle() treats a name it does not test for as updatepushtoken.php, so a new
            // endpoint needs a branch there as well as a place in this list.
            if (endpoint == "saveuserinfo.php" || endpoint == "reportappstarted.php" || endpoint == "updatepushtoken.php") {
                auto q = h.target.find('?');
                return handle(endpoint, Query(q == std::string::npos ? "" : h.target.substr(q + 1)));
            }
        }
        return {404, ""};
    }
};

namespace {

void Loop::run() {
    epoll_event events[64];
    auto lastSweep = Clock::now();
    while (!server->stopping) {
        // Deadlines are looked at every 50 ms at the latest.
        int n = ::epoll_wait(epoll, events, 64, 50);
        for (int i = 0; i < n && !server->stopping; ++i) {
            // The pointer is either one of the two tags or a Conn. Nobody reads the wake
            // descriptor, so once written it stays readable and wakes every loop.
            void* p = events[i].data.ptr;
            if (p == &gListenTag)
                acceptSome();
            else if (p != &gWakeTag)
                step(static_cast<Conn*>(p));
        }
        // Runs after the batch, not within it: sweep() frees connections, and events still waiting
        // in the array could point to them.
        if (Clock::now() - lastSweep >= std::chrono::milliseconds(50)) {
            sweep();
            lastSweep = Clock::now();
        }
    }
    // Iterates over a copy because close() erases from conns.
    for (Conn* c : std::vector<Conn*>(conns.begin(), conns.end())) close(c);
}

void Loop::acceptSome() {
    // A bounded batch, so a flood of connections cannot starve the ones held.
    for (int i = 0; i < 64; ++i) {
        sockaddr_storage sa{};
        socklen_t len = sizeof sa;
        int fd = ::accept4(server->listenFd, reinterpret_cast<sockaddr*>(&sa), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;  // none left (another loop may have taken it), or out of descriptors for now
        std::string address = addressOf(sa);
        if (!server->admit(address)) {
            closeAtOnce(fd);
            continue;
        }
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        auto* c = new Conn;
        c->fd = fd;
        c->address = std::move(address);
        c->ssl = SSL_new(server->ctx);
        // Not yet in conns or epoll, so close() cannot be used here; the pieces are undone by
        // hand, including the count taken by admit().
        if (!c->ssl || SSL_set_fd(c->ssl, fd) != 1) {
            if (c->ssl) SSL_free(c->ssl);
            closeAtOnce(fd);
            server->release(c->address);
            delete c;
            continue;
        }
        SSL_set_accept_state(c->ssl);
        // Set once for the handshake and the first head together: with 5 seconds, a handshake that
        // takes 3 leaves 2 for the head.
        c->deadline = after(server->limits.headSeconds);
        c->events = EPOLLIN;
        epoll_event ev{};
        ev.events = c->events;
        ev.data.ptr = c;
        ::epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &ev);
        conns.insert(c);
        // The client's first bytes may already be there. The connection must be registered before
        // this call, since step() may close and delete it.
        step(c);
    }
}

void Loop::want(Conn* c, uint32_t events) {
    if (c->events == events) return;
    c->events = events;
    epoll_event ev{};
    ev.events = events;
    ev.data.ptr = c;
    ::epoll_ctl(epoll, EPOLL_CTL_MOD, c->fd, &ev);
}

// Frees c, so the caller must not touch it afterwards. SSL_free leaves the descriptor open, as
// SSL_set_fd does not hand over its ownership.
void Loop::close(Conn* c) {
    ::epoll_ctl(epoll, EPOLL_CTL_DEL, c->fd, nullptr);
    SSL_free(c->ssl);
    // OpenSSL's error queue belongs to the thread, and SSL_get_error consults it; an entry left
    // here could make a healthy connection on this loop look failed.
    ERR_clear_error();
    closeAtOnce(c->fd);
    server->release(c->address);
    conns.erase(c);
    delete c;
}

void Loop::sweep() {
    auto now = Clock::now();
    // Collected first because close() erases from conns, which would invalidate the iterator of
    // the loop over it.
    std::vector<Conn*> late;
    for (Conn* c : conns)
        if (now >= c->deadline) late.push_back(c);
    for (Conn* c : late) close(c);
}

// Moves one connection on as far as it can go without waiting.
void Loop::step(Conn* c) {
    const ServerLimits& lim = server->limits;
    auto blocked = [&](int r) {
        // True when the connection waits for the socket; closes it on an error.
        int e = SSL_get_error(c->ssl, r);
        // TLS may need the opposite direction from the call made, such as reading during a write,
        // so the event to wait for comes from the error and not from the phase.
        if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) {
            want(c, e == SSL_ERROR_WANT_READ ? EPOLLIN : EPOLLOUT);
            return true;
        }
        close(c);
        return false;
    };
    for (;;) {
        switch (c->phase) {
            case Phase::Handshake: {
                int r = SSL_do_handshake(c->ssl);
                if (r != 1) return (void)blocked(r);
                c->phase = Phase::Reading;
                break;
            }
            case Phase::Reading: {
                // The buffer is scanned before the socket is read, so a request that arrived along
                // with the previous one is answered without waiting for more data.
                HeadScan scan = scanHead(c->in);
                if (scan.status == 0 && scan.length == 0) {
                    char buf[16 * 1024];
                    int r = SSL_read(c->ssl, buf, sizeof buf);
                    if (r <= 0) return (void)blocked(r);
                    if (c->idle) {  // the next request began: its head has its own deadline
                        c->idle = false;
                        // Later reads of the same head do not extend the deadline, so sending a
                        // byte at a time gains a client nothing.
                        c->deadline = after(lim.headSeconds);
                    }
                    c->in.append(buf, static_cast<size_t>(r));
                    break;
                }
                Answer a;
                if (scan.status != 0) {
                    a = {scan.status, scan.status == 414 ? "request line too long\n" : "request head too large\n", true};
                } else {
                    Head h = parseHead(std::string_view(c->in).substr(0, scan.length));
                    c->in.erase(0, scan.length);
                    a = server->answer(h);
                    ++c->served;
                    // With a limit of 100, the hundredth answer closes the connection.
                    a.close = a.close || !h.keepAlive || c->served >= lim.requestsPerConnection;
                    if (h.method == "HEAD") a.headOnly = true;
                }
                c->out = responseText(a, lim);
                c->outAt = 0;
                c->closeAfter = a.close;
                c->phase = Phase::Writing;
                // Covers sending the whole answer; partial writes do not renew it, so a client
                // that stops reading is closed by sweep().
                c->deadline = after(lim.headSeconds);
                break;
            }
            case Phase::Writing: {
                int r = SSL_write(c->ssl, c->out.data() + c->outAt, static_cast<int>(c->out.size() - c->outAt));
                if (r <= 0) return (void)blocked(r);
                c->outAt += static_cast<size_t>(r);
                if (c->outAt < c->out.size()) break;
                c->out.clear();
                if (c->closeAfter) {
                    // Sends the TLS close notice, then ends our sending side only. Reading goes on
                    // below on the raw socket, as what arrives now is thrown away.
                    SSL_shutdown(c->ssl);
                    ::shutdown(c->fd, SHUT_WR);
                    c->phase = Phase::Draining;
                    c->deadline = after(kDrainSeconds);
                    want(c, EPOLLIN);
                    return;
                }
                c->phase = Phase::Reading;
                // Bytes left over belong to a request already begun, so they get the head deadline
                // instead of the idle one.
                c->idle = c->in.empty();
                c->deadline = after(c->idle ? lim.idleSeconds : lim.headSeconds);
                break;
            }
            case Phase::Draining: {
                char buf[16 * 1024];
                ssize_t n = ::recv(c->fd, buf, sizeof buf, 0);
                if (n > 0) break;
                // Nothing to read for now: epoll reports the socket again when more comes, and
                // sweep() ends the wait at the drain deadline.
                if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
                return close(c);
            }
        }
    }
}

}  // namespace

MakerWebServer::MakerWebServer(ServerOptions opts) : impl_(std::make_unique<Impl>()) { impl_->opts = std::move(opts); }

MakerWebServer::~MakerWebServer() {
    // The loops use the database and the TLS context, so they must have ended before either is
    // freed.
    stop();
    if (impl_->db) sqlite3_close(impl_->db);
    if (impl_->ctx) SSL_CTX_free(impl_->ctx);
}

// Includes connections that are draining, as they are counted out only in Loop::close.
int MakerWebServer::connections() const {
    std::lock_guard<std::mutex> lock(impl_->countMutex);
    return impl_->total;
}

// Each failure returns before a loop exists, so stop() then does nothing and the destructor frees
// the database and TLS context opened so far.
int MakerWebServer::start() {
    auto& o = impl_->opts;
    auto& im = *impl_;
    if (sqlite3_open(o.db.empty() ? ":memory:" : o.db.c_str(), &im.db) != SQLITE_OK) {
        error_ = "cannot open the database " + o.db;
        return -1;
    }
    if (sqlite3_exec(im.db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        error_ = std::string("cannot prepare the database: ") + sqlite3_errmsg(im.db);
        return -1;
    }
    im.ctx = SSL_CTX_new(TLS_server_method());
    if (!im.ctx || SSL_CTX_set_min_proto_version(im.ctx, TLS1_2_VERSION) != 1 ||
        SSL_CTX_use_certificate_chain_file(im.ctx, o.cert.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(im.ctx, o.key.c_str(), SSL_FILETYPE_PEM) != 1 || SSL_CTX_check_private_key(im.ctx) != 1) {
        ERR_clear_error();
        error_ = "cannot load the certificate " + o.cert + " and key " + o.key;
        return -1;
    }
    // Partial writes let SSL_write return before the whole answer is sent, which is why step()
    // keeps outAt. Releasing buffers saves memory on idle connections.
    SSL_CTX_set_mode(im.ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER | SSL_MODE_RELEASE_BUFFERS);
    SSL_CTX_set_options(im.ctx, SSL_OP_NO_RENEGOTIATION);
    // A client that goes away while we write must not end the process.
    std::signal(SIGPIPE, SIG_IGN);

    im.limits = o.limits;
    // Room for every connection allowed, below the open-file limit.
    rlimit rl{};
    if (::getrlimit(RLIMIT_NOFILE, &rl) == 0) {
        if (rl.rlim_cur < rl.rlim_max) {
            rl.rlim_cur = rl.rlim_max;
            ::setrlimit(RLIMIT_NOFILE, &rl);
            ::getrlimit(RLIMIT_NOFILE, &rl);
        }
        // Holds back 64 descriptors for uses other than clients: an open-file limit of 1024 brings
        // 1024 connections down to 960.
        if (rl.rlim_cur != RLIM_INFINITY)
            im.limits.connections = static_cast<int>(std::min<rlim_t>(static_cast<rlim_t>(im.limits.connections), rl.rlim_cur - 64));
    }

    addrinfo hints{}, *found = nullptr;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    std::string service = std::to_string(o.port);
    if (::getaddrinfo(o.host.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
        error_ = "cannot listen on " + o.host + ":" + std::to_string(o.port);
        return -1;
    }
    int fd = -1;
    // Tries the resolved addresses in turn and keeps the first that can be bound and listened on.
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, SOMAXCONN) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    if (fd < 0) {
        error_ = "cannot listen on " + o.host + ":" + std::to_string(o.port);
        return -1;
    }
    sockaddr_storage bound{};
    socklen_t len = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len);
    int port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                                 : reinterpret_cast<sockaddr_in&>(bound).sin_port);
    im.listenFd = fd;
    im.wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);

    // hardware_concurrency() may return 0 when it cannot tell, which becomes 1; 16 cores become 4.
    int threads = im.limits.threads > 0 ? im.limits.threads : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
    for (int i = 0; i < threads; ++i) {
        auto loop = std::make_unique<Loop>();
        loop->server = &im;
        loop->epoll = ::epoll_create1(EPOLL_CLOEXEC);
        epoll_event ev{};
        ev.events = EPOLLIN | EPOLLEXCLUSIVE;  // one loop wakes per new connection
        ev.data.ptr = &gListenTag;
        ::epoll_ctl(loop->epoll, EPOLL_CTL_ADD, im.listenFd, &ev);
        ev.events = EPOLLIN;
        ev.data.ptr = &gWakeTag;
        ::epoll_ctl(loop->epoll, EPOLL_CTL_ADD, im.wakeFd, &ev);
        im.loops.push_back(std::move(loop));
    }
    for (auto& loop : im.loops) loop->thread = std::thread([l = loop.get()] { l->run(); });
    return port;
}

void MakerWebServer::stop() {
    auto& im = *impl_;
    // Makes a repeated call harmless, such as the destructor's after an explicit stop().
    if (im.loops.empty()) return;
    // Set before the wake-up, so that a loop woken by it sees the flag and leaves run(), closing
    // its connections on its own thread.
    im.stopping = true;
    uint64_t one = 1;
    if (::write(im.wakeFd, &one, sizeof one) < 0) {}  // the loops also wake on their own within 50 ms
    for (auto& loop : im.loops) {
        if (loop->thread.joinable()) loop->thread.join();
        ::close(loop->epoll);
    }
    im.loops.clear();
    ::close(im.listenFd);
    ::close(im.wakeFd);
    im.listenFd = im.wakeFd = -1;
}

}  // namespace hvserver
