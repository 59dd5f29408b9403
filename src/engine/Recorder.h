#pragma once
// What the game did that a test or a script wants to see: sounds, web
// requests, analytics events, intents, log lines. Drained by each dump; a run
// without dumps keeps only the latest entries of each list.
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace hv {

struct Recorder {
    static constexpr size_t kKeep = 1000;  // entries per list between two dumps
    std::vector<nlohmann::json> sounds, http, analytics, intents, captures;
    std::vector<std::string> log;
    // Never drained: sounds played per object path since start (for tests), and
    // the links opened so far (the latest kKeep).
    std::map<std::string, int> plays;
    std::map<std::pair<std::string, int>, int> playsOf;  // by object path and sound source index
    std::vector<nlohmann::json> links;
    std::mutex logMutex;  // log lines may come from service threads

    void sound(const std::string& object, int index, const std::string& action);
    void logLine(const std::string& line);
    void analyticsEvent(const nlohmann::json& e);
    void intent(const nlohmann::json& i);
    // Drops the oldest entries beyond kKeep (once a frame).
    void trim();
};

}  // namespace hv
