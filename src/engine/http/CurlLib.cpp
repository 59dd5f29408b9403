/*
 * Opens libcurl with dlopen and fills one process-wide table of function pointers from it. The
 * load runs once, in whichever thread reaches get() first; loaded() sends a worker there and
 * reports when it has ended, so a caller can avoid the wait. The outcome is final: a failure is
 * kept with its reason and not tried again.
 */
#include "engine/http/CurlLib.h"

#include <dlfcn.h>

#include <chrono>
#include <future>
#include <mutex>

namespace hv {

namespace {
std::string gError;

template <class F>
bool bind(void* lib, const char* name, F& into) {
    into = reinterpret_cast<F>(dlsym(lib, name));
    if (!into) gError = std::string("libcurl has no ") + name;
    return into != nullptr;
}
}  // namespace

const CurlLib* CurlLib::get() {
    static CurlLib lib;
    static bool ok = false;
    static std::once_flag once;
    std::call_once(once, [] {
        void* h = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            const char* why = dlerror();
            gError = std::string("cannot load libcurl: ") + (why ? why : "not found");
            return;
        }
        CURLcode (*globalInit)(long) = nullptr;
        // The chain stops at the first missing symbol, so the error names that one, and the table
        // is handed out only when complete.
        ok = bind(h, "curl_global_init", globalInit) && bind(h, "curl_easy_init", lib.easy_init) &&
             bind(h, "curl_easy_cleanup", lib.easy_cleanup) && bind(h, "curl_easy_setopt", lib.easy_setopt) &&
             bind(h, "curl_easy_getinfo", lib.easy_getinfo) && bind(h, "curl_easy_strerror", lib.easy_strerror) &&
             bind(h, "curl_multi_init", lib.multi_init) && bind(h, "curl_multi_cleanup", lib.multi_cleanup) &&
             bind(h, "curl_multi_add_handle", lib.multi_add_handle) && bind(h, "curl_multi_remove_handle", lib.multi_remove_handle) &&
             bind(h, "curl_multi_perform", lib.multi_perform) && bind(h, "curl_multi_info_read", lib.multi_info_read);
        if (ok && globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            gError = "libcurl did not start";
            ok = false;
        }
    });
    return ok ? &lib : nullptr;
}

bool CurlLib::loaded() {
    static std::mutex m;
    static std::future<void> loading;
    std::lock_guard<std::mutex> lock(m);
    if (!loading.valid()) loading = std::async(std::launch::async, [] { get(); });
    // Ready covers a load that failed too: get() may still return null.
    return loading.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

const std::string& CurlLib::error() { return gError; }

}  // namespace hv
