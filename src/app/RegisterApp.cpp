#include "app/Constants.h"
#include "app/GameComponents.h"
#include "app/NorthPoleButtonsScript.h"
#include "app/ObjectClicker.h"
#include "app/PlaceholderScreen.h"
#include "app/PlayerPrefsManager.h"
#include "app/ScreenLoggerScript.h"
#include "app/TouchGoMainMenuCS.h"
#include "app/UIScript.h"

namespace hv {

void registerAppComponents(Registry& r) {
    r.add<UIScript>("UIScript", &UIScript::describe);
    r.add<TouchGoMainMenuCS>("TouchGoMainMenuCS", &TouchGoMainMenuCS::describe);
    r.add<ScreenLoggerScript>("ScreenLoggerScript", &ScreenLoggerScript::describe);
    r.add<PlayerPrefsManager>("PlayerPrefsManager", &PlayerPrefsManager::describe);
    r.add<Constants>("Constants", &Constants::describe);
    r.add<DelmeCapScript>("DelmeCapScript", &DelmeCapScript::describe);
    r.add<ObjectClicker>("ObjectClicker", &ObjectClicker::describe);
    r.add<NorthPoleButtonsScript>("NorthPoleButtonsScript", &NorthPoleButtonsScript::describe);
    r.add<PlaceholderScreen>("PlaceholderScreen", &PlaceholderScreen::describe);
}

}  // namespace hv
