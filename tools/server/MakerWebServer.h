#pragma once
// A small HTTPS server for the maker's three endpoints: registration, app-start
// reports and push-token updates. What it receives is kept in SQLite; query
// values are untrusted and only ever bound as SQL parameters; request bodies
// are limited to 16 KiB.
#include <memory>
#include <string>
#include <thread>

namespace hvserver {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 0;  // 0: any free port
    std::string cert, key, db;
};

class MakerWebServer {
public:
    explicit MakerWebServer(ServerOptions opts);
    ~MakerWebServer();
    // Binds and serves on a thread; returns the port, or -1 (see error()).
    int start();
    void stop();
    const std::string& error() const { return error_; }

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    std::string error_;
    std::thread thread_;
};

}  // namespace hvserver
