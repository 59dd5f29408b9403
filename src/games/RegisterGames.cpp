/*
 * Makes the games' sounds and components known to the platform: the soccer and dance sounds are
 * added first, then the component classes go one by one into the registry passed in.
 */
#include "GameComponents.h"
#include "common/input/DragAndDrop.h"
#include "common/input/SwipeManager.h"
#include "games/dance/DanceList.h"
#include "games/dance/DanceMusic.h"
#include "games/dance/SantaDanceSceneManager.h"
#include "games/dance/SantaDanceSceneSanta.h"
#include "games/dance/danceSceneCollider.h"
#include "games/hub/MainMenuManager.h"
#include "games/soccer/AimHighlight.h"
#include "games/soccer/BoyControls.h"
#include "games/soccer/CharacterSelect.h"
#include "games/soccer/FootballScript.h"
#include "games/soccer/PanelSwitch.h"
#include "games/soccer/SantaControls.h"
#include "games/soccer/ShootoutSounds.h"
#include "platform/Registry.h"

namespace hv {

void registerGamesComponents(Registry& r) {
    addShootoutSounds();
    // Builds the three dance pieces and stores them in Content as danceBoogie, danceSalsa and
    // danceDisco.
    addDanceMusic();
    // The class name is passed to the macro as it stands, so renaming a component means changing
    // its line here as well as its header.
    HV_REGISTER(r, CharacterSelect);
    HV_REGISTER(r, FootballScript);
    HV_REGISTER(r, AimHighlight);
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
