#pragma once
// Settings of the game (map service, web server host, ad units, store links,
// location, device values, platform): defaults in code, overridden by the
// settings file, the environment and the command line (in rising order).
#include <string>
#include <vector>

namespace hv::Settings {
std::string get(const std::string& key);
struct Entry {
    std::string key;
    std::string defaultValue;
    std::string help;
    bool secret = false;
};
const std::vector<Entry>& all();
}  // namespace hv::Settings
