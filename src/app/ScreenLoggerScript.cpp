/*
 * On start, looks up a readable name for the active scene and sends it to analytics as a screen
 * view.
 */
#include "app/ScreenLoggerScript.h"

#include <map>

#include "platform/Analytics.h"
#include "platform/SceneManager.h"

namespace hv {

// The match is exact, including case: "one" gives "Map Screen", while "One" would come back as it
// is.
std::string ScreenLoggerScript::screenName(const std::string& scene) {
    static const std::map<std::string, std::string> names = {{"main", "Main Menu Screen"},
                                                             {"one", "Map Screen"},
                                                             {"countdown", "Countdown Screen"},
                                                             {"popigloo", "Igloo Screen"},
                                                             {"northpole", "North Pole Map"},
                                                             {"northpolemenu", "North Pole Menu"},
                                                             {"SoccerCharacterSelect", "Soccer Menu"},
                                                             {"SoccerGamePlay", "Soccer Game"}};
    auto it = names.find(scene);
    // A scene without an entry is reported under its own name, so a new scene still logs a view
    // before it is listed.
    return it == names.end() ? scene : it->second;
}

void ScreenLoggerScript::start() { Analytics::logScreenView(screenName(SceneManager::activeSceneName())); }

}  // namespace hv
