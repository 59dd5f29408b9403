/*
 * Turns the bytes of an HTTP request into a checked head, and an answer back into response text.
 * scanHead looks at a buffer that may still be filling and tells whether the head is complete, too
 * large or not decided yet; parseHead then takes the text of a complete head apart and either
 * fills a Head or returns one that carries an error status. Query splits and decodes parameter
 * text with percentDecoded, and responseText writes the status line, headers and body. The
 * functions share no state and work only from their arguments and the size limits.
 */
#include "HttpHead.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "MakerWebServer.h"

namespace hvserver {

namespace {

// The cast matters because isalnum is undefined for negative values, which a plain char may hold
// for bytes above 0x7f.
bool tokenChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("!#$%&'*+-.^_`|~", c) != nullptr; }

// The sizes are compared first, so the loop can index both views by the same i.
bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// Whether a comma-separated header value lists `word` (any case).
bool lists(std::string_view value, std::string_view word) {
    // For "keep-alive, Close" and the word "close", the second item is " Close", which is trimmed
    // and then matches. Whole items are compared, so "closed" would not match. The last step sets
    // the position past the size, which ends the loop.
    size_t at = 0;
    while (at <= value.size()) {
        size_t end = value.find(',', at);
        if (end == std::string_view::npos) end = value.size();
        std::string_view item = value.substr(at, end - at);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
        if (iequals(item, word)) return true;
        at = end + 1;
    }
    return false;
}

// Takes the head by value, so whatever was parsed before the refusal is still in the result.
// Keep-alive goes off because after a malformed head it is unclear where the next request would
// begin.
Head refused(Head h, int status, const char* why) {
    h.status = status;
    h.error = why;
    h.keepAlive = false;
    return h;
}

const char* reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 404: return "Not Found";
        case 413: return "Payload Too Large";
        case 414: return "URI Too Long";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        default: return "Error";
    }
}

}  // namespace

// Gives a refusal status with length 0, or status 0 with the length of the complete head, or a
// default HeadScan when more bytes are needed. The length counts from the start of the buffer,
// skipped blank lines included: "GET / HTTP/1.1\r\n\r\n" gives 18.
HeadScan scanHead(std::string_view in) {
    // Blank lines before a request line are skipped, as HTTP allows.
    size_t start = 0;
    while (start < in.size() && (in[start] == '\r' || in[start] == '\n')) ++start;
    size_t lineStart = start;
    bool first = true;
    for (size_t nl; (nl = in.find('\n', lineStart)) != std::string_view::npos; lineStart = nl + 1) {
        if (first && nl - start > kMaxRequestLine) return {414, 0};
        first = false;
        size_t len = nl - lineStart;
        // An empty line, with or without a carriage return, ends the head. It cannot be the
        // request line, because leading blank lines were skipped above.
        if (len == 0 || (len == 1 && in[lineStart] == '\r')) return nl + 1 > kMaxHead ? HeadScan{431, 0} : HeadScan{0, nl + 1};
    }
    // With no newline so far the loop never ran, so an endless request line is refused here
    // without waiting for its end.
    if (first && in.size() - start > kMaxRequestLine) return {414, 0};
    if (in.size() > kMaxHead) return {431, 0};
    return {};
}

// Every refusal returns at once with status 400, so later checks can rely on the earlier ones.
Head parseHead(std::string_view head) {
    Head h;
    std::vector<std::string_view> lines;
    size_t at = 0;
    while (at < head.size() && (head[at] == '\r' || head[at] == '\n')) ++at;
    for (size_t nl; (nl = head.find('\n', at)) != std::string_view::npos; at = nl + 1) {
        std::string_view line = head.substr(at, nl - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) break;
        lines.push_back(line);
    }
    if (lines.empty()) return refused(h, 400, "no request line\n");
    // METHOD SP TARGET SP HTTP/1.x, single spaces.
    std::string_view rl = lines[0];
    // When there is no first space s2 is npos too, so the next test covers both cases. It also
    // refuses a third space, as in "GET  / HTTP/1.1" with two spaces after the method.
    size_t s1 = rl.find(' '), s2 = s1 == std::string_view::npos ? s1 : rl.find(' ', s1 + 1);
    if (s2 == std::string_view::npos || rl.find(' ', s2 + 1) != std::string_view::npos) return refused(h, 400, "bad request line\n");
    h.method = rl.substr(0, s1);
    h.target = rl.substr(s1 + 1, s2 - s1 - 1);
    h.version = rl.substr(s2 + 1);
    bool methodOk = !h.method.empty();
    for (char c : h.method) methodOk = methodOk && tokenChar(c);
    bool targetOk = !h.target.empty();
    // The cast lets bytes above 0x7f through; only control characters, the space and DEL are
    // refused.
    for (char c : h.target) targetOk = targetOk && static_cast<unsigned char>(c) > 0x20 && c != 0x7f;
    if (!methodOk || !targetOk || (h.version != "HTTP/1.1" && h.version != "HTTP/1.0")) return refused(h, 400, "bad request line\n");
    int lengths = 0;
    bool closeAsked = false, keepAsked = false;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        // Reading line[0] needs no check, because empty lines never enter the list.
        if (line[0] == ' ' || line[0] == '\t') return refused(h, 400, "folded header lines are not taken\n");
        size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) return refused(h, 400, "bad header line\n");
        std::string_view name = line.substr(0, colon), value = line.substr(colon + 1);
        for (char c : name)
            if (!tokenChar(c)) return refused(h, 400, "bad header name\n");  // a space before the colon, too
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
        for (char c : value)
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f) return refused(h, 400, "bad header value\n");
        if (iequals(name, "Content-Length")) {
            // One length, all digits: two lengths leave the request's end in doubt.
            if (++lengths > 1) return refused(h, 400, "more than one Content-Length\n");
            // Eighteen digits stay below 10^18, which fits in 64 bits, so stoull cannot throw for
            // overflow; the digit test rules out signs and its other exception.
            if (value.empty() || value.size() > 18 || value.find_first_not_of("0123456789") != std::string_view::npos)
                return refused(h, 400, "bad Content-Length\n");
            h.contentLength = std::stoull(std::string(value));
        } else if (iequals(name, "Transfer-Encoding")) {
            h.chunked = true;
        } else if (iequals(name, "Connection")) {
            // The flags add up over repeated Connection headers, so a later one cannot cancel an
            // earlier "close".
            closeAsked = closeAsked || lists(value, "close");
            keepAsked = keepAsked || lists(value, "keep-alive");
        }
        h.headers.emplace_back(name, value);
    }
    // HTTP/1.1 keeps the connection unless told to close, HTTP/1.0 only when asked to keep it;
    // "close" wins if both are listed.
    h.keepAlive = h.version == "HTTP/1.1" ? !closeAsked : keepAsked && !closeAsked;
    return h;
}

// Decodes in one pass, so decoded characters are not read again: with plus set, "a%2Bb+c" becomes
// "a+b c". A percent sign without two hex digits after it, as in "%zz" or a final "%4", is kept as
// it stands.
std::string percentDecoded(std::string_view s, bool plus) {
    std::string out;
    out.reserve(s.size());
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
            out += static_cast<char>(hex(s[i + 1]) * 16 + hex(s[i + 2]));
            i += 2;
        } else if (plus && s[i] == '+') {
            out += ' ';
        } else {
            out += s[i];
        }
    }
    return out;
}

// Splits before decoding, so an encoded "%26" or "%3D" stays part of its name or value. Only the
// first equals sign divides an item: "x=1=2" gives the value "1=2", while "a=1&&b" gives a with
// "1" and b with an empty value.
Query::Query(std::string_view text) {
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('&', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view item = text.substr(at, end - at);
        size_t eq = item.find('=');
        if (!item.empty())
            params_.emplace_back(percentDecoded(item.substr(0, eq), true),
                                 eq == std::string_view::npos ? std::string() : percentDecoded(item.substr(eq + 1), true));
        at = end + 1;
    }
}

// The first of several equal names wins. A missing name and an empty value look the same to the
// caller.
std::string Query::value(const std::string& name) const {
    for (auto& [k, v] : params_)
        if (k == name) return v;
    return "";
}

std::string responseText(const Answer& a, const ServerLimits& limits) {
    std::string out = "HTTP/1.1 " + std::to_string(a.status) + " " + reason(a.status) + "\r\n";
    if (!a.body.empty()) out += "Content-Type: text/plain\r\n";
    // The length is that of the body even when headOnly leaves the body out, as HTTP lets an
    // answer to HEAD state the size a GET would have.
    out += "Content-Length: " + std::to_string(a.body.size()) + "\r\n";
    if (a.close) {
        out += "Connection: close\r\n";
    } else {
        // The timeout is sent in whole seconds, rounded down but at least 1: 7.9 becomes 7 and 0.4
        // becomes 1.
        out += "Connection: keep-alive\r\nKeep-Alive: timeout=" +
               std::to_string(std::max(1L, static_cast<long>(std::floor(limits.idleSeconds)))) + "\r\n";
    }
    out += "\r\n";
    if (!a.headOnly) out += a.body;
    return out;
}

}  // namespace hvserver
