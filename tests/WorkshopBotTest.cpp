// The bot plays the workshop games to their targets from the North Pole menu.
#include "WorkshopBot.h"

using namespace hv;
using namespace hv::test;

namespace {
// Takes the level-unlocked panel's way on to the next game of the chain.
void nextLevel(Bot& b, const std::string& scene) {
    b.tapUi("Canvas/LevelUnlockedPanel/Card/NextLevelButton");
    b.g.frames(1);
    b.look();
    ASSERT_EQ(b.d["scene"], scene);
}
}  // namespace

TEST(WorkshopBot, PlaysTheWholeChainFromTheNorthPoleMenu) {
    Bot b;
    ASSERT_EQ(b.g.run("load northpolemenu\nframes 2"), "");
    b.look();
    const int cycle = b.d["store"].value("time", 1);  // a new player is in cycle 1
    ASSERT_EQ(b.g.run("call NorthPoleButtonsScript openPackGifts\nframes 2"), "");
    ASSERT_TRUE(playPacking(b));
    EXPECT_EQ(b.store("TotalGifts"), 20);
    EXPECT_EQ(b.store("wrappingGiftsSceneIsUnlocked"), 1);
    EXPECT_TRUE(b.visible("Canvas/LevelUnlockedPanel/NewDanceNotice"));
    nextLevel(b, "wrappingGiftsScene");
    ASSERT_TRUE(playWrapping(b));
    EXPECT_EQ(b.store("TotalGifts"), 40);
    EXPECT_EQ(b.store("santaSantaSackSceneIsUnlocked"), 1);
    nextLevel(b, "santaSackScene");
    ASSERT_TRUE(playSacks(b));
    EXPECT_EQ(b.store("TotalGifts"), 90);
    EXPECT_EQ(b.store("craneSceneIsUnlocked"), 1);
    nextLevel(b, "craneScene");
    ASSERT_TRUE(playCrane(b));
    EXPECT_EQ(b.store("TotalGifts"), 120);
    EXPECT_EQ(b.store("reindeerSceneIsUnlocked"), 1);
    nextLevel(b, "runningReindeerScene");
    ASSERT_TRUE(playReindeer(b));
    // The pass is over: one more cycle, the chain starts again from packing.
    EXPECT_EQ(b.store("TotalGifts"), 120);
    EXPECT_EQ(b.store("time"), cycle + 1);
    for (const char* key : {"packedGiftsCount", "wrappedGiftsCount", "sackCount", "sledgeCount", "wrappingGiftsSceneIsUnlocked",
                            "santaSantaSackSceneIsUnlocked", "craneSceneIsUnlocked", "reindeerSceneIsUnlocked"})
        EXPECT_EQ(b.store(key), 0) << key;
    for (const char* dance : {"breakdance_1990_1", "breakdance_ending_2", "breakdance_ending_3", "breakdance_freezes_4"})
        EXPECT_EQ(b.store(dance), 1) << dance;
    nextLevel(b, "packingGiftsScene");
}
