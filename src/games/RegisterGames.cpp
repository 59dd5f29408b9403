#include "common/GameComponents.h"
#include "games/BoyControls.h"
#include "games/CharacterSelect.h"
#include "games/DanceList.h"
#include "games/DanceMusic.h"
#include "games/DragAndDrop.h"
#include "games/FootballScript.h"
#include "games/MainMenuManager.h"
#include "games/PanelSwitch.h"
#include "games/SantaControls.h"
#include "games/SantaDanceSceneManager.h"
#include "games/SantaDanceSceneSanta.h"
#include "games/ShootoutSounds.h"
#include "games/SwipeManager.h"
#include "games/danceSceneCollider.h"
#include "platform/Registry.h"

namespace hv {

void registerGamesComponents(Registry& r) {
    addShootoutSounds();
    addDanceMusic();
    HV_REGISTER(r, CharacterSelect);
    HV_REGISTER(r, FootballScript);
    HV_REGISTER(r, BoyControls);
    HV_REGISTER(r, SantaControls);
    HV_REGISTER(r, PanelSwitch);
    HV_REGISTER(r, DragAndDrop);
    HV_REGISTER(r, SantaDanceSceneManager);
    HV_REGISTER(r, SantaDanceSceneSanta);
    HV_REGISTER(r, danceSceneCollider);
    HV_REGISTER(r, DanceList);
    HV_REGISTER(r, MainMenuManager);
    HV_REGISTER(r, SwipeManager);
}

}  // namespace hv
