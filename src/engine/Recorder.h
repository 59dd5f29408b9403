#pragma once
// What the game did that a test or a script wants to see: sounds, web
// requests, analytics events, intents, log lines. Drained by each dump.
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace hv {

struct Recorder {
    std::vector<nlohmann::json> sounds, http, analytics, intents, captures;
    std::vector<std::string> log;
    // Totals kept for tests, never drained.
    std::vector<nlohmann::json> allAnalytics, allSounds, allIntents;
    std::mutex logMutex;  // log lines may come from service threads

    void sound(const std::string& object, int index, const std::string& action);
    void logLine(const std::string& line);
    void analyticsEvent(const nlohmann::json& e);
    void intent(const nlohmann::json& i);
};

}  // namespace hv
