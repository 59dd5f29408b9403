/*
 * Builds request addresses from the configured host and sends them as coroutines that wait for the
 * reply and log it.
 */
#include "common/MakerServer.h"

#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/Settings.h"

namespace hv::MakerServer {

std::string url(const std::string& page, const std::vector<std::pair<std::string, std::string>>& query) {
    std::string u = "https://" + Settings::get("webserver.host") + "/webapps/games/hollyvane/" + page;
    char sep = '?';
    for (auto& [k, v] : query) {
        // Only values are escaped; page and keys go in as given.
        u += sep + k + "=" + Http::escape(v);
        sep = '&';
    }
    return u;
}

// Taken by value because the coroutine still reads the address after the wait.
Task call(std::string url) {
    Log::info("** Calling " + url);
    HttpRequestRef req = Http::get(url);
    co_await Wait::request(req);
    std::string page = url.substr(url.rfind('/') + 1);
    if (req->failed())
        Log::info(page + ": Error: " + req->error());
    else
        Log::info(page + ":\nReceived: " + req->body());
}

}  // namespace hv::MakerServer
