#pragma once
// A small HTTPS server for the maker's three endpoints: registration, app-start
// reports and push-token updates. What it receives is kept in SQLite; query
// values are untrusted and only ever bound as SQL parameters; the endpoints
// take no request body.
//
// Connections are served by a few event loops (non-blocking sockets and TLS),
// so slow or idle clients hold no thread: each connection has a deadline for
// its TLS handshake, request line and headers together, an idle limit between
// keep-alive requests, and the server limits connections in total and per
// client address, closing the excess at once. See docs/server.md.
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace hvserver {

struct ServerLimits {
    double headSeconds = 5;  // from accept (or a request's first byte) to the end of its headers, TLS handshake included
    double idleSeconds = 5;  // a kept-alive connection's wait for the next request
    int requestsPerConnection = 100;
    int connections = 1024;          // in total (also kept below the open-file limit)
    int connectionsPerAddress = 32;  // from one client address, except these:
    // this machine's own address, behind which a proxy on the same machine
    // (or local tools) would put every client.
    std::vector<std::string> unlimitedAddresses = {"127.0.0.1", "::1"};
    int threads = 0;  // event loops; 0: one per core, at most 4
};

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 0;  // 0: any free port
    std::string cert, key, db;
    ServerLimits limits = {};
};

class MakerWebServer {
public:
    explicit MakerWebServer(ServerOptions opts);
    ~MakerWebServer();
    // Binds and serves on its own threads; returns the port, or -1 (see error()).
    int start();
    void stop();
    const std::string& error() const { return error_; }
    // Connections open right now (tests, diagnostics).
    int connections() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    std::string error_;
};

}  // namespace hvserver
