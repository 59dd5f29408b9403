// The bot plays the workshop games to their targets from the North Pole menu.
#include "WorkshopBot.h"

using namespace hv;
using namespace hv::test;

TEST(WorkshopBot, WinsPackingThenWrappingFromTheNorthPoleMenu) {
    Bot b;
    ASSERT_EQ(b.g.run("load northpolemenu\nframes 2"), "");
    ASSERT_EQ(b.g.run("call NorthPoleButtonsScript openPackGifts\nframes 2"), "");
    ASSERT_TRUE(playPacking(b));
    EXPECT_EQ(b.store("TotalGifts"), 20);
    EXPECT_EQ(b.store("wrappingGiftsSceneIsUnlocked"), 1);
    EXPECT_TRUE(b.visible("Canvas/LevelUnlockedPanel/NewDanceNotice"));
    b.tapUi("Canvas/LevelUnlockedPanel/Card/NextLevelButton");
    b.g.frames(1);
    b.look();
    ASSERT_EQ(b.d["scene"], "wrappingGiftsScene");
    ASSERT_TRUE(playWrapping(b));
    b.look();
    EXPECT_EQ(b.store("TotalGifts"), 40);
    EXPECT_EQ(b.store("santaSantaSackSceneIsUnlocked"), 1);
    EXPECT_EQ(b.store("breakdance_ending_2"), 1);
    b.tapUi("Canvas/LevelUnlockedPanel/Card/NextLevelButton");
    b.g.frames(1);
    b.look();
    EXPECT_EQ(b.d["scene"], "santaSackScene");
}
