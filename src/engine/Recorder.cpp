/*
 * Appends what the game did to plain lists, counts plays beside them, and cuts the lists so that a
 * long run stays bounded.
 */
#include "engine/Recorder.h"

namespace hv {

namespace {
// With kKeep at 1000 nothing goes until a list holds 1251 entries; then the oldest 251 are cut in
// one move.
template <class T>
void keepLatest(std::vector<T>& list) {
    // Cut in chunks, so that a long run does not move the list every frame.
    if (list.size() > Recorder::kKeep + Recorder::kKeep / 4) list.erase(list.begin(), list.end() - static_cast<long>(Recorder::kKeep));
}
}  // namespace

void Recorder::sound(const std::string& object, int index, const std::string& action) {
    sounds.push_back({{"object", object}, {"index", index}, {"action", action}});
    if (action == "play") ++plays[object], ++playsOf[{object, index}];
}

void Recorder::logLine(const std::string& line) {
    std::lock_guard<std::mutex> lock(logMutex);
    log.push_back(line);
    keepLatest(log);
}

void Recorder::analyticsEvent(const nlohmann::json& e) { analytics.push_back(e); }

void Recorder::intent(const nlohmann::json& i) {
    intents.push_back(i);
    if (i.value("action", "") == "android.intent.action.VIEW" && i.contains("data")) links.push_back(i["data"]);
}

// The log is left out here, since logLine cuts it while holding the mutex.
void Recorder::trim() {
    for (auto* list : {&sounds, &http, &analytics, &intents, &captures, &links}) keepLatest(*list);
}

}  // namespace hv
