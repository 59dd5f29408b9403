// The platform's request entry and URL escaping, the same whichever client
// (libcurl in the window and headless, fetch in the browser) sends.
#include "engine/http/HttpClient.h"
#include "engine/services/Services.h"
#include "platform/Http.h"

namespace hv {

namespace Http {
HttpRequestRef get(const std::string& url) { return services().http->get(url); }

std::string escape(const std::string& value) {
    // UTF-8 percent-encoding of every byte outside the unreserved set.
    static const char* hex = "0123456789ABCDEF";
    std::string s;
    s.reserve(value.size());
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~') {
            s += static_cast<char>(c);
        } else {
            s += '%';
            s += hex[c >> 4];
            s += hex[c & 15];
        }
    }
    return s;
}
}  // namespace Http

}  // namespace hv
