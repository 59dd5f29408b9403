#pragma once
// Requests to the maker's web server: https, the configured host, a fixed
// path and escaped query values; sent and forgotten, the outcome only logged.
#include <string>
#include <utility>
#include <vector>

#include "platform/Task.h"

namespace hv::MakerServer {

// "https://HOST/webapps/games/hollyvane/PAGE?k1=v1&k2=v2", values escaped.
std::string url(const std::string& page, const std::vector<std::pair<std::string, std::string>>& query);
// Sends one GET and logs what came back; the task ends with its component.
Task call(std::string url);

}  // namespace hv::MakerServer
