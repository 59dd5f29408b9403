#pragma once
// Reading an HTTP/1.x request head and writing the answer, for the reference
// server. Strict where leniency lets two readers of one request disagree
// about where it ends (a doubled Content-Length, a space before a colon,
// folded header lines): those are answered 400 and the connection closed.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hvserver {

struct ServerLimits;

// The endpoints take a query and no body: anything bigger is refused (413)
// before it is read.
constexpr size_t kMaxBody = 16 * 1024;
constexpr size_t kMaxRequestLine = 8192;
constexpr size_t kMaxHead = 16 * 1024;

struct HeadScan {
    int status = 0;     // 414 or 431: no head can come of this; 0: fine so far
    size_t length = 0;  // bytes of the complete head, its blank line included; 0 while incomplete
};
// Looks for the end of the head at the start of `in`.
HeadScan scanHead(std::string_view in);

struct Head {
    std::string method, target, version;
    std::vector<std::pair<std::string, std::string>> headers;
    size_t contentLength = 0;
    bool chunked = false;  // any Transfer-Encoding
    bool keepAlive = true;
    int status = 0;  // with `error`: the request is refused
    std::string error;
};
// Parses one complete head (as scanHead measured it).
Head parseHead(std::string_view head);

// %XX decoded; with `plus`, '+' is a space (query values).
std::string percentDecoded(std::string_view s, bool plus);

// Query parameters; the first of a repeated name counts.
class Query {
public:
    explicit Query(std::string_view text);
    std::string value(const std::string& name) const;

private:
    std::vector<std::pair<std::string, std::string>> params_;
};

struct Answer {
    int status = 200;
    std::string body;
    bool close = false;
    bool headOnly = false;
};
std::string responseText(const Answer& a, const ServerLimits& limits);

}  // namespace hvserver
