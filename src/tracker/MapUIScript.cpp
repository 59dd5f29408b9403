/*
 * Offers four operations for the map screen: three load a scene by name, and goShare goes through
 * share to the share sheet for the map screens.
 */
#include "tracker/MapUIScript.h"

#include "common/ShareSheet.h"
#include "platform/SceneManager.h"

namespace hv {

void MapUIScript::goBack() { SceneManager::loadScene("main"); }
void MapUIScript::goShare() { share(); }
void MapUIScript::northPole() { SceneManager::loadScene("northpolemenu"); }
void MapUIScript::trackAgain() { SceneManager::loadScene("one"); }

void MapUIScript::share() { ShareSheet::shareMapScreens(); }

void MapUIScript::describe(ClassBuilder<MapUIScript>& c) {
    c.op("goBack", &MapUIScript::goBack)
        .op("goShare", &MapUIScript::goShare)
        .op("northPole", &MapUIScript::northPole)
        .op("trackAgain", &MapUIScript::trackAgain);
}

}  // namespace hv
