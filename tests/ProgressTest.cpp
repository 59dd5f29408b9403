// Workshop progress in the store: defaults, loading, saving, cycle ends, and
// the store file itself.
#include <gtest/gtest.h>

#include <fstream>

#include "TestGame.h"
#include "app/PlayerPrefsManager.h"
#include "engine/SqliteStore.h"
#include "platform/Store.h"

using namespace hv;

namespace {
using P = PlayerPrefsManager;
}

TEST(Progress, FreshInstallDefaults) {
    test::TestGame g;
    g.start();
    auto& s = P::S();
    EXPECT_EQ(s.packedGiftsCount + s.wrappedGiftsCount + s.sackCount + s.sledgeCount, 0);
    EXPECT_FALSE(s.wrappingGiftsSceneIsUnlocked || s.santaSantaSackSceneIsUnlocked || s.craneSceneIsUnlocked || s.reindeerSceneIsUnlocked);
    EXPECT_EQ(Store::getInt("time", 1), 1);
    EXPECT_EQ(Store::getInt("TotalGifts", 0), 0);
    EXPECT_EQ(P::currentChainGame(), "packingGiftsScene");
    EXPECT_FLOAT_EQ(s.intervalBWads, 90);
}

TEST(Progress, OnlyAStoredOneRaisesAFlagAndLoadingNeverClearsOne) {
    test::TestGame g;
    g.start();
    auto& s = P::S();
    Store::setInt("wrappingGiftsSceneIsUnlocked", 2);
    Store::setInt("santaSantaSackSceneIsUnlocked", 1);
    Store::setInt("craneSceneIsUnlocked", 0);
    s.craneSceneIsUnlocked = true;
    Store::setInt("sackCount", 7);
    s.sackCount = 3;
    P::loadPlayerPrefs();
    EXPECT_FALSE(s.wrappingGiftsSceneIsUnlocked);
    EXPECT_TRUE(s.santaSantaSackSceneIsUnlocked);
    EXPECT_TRUE(s.craneSceneIsUnlocked);
    EXPECT_EQ(s.sackCount, 7);  // counters are always overwritten
}

TEST(Progress, CurrentChainGameFollowsTheFlags) {
    test::TestGame g;
    g.start();
    auto& s = P::S();
    const char* expected[] = {"wrappingGiftsScene", "santaSackScene", "craneScene", "runningReindeerScene"};
    bool* flags[] = {&s.wrappingGiftsSceneIsUnlocked, &s.santaSantaSackSceneIsUnlocked, &s.craneSceneIsUnlocked, &s.reindeerSceneIsUnlocked};
    for (int i = 0; i < 4; ++i) {
        *flags[i] = true;
        EXPECT_EQ(P::currentChainGame(), expected[i]);
    }
}

TEST(Progress, CycleEndResetsTheChainAndKeepsTheGiftTotal) {
    test::TestGame g;
    g.start();
    auto& s = P::S();
    Store::setInt("time", 3);
    Store::setInt("TotalGifts", 120);
    s.packedGiftsCount = 20, s.wrappedGiftsCount = 20, s.sackCount = 5, s.sledgeCount = 10;
    s.wrappingGiftsSceneIsUnlocked = s.santaSantaSackSceneIsUnlocked = s.craneSceneIsUnlocked = s.reindeerSceneIsUnlocked = true;
    P::endCycle();
    EXPECT_EQ(Store::getInt("time", 1), 4);
    EXPECT_EQ(Store::getInt("TotalGifts", 0), 120);
    for (const char* k : {"packedGiftsCount", "wrappedGiftsCount", "sackCount", "sledgeCount", "wrappingGiftsSceneIsUnlocked",
                          "santaSantaSackSceneIsUnlocked", "craneSceneIsUnlocked", "reindeerSceneIsUnlocked"}) {
        EXPECT_TRUE(Store::hasKey(k)) << k;
        EXPECT_EQ(Store::getInt(k, -1), 0) << k;
    }
    EXPECT_EQ(P::currentChainGame(), "packingGiftsScene");
}

TEST(Progress, ClassWideFieldsLiveAcrossSceneLoads) {
    test::TestGame g;
    g.start();
    P::S().sledgeCount = 4;
    ASSERT_EQ(g.run("load tree\nload main"), "");
    EXPECT_EQ(P::S().sledgeCount, 0);  // main's PlayerPrefsManager loads the stored value at its start
    P::S().reindeerSceneIsUnlocked = true;
    ASSERT_EQ(g.run("load tree"), "");
    EXPECT_TRUE(P::S().reindeerSceneIsUnlocked);
}

TEST(Store, ValuesSurviveARestartWithTheSameFolder) {
    std::string dir = test::freshDir();
    {
        test::TestGame g("", 1, dir);
        g.start();
        Store::setInt("TotalGifts", 140);
        Store::setString("PlayedBefore", "ZZZZZZZZZZ");
        Store::setInt("unlockedCharacters1", 1);
        Store::setInt("TotalGifts", 150);  // the later write wins
    }
    test::TestGame g("", 1, dir);
    g.start();
    EXPECT_EQ(Store::getInt("TotalGifts", 0), 150);
    EXPECT_EQ(Store::getString("PlayedBefore", ""), "ZZZZZZZZZZ");
    EXPECT_EQ(Store::getInt("PlayedBefore", -5), -5);  // a text read as a number gives the default
    EXPECT_TRUE(Store::hasKey("unlockedCharacters1"));
    EXPECT_FALSE(Store::hasKey("unlockedCharacters01"));
}

TEST(Store, ADamagedFileIsKeptAsideAndTheGameStartsEmpty) {
    std::string dir = test::freshDir();
    std::string path = dir + "/progress.sqlite";
    std::string garbage(4096, 'x');
    std::ofstream(path, std::ios::binary) << garbage;
    SqliteStore store(path);
    EXPECT_NE(store.problem().find(path), std::string::npos) << store.problem();
    EXPECT_TRUE(store.all().empty());
    int kept = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.rfind("progress.sqlite.damaged-", 0) == 0 && name.find("-wal") == std::string::npos) {
            std::ifstream in(e.path(), std::ios::binary);
            std::string content((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(content, garbage);
            ++kept;
        }
    }
    EXPECT_EQ(kept, 1);
    store.setInt("time", 2);  // the new file works
    SqliteStore again(path);
    EXPECT_TRUE(again.problem().empty());
    EXPECT_EQ(std::get<int32_t>(*again.get("time")), 2);
}
