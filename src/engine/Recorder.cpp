#include "engine/Recorder.h"

namespace hv {

void Recorder::sound(const std::string& object, int index, const std::string& action) {
    nlohmann::json e = {{"object", object}, {"index", index}, {"action", action}};
    sounds.push_back(e);
    allSounds.push_back(e);
}

void Recorder::logLine(const std::string& line) {
    std::lock_guard<std::mutex> lock(logMutex);
    log.push_back(line);
    if (log.size() > 5000) log.erase(log.begin(), log.begin() + 1000);
}

void Recorder::analyticsEvent(const nlohmann::json& e) {
    analytics.push_back(e);
    allAnalytics.push_back(e);
}

void Recorder::intent(const nlohmann::json& i) {
    intents.push_back(i);
    allIntents.push_back(i);
}

}  // namespace hv
