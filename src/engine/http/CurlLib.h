#pragma once
// libcurl, loaded the first time a request goes out over the network: runs
// that never fetch anything (headless scripts, the built-in map) map none of
// its TLS and protocol libraries.
#include <curl/curl.h>

#include <string>

namespace hv {

struct CurlLib {
    CURL* (*easy_init)();
    void (*easy_cleanup)(CURL*);
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    const char* (*easy_strerror)(CURLcode);
    CURLM* (*multi_init)();
    CURLMcode (*multi_cleanup)(CURLM*);
    CURLMcode (*multi_add_handle)(CURLM*, CURL*);
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
    CURLMcode (*multi_perform)(CURLM*, int*);
    CURLMsg* (*multi_info_read)(CURLM*, int*);

    // Loaded and initialised once; null when it cannot be (error() says why).
    static const CurlLib* get();
    // Loads it on a worker; whether that is done (get() then answers at once).
    static bool loaded();
    static const std::string& error();
};

}  // namespace hv
