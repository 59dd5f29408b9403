/*
 * Puts the menu pictures, game card pictures and app sounds in place, then enters this layer's
 * component types in the registry handed in. Nothing happens until registerAppComponents is
 * called, and a component type added to this layer needs its own line in that list.
 */
#include "app/AppSounds.h"
#include "app/Constants.h"
#include "app/FallingSnowflake.h"
#include "app/GameCardPictures.h"
#include "app/MenuPictures.h"
#include "app/NorthPoleButtonsScript.h"
#include "app/ObjectClicker.h"
#include "app/PlayerPrefsManager.h"
#include "app/ScreenLoggerScript.h"
#include "app/TouchGoMainMenuCS.h"
#include "app/UIScript.h"
#include "GameComponents.h"

namespace hv {

void registerAppComponents(Registry& r) {
    addMenuPictures();
    addGameCardPictures();
    addAppSounds();
    HV_REGISTER(r, UIScript);
    HV_REGISTER(r, TouchGoMainMenuCS);
    HV_REGISTER(r, ScreenLoggerScript);
    HV_REGISTER(r, PlayerPrefsManager);
    HV_REGISTER(r, Constants);
    HV_REGISTER(r, DelmeCapScript);
    HV_REGISTER(r, ObjectClicker);
    HV_REGISTER(r, NorthPoleButtonsScript);
    HV_REGISTER(r, FallingSnowflake);
}

}  // namespace hv
