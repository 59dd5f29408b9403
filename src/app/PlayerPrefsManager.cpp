#include "app/PlayerPrefsManager.h"

#include "platform/Log.h"
#include "platform/Store.h"
#include "platform/Time.h"

namespace hv {

namespace {
void loadFlag(const char* key, bool& flag) {
    // Only an exact 1 raises a flag; loading never clears one.
    if (Store::getInt(key, 0) == 1) flag = true;
}
}  // namespace

// Read when the scene is built, before any component's scene start: each
// workshop game sets its own count to 0 at its start, whichever order the
// scene lists the two components in.
void PlayerPrefsManager::awake() {
    loadPlayerPrefs();
    auto& s = S();
    Log::info("PlayerPrefsManager loaded: packed " + std::to_string(s.packedGiftsCount) + ", wrapped " +
              std::to_string(s.wrappedGiftsCount) + ", sacks " + std::to_string(s.sackCount) + ", sledges " +
              std::to_string(s.sledgeCount));
}

void PlayerPrefsManager::loadPlayerPrefs() {
    auto& s = S();
    s.packedGiftsCount = Store::getInt("packedGiftsCount", 0);
    s.wrappedGiftsCount = Store::getInt("wrappedGiftsCount", 0);
    s.sackCount = Store::getInt("sackCount", 0);
    s.sledgeCount = Store::getInt("sledgeCount", 0);
    loadFlag("wrappingGiftsSceneIsUnlocked", s.wrappingGiftsSceneIsUnlocked);
    loadFlag("santaSantaSackSceneIsUnlocked", s.santaSantaSackSceneIsUnlocked);
    loadFlag("craneSceneIsUnlocked", s.craneSceneIsUnlocked);
    loadFlag("reindeerSceneIsUnlocked", s.reindeerSceneIsUnlocked);
}

void PlayerPrefsManager::savePlayerPrefs() {
    auto& s = S();
    Store::setInt("packedGiftsCount", s.packedGiftsCount);
    Store::setInt("wrappedGiftsCount", s.wrappedGiftsCount);
    Store::setInt("sackCount", s.sackCount);
    Store::setInt("sledgeCount", s.sledgeCount);
    Store::setInt("wrappingGiftsSceneIsUnlocked", s.wrappingGiftsSceneIsUnlocked ? 1 : 0);
    Store::setInt("santaSantaSackSceneIsUnlocked", s.santaSantaSackSceneIsUnlocked ? 1 : 0);
    Store::setInt("craneSceneIsUnlocked", s.craneSceneIsUnlocked ? 1 : 0);
    Store::setInt("reindeerSceneIsUnlocked", s.reindeerSceneIsUnlocked ? 1 : 0);
}

void PlayerPrefsManager::endCycle() {
    Store::setInt("time", Store::getInt("time", 1) + 1);
    auto& s = S();
    s.packedGiftsCount = s.wrappedGiftsCount = s.sackCount = s.sledgeCount = 0;
    s.wrappingGiftsSceneIsUnlocked = s.santaSantaSackSceneIsUnlocked = s.craneSceneIsUnlocked = s.reindeerSceneIsUnlocked = false;
    savePlayerPrefs();
}

std::string PlayerPrefsManager::currentChainGame() {
    auto& s = S();
    if (!s.wrappingGiftsSceneIsUnlocked) return "packingGiftsScene";
    if (!s.santaSantaSackSceneIsUnlocked) return "wrappingGiftsScene";
    if (!s.craneSceneIsUnlocked) return "santaSackScene";
    if (!s.reindeerSceneIsUnlocked) return "craneScene";
    return "runningReindeerScene";
}

void PlayerPrefsManager::recordAdMoment() {
    auto& s = S();
    float now = Time::time();
    if (now - s.lastAdTime > s.intervalBWads) s.lastAdTime = now;
}

void PlayerPrefsManager::describe(ClassBuilder<PlayerPrefsManager>& c) {
    c.op("loadPlayerPrefs", &PlayerPrefsManager::loadPlayerPrefs)
        .op("savePlayerPrefs", &PlayerPrefsManager::savePlayerPrefs)
        .classField("packedGiftsCount", &Statics::packedGiftsCount)
        .classField("wrappedGiftsCount", &Statics::wrappedGiftsCount)
        .classField("sackCount", &Statics::sackCount)
        .classField("sledgeCount", &Statics::sledgeCount)
        .classField("wrappingGiftsSceneIsUnlocked", &Statics::wrappingGiftsSceneIsUnlocked)
        .classField("santaSantaSackSceneIsUnlocked", &Statics::santaSantaSackSceneIsUnlocked)
        .classField("craneSceneIsUnlocked", &Statics::craneSceneIsUnlocked)
        .classField("reindeerSceneIsUnlocked", &Statics::reindeerSceneIsUnlocked)
        .classField("lastAdTime", &Statics::lastAdTime)
        .classField("intervalBWads", &Statics::intervalBWads)
        .classValue("currentChainGame", [] { return currentChainGame(); });
}

}  // namespace hv
