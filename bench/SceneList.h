#pragma once
// The scene list the benchmarks walk: assets/scenes/order.json, so a new scene
// is measured as soon as it is listed.
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

inline std::vector<std::string> listedScenes() {
    std::vector<std::string> out;
    std::ifstream in(std::string(HV_ASSETS_DIR) + "/scenes/order.json");
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_array())
        for (auto& n : j)
            if (n.is_string()) out.push_back(n.get<std::string>());
    return out;
}
