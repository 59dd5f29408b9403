// A new player can win the workshop games: the human-paced bot plays each
// from its scene start over 20 seeds and must reach the target in enough of
// them. The counts are fixed by the seeds, so this is no timed test.
// HV_HUMAN_BOT_SCREEN=WxH plays on another screen; the figures are kept in
// bench/human_bot.txt (docs/bots.md).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "HumanBot.h"

using namespace hv;
using namespace hv::test;

namespace {

ScreenSpec botScreen() {
    ScreenSpec s;
    if (const char* e = std::getenv("HV_HUMAN_BOT_SCREEN")) std::sscanf(e, "%dx%d", &s.width, &s.height);
    return s;
}

const char* word(Outcome o) { return o == Outcome::Won ? "won" : o == Outcome::Lost ? "lost" : "timed out"; }

class HumanBot : public ::testing::TestWithParam<HumanGame> {};

TEST_P(HumanBot, ReachesTheTargetInEnoughOfTwentySeeds) {
    const HumanGame& game = GetParam();
    int wins = 0;
    std::ostringstream each;
    const char* only = std::getenv("HV_HUMAN_BOT_SEEDS");  // fewer seeds, to try a change quickly
#if defined(__SANITIZE_ADDRESS__)
    // Under the sanitizers a seed takes about twenty times as long: two seeds
    // look for memory faults, the plain build counts the wins.
    const uint32_t seeds = only ? static_cast<uint32_t>(std::atoi(only)) : 2;
#else
    const uint32_t seeds = only ? static_cast<uint32_t>(std::atoi(only)) : 20;
#endif
    for (uint32_t seed = 1; seed <= seeds; ++seed) {
        Person p(seed, botScreen());
        p.open(game.scene);
        Outcome o = game.play(p, game.seconds);
        if (o == Outcome::Won) ++wins;
        each << " " << seed << ":" << word(o) << "@" << static_cast<int>(p.now()) << "s";
    }
    std::printf("[human bot] %s at %dx%d: %d of %u seeds won (goal %d of 20);%s\n", game.name, botScreen().width, botScreen().height, wins,
                seeds, game.goal, each.str().c_str());
    if (seeds == 20) {
        EXPECT_GE(wins, game.goal) << game.name << ":" << each.str();
    }
}

// The limits that make it play like a person hold: the eyes are 300 ms
// behind, the finger never outruns 1,500 px/s, presses land within 40 px.
TEST(HumanBotPerson, SeesLateMovesAtAPersonsPaceAndPressesNearItsAim) {
    Person p(1, ScreenSpec{});
    p.open("wrappingGiftsScene");
    const int start = p.g.dump()["frame"];
    int seen = 0;
    float worstMiss = 0, fastest = 0;
    for (int round = 0; round < 40; ++round) {
        Vec2 aim{round % 2 ? 100.0f : p.width() - 100, round % 3 ? 100.0f : p.height() - 100};
        p.aimLoose(aim);
        Vec2 was = p.hand();
        for (int i = 0; i < 200 && !p.arrived(); ++i) {
            ASSERT_TRUE(p.step());
            fastest = std::max(fastest, glm::length(p.hand() - was) / Person::kFrame);
            was = p.hand();
            if (p.sees()) {
                int lag = start + static_cast<int>(std::lround(p.now() / Person::kFrame)) - p.view()["frame"].get<int>();
                EXPECT_GE(lag, Person::kReactFrames);
                EXPECT_LT(lag, Person::kReactFrames + Person::kGlanceFrames);
                ++seen;
            }
        }
        worstMiss = std::max(worstMiss, glm::length(p.hand() - aim));
    }
    EXPECT_GT(seen, 100);
    EXPECT_LE(fastest, Person::kPointerSpeed + 0.5f);
    EXPECT_GT(fastest, Person::kPointerSpeed - 0.5f);  // it does go at that pace
    EXPECT_LE(worstMiss, Person::kSlop + 0.01f);
    EXPECT_GT(worstMiss, Person::kSlop / 2);  // and it does miss by some
}

INSTANTIATE_TEST_SUITE_P(Workshop, HumanBot, ::testing::ValuesIn(humanGames()), [](const auto& info) {
    std::string n = info.param.name;
    std::erase(n, ' ');
    return n;
});

}  // namespace
