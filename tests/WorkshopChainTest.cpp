// The workshop chain is one table: every game in it has its scene, its
// components and its stored keys, and every scene built on the workshop frame
// is in it. A new game that misses a piece fails here, not in play.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "TestGame.h"
#include "app/PlayerPrefsManager.h"
#include "engine/Game.h"
#include "platform/Store.h"
#include "workshop/frame/WorkshopFrame.h"
#include "workshop/frame/WorkshopGame.h"

namespace hv {
namespace {

std::vector<std::string> sceneList() {
    std::ifstream in(std::string(HV_ASSETS_DIR) + "/scenes/order.json");
    return nlohmann::json::parse(in).get<std::vector<std::string>>();
}

// The workshop frames a loaded scene holds.
std::vector<const WorkshopFrame*> framesIn(const Game& g) {
    std::vector<const WorkshopFrame*> out;
    g.forEachObject([&](GameObject& o) {
        for (auto& c : o.components())
            if (auto* f = dynamic_cast<const WorkshopFrame*>(c.get())) out.push_back(f);
    });
    return out;
}

TEST(WorkshopChain, EveryGameHasItsSceneComponentsAndKeys) {
    test::TestGame t;
    t.start();
    const auto scenes = sceneList();
    const auto& chain = WorkshopGames::chain();
    ASSERT_FALSE(chain.empty());
    std::set<std::string> seen;
    for (size_t i = 0; i < chain.size(); ++i) {
        const WorkshopGame& game = *chain[i];
        SCOPED_TRACE(game.scene);
        EXPECT_TRUE(seen.insert(game.scene).second) << "twice in the chain";
        EXPECT_NE(std::find(scenes.begin(), scenes.end(), game.scene), scenes.end()) << "not in order.json";
        EXPECT_TRUE(game.registerComponents) << "registers no components";
        EXPECT_EQ(WorkshopGames::find(game.scene), &game);
        // Each game leads to the next; the last one back to the first.
        EXPECT_EQ(game.nextScene, chain[(i + 1) % chain.size()]->scene);
        // Only the last game ends the pass; every other one opens the next.
        EXPECT_EQ(game.unlockFlag == nullptr, i + 1 == chain.size());
        EXPECT_EQ(game.unlockKey == nullptr, game.unlockFlag == nullptr);
        EXPECT_GT(game.target, 0);

        ASSERT_EQ(t.run("load " + game.scene + "\nframes 1"), "");
        auto frames = framesIn(*t.game);
        ASSERT_FALSE(frames.empty()) << "no workshop frame in the scene";
        // A scene's second frame (the crane's counter, the runner) plays a
        // copy of the game's table with its own sound slots.
        for (const WorkshopFrame* f : frames) EXPECT_EQ(f->game->scene, game.scene) << "a frame plays another game's table";

        // The store code finds the game's keys through the same table.
        if (game.countKey) {
            game.count() = 7;
            PlayerPrefsManager::savePlayerPrefs();
            EXPECT_EQ(Store::getInt(game.countKey, -1), 7);
            Store::setInt(game.countKey, 3);
            PlayerPrefsManager::loadPlayerPrefs();
            EXPECT_EQ(game.count(), 3);
        }
    }
    // The play buttons' game follows the flags in the table's order.
    for (const WorkshopGame* game : chain)
        if (game->unlockFlag) *game->unlockFlag() = false;
    EXPECT_EQ(PlayerPrefsManager::currentChainGame(), chain.front()->scene);
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
        *chain[i]->unlockFlag() = true;
        EXPECT_EQ(PlayerPrefsManager::currentChainGame(), chain[i + 1]->scene);
    }
}

TEST(WorkshopChain, EveryWorkshopSceneIsInTheChain) {
    test::TestGame t;
    t.start();
    for (const std::string& scene : sceneList()) {
        ASSERT_EQ(t.run("load " + scene + "\nframes 1"), "") << scene;
        if (!framesIn(*t.game).empty()) {
            EXPECT_TRUE(WorkshopGames::find(scene)) << scene << " plays the workshop frame outside the chain";
        }
    }
}

}  // namespace
}  // namespace hv
