#include "tracker/MapUIScript.h"

#include "app/ShareSheet.h"
#include "platform/Application.h"
#include "platform/SceneManager.h"

namespace hv {

void MapUIScript::goBack() { SceneManager::loadScene("main"); }
void MapUIScript::goShare() { share(); }
void MapUIScript::northPole() { SceneManager::loadScene("northpolemenu"); }
void MapUIScript::trackAgain() { SceneManager::loadScene("one"); }

void MapUIScript::share() {
    if (Application::isAndroid()) ShareSheet::share("Hollyvane", ShareSheet::mapScreensText());
}

void MapUIScript::describe(ClassBuilder<MapUIScript>& c) {
    c.op("goBack", &MapUIScript::goBack)
        .op("goShare", &MapUIScript::goShare)
        .op("northPole", &MapUIScript::northPole)
        .op("trackAgain", &MapUIScript::trackAgain);
}

}  // namespace hv
