// Each workshop game counts the current visit only: its count is 0 after its
// scene start whatever the store holds and in whichever order the scene lists
// the progress loader and the game's own components.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestGame.h"
#include "app/PlayerPrefsManager.h"
#include "platform/Store.h"
#include "workshop/reindeer/ReindeerSceneManager.h"

using namespace hv;
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

enum class Order { AsCommitted, LoaderFirst, LoaderLast };

// Takes the scene's PlayerPrefsManager off its object and puts it on an
// object of its own at the front or the back of the scene.
bool moveLoader(Json& objects, Order order) {
    std::function<bool(Json&)> strip = [&](Json& list) {
        for (auto& o : list) {
            if (o.contains("components")) {
                auto& cs = o["components"];
                for (size_t i = 0; i < cs.size(); ++i)
                    if (cs[i]["class"] == "PlayerPrefsManager") {
                        cs.erase(i);
                        return true;
                    }
            }
            if (o.contains("children") && strip(o["children"])) return true;
        }
        return false;
    };
    if (!strip(objects)) return false;
    Json own = {{"name", "ProgressLoader"}, {"components", Json::array({{{"class", "PlayerPrefsManager"}}})}};
    if (order == Order::LoaderFirst)
        objects.insert(objects.begin(), own);
    else
        objects.push_back(own);
    return true;
}

// The game's assets with one scene's components reordered.
std::string reorderedAssets(const std::string& scene, Order order) {
    fs::path dir = test::freshDir();
    fs::path real = HV_ASSETS_DIR;
    for (auto& e : fs::directory_iterator(real))
        if (e.is_directory() && e.path().filename() != "scenes") fs::create_directory_symlink(e.path(), dir / e.path().filename());
    fs::create_directories(dir / "scenes");
    for (auto& e : fs::directory_iterator(real / "scenes")) {
        if (e.path().stem() != scene) {
            fs::create_symlink(e.path(), dir / "scenes" / e.path().filename());
            continue;
        }
        Json j = Json::parse(std::ifstream(e.path()));
        EXPECT_TRUE(moveLoader(j["objects"], order)) << scene;
        std::ofstream(dir / "scenes" / e.path().filename()) << j.dump(1);
    }
    return dir.string();
}

struct Game5 {
    const char* scene;
    const char* storeKey;  // empty: the count is not stored
    int32_t& (*count)();
};

const Game5 kGames[] = {
    {"packingGiftsScene", "packedGiftsCount", []() -> int32_t& { return PlayerPrefsManager::S().packedGiftsCount; }},
    {"wrappingGiftsScene", "wrappedGiftsCount", []() -> int32_t& { return PlayerPrefsManager::S().wrappedGiftsCount; }},
    {"santaSackScene", "sackCount", []() -> int32_t& { return PlayerPrefsManager::S().sackCount; }},
    {"craneScene", "sledgeCount", []() -> int32_t& { return PlayerPrefsManager::S().sledgeCount; }},
    {"runningReindeerScene", "", []() -> int32_t& { return ReindeerSceneManager::S().points; }},
};

}  // namespace

TEST(SceneStart, EachWorkshopGameStartsItsCountAtZeroWhateverTheComponentOrder) {
    for (const Game5& w : kGames) {
        for (Order order : {Order::AsCommitted, Order::LoaderFirst, Order::LoaderLast}) {
            SCOPED_TRACE(std::string(w.scene) + " order " + std::to_string(static_cast<int>(order)));
            test::TestGame g;
            if (order != Order::AsCommitted) g.opts.assetsDir = reorderedAssets(w.scene, order);
            g.start();
            if (*w.storeKey) {
                ASSERT_EQ(g.run(std::string("store set ") + w.storeKey + " 4"), "");
            }
            w.count() = 4;
            ASSERT_EQ(g.run(std::string("load ") + w.scene + "\nframes 2"), "");
            ASSERT_EQ(g.game->activeSceneName(), w.scene);
            EXPECT_EQ(w.count(), 0);
            // The stored count stays as it was until the game saves.
            if (*w.storeKey) {
                EXPECT_EQ(Store::getInt(w.storeKey, 0), 4);
            }
        }
    }
}
