/*
 * Runs the game's GET requests over two routes, a worker's future for built-in addresses and a
 * libcurl multi handle for the rest, and completes both in poll. get puts a Request in active_ and
 * shares it with the caller, start hands it to libcurl, and poll or cancelAll ends it through
 * finish, which detaches it and calls record. libcurl holds raw pointers to the Request, so it has
 * to stay in active_ while its easy handle is in the multi handle. Network requests made before
 * libcurl has loaded are parked as unstarted.
 */
#include "engine/http/HttpClient.h"

#include <algorithm>
#include <future>
#include <mutex>

#include "engine/Game.h"
#include "engine/http/CurlLib.h"
#include "engine/http/MapLayers.h"
#include "engine/http/OfflineMap.h"
#include "engine/services/Services.h"
#include "platform/Log.h"

namespace hv {

namespace {
constexpr const char* kBuiltinScheme = "builtin:";

// With position 0, rfind can match only at the very start, so an address that merely contains the
// scheme further on goes to the network.
bool isBuiltin(const std::string& url) { return url.rfind(kBuiltinScheme, 0) == 0; }
}  // namespace

struct HttpClient::Request : HttpRequest {
    CURL* easy = nullptr;
    bool builtin = false;
    bool tooLarge = false;
    bool unstarted = false;  // waiting for libcurl to load
    char errbuf[CURL_ERROR_SIZE] = {};
    std::string safeUrl;
    std::future<HttpAnswer> pending;  // a built-in answer being drawn

    explicit Request(const std::string& u) { url_ = u; }
    ~Request() override {
        // finish nulls easy once it has cleaned it up, so this frees only a handle that never got
        // there, such as one that multi_add_handle refused.
        if (easy) CurlLib::get()->easy_cleanup(easy);
    }
    void fail(const std::string& why) {
        done_ = true;
        failed_ = true;
        error_ = why;
    }
    void answer(long status, std::string body) {
        done_ = true;
        status_ = status;
        body_ = std::move(body);
    }
    void complete(long status) {
        done_ = true;
        status_ = status;
    }
    void append(const char* p, size_t n) { body_.append(p, n); }
    size_t size() const { return body_.size(); }
};

namespace {
bool waitsForLibcurl(const std::vector<std::shared_ptr<HttpClient::Request>>& active) {
    return std::any_of(active.begin(), active.end(), [](const auto& r) { return r->unstarted && !r->isDone(); });
}

// libcurl calls this for each block of a body, with the pointer given as WRITEDATA. A return value
// other than the block's size ends the transfer with an error, and tooLarge lets poll name the
// limit as the cause. The limit is 32 << 20 = 33554432 bytes; a body of exactly that size still
// passes.
size_t onData(char* p, size_t size, size_t n, void* user) {
    auto* r = static_cast<HttpClient::Request*>(user);
    size_t bytes = size * n;
    if (r->size() + bytes > HttpClient::kMaxBody) {
        r->tooLarge = true;
        return 0;  // aborts the transfer
    }
    r->append(p, bytes);
    return bytes;
}
}  // namespace

HttpClient::HttpClient(Game& game) : game_(game) {
    // The worker must not reach for the game: what it needs is taken here.
    std::string maps = game.options().assetsDir + "/maps";
    mapsDir_ = maps;
    builtin_ = [maps](const std::string& pathAndQuery) { return answerOfflineMap(pathAndQuery, maps); };
}

// Easy handles leave the multi handle before it is cleaned up. A request the caller still holds
// outlives the client and frees its own, already detached, handle later.
HttpClient::~HttpClient() {
    for (auto& r : active_)
        if (r->easy && multi_) CurlLib::get()->multi_remove_handle(static_cast<CURLM*>(multi_), r->easy);
    active_.clear();
    if (multi_) CurlLib::get()->multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpRequestRef HttpClient::get(const std::string& url) {
    auto r = std::make_shared<Request>(url);
    r->safeUrl = Log::redact(url);
    if (isBuiltin(url)) {
        r->builtin = true;  // answered at a later poll, like a network reply
        // async copies the handler and the path ("builtin:/a?b" gives "/a?b"), so the worker
        // touches no member of the client. A future from async waits when destroyed: dropping the
        // last reference to an unanswered request lasts until its drawing ends.
        r->pending = std::async(std::launch::async, builtin_, url.substr(std::string(kBuiltinScheme).size()));
        active_.push_back(r);
        return r;
    }
    // libcurl (and its TLS libraries) is loaded on a worker the first time:
    // until then the request waits, in flight, and starts at a later poll,
    // so the frame that asks never holds up for the load.
    active_.push_back(r);
    if (!CurlLib::loaded()) {
        r->unstarted = true;
        return r;
    }
    // start has already failed and recorded the request, and adds nothing to active_, so the last
    // entry is still this one. The caller gets it back done and failed.
    if (!start(*r)) active_.pop_back();
    return r;
}

bool HttpClient::start(Request& req) {
    const std::string& url = req.url();
    Request* r = &req;
    const CurlLib* curl = CurlLib::get();
    if (!curl) {
        r->fail("cannot start a transfer: " + CurlLib::error());
        record(*r);
        return false;
    }
    // Made for the first network request and kept until the destructor, so later transfers can
    // reuse its connections.
    if (!multi_) multi_ = curl->multi_init();
    CURL* e = curl->easy_init();
    if (!e || !multi_) {
        r->fail("cannot start a transfer");
        record(*r);
        return false;
    }
    r->easy = e;
    curl->easy_setopt(e, CURLOPT_URL, url.c_str());
    curl->easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is not followed: the 3xx status itself becomes the answer.
    curl->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    std::string ca = game_.setting("tls.ca");
    if (!ca.empty()) {
        // Trusted besides the system's authorities, never instead of verification.
        curl->easy_setopt(e, CURLOPT_CAINFO, ca.c_str());
        curl->easy_setopt(e, CURLOPT_CAPATH, "/etc/ssl/certs");
    }
    curl->easy_setopt(e, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl->easy_setopt(e, CURLOPT_CONNECTTIMEOUT, 20L);
    // Seconds for the whole transfer, the 20 for connecting included.
    curl->easy_setopt(e, CURLOPT_TIMEOUT, 60L);
    curl->easy_setopt(e, CURLOPT_USERAGENT, "Hollyvane/1.0");
    // From here libcurl keeps the addresses of errbuf and of the Request, which therefore must
    // neither move nor die while the transfer runs.
    curl->easy_setopt(e, CURLOPT_ERRORBUFFER, r->errbuf);
    curl->easy_setopt(e, CURLOPT_WRITEFUNCTION, onData);
    curl->easy_setopt(e, CURLOPT_WRITEDATA, r);
    curl->easy_setopt(e, CURLOPT_PRIVATE, r);
    if (curl->multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
        r->fail("cannot start a transfer");
        record(*r);
        return false;
    }
    // Starts connecting now; the answer comes in later polls.
    int running = 0;
    curl->multi_perform(static_cast<CURLM*>(multi_), &running);
    return true;
}

void HttpClient::poll() {
    if (active_.empty()) return;
    // Builtin answers first, then the network.
    for (size_t i = 0; i < active_.size(); ++i) {
        auto r = active_[i];
        if (!r->builtin || r->isDone() || !r->pending.valid()) continue;
        if (!waitForBuiltin_ && r->pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready) continue;
        HttpAnswer a = r->pending.get();
        for (auto& p : takeMapProblems(mapsDir_)) Log::warn("map data " + p);
        r->answer(a.status, std::move(a.body));
        finish(*r);
    }
    // Only a waiting network request asks after libcurl: built-in answers
    // alone never load it.
    if (waitsForLibcurl(active_) && CurlLib::loaded()) startUnstarted();
    if (multi_) {
        auto* m = static_cast<CURLM*>(multi_);
        int running = 0;
        CurlLib::get()->multi_perform(m, &running);
        int left = 0;
        while (CURLMsg* msg = CurlLib::get()->multi_info_read(m, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Request* r = nullptr;
            CurlLib::get()->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&r));
            if (!r) continue;
            // The message belongs to libcurl and is no longer valid once finish removes the
            // handle, so the result is copied out first.
            CURLcode code = msg->data.result;
            // This means only that an answer came: a 404 completes with its status and does not
            // count as failed.
            if (code == CURLE_OK) {
                long status = 0;
                CurlLib::get()->easy_getinfo(r->easy, CURLINFO_RESPONSE_CODE, &status);
                r->complete(status);
            } else {
                std::string why = r->tooLarge ? "answer larger than " + std::to_string(kMaxBody) + " bytes"
                                              : std::string(CurlLib::get()->easy_strerror(code));
                // After an abort by onData the buffer could only describe the refused write, so it
                // is left out.
                if (!r->tooLarge && r->errbuf[0]) why += ": " + std::string(r->errbuf);
                r->fail(why);
            }
            finish(*r);
        }
    }
    // Removal waits until here so that the indices above stay right and libcurl's messages still
    // find living requests.
    std::erase_if(active_, [](const std::shared_ptr<Request>& r) { return r->isDone(); });
}

void HttpClient::startUnstarted() {
    for (size_t i = 0; i < active_.size(); ++i)
        if (auto r = active_[i]; r->unstarted && !r->isDone()) {
            // Cleared first, so a request is handed over once. A failed start leaves it done, and
            // both callers then erase it.
            r->unstarted = false;
            start(*r);
        }
}

void HttpClient::startWaitingRequests() {
    if (!waitsForLibcurl(active_)) return;
    CurlLib::get();  // waits for the worker's load
    startUnstarted();
    // One that failed at once is over, as if it had failed when asked.
    std::erase_if(active_, [](const std::shared_ptr<Request>& r) { return r->isDone(); });
}

// Built-in requests have no easy handle and are only recorded. For the others the order is fixed:
// detach, clean up, then null, or the Request's destructor would free the handle again.
void HttpClient::finish(Request& r) {
    if (r.easy && multi_) {
        CurlLib::get()->multi_remove_handle(static_cast<CURLM*>(multi_), r.easy);
        CurlLib::get()->easy_cleanup(r.easy);
        r.easy = nullptr;
    }
    record(r);
}

void HttpClient::record(const Request& r) {
    nlohmann::json e = {{"method", "GET"}, {"url", r.safeUrl}};
    if (r.failed()) {
        e["error"] = r.error();
        Log::warn("http GET " + r.safeUrl + " failed: " + r.error());
    } else {
        e["status"] = r.status();
        Log::info("http GET " + r.safeUrl + " -> " + std::to_string(r.status()) + " (" + std::to_string(r.body().size()) + " bytes)");
    }
    game_.recorder().http.push_back(std::move(e));
}

void HttpClient::cancelAll(const std::string& reason) {
    // The local list keeps the requests alive through finish. Those already done are skipped,
    // since they have been recorded.
    auto list = std::move(active_);
    active_.clear();
    for (auto& r : list) {
        if (r->isDone()) continue;
        r->fail(reason);
        finish(*r);
    }
}


}  // namespace hv
