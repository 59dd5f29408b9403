#include "workshop/frame/WorkshopGame.h"

namespace hv {
namespace WorkshopGames {

// The workshop's level chain in order of play: one row per game. Each game's
// folder defines its row's table (scene, stored keys, target, award, next
// game, its components); the store, the frame and the tests all read this list.
const std::vector<const WorkshopGame*>& chain() {
    static const std::vector<const WorkshopGame*> all{&packing, &wrapping, &sack, &crane, &reindeer};
    return all;
}

const WorkshopGame* find(std::string_view scene) {
    for (const WorkshopGame* g : chain())
        if (g->scene == scene) return g;
    return nullptr;
}

}  // namespace WorkshopGames
}  // namespace hv
