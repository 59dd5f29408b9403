// Requests per second and latency of the reference server on this machine:
// each of the three endpoints with 1, 16 and 256 concurrent clients, on
// kept-alive connections and with a fresh TLS connection per request.
//
//   build/bench/bench_server [--seconds S] [--db FILE]
//
// The server runs in this process with its default limits and a database
// file in a temporary folder (or --db); each client is a thread with its own
// loopback address (127.0.x.y), as distinct players would be. The clients
// share the machine's cores with the server, so the figures are a floor.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "MakerWebServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Set up by main before the first run and then shared by the client threads, which each make their
// own SSL objects from it.
SSL_CTX* gClient = nullptr;

// One client's TCP and TLS connection. An fd of -1 means closed, and close() returns to that
// state, so the same object can be opened again.
struct Connection {
    int fd = -1;
    SSL* ssl = nullptr;
    // Bytes received but not yet consumed; an answer can arrive in several reads.
    std::string pending;
    // On failure the socket may stay open in fd, so the caller has to call close() before trying
    // again.
    bool open(const std::string& from, int port) {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        ::inet_pton(AF_INET, from.c_str(), &a.sin_addr);
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // The port is still 0 here, so the kernel picks one; only the client's own source address
        // is fixed. The same struct then becomes the destination.
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return false;
        a.sin_port = htons(static_cast<uint16_t>(port));
        ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return false;
        // A receive that stalls for ten seconds fails instead of hanging the thread. It is set
        // before SSL_connect, so the handshake is covered too.
        timeval tv{10, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        ssl = SSL_new(gClient);
        SSL_set_fd(ssl, fd);
        return SSL_connect(ssl) == 1;
    }
    void close() {
        // SSL_free leaves a descriptor given by SSL_set_fd open, which is why the socket is closed
        // separately.
        if (ssl) SSL_free(ssl);
        if (fd >= 0) {
            // A reset, so that thousands of short connections leave no TIME_WAIT behind.
            linger l{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
            ::close(fd);
        }
        ssl = nullptr;
        fd = -1;
        pending.clear();
        ERR_clear_error();
    }
    // Sends one request and reads its answer; false on any failure.
    bool request(const std::string& text, bool& serverCloses) {
        if (SSL_write(ssl, text.data(), static_cast<int>(text.size())) != static_cast<int>(text.size())) return false;
        for (;;) {
            auto end = pending.find("\r\n\r\n");
            if (end != std::string::npos) {
                auto cl = pending.find("Content-Length: ");
                // The match must lie before the blank line, so body text cannot pass for the
                // header; 16 is the length of "Content-Length: ". Without the header the body
                // counts as empty.
                size_t length = cl != std::string::npos && cl < end ? std::strtoul(pending.c_str() + cl + 16, nullptr, 10) : 0;
                // With the blank line at offset 100 and a length of 20, the answer is complete at
                // 100 + 4 + 20 = 124 bytes.
                if (pending.size() >= end + 4 + length) {
                    bool ok = pending.compare(0, 12, "HTTP/1.1 200") == 0;
                    // A missing header gives npos, which is not below end, so the result is false.
                    serverCloses = pending.find("Connection: close") < end;
                    pending.erase(0, end + 4 + length);
                    return ok;
                }
            }
            char buf[4096];
            int n = SSL_read(ssl, buf, sizeof buf);
            // Covers an orderly close, a timeout and a TLS error alike.
            if (n <= 0) return false;
            pending.append(buf, static_cast<size_t>(n));
        }
    }
};

struct Result {
    double rps = 0;
    double p50 = 0, p90 = 0, p99 = 0, max = 0;  // milliseconds
    long requests = 0, failures = 0;
};

// Each thread writes only to its own slot of latencies and failures, so no lock is needed; the
// slots are read after the join.
Result run(int port, const std::string& endpoint, int clients, bool keepAlive, double seconds) {
    std::atomic<bool> go{false}, stop{false};
    std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
    std::vector<long> failures(static_cast<size_t>(clients), 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back([&, i] {
            std::string from = "127.0." + std::to_string(10 + i / 250) + "." + std::to_string(i % 250 + 1);
            std::string text = "GET /webapps/games/hollyvane/" + endpoint + "?uniqueplayerid=bench-" + std::to_string(i) +
                               "&pushtoken=t&devicemodel=m&devicename=n HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                               (keepAlive ? "" : "Connection: close\r\n") + "\r\n";
            while (!go) std::this_thread::yield();
            Connection c;
            while (!stop) {
                // The time taken here includes connecting, the handshake and any close below. With
                // keep-alive only the first request, or one after a close, pays for connecting.
                auto t = Clock::now();
                bool ok = true, closes = false;
                if (c.fd < 0) ok = c.open(from, port);
                ok = ok && c.request(text, closes);
                if (!ok || closes || !keepAlive) c.close();
                if (ok)
                    latencies[static_cast<size_t>(i)].push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
                else
                    ++failures[static_cast<size_t>(i)];
            }
            c.close();
        });
    }
    // The threads wait for go, so creating them is not timed. The end is taken after the join
    // because requests still running at stop are counted as well.
    auto start = Clock::now();
    go = true;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    for (auto& t : threads) t.join();
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    Result r;
    for (size_t i = 0; i < latencies.size(); ++i) {
        all.insert(all.end(), latencies[i].begin(), latencies[i].end());
        r.failures += failures[i];
    }
    std::sort(all.begin(), all.end());
    r.requests = static_cast<long>(all.size());
    r.rps = static_cast<double>(all.size()) / elapsed;
    // Picks from the sorted list by rank: 200 samples put p50 at index 100. The min keeps the
    // index inside the list, and an empty list gives 0.
    auto at = [&](double q) {
        return all.empty() ? 0.0 : all[std::min(all.size() - 1, static_cast<size_t>(q * static_cast<double>(all.size())))];
    };
    r.p50 = at(0.5);
    r.p90 = at(0.9);
    r.p99 = at(0.99);
    r.max = all.empty() ? 0 : all.back();
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 3;
    std::string db;
    // Options are read in pairs; an unknown pair is skipped, and so is a last word without a
    // value.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--seconds") seconds = std::atof(argv[i + 1]);
        if (a == "--db") db = argv[i + 1];
    }
    // The process id keeps two runs at the same time out of each other's files.
    auto dir = std::filesystem::temp_directory_path() / ("hv-bench-server-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string cmd = "cd '" + dir.string() +
                      "' && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout key.pem -out cert.pem"
                      " -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 > /dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) {
        std::fprintf(stderr, "bench_server: openssl could not make a certificate\n");
        return 1;
    }
    if (db.empty()) db = (dir / "server.sqlite").string();
    // Port 0 is passed in; the clients use the port that start() returns, and a negative value
    // means it failed.
    hvserver::MakerWebServer server({"127.0.0.1", 0, (dir / "cert.pem").string(), (dir / "key.pem").string(), db});
    int port = server.start();
    if (port < 0) {
        std::fprintf(stderr, "bench_server: %s\n", server.error().c_str());
        return 1;
    }
    gClient = SSL_CTX_new(TLS_client_method());
    // The certificate was just made and is self-signed, so a verifying client would refuse each
    // handshake.
    SSL_CTX_set_verify(gClient, SSL_VERIFY_NONE, nullptr);
    // The machine's load says how far the figures can be trusted.
    char load[64] = "?";
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (!std::fgets(load, sizeof load, f)) load[0] = 0;
        std::fclose(f);
    }
    // %.14s keeps the three averages, as in "0.52 0.58 0.59", and cuts off the rest of the line.
    std::printf("%u cores, load average %.14s, %.1f s per run, database %s\n\n", std::thread::hardware_concurrency(), load, seconds,
                db.c_str());
    std::printf("| endpoint | clients | connection | requests/s | p50 ms | p90 ms | p99 ms | max ms | failed |\n");
    std::printf("|---|---:|---|---:|---:|---:|---:|---:|---:|\n");
    // Three endpoints, three client counts and two modes make 18 runs, about 54 seconds at the
    // default 3 seconds each, against one server and one database.
    for (const char* endpoint : {"saveuserinfo.php", "reportappstarted.php", "updatepushtoken.php"})
        for (int clients : {1, 16, 256})
            for (bool keepAlive : {true, false}) {
                Result r = run(port, endpoint, clients, keepAlive, seconds);
                std::printf("| %s | %d | %s | %.0f | %.2f | %.2f | %.2f | %.1f | %ld |\n", endpoint, clients,
                            keepAlive ? "kept alive" : "new per request", r.rps, r.p50, r.p90, r.p99, r.max, r.failures);
                std::fflush(stdout);
            }
    // The server stops before the folder with its certificate and default database goes. The
    // error_code overload keeps a failed removal from throwing.
    server.stop();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
