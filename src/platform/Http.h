#pragma once
// HTTP GET requests with text or image answers, polled on the main loop.
// A timed task waits for one with `co_await Wait::request(req)`.
#include <memory>
#include <string>

#include "platform/Task.h"

namespace hv {

class HttpRequest {
public:
    virtual ~HttpRequest() = default;
    const std::string& url() const { return url_; }
    bool isDone() const { return done_; }
    // Failed at the connection level (no answer); an HTTP error status is an answer.
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    long status() const { return status_; }
    const std::string& body() const { return body_; }

protected:
    std::string url_;
    bool done_ = false, failed_ = false;
    std::string error_;
    long status_ = 0;
    std::string body_;
};
using HttpRequestRef = std::shared_ptr<HttpRequest>;

namespace Http {
// Starts a GET at once; the request ends when its scene ends, without a crash.
HttpRequestRef get(const std::string& url);
// UTF-8 percent-encoding of a query value.
std::string escape(const std::string& value);
}  // namespace Http

namespace Wait {
inline Until request(const HttpRequestRef& r) {
    return until([r] { return r->isDone(); });
}
}  // namespace Wait

}  // namespace hv
