#pragma once
// The HTTP client behind platform/Http.h: libcurl multi, polled once per frame
// on the main loop, TLS verification always on. Addresses with the scheme
// "builtin:" are answered in-process (the offline map) without any network.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Http.h"

namespace hv {

class Game;

struct HttpAnswer {
    long status = 0;
    std::string body;
    std::string contentType;
};

class HttpClient {
public:
    // Answers a "builtin:" address (path and query after the scheme).
    using BuiltinHandler = std::function<HttpAnswer(const std::string& pathAndQuery)>;

    explicit HttpClient(Game& game);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpRequestRef get(const std::string& url);
    // Moves transfers on and completes finished requests; never blocks on
    // the network nor on loading libcurl (network requests made before it
    // has loaded start at the first poll after). Built-in answers are drawn
    // on a worker from the moment they are asked for; by default the next
    // poll takes them (waiting for the worker if need be), so scripted runs
    // see them at a fixed frame.
    void poll();
    // For scripts, between frames: lets real time pass until libcurl has
    // loaded if a request waits for it, and starts those requests, so a
    // script sees them start in the frame they were made, whatever the
    // worker's pace. The game's own frames never call it.
    void startWaitingRequests();
    // The window lets a built-in answer arrive at the first poll after it is
    // ready instead, so drawing the map never holds up a frame.
    void setWaitForBuiltin(bool wait) { waitForBuiltin_ = wait; }
    // Ends every request still in flight as failed (the scene that started
    // them has gone); nothing about them reaches game code afterwards.
    void cancelAll(const std::string& reason);
    size_t inFlight() const { return active_.size(); }

    static constexpr size_t kMaxBody = 32u << 20;  // larger answers fail

    struct Request;

private:
    // Hands a network request to libcurl; false when it failed at once (recorded).
    bool start(Request& r);
    // Starts the requests that wait for libcurl; it must have loaded.
    void startUnstarted();
    void finish(Request& r);
    void record(const Request& r);

    Game& game_;
    void* multi_ = nullptr;  // CURLM*
    std::vector<std::shared_ptr<Request>> active_;
    BuiltinHandler builtin_;
    std::string mapsDir_;  // the built-in map's data, whose problems are logged once read
    bool waitForBuiltin_ = true;
};

}  // namespace hv
