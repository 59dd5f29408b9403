#include "GameComponents.h"
#include "app/PlayerPrefsManager.h"
#include "platform/Registry.h"
#include "workshop/frame/WorkshopButtons.h"
#include "workshop/frame/WorkshopGame.h"
#include "workshop/frame/WorkshopSounds.h"

namespace hv {

void registerWorkshopComponents(Registry& r) {
    addWorkshopSounds();
    HV_REGISTER(r, WorkshopButtons);
    std::vector<PlayerPrefsManager::ChainLink> links;
    for (const WorkshopGame* g : WorkshopGames::chain()) {
        if (g->registerComponents) g->registerComponents(r);
        links.push_back({g->scene, g->countKey, g->unlockKey, g->count, g->unlockFlag});
    }
    PlayerPrefsManager::setChain(std::move(links));
}

}  // namespace hv
