// hollyvane-server --cert FILE --key FILE [--db FILE] [--port N] [--host ADDR]
//                  [--head-seconds S] [--idle-seconds S] [--max-connections N]
//                  [--max-per-address N] [--threads N]
// Serves the maker's endpoints over TLS and prints "listening on port N".
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "MakerWebServer.h"

namespace {
// The type a signal handler may portably write. The handler only sets this flag; main() notices it
// within about 100 ms and does the actual stopping.
volatile std::sig_atomic_t gStop = 0;
void onSignal(int) { gStop = 1; }

int usage() {
    std::cerr << "usage: hollyvane-server --cert FILE --key FILE [--db FILE] [--port N (0: any free)] [--host ADDR]\n"
                 "         [--head-seconds S (5)] [--idle-seconds S (5)] [--max-connections N (1024)]\n"
                 "         [--max-per-address N (32)] [--threads N (0: one per core, at most 4)]\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    hvserver::ServerOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Each option takes a value, so a name in last place is an error. A repeated option keeps
        // its last value.
        if (i + 1 >= argc) return usage();
        std::string v = argv[++i];
        if (a == "--port") {
            char* end = nullptr;
            long p = std::strtol(v.c_str(), &end, 10);
            // *end is not zero when text follows the number, as in "80x".
            if (*end || p < 0 || p > 65535) return usage();
            o.port = static_cast<int>(p);
        } else if (a == "--cert") {
            o.cert = v;
        } else if (a == "--key") {
            o.key = v;
        } else if (a == "--db") {
            o.db = v;
        } else if (a == "--host") {
            o.host = v;
        } else if (a == "--head-seconds" || a == "--idle-seconds") {
            char* end = nullptr;
            double s = std::strtod(v.c_str(), &end);
            // Written as a negated range so that "nan", which strtod accepts, is refused too:
            // comparisons with it are false.
            if (*end || !(s > 0 && s <= 3600)) return usage();
            (a == "--head-seconds" ? o.limits.headSeconds : o.limits.idleSeconds) = s;
        } else if (a == "--max-connections" || a == "--max-per-address" || a == "--threads") {
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            // Only --threads may be 0, meaning automatic. A number too large for long comes back
            // as the largest long and fails the upper bound.
            if (*end || n < (a == "--threads" ? 0 : 1) || n > 1000000) return usage();
            int& field = a == "--max-connections"   ? o.limits.connections
                         : a == "--max-per-address" ? o.limits.connectionsPerAddress
                                                    : o.limits.threads;
            field = static_cast<int>(n);
        } else {
            return usage();
        }
    }
    if (o.cert.empty() || o.key.empty()) return usage();
    // Installed before the server starts, so a signal during startup still leads to an orderly
    // stop.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    hvserver::MakerWebServer server(o);
    int port = server.start();
    if (port < 0) {
        std::cerr << "hollyvane-server: " << server.error() << "\n";
        return 1;
    }
    // std::endl flushes, so a program reading this through a pipe gets the port at once, which
    // matters when --port 0 let the system choose.
    std::cout << "listening on port " << port << std::endl;
    while (!gStop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Returns once the loops have ended and their connections are closed.
    server.stop();
    return 0;
}
