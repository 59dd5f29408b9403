/*
 * Serves three GET endpoints over TLS and stores what they receive in SQLite, as a log of requests
 * and one row for each player. start() prepares the database, loads the certificate, sets up the
 * handlers and binds the port before it starts the listening thread. A request first passes the
 * check that it has no body, then its route calls Impl::handle, which writes both tables in one
 * transaction. The handlers share one database connection, guarded by dbMutex. Listening must end
 * and the thread be joined before that connection is closed, which the destructor takes care of.
 */
#include "MakerWebServer.h"

#include <httplib.h>
#include <sqlite3.h>

#include <cstdint>
#include <mutex>

namespace hvserver {

namespace {
constexpr const char* kBase = "/webapps/games/hollyvane/";
// The endpoints take a query and no body: anything bigger is refused (413)
// before it is read.
constexpr size_t kMaxBody = 16 * 1024;

// IF NOT EXISTS lets the server start again on a database it has already filled. The defaults in
// players let any endpoint create the row, even one that supplies only an id and a token.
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
}  // namespace

struct MakerWebServer::Impl {
    ServerOptions opts;
    std::unique_ptr<httplib::SSLServer> server;
    sqlite3* db = nullptr;
    std::mutex dbMutex;

    // Runs one parameterised statement; values are bound, never spliced.
    bool exec(const char* sql, const std::vector<std::string>& values) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
        // SQLite numbers parameters from 1, so values[0] becomes ?1. SQLITE_TRANSIENT makes SQLite
        // take its own copy of the text.
        for (size_t i = 0; i < values.size(); ++i)
            sqlite3_bind_text(st, static_cast<int>(i + 1), values[i].data(), static_cast<int>(values[i].size()), SQLITE_TRANSIENT);
        // One step completes a statement that returns no rows. One that yields a row gives
        // SQLITE_ROW and counts as failed, so this doesn't suit queries.
        int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        return rc == SQLITE_DONE;
    }

    void handle(const std::string& endpoint, const httplib::Request& req, httplib::Response& res) {
        // An absent parameter becomes an empty string, not NULL, which the NOT NULL columns
        // accept.
        auto value = [&](const char* k) { return req.has_param(k) ? req.get_param_value(k) : std::string(); };
        std::string id = value("uniqueplayerid");
        if (id.empty()) {
            res.status = 400;
            res.set_content("missing uniqueplayerid\n", "text/plain");
            return;
        }
        // Held from BEGIN to COMMIT, because the library runs handlers on several threads. Without
        // it, a second request's BEGIN would fail inside the first one's transaction.
        std::lock_guard<std::mutex> lock(dbMutex);
        // After the first failure, ok keeps the remaining statements from running and leads to the
        // rollback.
        bool ok = exec("BEGIN", {});
        ok = ok && exec("INSERT INTO requests(endpoint, uniqueplayerid, pushtoken, devicemodel, devicename) VALUES(?1, ?2, ?3, ?4, ?5)",
                        {endpoint, id, value("pushtoken"), value("devicemodel"), value("devicename")});
        // For a known player this branch renews the device fields and leaves the stored token
        // alone; only the last branch replaces it. The middle branch inserts starts = 1 on the
        // first report and makes it 2 on the second.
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
            // The result is ignored: if BEGIN itself failed, there is no transaction to roll back.
            exec("ROLLBACK", {});
            res.status = 500;
            res.set_content("storage error\n", "text/plain");
            return;
        }
        res.set_content("OK\n", "text/plain");
    }
};

MakerWebServer::MakerWebServer(ServerOptions opts) : impl_(std::make_unique<Impl>()) { impl_->opts = std::move(opts); }

MakerWebServer::~MakerWebServer() {
    // A running handler may still be using the database, so serving has to end before the close.
    stop();
    if (impl_->db) sqlite3_close(impl_->db);
}

int MakerWebServer::start() {
    auto& o = impl_->opts;
    // Without a path the data lives in memory and is gone once the connection closes.
    if (sqlite3_open(o.db.empty() ? ":memory:" : o.db.c_str(), &impl_->db) != SQLITE_OK) {
        error_ = "cannot open the database " + o.db;
        return -1;
    }
    if (sqlite3_exec(impl_->db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        error_ = std::string("cannot prepare the database: ") + sqlite3_errmsg(impl_->db);
        return -1;
    }
    impl_->server = std::make_unique<httplib::SSLServer>(o.cert.c_str(), o.key.c_str());
    if (!impl_->server->is_valid()) {
        error_ = "cannot load the certificate " + o.cert + " and key " + o.key;
        return -1;
    }
    impl_->server->set_payload_max_length(kMaxBody);
    // The library leaves a GET's body unread, to be taken for the next request:
    // refuse any body at once and close the connection.
    impl_->server->set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        bool chunked = req.has_header("Transfer-Encoding");
        size_t length = 0;
        if (req.has_header("Content-Length")) {
            const std::string v = req.get_header_value("Content-Length");
            // Up to 18 digits fit in 64 bits, so stoull can't overflow. A longer value, or one
            // such as "12a", counts as SIZE_MAX and is refused with 413.
            length = v.size() > 18 || v.find_first_not_of("0123456789") != std::string::npos ? SIZE_MAX : std::stoull(v);
        }
        if (!chunked && length == 0) return httplib::Server::HandlerResponse::Unhandled;
        // A chunked body doesn't announce its size, so it gets 413 like an oversized one. A
        // declared length of 100 gives 400, and 20000 gives 413.
        res.status = chunked || length > kMaxBody ? 413 : 400;
        res.set_header("Connection", "close");
        res.set_content("these endpoints take no request body\n", "text/plain");
        return httplib::Server::HandlerResponse::Handled;
    });
    // The handlers and the thread keep this plain pointer, so Impl must outlive them. The endpoint
    // name is captured by value because the loop variable is gone when requests arrive.
    auto* impl = impl_.get();
    for (const char* ep : {"saveuserinfo.php", "reportappstarted.php", "updatepushtoken.php"}) {
        std::string endpoint = ep;
        impl_->server->Get(std::string(kBase) + ep,
                           [impl, endpoint](const httplib::Request& req, httplib::Response& res) { impl->handle(endpoint, req, res); });
    }
    // Binding happens on the caller's thread, so a failure can be returned and the port the system
    // chose is known before serving begins.
    int port = o.port == 0 ? impl_->server->bind_to_any_port(o.host) : (impl_->server->bind_to_port(o.host, o.port) ? o.port : -1);
    if (port < 0) {
        error_ = "cannot listen on " + o.host + ":" + std::to_string(o.port);
        return -1;
    }
    thread_ = std::thread([impl] { impl->server->listen_after_bind(); });
    return port;
}

// May be called repeatedly, or after a failed start: a missing server is skipped, and a joined
// thread is no longer joinable.
void MakerWebServer::stop() {
    // This makes the listening call return; joining first would wait forever.
    if (impl_->server) impl_->server->stop();
    if (thread_.joinable()) thread_.join();
}

}  // namespace hvserver
