// The HTTP client in the browser: the page's fetch (through emscripten's
// fetch layer) instead of libcurl, polled the same way once per frame. The
// built-in offline map is answered in-process as on the desktop.
#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <future>

#include "engine/Game.h"
#include "engine/http/HttpClient.h"
#include "engine/http/OfflineMap.h"
#include "engine/services/Services.h"
#include "platform/Log.h"

namespace hv {

namespace {
constexpr const char* kBuiltinScheme = "builtin:";

bool isBuiltin(const std::string& url) { return url.rfind(kBuiltinScheme, 0) == 0; }
}  // namespace

struct HttpClient::Request : HttpRequest {
    emscripten_fetch_t* fetch = nullptr;
    bool builtin = false;
    bool arrived = false;  // the browser answered; the next poll completes it
    std::string safeUrl;
    std::future<HttpAnswer> pending;  // a built-in answer

    explicit Request(const std::string& u) { url_ = u; }
    ~Request() override {
        if (fetch) {
            // The fetch holds a raw pointer to this request, which must be gone before the
            // request's memory is; onFetchDone takes null to mean that nobody waits.
            fetch->userData = nullptr;
            emscripten_fetch_close(fetch);
        }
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
    // Kept until the poll: game code sees answers only between frames.
    long gotStatus = 0;
    std::string gotBody, gotError;
};

namespace {
// Serves as both the success and the error callback and only stores the outcome for poll.
// emscripten reports a 404 as an error, but it has a status, so it becomes an ordinary answer here
// as it does with libcurl; status 0 means that no answer came at all.
void onFetchDone(emscripten_fetch_t* f) {
    auto* r = static_cast<HttpClient::Request*>(f->userData);
    if (!r) {
        emscripten_fetch_close(f);
        return;
    }
    r->arrived = true;
    r->gotStatus = f->status;
    if (f->numBytes > HttpClient::kMaxBody)
        r->gotError = "answer larger than " + std::to_string(HttpClient::kMaxBody) + " bytes";
    else if (f->status == 0)
        r->gotError = "the browser could not fetch it (network, CORS or blocked)";
    else
        r->gotBody.assign(f->data, static_cast<size_t>(f->numBytes));
    // The body has been copied by now, as closing frees the fetch's data. Nulling the pointer
    // keeps the Request's destructor from closing it a second time.
    r->fetch = nullptr;
    emscripten_fetch_close(f);
}
}  // namespace

HttpClient::HttpClient(Game& game) : game_(game) {
    std::string maps = game.options().assetsDir + "/maps";
    builtin_ = [maps](const std::string& pathAndQuery) { return answerOfflineMap(pathAndQuery, maps); };
}

HttpClient::~HttpClient() { active_.clear(); }

HttpRequestRef HttpClient::get(const std::string& url) {
    auto r = std::make_shared<Request>(url);
    r->safeUrl = Log::redact(url);
    active_.push_back(r);
    if (isBuiltin(url)) {
        r->builtin = true;  // answered at a later poll, like a network reply (no threads here: drawn then)
        r->pending = std::async(std::launch::deferred, builtin_, url.substr(std::string(kBuiltinScheme).size()));
        return r;
    }
    start(*r);
    return r;
}

bool HttpClient::start(Request& r) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    // The whole body is gathered in memory before onFetchDone runs, so the size limit is judged on
    // the finished download.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = onFetchDone;
    attr.onerror = onFetchDone;
    attr.userData = &r;
    attr.timeoutMSecs = 60000;
    r.fetch = emscripten_fetch(&attr, r.url().c_str());
    return r.fetch != nullptr;
}

void HttpClient::poll() {
    if (active_.empty()) return;
    for (size_t i = 0; i < active_.size(); ++i) {
        auto r = active_[i];
        if (r->isDone()) continue;
        if (r->builtin && r->pending.valid()) {
            // The future is deferred, so this call draws the answer right here on the main loop.
            // It also empties the future.
            HttpAnswer a = r->pending.get();
            r->answer(a.status, std::move(a.body));
            finish(*r);
        } else if (r->arrived) {
            // An empty gotError is what marks success, so each failure needs a text that is not
            // empty.
            if (!r->gotError.empty())
                r->fail(r->gotError);
            else
                r->answer(r->gotStatus, std::move(r->gotBody));
            finish(*r);
        }
    }
    std::erase_if(active_, [](const std::shared_ptr<Request>& r) { return r->isDone(); });
}

// There is no library to load in the browser, so get never parks a request and these two have
// nothing to do.
void HttpClient::startUnstarted() {}
void HttpClient::startWaitingRequests() {}

// Nothing to detach: the fetch is closed by onFetchDone or by the Request's destructor.
void HttpClient::finish(Request& r) { record(r); }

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

// A cancelled request that the caller still holds may yet receive its fetch's outcome. That only
// fills the got fields, since poll looks at nothing outside active_.
void HttpClient::cancelAll(const std::string& reason) {
    auto list = std::move(active_);
    active_.clear();
    for (auto& r : list) {
        if (r->isDone()) continue;
        r->fail(reason);
        finish(*r);
    }
}


}  // namespace hv
#endif
