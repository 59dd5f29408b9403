#include "app/GameComponents.h"
#include "games/BoyControls.h"
#include "games/CharacterSelect.h"
#include "games/FootballScript.h"
#include "games/PanelSwitch.h"
#include "games/SantaControls.h"
#include "games/DragAndDrop.h"
#include "games/ShootoutSounds.h"
#include "platform/Registry.h"

namespace hv {

void registerGamesComponents(Registry& r) {
    addShootoutSounds();
    HV_REGISTER(r, CharacterSelect);
    HV_REGISTER(r, FootballScript);
    HV_REGISTER(r, BoyControls);
    HV_REGISTER(r, SantaControls);
    HV_REGISTER(r, PanelSwitch);
    HV_REGISTER(r, DragAndDrop);
}

}  // namespace hv
